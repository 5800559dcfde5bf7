// Feeds arbitrary text to the key-map parser and checks what must hold for
// every input: each line is a map, a group, nothing (blank or a comment) or a
// problem, under its own number, and exactly what that line alone gives, so
// no line changes another's meaning; what parsed prints as a line that reads
// back the same; and the values stay in the ranges the rules rely on.
#include "keymaps/key_map_parser.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

void requireThisPcMember(const KeyMapTarget& target) {
    require(target.pc.empty());
    require(target.kind == KeyMapTarget::Kind::member || target.kind == KeyMapTarget::Kind::name);
    if (target.kind == KeyMapTarget::Kind::member) require(target.member >= 1 && target.member <= keyMapMemberLimit);
    if (target.kind == KeyMapTarget::Kind::name) require(!target.name.empty());
}

void requireSound(const KeyMap& map) {
    require(map.trigger.keyCode != 0);
    require(map.delayMs >= 0 && map.delayMs <= keyMapDelayLimitMs);
    if (map.sendAs) require(map.sendAs->keyCode != 0 && !map.sendAs->anyModifier);
    if (map.resetKey) require(map.resetKey->keyCode != 0 && map.kind == KeyMapKind::roundRobin);
    if (map.kind == KeyMapKind::focus) {
        require(map.targets.empty() && !map.sendAs && map.delayMs == 0);
        if (map.focusStep == FocusStep::member) requireThisPcMember(map.focusTarget);
        return;
    }
    require(!map.targets.empty());
    for (const KeyMapTarget& target : map.targets) {
        if (target.kind == KeyMapTarget::Kind::member) require(target.member >= 1 && target.member <= keyMapMemberLimit);
        if (target.kind == KeyMapTarget::Kind::name) require(!target.name.empty() && target.pc.empty());
        if (!target.pc.empty()) require(target.kind == KeyMapTarget::Kind::member);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedKeyMaps parsed = parseKeyMaps(text);
    const std::vector<std::string_view> lines = linesOf(text);

    std::size_t maps = 0, groups = 0, problems = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const ParsedKeyMapLine alone = parseKeyMapLine(lines[i]);
        switch (alone.kind) {
        case ParsedKeyMapLine::Kind::nothing: break;
        case ParsedKeyMapLine::Kind::map: {
            require(maps < parsed.maps.size());
            const KeyMapLine& line = parsed.maps[maps++];
            require(line.line == number && line.map == alone.map);
            requireSound(line.map);
            const ParsedKeyMapLine again = parseKeyMapLine(printKeyMap(line.map));
            require(again.kind == ParsedKeyMapLine::Kind::map && again.map == line.map);
            break;
        }
        case ParsedKeyMapLine::Kind::group: {
            require(groups < parsed.groups.size());
            const MemberGroupLine& line = parsed.groups[groups++];
            require(line.line == number && line.group == alone.group);
            require(!line.group.name.empty() && !line.group.members.empty());
            for (const KeyMapTarget& member : line.group.members) requireThisPcMember(member);
            const ParsedKeyMapLine again = parseKeyMapLine(printMemberGroup(line.group));
            require(again.kind == ParsedKeyMapLine::Kind::group && again.group == line.group);
            break;
        }
        case ParsedKeyMapLine::Kind::problem:
            require(problems < parsed.problems.size());
            require(parsed.problems[problems].line == number && parsed.problems[problems].reason == alone.problem);
            require(!alone.problem.empty());
            ++problems;
            break;
        }
    }
    require(maps == parsed.maps.size() && groups == parsed.groups.size() && problems == parsed.problems.size());
    return 0;
}
