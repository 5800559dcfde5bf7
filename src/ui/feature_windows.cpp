#include "ui/feature_windows.h"

#include "keymaps_window/key_maps_menu.h"
#include "layout_window/layout_controller.h"
#include "layout_window/layout_menu.h"
#include "pcs_window/several_pcs_menu.h"
#include "team_window/team_menu.h"

#include <QAction>
#include <QLabel>
#include <QWidget>

QList<QAction*> addFeatureWindowActions(QWidget& window, LayoutController& layouts) {
    // A label whose text can be selected opens its own Copy/Select All menu,
    // which on the status label covered the lower part of the window: there
    // the player could not find the windows below. Without a menu of its own
    // the right click goes on to the window.
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->textInteractionFlags() & Qt::TextSelectableByMouse) label->setContextMenuPolicy(Qt::NoContextMenu);
    // One statement each: the window lists its actions in the order they are added.
    QList<QAction*> actions = addTeamActions(window, [&window, &layouts] {
        layouts.followTeam();
        refreshKeyMapsWindow(window);
    });
    // Shown while "Switch team" is: while a team is stored.
    actions << addKeyMapsAction(window, *actions.back());
    actions << addWindowLayoutAction(window, layouts);
    actions << addSeveralPcsAction(window);
    return actions;
}
