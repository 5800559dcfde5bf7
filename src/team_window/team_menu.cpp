#include "team_window/team_menu.h"

#include "keymaps/team_key_maps.h"
#include "team/team_run.h"
#include "team/team_store.h"
#include "team_window/team_window.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <functional>
#include <memory>

namespace {

// The submenu is filled each time it opens, so it always names the teams as
// stored now, the chosen one checked.
void fillTeamMenu(QMenu& menu, const std::function<void()>& afterSwitch) {
    menu.clear();
    auto* group = new QActionGroup(&menu);
    const Teams& teams = teamRun().teams;
    for (std::size_t i = 0; i < teams.teams.size(); ++i) {
        QAction* entry = menu.addAction(QString::fromStdString(teams.teams[i].name));
        entry->setCheckable(true);
        entry->setChecked(i == teams.current);
        group->addAction(entry);
        QObject::connect(entry, &QAction::triggered, &menu, [i, afterSwitch] {
            if (i == teamRun().teams.current || !switchTeam(i)) return;
            QSettings settings(QStringLiteral("HerdCaller"), QString());
            saveTeams(settings, teamRun().teams);
            publishCurrentTeamKeyMaps();
            afterSwitch();
        });
    }
}

// A player who never set up a team sees the menus as they always were, and
// no menu is made for them: the submenu comes with the first team stored.
void showSwitchWhenTeamsExist(QWidget& window, QAction& switchAction, const std::function<void()>& afterSwitch) {
    const bool shown = !teamRun().teams.teams.empty();
    switchAction.setVisible(shown);
    if (!shown || switchAction.menu()) return;
    auto* teamMenu = new QMenu(&window);
    QObject::connect(teamMenu, &QMenu::aboutToShow, teamMenu,
                     [teamMenu, afterSwitch] { fillTeamMenu(*teamMenu, afterSwitch); });
    switchAction.setMenu(teamMenu);
}

}  // namespace

QList<QAction*> addTeamActions(QWidget& window, std::function<void()> teamSwitched) {
    if (!teamSwitched) teamSwitched = [] {};
    auto* action = new QAction(QWidget::tr("Team..."), &window);
    action->setObjectName(QStringLiteral("teamAction"));
    action->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    action->setShortcutContext(Qt::WindowShortcut);

    auto* switchAction = new QAction(QWidget::tr("Switch team"), &window);
    switchAction->setObjectName(QStringLiteral("switchTeamAction"));

    window.addActions({action, switchAction});
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
    // A child of the main window, so it closes with it; hidden, not deleted,
    // when the player closes it, so a launch under way goes on.
    auto dialog = std::make_shared<QPointer<TeamWindow>>();
    const std::function<void()> afterSwitch = [dialog, teamSwitched] {
        if (*dialog) (*dialog)->refresh();
        teamSwitched();
    };
    showSwitchWhenTeamsExist(window, *switchAction, afterSwitch);
    QObject::connect(action, &QAction::triggered, &window, [&window, dialog, switchAction, teamSwitched, afterSwitch] {
        if (!*dialog) {
            *dialog = new TeamWindow(&window);
            QObject::connect(*dialog, &TeamWindow::teamsStored, switchAction, [&window, switchAction, afterSwitch] {
                showSwitchWhenTeamsExist(window, *switchAction, afterSwitch);
            });
            QObject::connect(*dialog, &TeamWindow::teamSwitched, switchAction, teamSwitched);
        }
        (*dialog)->show();
        (*dialog)->raise();
        (*dialog)->activateWindow();
    });
    return {action, switchAction};
}
