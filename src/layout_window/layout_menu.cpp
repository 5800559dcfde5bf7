#include "layout_window/layout_menu.h"

#include "layout_window/layout_dialog.h"

#include <QAction>
#include <QKeySequence>
#include <QPointer>
#include <memory>
#include <QWidget>

QAction* addWindowLayoutAction(QWidget& window, LayoutController& controller) {
    auto* action = new QAction(QWidget::tr("Window layout..."), &window);
    action->setObjectName(QStringLiteral("windowLayoutAction"));
    action->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
    // Made when first asked for, so a player who never opens it has one
    // window less; a child of the main window, so it closes with it and never
    // keeps Herdcaller running on its own.
    auto dialog = std::make_shared<QPointer<LayoutDialog>>();
    QObject::connect(action, &QAction::triggered, &window, [&window, &controller, dialog] {
        if (!*dialog) *dialog = new LayoutDialog(controller, &window);
        (*dialog)->show();
        (*dialog)->raise();
        (*dialog)->activateWindow();
    });
    return action;
}
