// The teams in the settings store: read back as written, in the "teams" group
// only, and nothing at all for a player without a team.
#include "team/team_store.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TeamStore : public ::testing::Test {
protected:
    // Declared before settings, so it is destroyed after it: members are destroyed in reverse
    // order, and the settings object goes while its folder still exists.
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    void SetUp() override {
        // An ASSERT in SetUp ends the test here, so no test runs with settings pointing outside a
        // temporary folder.
        ASSERT_TRUE(folder.isValid());
        settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("store.ini")), QSettings::IniFormat);
    }
};

TEST_F(TeamStore, NothingStoredIsNoTeam) {
    EXPECT_EQ(loadTeams(*settings), Teams{});
    EXPECT_TRUE(settings->allKeys().isEmpty()) << "reading writes nothing";
}

TEST_F(TeamStore, TeamsAreReadBackAsWrittenInTheirOwnGroup) {
    // A key outside the teams' group, written first, so the loop below can show that saveTeams
    // leaves other keys alone and writes only under "teams/".
    settings->setValue(QStringLiteral("emitAssist"), true);
    Teams teams;
    teams.teams.resize(2);
    teams.teams[0].name = "Raid";
    addMember(teams.teams[0], "Healer");
    // Backslashes, quotes around a spaced argument and an accented title check that strings
    // needing escaping in the INI file read back unchanged.
    teams.teams[0].members[0].launch = {"C:\\Jeux\\Wow.exe", "-windowed \"a b\"", "C:\\Jeux"};
    teams.teams[0].members[0].windowTitle = "Ténèbres";
    addMember(teams.teams[0], "Tank");
    // The empty middle entry checks that an empty string keeps its position in the list.
    teams.teams[0].layout = {"grid", 2, {"control F1", "", "NUMPAD3"}};
    teams.teams[0].launchDelaySeconds = 12;
    teams.teams[1].name = "Solo";
    teams.teams[1].games = {{"", "Game.exe", GameRole::minionOnly}};
    teams.current = 1;
    teams.titles = {true, "%name"};
    saveTeams(*settings, teams);
    for (const QString& key : settings->allKeys())
        EXPECT_TRUE(key == QStringLiteral("emitAssist") || key.startsWith(QStringLiteral("teams/"))) << key.toStdString();
    EXPECT_EQ(loadTeams(*settings), teams);

    // Written afresh: a team removed leaves nothing behind.
    teams.teams.pop_back();
    // Only one team remains, so current must point at index 0.
    teams.current = 0;
    saveTeams(*settings, teams);
    EXPECT_EQ(loadTeams(*settings), teams);
}

TEST_F(TeamStore, AnEmptySetOfGamesStaysEmpty) {
    Teams teams;
    teams.teams.resize(1);
    // clear() empties the set whatever a new Team starts with; the load must not fill it back.
    teams.teams[0].games.clear();
    saveTeams(*settings, teams);
    EXPECT_EQ(loadTeams(*settings).teams[0].games, GameSet{});
}

}  // namespace
