// A team as a plain text file the player can read, back up and share (see
// docs/team.md for the format). Reading never runs anything: it yields the
// team, and every line it could not use with its number and the reason.
#pragma once

#include "team/team.h"

#include <string>
#include <string_view>
#include <vector>

struct TeamFileProblem {
    int line = 0;  // 1-based
    std::string reason;
    friend bool operator==(const TeamFileProblem&, const TeamFileProblem&) = default;
};

struct TeamFileResult {
    Team team;
    std::vector<TeamFileProblem> problems;  // each such line was ignored
};

std::string writeTeamFile(const Team& team);
TeamFileResult readTeamFile(std::string_view text);
