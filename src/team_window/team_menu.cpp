#include "team_window/team_menu.h"

#include "team_window/team_window.h"

#include <QAction>
#include <QKeySequence>
#include <QPointer>
#include <memory>

QAction* addTeamAction(QWidget& window) {
    auto* action = new QAction(QWidget::tr("Team..."), &window);
    action->setObjectName(QStringLiteral("teamAction"));
    action->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
    // A child of the main window, so it closes with it; hidden, not deleted,
    // when the player closes it, so a launch under way goes on.
    auto dialog = std::make_shared<QPointer<TeamWindow>>();
    QObject::connect(action, &QAction::triggered, &window, [&window, dialog] {
        if (!*dialog) *dialog = new TeamWindow(&window);
        (*dialog)->show();
        (*dialog)->raise();
        (*dialog)->activateWindow();
    });
    return action;
}
