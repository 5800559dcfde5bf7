// The ways into the team from the main window without a widget of its own:
// the "Team..." action with the shortcut Ctrl+T, and "Switch team", a submenu
// of the stored teams that is shown only once a team is stored. The form's
// widgets and its settings stay as they are.
#pragma once

#include <QList>
#include <functional>

class QAction;
class QWidget;

// The two actions, in menu order, owned by the window; the "Team" window is
// made on first use. teamSwitched runs after the player chose another team,
// from the menu or in the "Team" window.
QList<QAction*> addTeamActions(QWidget& window, std::function<void()> teamSwitched = {});
