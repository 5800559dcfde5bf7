// The key maps in the team file: a [key maps] section of "line =" entries,
// written and read back line for line, lines that do not parse included.
#include "team/team_file.h"

#include <gtest/gtest.h>
#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const TeamFileProblem& p) {
    return out << "{line " << p.line << ": " << p.reason << "}";
}

namespace {

TEST(KeyMapTeamFile, TheTextIsWrittenAndReadBackLineForLine) {
    Team team;
    team.name = "Raid";
    addMember(team, "Healer");
    team.keyMaps = "group healers = 1, \"Big = Heals\"\n\n# interrupts\nF5 -> each of 1, 2 reset F6  # in turn\nF1 ->\n[ -> 1";
    const std::string file = writeTeamFile(team);
    EXPECT_NE(file.find("\n[key maps]\nline = group healers = 1, \"Big = Heals\"\nline =\nline = # interrupts\n"
                        "line = F5 -> each of 1, 2 reset F6  # in turn\nline = F1 ->\nline = [ -> 1\n"),
              std::string::npos)
        << file;
    const TeamFileResult read = readTeamFile(file);
    EXPECT_EQ(read.problems, std::vector<TeamFileProblem>{});
    EXPECT_EQ(read.team, team);

    team.keyMaps = "F1 -> 1\n";  // ends with a line feed: an empty last line
    EXPECT_EQ(readTeamFile(writeTeamFile(team)).team, team);
}

TEST(KeyMapTeamFile, ATeamWithoutMapsWritesNoSectionAndOtherNamesAreReported) {
    Team team;
    team.name = "Solo";
    EXPECT_EQ(writeTeamFile(team).find("[key maps]"), std::string::npos);
    const TeamFileResult read = readTeamFile("[key maps]\nline = F1 -> 1\r\nmap = F2 -> 1\nline = F3 -> x\n");
    EXPECT_EQ(read.team.keyMaps, "F1 -> 1\nF3 -> x");
    EXPECT_EQ(read.problems, (std::vector<TeamFileProblem>{{3, "unknown setting \"map\""}}));
}

}  // namespace
