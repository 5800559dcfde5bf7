// The "Team" window: the chosen team's members (number, name, running or
// not, how each client is launched), identifying and reassigning their
// windows, launching one member or the whole team, the games whose windows
// count, the window titles, the choice of team, and a team file to export or
// import. A window beside the main one, which it leaves as it is; every change
// goes to the running team at once and to the settings store.
#pragma once

#include "platform/platform.h"
#include "team/team_launch.h"

#include <QDialog>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

class TeamWindow : public QDialog {
    Q_OBJECT

public:
    explicit TeamWindow(QWidget* parent = nullptr);

    // One step of the window's timer: the next launch when it is due, and
    // the members' states shown afresh.
    void tick();
    // What the Export and Import buttons do once the player has chosen a
    // file. Importing fills the table and runs nothing.
    bool exportTeamTo(const QString& path);
    bool importTeamFrom(const QString& path);
    // Shows the teams afresh after a change made elsewhere (the context menu).
    void refresh();

signals:
    // The teams were written to the settings store after a change.
    void teamsStored();
    // The player chose another team (or imported one, which becomes the
    // chosen team).
    void teamSwitched();

private:
    void build();
    void refreshMembers();
    void refreshStates();
    void refreshGames();
    void refreshTeams();
    void refreshWindows();
    // Writes the teams to the settings store after a change by the player.
    void changed(bool teamsChanged = true);
    void store();
    int selectedMember() const;
    void memberEdited(QTableWidgetItem* item);
    void launchSelected();
    void launchTeam();
    void report(const std::vector<LaunchResult>& results);
    void say(const QString& text);

    LaunchSequence sequence;
    std::vector<std::pair<platform::WindowId, QString>> shownWindows;
    bool refreshing = false;

    QComboBox* teamBox = nullptr;
    QLineEdit* teamNameField = nullptr;
    QTableWidget* membersTable = nullptr;
    QLineEdit* memberNameField = nullptr;
    QComboBox* windowBox = nullptr;
    QSpinBox* delayBox = nullptr;
    QListWidget* gamesList = nullptr;
    QLineEdit* gameClassField = nullptr;
    QLineEdit* gameExecutableField = nullptr;
    QComboBox* gameRoleBox = nullptr;
    QCheckBox* titlesBox = nullptr;
    QLineEdit* titlePatternField = nullptr;
    QLabel* messageLabel = nullptr;
};
