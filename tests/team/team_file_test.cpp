// The team file: what each kind of line does, what is reported with its line
// number, and a team written and read back.
#include "team/team_file.h"

#include <gtest/gtest.h>
#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const TeamFileProblem& p) {
    return out << "{line " << p.line << ": " << p.reason << "}";
}

namespace {

using Problems = std::vector<TeamFileProblem>;

Team sampleTeam() {
    Team team;
    team.name = "Raid night";
    team.games = {{"GxWindowClass", "", GameRole::mayLead},
                  {"", "Wow.exe", GameRole::minionOnly},
                  {"UnrealWindow", "Game.exe", GameRole::mayLead}};
    addMember(team, "Healer");
    team.members[0].launch = {"C:\\Program Files\\World of Warcraft\\Wow.exe", "-config \"C:\\Wow\\healer.wtf\"",
                              "C:\\Program Files\\World of Warcraft"};
    addMember(team, "Ténébreuse");
    team.members[1].launch.program = "D:\\Jeux\\Wow.exe";
    team.members[1].windowTitle = "WoW = Tank";
    team.layout = {"rightStrip", 2, {"control F1", "", "control F3, NUMPAD3"}};
    team.launchDelaySeconds = 12;
    return team;
}

TEST(TeamFile, WrittenAndReadBackItIsTheSameTeamWithNothingReported) {
    const TeamFileResult read = readTeamFile(writeTeamFile(sampleTeam()));
    EXPECT_EQ(read.problems, Problems{});
    EXPECT_EQ(read.team, sampleTeam());
}

TEST(TeamFile, EachKindOfLine) {
    struct Case {
        const char* name;
        const char* text;
        Problems problems;
    };
    const Case cases[] = {
        {"comments, blanks, spaces, CR LF", "# c\r\n; c\r\n\r\n  [team]  \r\n  name =  A B  \r\n", {}},
        {"a setting before any section", "name = A\n[team]\n", {{1, "a setting before any section"}}},
        {"no equals sign", "[team]\nname A\n", {{2, "not a section and no \"name = value\""}}},
        {"an unknown section, and its settings quietly", "[teem]\nname = A\n[team]\n", {{1, "unknown section [teem]"}}},
        {"an unfinished section line", "[team\n", {{1, "a section line ends with ]"}}},
        {"an unknown setting", "[member]\nprogramme = x\n", {{2, "unknown setting \"programme\""}}},
        {"a bad role", "[game]\nclass = A\nrole = leader\n", {{3, "role is \"may lead\" or \"minion only\""}}},
        {"a game with neither class nor executable", "[game]\nrole = may lead\n[team]\n",
         {{1, "a game needs a class or an executable; ignored"}}},
        {"a bad monitor", "[layout]\nmonitor = 0\nmonitor = two\n",
         {{2, "monitor is a number from 1"}, {3, "monitor is a number from 1"}}},
        {"a swap key out of range", "[layout]\nswap key 11 = F1\nswap key x = F2\nswap key 10 = F3\n",
         {{2, "swap keys are numbered 1 to 10"}, {3, "swap keys are numbered 1 to 10"}}},
        {"a launch delay out of range or not a number", "[team]\nlaunch delay = 0\nlaunch delay = 300\n"
         "launch delay = 301\nlaunch delay = -1\nlaunch delay = 5s\n",
         {{4, "launch delay is a number of seconds from 0 to 300"},
          {5, "launch delay is a number of seconds from 0 to 300"},
          {6, "launch delay is a number of seconds from 0 to 300"}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(readTeamFile(c.text).problems, c.problems) << c.name;
}

TEST(TeamFile, ValuesKeepEverythingAfterTheFirstEqualsSign) {
    const TeamFileResult read = readTeamFile(
        "\xEF\xBB\xBF[team]\nname = Raid\n[member]\nname = Healer\narguments = -a=b \"c d\"\n[member]\nname = Tank\n");
    EXPECT_EQ(read.problems, Problems{});
    EXPECT_EQ(read.team.name, "Raid");
    ASSERT_EQ(read.team.members.size(), 2u);
    EXPECT_EQ(read.team.members[0].launch.arguments, "-a=b \"c d\"");
    EXPECT_EQ(read.team.members[1].number, 2);
    EXPECT_EQ(read.team.games, defaultGameSet()) << "a file without games keeps the default games";
    EXPECT_EQ(read.team.launchDelaySeconds, Team{}.launchDelaySeconds) << "and without a delay the default delay";
}

TEST(TeamFile, ALineBreakTypedIntoAFieldCannotStartANewLine) {
    Team team;
    team.name = "A\n[game]\nclass = B";
    const TeamFileResult read = readTeamFile(writeTeamFile(team));
    EXPECT_EQ(read.problems, Problems{});
    EXPECT_EQ(read.team.name, "A [game] class = B");
    EXPECT_EQ(read.team.games, defaultGameSet());
}

}  // namespace
