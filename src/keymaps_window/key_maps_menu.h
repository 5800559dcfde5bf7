// The way into the "Key maps" window from the main window: the "Key maps..."
// action with the shortcut Ctrl+K. Key maps belong to a team, so the action
// is shown only while a team is stored, as "Switch team" is: a player who
// never set up a team sees the menus as they always were.
#pragma once

class QAction;
class QWidget;

// The action, owned by the window, shown while shownWith is; the window is
// made on first use.
QAction* addKeyMapsAction(QWidget& window, const QAction& shownWith);
// Shows the chosen team's key maps afresh in the window, if it was made.
void refreshKeyMapsWindow(QWidget& window);
