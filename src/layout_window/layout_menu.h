// The way into the "Window layout" window from the main window without a
// widget of its own: an action in the main window's context menu (right
// click anywhere outside the text fields) with the shortcut Ctrl+L. The
// form's widgets, their places and its eighteen settings stay as they are.
#pragma once

class LayoutController;
class QAction;
class QWidget;

// The action, owned by the window; the layout window is made on first use.
QAction* addWindowLayoutAction(QWidget& window, LayoutController& controller);
