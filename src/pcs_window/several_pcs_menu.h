// The way into the "Several PCs" window from the main window without a widget
// of its own: an action in the main window's context menu with the shortcut
// Ctrl+P. The form's widgets and its settings stay as they are.
#pragma once

class QAction;
class QWidget;

// The action, owned by the window; the "Several PCs" window is made on first use.
QAction* addSeveralPcsAction(QWidget& window);
