/*
 * Turns parsed key-map lines into ResolvedKeyMap records whose targets are member bits, and
 * reports each line it cannot resolve. One Resolver holds the team, the groups resolved so far and
 * the reason of the latest failure. Each of its add and resolve methods returns false after
 * fail(), and the caller copies problem into the report. resolveKeyMaps runs every group line
 * before any map line, then checks each map for a repeated trigger before resolving it.
 * resolveKeyMapText adds the parser's own problems and sorts everything by line.
 */
#include "keymaps/key_map_resolve.h"

#include <QString>
#include <algorithm>
#include <optional>

namespace {

// Names are compared as the player reads them: letter case does not count,
// in any alphabet.
bool sameName(const std::string& a, const std::string& b) {
    // Both strings are read as UTF-8 into QString, so the case-insensitive compare works on whole
    // characters rather than bytes.
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Member n takes bit n-1: member 1 is 0x1 and member 3 is 1u << 2, which is 0x4.
std::uint32_t bit(int member) { return 1u << (member - 1); }

// Groups and ignoredGroups grow across calls; problem is overwritten by each failure and means
// something only right after a false return.
struct Resolver {
    const Team* team;
    // Groups that resolved, with their members as bits.
    struct Group {
        std::string name;
        std::uint32_t members = 0;
    };
    std::vector<Group> groups;
    // Groups whose line is ignored, by name, with that line.
    std::vector<std::pair<std::string, int>> ignoredGroups;
    std::string problem;

    // Returns false so a caller can write "return fail(...)", and "team || fail(...)" stops at the
    // first failure.
    bool fail(std::string reason) {
        problem = std::move(reason);
        return false;
    }

    // Zero without a team, so every member number is then out of range.
    int memberCount() const { return team ? static_cast<int>(team->members.size()) : 0; }

    bool needTeam() {
        return team || fail("key maps name members of a team; set up a team first");
    }

    // A number above the team's size fails: with 4 members, 5 gives "there is no member 5: the
    // team has 4".
    bool memberNumber(int number, int& result) {
        if (!needTeam()) return false;
        if (number > memberCount())
            return fail("there is no member " + std::to_string(number) + ": the team has " +
                        std::to_string(memberCount()));
        result = number;
        return true;
    }

    // Members past the limit cannot be named: a record has no bit for them.
    const Member* memberNamed(const std::string& name) const {
        // Without a team no name matches.
        if (!team) return nullptr;
        for (const Member& member : team->members)
            if (member.number <= keyMapMemberLimit && sameName(member.name, name)) return &member;
        return nullptr;
    }

    // Only groups that resolved are searched, so the name of an ignored group is not found here.
    const Group* groupNamed(const std::string& name) const {
        for (const Group& group : groups)
            if (sameName(group.name, name)) return &group;
        return nullptr;
    }

    // A member of this PC, by number or name.
    bool oneMember(const KeyMapTarget& target, int& result) {
        // A name must be one member; a group's name gets its own message rather than "no member is
        // called".
        if (target.kind == KeyMapTarget::Kind::member) return memberNumber(target.member, result);
        if (!needTeam()) return false;
        // The comma expression stores the number and yields true.
        if (const Member* member = memberNamed(target.name)) return result = member->number, true;
        if (groupNamed(target.name)) return fail("\"" + target.name + "\" is a group; name one member here");
        return fail("no member is called \"" + target.name + "\"");
    }

    // ORs one target into recipients. "minions" and "all but main" set flags; names and local
    // numbers set member bits; a number with a PC adds bits to that PC's entry.
    bool addTarget(const KeyMapTarget& target, KeyMapRecipients& recipients) {
        switch (target.kind) {
        // Needs no team, which is why minions resolve without one.
        case KeyMapTarget::Kind::minions: recipients.minions = true; return true;
        case KeyMapTarget::Kind::membersButMain:
            if (!needTeam()) return false;
            recipients.membersButMain = true;
            return true;
        case KeyMapTarget::Kind::member:
            if (!target.pc.empty()) {
                // The other PC's team is not known here: its number is taken as written.
                auto remote = std::find_if(recipients.remote.begin(), recipients.remote.end(),
                                           [&](const RemoteMembers& r) { return r.pc == target.pc; });
                // Each new PC adds an entry, up to keyMapPcLimit PCs per map. A second target on
                // the same PC only ORs in its bit: "2 on X, 3 on X" gives one entry with members
                // 0x6.
                if (remote == recipients.remote.end()) {
                    if (recipients.remote.size() == keyMapPcLimit)
                        return fail("a key map can name at most " + std::to_string(keyMapPcLimit) + " paired PCs");
                    // remote is end() here, so PCs keep the order in which the map first names
                    // them.
                    remote = recipients.remote.insert(remote, {target.pc, 0});
                }
                remote->members |= bit(target.member);
                return true;
            }
            // A member number of this PC falls through to oneMember below.
            break;
        case KeyMapTarget::Kind::name:
            if (!needTeam()) return false;
            if (const Member* member = memberNamed(target.name)) {
                recipients.members |= bit(member->number);
                return true;
            }
            // A member's name is tried before a group's; a group adds all its member bits at once.
            if (const Group* group = groupNamed(target.name)) {
                recipients.members |= group->members;
                return true;
            }
            // A name from an ignored group points at that group's line instead of saying no such
            // name exists.
            for (const auto& [name, line] : ignoredGroups)
                if (sameName(name, target.name))
                    return fail("the group \"" + target.name + "\" is ignored: see line " + std::to_string(line));
            return fail("no member or group is called \"" + target.name + "\"");
        }
        // Reached only for a member number of this PC.
        int number = 0;
        if (!oneMember(target, number)) return false;
        recipients.members |= bit(number);
        return true;
    }

    // A group's name must be new among groups and members. Each member goes through oneMember, so
    // a group named inside a group fails.
    bool addGroup(const MemberGroup& group) {
        if (!needTeam()) return false;
        if (groupNamed(group.name)) return fail("there is a group \"" + group.name + "\" already");
        if (memberNamed(group.name)) return fail("a member is called \"" + group.name + "\" already");
        // The group is added only after all its members resolved, so a failure leaves groups
        // unchanged.
        Group resolved{group.name, 0};
        for (const KeyMapTarget& target : group.members) {
            int number = 0;
            if (!oneMember(target, number)) return false;
            resolved.members |= bit(number);
        }
        groups.push_back(std::move(resolved));
        return true;
    }

    std::optional<ResolvedKeyMap> resolve(const KeyMapLine& line) {
        const KeyMap& map = line.map;
        ResolvedKeyMap resolved;
        resolved.line = line.line;
        resolved.trigger = map.trigger;
        resolved.kind = map.kind;
        resolved.sendAs = map.sendAs;
        resolved.delayMs = map.delayMs;
        resolved.resetKey = map.resetKey;
        resolved.focusStep = map.focusStep;
        // Focus maps get no recipients. A member step needs exactly one member; next and previous
        // need only a team.
        if (map.kind == KeyMapKind::focus) {
            if (map.focusStep == FocusStep::member) {
                if (!oneMember(map.focusTarget, resolved.focusMember)) return std::nullopt;
            } else if (!needTeam()) {
                return std::nullopt;
            }
            return resolved;
        }
        // The first target that fails ends the map, and problem keeps its reason.
        for (const KeyMapTarget& target : map.targets)
            if (!addTarget(target, resolved.recipients)) return std::nullopt;
        return resolved;
    }
};

std::string triggerText(const KeySpec& key) { return printKeySpec(key); }

}  // namespace

KeyMapResolution resolveKeyMaps(const ParsedKeyMaps& parsed, const Team* team) {
    KeyMapResolution result;
    Resolver resolver{team, {}, {}, {}};
    // Groups first, so a map may use a group defined below it.
    for (const MemberGroupLine& line : parsed.groups) {
        // A failed group is remembered by name and line, so a map that uses it names that line.
        if (!resolver.addGroup(line.group)) {
            result.problems.push_back({line.line, resolver.problem});
            resolver.ignoredGroups.emplace_back(line.group.name, line.line);
        }
    }
    for (const KeyMapLine& line : parsed.maps) {
        // Against every earlier map that parsed, resolved or not, so mending
        // the first line never changes what a later one does.
        const auto first = std::find_if(parsed.maps.begin(), parsed.maps.end(),
                                        [&](const KeyMapLine& m) { return m.map.trigger == line.map.trigger; });
        if (first->line != line.line) {
            result.problems.push_back({line.line, triggerText(line.map.trigger) + " is mapped on line " +
                                                      std::to_string(first->line) + " already"});
            continue;
        }
        if (std::optional<ResolvedKeyMap> resolved = resolver.resolve(line))
            result.maps.push_back(std::move(*resolved));
        else
            result.problems.push_back({line.line, resolver.problem});
    }
    // Group problems were pushed before map problems; the stable sort puts all in line order and
    // keeps the push order within one line.
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const KeyMapProblem& a, const KeyMapProblem& b) { return a.line < b.line; });
    return result;
}

// The parser's problems are appended after the resolver's and sorted again, so on an equal line
// the resolver's come first.
KeyMapResolution resolveKeyMapText(std::string_view text, const Team* team) {
    const ParsedKeyMaps parsed = parseKeyMaps(text);
    KeyMapResolution result = resolveKeyMaps(parsed, team);
    result.problems.insert(result.problems.end(), parsed.problems.begin(), parsed.problems.end());
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const KeyMapProblem& a, const KeyMapProblem& b) { return a.line < b.line; });
    return result;
}
