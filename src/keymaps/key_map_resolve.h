// Key maps resolved against the team: member names and group names become
// member numbers, so the rules read only numbers. A line that names something
// the team does not have is reported with its number and left out; the other
// lines are resolved as if it were not there.
#pragma once

#include "keymaps/key_map.h"
#include "keymaps/key_map_parser.h"
#include "team/team.h"

#include <string_view>
#include <vector>

struct KeyMapResolution {
    std::vector<ResolvedKeyMap> maps;     // in line order
    std::vector<KeyMapProblem> problems;  // in line order
};

// Without a team only "minions" targets resolve: every other target names
// members, which belong to a team.
KeyMapResolution resolveKeyMaps(const ParsedKeyMaps& parsed, const Team* team);
// Parses and resolves; the problems of both, in line order.
KeyMapResolution resolveKeyMapText(std::string_view text, const Team* team);
