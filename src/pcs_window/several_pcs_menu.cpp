#include "pcs_window/several_pcs_menu.h"

#include "pcs_window/several_pcs_window.h"

#include <QAction>
#include <QKeySequence>
#include <QPointer>
#include <memory>

QAction* addSeveralPcsAction(QWidget& window) {
    auto* action = new QAction(QWidget::tr("Several PCs..."), &window);
    action->setObjectName(QStringLiteral("severalPcsAction"));
    action->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
    // A child of the main window, so it closes with it; made on first use, so
    // a player on one PC never gets a key pair made by merely starting.
    auto dialog = std::make_shared<QPointer<SeveralPcsWindow>>();
    QObject::connect(action, &QAction::triggered, &window, [&window, dialog] {
        if (!*dialog) *dialog = new SeveralPcsWindow(&window);
        (*dialog)->show();
        (*dialog)->raise();
        (*dialog)->activateWindow();
    });
    return action;
}
