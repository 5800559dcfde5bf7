// The tray: its look and pause entry follow the paused state however it
// changed (the pause key, a paired PC, its own menu), its menu holds the
// feature windows of the context menu, and the two comfort options stay off
// and unwritten until the player turns them on. Where the desktop shows no
// tray (Qt's offscreen platform) the model is checked; under Wine the real
// tray icon too.
#include "broadcast/keyboard_hook.h"
#include "broadcast/pause_announcement.h"
#include "broadcast/running_broadcast.h"
#include "platform/sim/sim_desktop.h"
#include "ui/comfort_options.h"
#include "layout_window/layout_dialog.h"
#include "ui/program_tray.h"
#include "ui/ui.h"
#include "ui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QtTest>
#include <memory>

namespace {

QStringList texts(const QList<QAction*>& actions) {
    QStringList result;
    for (const QAction* action : actions)
        if (action->isVisible()) result << (action->isSeparator() ? QStringLiteral("--") : action->text());
    return result;
}

QAction* actionNamed(const QList<QAction*>& actions, const char* name) {
    for (QAction* action : actions)
        if (action->objectName() == QLatin1String(name)) return action;
    return nullptr;
}

// What the backing store itself holds in the comfort group ("true", "false"),
// not what QSettings objects of this process share before writing it out;
// empty when absent.
QString storedComfort(const TemporarySettingsStore& store, const char* key) {
#ifdef Q_OS_WIN
    return store.storedText(QStringLiteral("comfort/") + QLatin1String(key));
#else
    Q_UNUSED(store);
    QFile file(QSettings(QStringLiteral("HerdCaller"), QString()).fileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    bool inGroup = false;
    const QString prefix = QLatin1String(key) + QLatin1Char('=');
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) inGroup = line == QStringLiteral("[comfort]");
        if (inGroup && line.startsWith(prefix)) return line.mid(prefix.size());
    }
    return {};
#endif
}

void pressPauseKeyInGame() {
    const platform::KeyboardEvent event{platform::VK_RETURN, 0, 0, 0, 0};
    keyboardHookProc(0, platform::WM_KEYDOWN, reinterpret_cast<std::intptr_t>(&event));
}

// Counts the closes that went through, so a hidden window can be told from
// a closed one.
class CountingWindow : public QMainWindow {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        event->accept();
    }
};

}  // namespace

class TrayTest : public QObject {
    Q_OBJECT

    TemporarySettingsStore store;
    std::unique_ptr<MainWindow> window;

    ProgramTray& tray() const { return *window->findChild<ProgramTray*>(); }
    QAction* entry(const char* name) const { return actionNamed(tray().entries(), name); }

private slots:
    void initTestCase() { QVERIFY(store.isValid()); }
    void init() {
        store.clear();
        resetSharedState();
        sim::addWindow(0x10, "GxWindowClass", {0, 0, 800, 600});
        sim::setForeground(0x10);
        window = std::make_unique<MainWindow>();
        QVERIFY(window->findChild<ProgramTray*>());
    }
    void cleanup() {
        window.reset();
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }

    void theTwoLooksDiffer() {
        const TrayLook running = trayLook(false);
        const TrayLook paused = trayLook(true);
        QCOMPARE(running.toolTip, QStringLiteral("Herdcaller: broadcasting"));
        QCOMPARE(paused.toolTip, QStringLiteral("Herdcaller: paused"));
        QCOMPARE(running.pauseActionText, QStringLiteral("Pause broadcasting"));
        QCOMPARE(paused.pauseActionText, QStringLiteral("Resume broadcasting"));
        const QImage runningImage(running.iconPath);
        const QImage pausedImage(paused.iconPath);
        QVERIFY(!runningImage.isNull());
        QVERIFY(!pausedImage.isNull());
        QVERIFY(runningImage != pausedImage);
    }

    // Paused by the pause key, from a paired PC and from the tray itself:
    // the tray shows it within a tick of its timer. Only the player's own
    // toggles (the key, the menu) are told to paired PCs.
    void theLookFollowsThePauseFromEveryWay() {
        QCOMPARE(tray().look(), trayLook(false));
        QCOMPARE(entry("pauseAction")->text(), QStringLiteral("Pause broadcasting"));
        const PauseAnnouncement start = lastPauseAnnouncement();

        pressPauseKeyInGame();
        QVERIFY(isBroadcastPaused());
        QTRY_COMPARE(tray().look(), trayLook(true));
        QCOMPARE(entry("pauseAction")->text(), QStringLiteral("Resume broadcasting"));

        entry("pauseAction")->trigger();
        QVERIFY(!isBroadcastPaused());
        QCOMPARE(tray().look(), trayLook(false));
        QCOMPARE(lastPauseAnnouncement(), (PauseAnnouncement{start.toggles + 2, false}));

        entry("pauseAction")->trigger();
        QVERIFY(isBroadcastPaused());
        QCOMPARE(tray().look(), trayLook(true));
        QCOMPARE(lastPauseAnnouncement(), (PauseAnnouncement{start.toggles + 3, true}));

        setBroadcastPaused(false);  // as a paired PC's resume arrives
        QTRY_COMPARE(tray().look(), trayLook(false));
        QCOMPARE(lastPauseAnnouncement(), (PauseAnnouncement{start.toggles + 3, true}));

        if (const QSystemTrayIcon* icon = tray().icon()) {
            QVERIFY(icon->isVisible());
            QCOMPARE(icon->toolTip(), QStringLiteral("Herdcaller: broadcasting"));
        } else {
            QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        }
    }

    // The tray menu and the window's context menu share the feature windows'
    // actions; the comfort options sit in both.
    void theMenusHoldTheirEntries() {
        QCOMPARE(texts(tray().entries()),
                 (QStringList{"Pause broadcasting", "--", "Team...", "Window layout...", "Several PCs...", "Show Herdcaller",
                              "--", "Close to the tray", "Start with Windows", "--", "Quit Herdcaller"}));
        QCOMPARE(texts(window->actions()),
                 (QStringList{"Team...", "Window layout...", "Several PCs...", "--", "Close to the tray", "Start with Windows"}));
        for (QAction* action : window->actions())
            if (!action->isSeparator()) QVERIFY(tray().entries().contains(action));
        // Made when opened and gone once closed: no hidden menu counts among
        // the program's windows meanwhile.
        const int windows = QApplication::topLevelWidgets().size();
        QPointer<QMenu> menu = tray().popUpMenu(QPoint(100, 100));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions(), tray().entries());
        menu->close();
        QTRY_VERIFY(!menu);
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);

        entry("showWindowAction")->trigger();
        QVERIFY(window->isVisible());
        QVERIFY(!window->findChild<LayoutDialog*>());
        entry("windowLayoutAction")->trigger();
        QVERIFY(window->findChild<LayoutDialog*>());
        QVERIFY(window->findChild<LayoutDialog*>()->isVisible());
    }

    // A player who never touches them: both off, the store without the
    // group, no Run key value. Each change is written at once.
    void theComfortOptionsAreOffAndWrittenOnlyWhenChanged() {
        QAction* closeToTray = entry("closeToTrayAction");
        QAction* startWithWindows = entry("startWithWindowsAction");
        QVERIFY(!closeToTray->isChecked());
        QVERIFY(!startWithWindows->isChecked());
        QCOMPARE(closeToTray->isEnabled(), QSystemTrayIcon::isSystemTrayAvailable());
        window->close();
        QVERIFY(!QSettings(QStringLiteral("HerdCaller"), QString()).childGroups().contains(QStringLiteral("comfort")));
        QCOMPARE(QString::fromStdString(sim::traceText()), QString());

        const std::string command = startupCommand().toStdString();
        QVERIFY(command.size() > 2 && command.front() == '"' && command.back() == '"');
        startWithWindows->trigger();
        QCOMPARE(storedComfort(store, "startWithWindows"), QStringLiteral("true"));
        QCOMPARE(sim::startupEntries(), (std::map<std::string, std::string>{{"Herdcaller", command}}));
        startWithWindows->trigger();
        QCOMPARE(storedComfort(store, "startWithWindows"), QStringLiteral("false"));
        QCOMPARE(sim::startupEntries(), (std::map<std::string, std::string>{}));
        QCOMPARE(QString::fromStdString(sim::traceText()),
                 QString::fromStdString("t=0 run-key set Herdcaller " + command + "\nt=0 run-key remove Herdcaller\n"));
        QVERIFY(storedComfort(store, "closeToTray").isEmpty());
        closeToTray->trigger();
        QCOMPARE(storedComfort(store, "closeToTray"), QStringLiteral("true"));
    }

    // Turned on, the option follows the program: a start from another folder
    // points the Run key at it; a start from the same one writes nothing.
    void aStartKeepsTheRunKeyOnThisProgram() {
        window.reset();
        const std::string command = startupCommand().toStdString();
        store.write(QStringLiteral("comfort/startWithWindows"), true);
        sim::setStartupEntries({{"Herdcaller", "\"C:\\Old\\herdcaller.exe\""}, {"Other", "other.exe"}});
        sim::clearTrace();
        window = std::make_unique<MainWindow>();
        QVERIFY(entry("startWithWindowsAction")->isChecked());
        QCOMPARE(sim::startupEntries(), (std::map<std::string, std::string>{{"Herdcaller", command}, {"Other", "other.exe"}}));
        window.reset();
        sim::clearTrace();
        window = std::make_unique<MainWindow>();
        QCOMPARE(QString::fromStdString(sim::traceText()), QString());
    }

    // Closing to the tray hides the window (only where a tray shows it);
    // quitting from the tray closes it for good.
    void closingGoesToTheTrayOnlyWhenAsked() {
        store.write(QStringLiteral("comfort/closeToTray"), true);
        for (const bool trayShown : {false, true}) {
            CountingWindow main;
            auto* programTray = new ProgramTray(main, {}, trayShown);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            QCOMPARE(main.close(), !trayShown);
            QCOMPARE(main.closes, trayShown ? 0 : 1);
            QVERIFY(!main.isVisible());
            QCOMPARE(QGuiApplication::quitOnLastWindowClosed(), !trayShown);
            if (!trayShown) continue;
            actionNamed(programTray->entries(), "showWindowAction")->trigger();
            QVERIFY(main.isVisible());
            QVERIFY(QGuiApplication::quitOnLastWindowClosed());
            actionNamed(programTray->entries(), "quitAction")->trigger();
            QCOMPARE(main.closes, 1);
            QVERIFY(!main.isVisible());
        }
    }
};

QTEST_MAIN(TrayTest)
#include "tray_test.moc"
