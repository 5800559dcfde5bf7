// The feature windows from the main window: one list of actions, shown by a
// right click anywhere on the window outside the text fields, the status
// label included.
#include "ui/feature_windows.h"
#include "layout_window/layout_controller.h"
#include "ui/ui.h"
#include "ui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// The texts of the menu a right click at this point of the widget opens
// (closed again at once), or nothing when none opens. The window's own menu
// runs a nested event loop, a label's pops up and returns.
QStringList contextMenuAt(QWidget& widget, QPoint at) {
    QStringList texts;
    const auto takeMenu = [&texts] {
        QWidget* popup = QApplication::activePopupWidget();
        auto* menu = qobject_cast<QMenu*>(popup);
        if (!menu) return;
        for (const QAction* action : menu->actions())
            if (action->isVisible()) texts << (action->isSeparator() ? QStringLiteral("--") : action->text());
        menu->close();
    };
    QTimer::singleShot(0, takeMenu);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &event);
    if (texts.isEmpty()) {
        QApplication::processEvents();
        takeMenu();
    }
    return texts;
}

}  // namespace

class FeatureWindowsTest : public QObject {
    Q_OBJECT

    TemporarySettingsStore store;
    std::unique_ptr<MainWindow> window;

private slots:
    void initTestCase() { QVERIFY(store.isValid()); }
    void init() {
        store.clear();
        resetSharedState();
        window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    // The same menu over the upper part of the window and over the status
    // label at its foot (which used to open its own Copy/Select All menu).
    void theMenuOpensOverTheWholeWindow() {
        auto* status = widgetNamed<QLabel>(window.get(), "statusBar");
        QVERIFY(status);
        auto* features = widgetNamed<QWidget>(window.get(), "groupBox");
        const QStringList expected{QStringLiteral("Team..."), QStringLiteral("Window layout..."), QStringLiteral("Several PCs..."),
                                   QStringLiteral("--"), QStringLiteral("Close to the tray"),
                                   QStringLiteral("Start with Windows")};
        QCOMPARE(contextMenuAt(*features, QPoint(5, 5)), expected);
        QCOMPARE(contextMenuAt(*status, QPoint(10, status->height() - 10)), expected);
        QCOMPARE(contextMenuAt(*status, QPoint(10, 10)), expected);
    }

    // The list the tray menu is built from is the window's own actions, in
    // menu order, each opening its window.
    void theListIsTheWindowsActions() {
        QWidget main;
        auto* layouts = window->findChild<LayoutController*>();
        QVERIFY(layouts);
        const QList<QAction*> actions = addFeatureWindowActions(main, *layouts);
        QCOMPARE(main.actions(), actions);
        QStringList names;
        for (const QAction* action : actions) names << action->objectName();
        QCOMPARE(names, (QStringList{QStringLiteral("teamAction"), QStringLiteral("switchTeamAction"), QStringLiteral("keyMapsAction"),
                                QStringLiteral("windowLayoutAction"),
                                QStringLiteral("severalPcsAction")}));
        QCOMPARE(main.contextMenuPolicy(), Qt::ActionsContextMenu);
        for (QAction* action : actions) {
            if (action->objectName() == QLatin1String("switchTeamAction")) continue;  // the teams, no window
            const int before = QApplication::topLevelWidgets().size();
            action->trigger();
            QTRY_COMPARE(QApplication::topLevelWidgets().size(), before + 1);
        }
    }
};

QTEST_MAIN(FeatureWindowsTest)
#include "feature_windows_test.moc"
