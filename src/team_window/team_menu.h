// The way into the "Team" window from the main window without a widget of
// its own: an action in the main window's context menu with the shortcut
// Ctrl+T. The form's widgets and its settings stay as they are.
#pragma once

class QAction;
class QWidget;

// The action, owned by the window; the "Team" window is made on first use.
QAction* addTeamAction(QWidget& window);
