// The key-map text: one rule a line, read into the model of key_map.h and
// written back from it (docs/key-maps.md describes the syntax). Each line is
// read on its own, so a line that does not parse is reported and ignored and
// never changes what another line means.
#pragma once

#include "keymaps/key_map.h"

#include <string>
#include <string_view>
#include <vector>

struct KeyMapLine {
    int line = 0;  // 1-based
    KeyMap map;
    friend bool operator==(const KeyMapLine&, const KeyMapLine&) = default;
};

struct MemberGroupLine {
    int line = 0;  // 1-based
    MemberGroup group;
    friend bool operator==(const MemberGroupLine&, const MemberGroupLine&) = default;
};

// What one line is.
struct ParsedKeyMapLine {
    enum class Kind : std::uint8_t { nothing, map, group, problem };
    Kind kind = Kind::nothing;  // nothing: blank or a comment
    KeyMap map;
    MemberGroup group;
    std::string problem;  // why the line is ignored
    friend bool operator==(const ParsedKeyMapLine&, const ParsedKeyMapLine&) = default;
};

struct ParsedKeyMaps {
    std::vector<KeyMapLine> maps;
    std::vector<MemberGroupLine> groups;
    std::vector<KeyMapProblem> problems;  // in line order
};

// UTF-8; lines end with LF or CR LF.
ParsedKeyMapLine parseKeyMapLine(std::string_view line);
ParsedKeyMaps parseKeyMaps(std::string_view text);

// The line that reads back as the same map or group (comments and the
// player's spelling of keys aside).
std::string printKeyMap(const KeyMap& map);
std::string printMemberGroup(const MemberGroup& group);
// A key as the key fields write it: "control F1", "whatever Q".
std::string printKeySpec(const KeySpec& key);
// One target as a line names it: "2", "Priest", "all but main", "3 on 192.168.1.20".
std::string printKeyMapTarget(const KeyMapTarget& target);
