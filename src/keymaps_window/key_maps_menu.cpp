/*
 * Adds the "Key maps..." action to the main window and opens one KeyMapsWindow on demand;
 * refreshKeyMapsWindow finds that window again among the main window's direct children.
 */
#include "keymaps_window/key_maps_menu.h"

#include "keymaps_window/key_maps_window.h"

#include <QAction>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>
#include <memory>

QAction* addKeyMapsAction(QWidget& window, const QAction& shownWith) {
    auto* action = new QAction(QWidget::tr("Key maps..."), &window);
    action->setObjectName(QStringLiteral("keyMapsAction"));
    action->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setVisible(shownWith.isVisible());
    // Visibility follows shownWith on each of its change signals, not only at creation.
    QObject::connect(&shownWith, &QAction::changed, action, [action, &shownWith] { action->setVisible(shownWith.isVisible()); });
    window.addAction(action);
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
    // A child of the main window, so it closes with it.
    auto dialog = std::make_shared<QPointer<KeyMapsWindow>>();
    QObject::connect(action, &QAction::triggered, &window, [&window, dialog] {
        if (!*dialog) *dialog = new KeyMapsWindow(&window);
        (*dialog)->show();
        (*dialog)->raise();
        (*dialog)->activateWindow();
    });
    return action;
}

void refreshKeyMapsWindow(QWidget& window) {
    for (KeyMapsWindow* dialog : window.findChildren<KeyMapsWindow*>(QString(), Qt::FindDirectChildrenOnly))
        dialog->refresh();
}
