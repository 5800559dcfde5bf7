// The windows of the features beside the main window, as one list of actions
// in menu order: the main window's context menu and the tray menu are both
// built from it, so a window added here can be reached from both.
#pragma once

#include <QList>

class LayoutController;
class QAction;
class QWidget;

// Adds the actions to the main window, whose context menu shows them, and
// returns them. The menu opens over the whole window: a text field keeps its
// own editing menu, a selectable label does not.
QList<QAction*> addFeatureWindowActions(QWidget& window, LayoutController& layouts);
