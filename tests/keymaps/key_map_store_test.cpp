// The key-map text kept with the team: in the settings store only for a team
// that has some, read back as written; and the chosen team's maps put in force.
#include "keymaps/key_map_printers.h"
#include "keymaps/key_map_publish.h"
#include "keymaps/team_key_maps.h"
#include "team/team_run.h"
#include "team/team_store.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test writes to an INI file of its own in a temporary folder. The team run and the published
// maps are process-wide, so both are cleared before and after each test.
class KeyMapStore : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("store.ini")), QSettings::IniFormat);
        resetTeamRun();
        publishKeyMaps({});
    }
    void TearDown() override {
        resetTeamRun();
        publishKeyMaps({});
    }
};

Teams twoTeams() {
    Teams teams;
    teams.teams.resize(2);
    teams.teams[0].name = "Raid";
    addMember(teams.teams[0], "Healer");
    addMember(teams.teams[0], "Tank");
    // This text has a CRLF line end, a comment line, a non-ASCII name and an unclosed quote, and
    // all of them must survive storage byte for byte.
    teams.teams[0].keyMaps = "group tanks = Tank\n# the healer's keys\nF1 -> 1 as 1\r\nF2 -> tanks\nF3 -> Ténèbres, \"x\n";
    teams.teams[1].name = "Solo";
    return teams;
}

TEST_F(KeyMapStore, TheTextIsReadBackAsWrittenAndOnlyATeamWithMapsHasTheKey) {
    saveTeams(*settings, twoTeams());
    EXPECT_EQ(loadTeams(*settings), twoTeams());
    // Team indexes in the store start at 1, so list/1 is Raid and list/2 is Solo.
    EXPECT_TRUE(settings->contains(QStringLiteral("teams/list/1/keyMaps")));
    EXPECT_FALSE(settings->contains(QStringLiteral("teams/list/2/keyMaps"))) << "a team without maps is stored as before";
    EXPECT_EQ(settings->value(QStringLiteral("teams/list/1/keyMaps")).toString().toStdString(), twoTeams().teams[0].keyMaps);
}

TEST_F(KeyMapStore, TheChosenTeamsMapsArePutInForceAndNoTeamIsNoMaps) {
    Teams teams = twoTeams();
    teams.teams[1].keyMaps = "E -> minions\n";
    startTeams(teams);
    publishCurrentTeamKeyMaps();
    const Team* raid = &teamRun().teams.teams[0];
    EXPECT_EQ(publishedKeyMaps()->maps, resolveKeyMapText(raid->keyMaps, raid).maps);
    // F3 names Ténèbres, whom Raid lacks, so only F1 and F2 are in force.
    EXPECT_EQ(publishedKeyMaps()->maps.size(), 2u);

    ASSERT_TRUE(switchTeam(1));
    publishCurrentTeamKeyMaps();
    ASSERT_EQ(publishedKeyMaps()->maps.size(), 1u);
    EXPECT_TRUE(publishedKeyMaps()->maps[0].recipients.minions);

    // setKeyMaps returns whether the kept text changed; publishCurrentTeamKeyMaps is called after
    // it before each check of what is in force.
    EXPECT_TRUE(setKeyMaps("F1 -> 1\n"));
    EXPECT_FALSE(setKeyMaps("F1 -> 1\n")) << "unchanged";
    publishCurrentTeamKeyMaps();
    EXPECT_TRUE(publishedKeyMaps()->maps.empty()) << "Solo has no member 1";
    EXPECT_EQ(currentTeamKeyMaps().problems, (std::vector<KeyMapProblem>{{1, "there is no member 1: the team has 0"}}));

    resetTeamRun();
    // After resetTeamRun there is no chosen team, so the text is refused and publishing leaves no
    // maps.
    EXPECT_FALSE(setKeyMaps("F1 -> minions\n")) << "no team to keep them";
    publishCurrentTeamKeyMaps();
    EXPECT_TRUE(publishedKeyMaps()->maps.empty());
}

}  // namespace
