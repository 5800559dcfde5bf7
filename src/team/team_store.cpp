/*
 * Reads and writes the teams in a QSettings store under the "teams" group: a "list" array of
 * teams, then the chosen team's index and the title options. Each team holds its name, a games
 * array, a members array, the launch delay, the layout keys and the key maps. loadTeams and
 * saveTeams open the group through InGroup and set the array index before calling the per-team
 * helpers, so every key those helpers use is relative to the current team. Loading uses defaults
 * for missing values and pulls out-of-range ones back into range.
 */
#include "team/team_store.h"

#include <QSettings>
#include <algorithm>
#include <QString>
#include <QStringList>

namespace {

const QString group = QStringLiteral("teams");

// The QVariant overload goes through toString, so a missing key reads as an empty string.
QString text(const std::string& value) { return QString::fromStdString(value); }
std::string text(const QVariant& value) { return value.toString().toStdString(); }

// Closes the group in its destructor, so endGroup runs on every way out of the scope and later
// keys are not written inside "teams".
struct InGroup {
    QSettings& settings;
    InGroup(QSettings& s, const QString& name) : settings(s) { settings.beginGroup(name); }
    ~InGroup() { settings.endGroup(); }
};

GameSet loadGames(QSettings& settings) {
    // "games/size" is the count key QSettings keeps for the games array. Without it the team gets
    // the default games rather than none; with it the stored list is used, even if every entry in
    // it is dropped.
    if (!settings.contains(QStringLiteral("games/size"))) return defaultGameSet();
    GameSet games;
    const int count = settings.beginReadArray(QStringLiteral("games"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        // Any role text other than exactly "minion only", a missing one included, reads as
        // mayLead.
        GameEntry entry{text(settings.value(QStringLiteral("class"))), text(settings.value(QStringLiteral("executable"))),
                        settings.value(QStringLiteral("role")).toString() == QStringLiteral("minion only")
                            ? GameRole::minionOnly
                            : GameRole::mayLead};
        // Entries that isUsableGameEntry rejects are dropped silently, so the loaded set can be
        // shorter than the stored count.
        if (isUsableGameEntry(entry)) games.push_back(std::move(entry));
    }
    settings.endArray();
    return games;
}

void saveGames(QSettings& settings, const GameSet& games) {
    settings.beginWriteArray(QStringLiteral("games"), static_cast<int>(games.size()));
    for (std::size_t i = 0; i < games.size(); ++i) {
        settings.setArrayIndex(static_cast<int>(i));
        settings.setValue(QStringLiteral("class"), text(games[i].windowClass));
        settings.setValue(QStringLiteral("executable"), text(games[i].executable));
        settings.setValue(QStringLiteral("role"), games[i].role == GameRole::mayLead ? QStringLiteral("may lead")
                                                                                      : QStringLiteral("minion only"));
    }
    settings.endArray();
}

Team loadTeam(QSettings& settings) {
    Team team;
    team.name = text(settings.value(QStringLiteral("name")));
    team.games = loadGames(settings);
    // Member numbers are not stored: renumberMembers sets them after every member has been read.
    const int count = settings.beginReadArray(QStringLiteral("members"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        Member& member = team.members.emplace_back();
        member.name = text(settings.value(QStringLiteral("name")));
        member.launch.program = text(settings.value(QStringLiteral("program")));
        member.launch.arguments = text(settings.value(QStringLiteral("arguments")));
        member.launch.workingFolder = text(settings.value(QStringLiteral("folder")));
        member.windowTitle = text(settings.value(QStringLiteral("title")));
    }
    settings.endArray();
    renumberMembers(team);
    // A missing delay takes a default-built Team's value, and a stored one is clamped, so -5 loads
    // as 0.
    team.launchDelaySeconds =
        std::clamp(settings.value(QStringLiteral("launchDelay"), Team{}.launchDelaySeconds).toInt(), 0, maxLaunchDelaySeconds);
    team.layout.layout = text(settings.value(QStringLiteral("layout/layout")));
    // A missing, zero or negative monitor loads as 1.
    team.layout.monitor = std::max(1, settings.value(QStringLiteral("layout/monitor"), 1).toInt());
    for (const QString& key : settings.value(QStringLiteral("layout/swapKeys")).toStringList())
        team.layout.swapKeys.push_back(key.toStdString());
    // A team stored without key maps reads them as empty, the same value saveTeam leaves
    // unwritten.
    team.keyMaps = text(settings.value(QStringLiteral("keyMaps")));
    return team;
}

void saveTeam(QSettings& settings, const Team& team) {
    settings.setValue(QStringLiteral("name"), text(team.name));
    saveGames(settings, team.games);
    settings.beginWriteArray(QStringLiteral("members"), static_cast<int>(team.members.size()));
    for (std::size_t i = 0; i < team.members.size(); ++i) {
        const Member& member = team.members[i];
        settings.setArrayIndex(static_cast<int>(i));
        settings.setValue(QStringLiteral("name"), text(member.name));
        settings.setValue(QStringLiteral("program"), text(member.launch.program));
        settings.setValue(QStringLiteral("arguments"), text(member.launch.arguments));
        settings.setValue(QStringLiteral("folder"), text(member.launch.workingFolder));
        settings.setValue(QStringLiteral("title"), text(member.windowTitle));
    }
    settings.endArray();
    settings.setValue(QStringLiteral("launchDelay"), team.launchDelaySeconds);
    settings.setValue(QStringLiteral("layout/layout"), text(team.layout.layout));
    settings.setValue(QStringLiteral("layout/monitor"), team.layout.monitor);
    QStringList keys;
    for (const std::string& key : team.layout.swapKeys) keys << text(key);
    settings.setValue(QStringLiteral("layout/swapKeys"), keys);
    // A team without key maps is stored as it always was.
    if (!team.keyMaps.empty()) settings.setValue(QStringLiteral("keyMaps"), text(team.keyMaps));
}

}  // namespace

Teams loadTeams(QSettings& settings) {
    Teams teams;
    InGroup inGroup(settings, group);
    const int count = settings.beginReadArray(QStringLiteral("list"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        teams.teams.push_back(loadTeam(settings));
    }
    settings.endArray();
    const int current = settings.value(QStringLiteral("current"), 0).toInt();
    // An out-of-range index, such as 3 with two teams or a negative one, falls back to 0, which is
    // also the value when there are no teams.
    teams.current = current >= 0 && current < count ? static_cast<std::size_t>(current) : 0;
    teams.titles.enabled = settings.value(QStringLiteral("titles/enabled"), false).toBool();
    // A missing pattern takes the default from a default-built TitleOptions.
    teams.titles.pattern =
        settings.value(QStringLiteral("titles/pattern"), QString::fromStdString(TitleOptions{}.pattern)).toString().toStdString();
    return teams;
}

void saveTeams(QSettings& settings, const Teams& teams) {
    // Removing the group first keeps old keys out of the next load. Since empty key maps are not
    // written, a team whose key maps were cleared would otherwise read its old text back.
    settings.remove(group);
    InGroup inGroup(settings, group);
    settings.beginWriteArray(QStringLiteral("list"), static_cast<int>(teams.teams.size()));
    for (std::size_t i = 0; i < teams.teams.size(); ++i) {
        settings.setArrayIndex(static_cast<int>(i));
        saveTeam(settings, teams.teams[i]);
    }
    settings.endArray();
    settings.setValue(QStringLiteral("current"), static_cast<int>(teams.current));
    settings.setValue(QStringLiteral("titles/enabled"), teams.titles.enabled);
    settings.setValue(QStringLiteral("titles/pattern"), text(teams.titles.pattern));
}
