// The main window's behaviour: title and icon, the status label that counts
// the game windows, the pause overlay, and the help boxes of the "?" buttons.
#include "broadcast/keyboard_hook.h"
#include "broadcast/mouse_hook.h"
#include "broadcast/running_broadcast.h"
#include "delivery/delivery.h"
#include "delivery/failed_posts.h"
#include "support/desktop_fixture.h"
#include "ui/status_text.h"
#include "ui/ui.h"
#include "ui/window_icon.h"
#include "ui_test_support.h"

#include "platform/sim/sim_desktop.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTextDocument>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

QString expectedStatus(int count) {
    const QString site = QLatin1String(productSiteAddress);
    return QStringLiteral("<a href='") + site + QStringLiteral("troubleshooting.html'>Troubleshooting Guide</a>, ") +
           QStringLiteral("<A href='") + site + QStringLiteral("gaming.html'>Gaming Guide</A>. <BR>") +
           QStringLiteral("<font color=black>WoW instances found: ") + QString::number(count) +
           QStringLiteral(".</font>");
}

// A line added under the status only while there is something to report.
QString notice(const QString& text, const char* section = nullptr) {
    const QString why = section ? QStringLiteral(" (<a href='") + QLatin1String(productSiteAddress) +
                                      QStringLiteral("troubleshooting.html#") + QLatin1String(section) +
                                      QStringLiteral("'>why</a>)")
                                : QString();
    return QStringLiteral("<BR><font color=red>") + text + why + QStringLiteral(".</font>");
}

const QStringList keyListRulesLines = {
    "<b>Rules:</b><BR>",
    "1. Separate keys by comma or new line. <BR>",
    "2. Use 'alt', 'control', 'shift' or 'whatever' for modificators. <BR>",
    "3. Use numeric key code for unnamed keys. <BR>",
    "4. If text is red then some key is wrong and will be ignored. <BR>",
    "<BR>",
    "<b>Samples:</b><BR>",
    "alt A, shift TAB <BR>",
    "control shift F10 <BR>",
    "whatever E  (any mod including no mod) <BR>",
    "32          (space) <BR>",
    "0x20        (space again) <BR>",
    "<BR>",
    "<b>Named keys:</b> <BR>",
    "ENTER, ESCAPE, TAB, SPACE, BACKSPACE; COMMA, PERIOD, SLASH, TILDA; UP, DOWN, LEFT, RIGHT; <BR>",
    "LALT, RALT, LCONTROL, RCONTROL, LSHIFT, RSHIFT; <BR>",
    "INSERT, DELETE, HOME, END, PAGEUP, PAGEDOWN. <BR>",
    "NUMLOCK, SCROLL, PAUSE, CAPSLOCK. <BR>",
    "NUMPAD0..NUMPAD9<BR>",
    "<BR>",
    "Need another key? Just enter its number. Find numbers at",
    "<A HREF=\"https://learn.microsoft.com/en-us/windows/win32/inputdev/virtual-key-codes\">"
    "Microsoft Documentation</A>. <BR>",
    "<BR>",
    "<b>Named mouse events:</b><BR>",
    "MOUSEWHEEL, MOUSE3, MOUSE4, MOUSE5.<BR>",
    "<BR>",
    "<b>Related:</b><BR>",
    "1. Use 'whatever' to always match the key. <BR>",
    "2. If you exclude alt/control/shift then all combinations with excluded modifier will NOT work. <BR>",
    "3. If you use white list and combinations like Ctrl-1, you must also add \"whatever LCONTROL\". <BR>",
};

struct SeenMessageBox {
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* parent = nullptr;
    bool modal = false;
};

// Waits (inside the box's own event loop) for the next message box, records
// it, runs `whileOpen`, then closes it with OK. Shared, so a test that gives
// up early leaves nothing dangling behind for the pending wait.
std::shared_ptr<SeenMessageBox> recordNextMessageBox(std::function<void()> whileOpen = {},
                                                     std::shared_ptr<SeenMessageBox> seen = nullptr) {
    if (!seen) seen = std::make_shared<SeenMessageBox>();
    QTimer::singleShot(0, [seen, whileOpen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            recordNextMessageBox(whileOpen, seen);
            return;
        }
        *seen = {true, box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->parentWidget(),
                 box->isModal()};
        if (whileOpen) whileOpen();
        box->button(QMessageBox::Ok)->click();
    });
    return seen;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    TemporarySettingsStore store;
    std::unique_ptr<MainWindow> window;

    template <typename Widget>
    Widget* widget(const char* name) const {
        return widgetNamed<Widget>(window.get(), name);
    }
    QString status() const { return widget<QLabel>("statusBar")->text(); }

private slots:
    void initTestCase() { QVERIFY(store.isValid()); }
    void init() {
        store.clear();
        resetSharedState();
        window = std::make_unique<MainWindow>();
    }
    void cleanup() {
        setBroadcastPaused(false);
        window.reset();
        // An overlay must never outlive its window.
        QCOMPARE(pauseOverlays().size(), 0);
    }

    void titleAndIcon() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Version 2.4d"));
#ifdef Q_OS_WIN
        // The icon comes from the executable's resource 100, which this test
        // program does not carry: the window keeps the application's icon.
        QCOMPARE(window->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
#else
        // Executables carry no icons here: the window shows the icon shipped in
        // the resources, not Qt's default.
        QVERIFY(!window->windowIcon().isNull());
        const QImage shipped(QStringLiteral(":/icon/herdcaller.png"));
        QVERIFY(!shipped.isNull());
        const QImage shown = window->windowIcon().pixmap(shipped.size()).toImage();
        QCOMPARE(shown.size(), shipped.size());
        // Compared premultiplied: the pixmap keeps its pixels that way.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 shipped.convertToFormat(QImage::Format_ARGB32_Premultiplied));
#endif
    }

    void iconPixelsBecomeAnImage() {
        // Two rows of three: opaque red, half-transparent green, clear; then a row
        // that must not be read from the first one.
        const std::uint32_t pixels[] = {0xFFFF0000, 0x8000FF00, 0x00000000, 0xFF0000FF, 0xFFFFFFFF, 0xFF123456};
        const QImage image = imageFromArgbPixels(3, 2, pixels);
        QCOMPARE(image.size(), QSize(3, 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) QCOMPARE(image.pixel(x, y), QRgb(pixels[y * 3 + x]));
    }

    void statusLabelCountsTheGameWindows_data() {
        QTest::addColumn<QStringList>("windowClasses");
        QTest::addColumn<int>("count");
        QTest::newRow("no game running") << QStringList{"Notepad", "Shell_TrayWnd"} << 0;
        QTest::newRow("main and two minions")
            << QStringList{"Notepad", "GxWindowClass", "GxWindowClassD3d", "GxWindowClassX", "triuiScreen"} << 3;
    }
    void statusLabelCountsTheGameWindows() {
        QFETCH(QStringList, windowClasses);
        QFETCH(int, count);
        platform::WindowId id = 0x100;
        for (const QString& className : windowClasses)
            sim::addWindow(id += 0x10, className.toStdString(), {0, 0, 800, 600});
        sim::setForeground(0x120);  // the foreground game window counts like any other
        QCOMPARE(status(), QStringLiteral("TextLabel"));
        tick(*window);
        QCOMPARE(status(), expectedStatus(count));
        QCOMPARE(widget<QLabel>("statusBar")->textFormat(), Qt::AutoText);
        QVERIFY(Qt::mightBeRichText(status()));
    }

    void statusNoticesOnlyWhileThereIsSomethingToReport() {
        desk::addStandardDesktop();
        tick(*window);
        QCOMPARE(status(), expectedStatus(3));

        sim::setWindowIntegrity(desk::minionA, platform::highIntegrity);
        tick(*window);
        const QString oneOutOfReach =
            notice(QStringLiteral("1 game window cannot receive: start Herdcaller as administrator too"),
                   "administrator");
        QCOMPARE(status(), expectedStatus(3) + oneOutOfReach);

        // A client whose process cannot be looked at may be elevated too.
        sim::setWindowIntegrity(desk::minionB, std::nullopt);
        tick(*window);
        QCOMPARE(status(), expectedStatus(3) + notice(QStringLiteral("2 game windows cannot receive: start "
                                                                     "Herdcaller as administrator too"),
                                                      "administrator"));
        sim::setWindowIntegrity(desk::minionB, platform::mediumIntegrity);

        // The refused post itself is counted.
        postToMinions(platform::WM_KEYDOWN, 0x41, 0);
        tick(*window);
        QCOMPARE(status(), expectedStatus(3) + oneOutOfReach + notice(QStringLiteral("Posts that failed: 1")));

        // Running as administrator ourselves, every client is within reach.
        sim::setOwnIntegrity(platform::highIntegrity);
        tick(*window);
        QCOMPARE(status(), expectedStatus(3) + notice(QStringLiteral("Posts that failed: 1")));
    }

    void theTickPutsBackLostHooksAndSaysSo() {
        desk::addStandardDesktop();
        RunningBroadcast& broadcast = *runningBroadcast();
        broadcast.keyboardHookHandle = platform::installHook(platform::HookKind::keyboard, keyboardHookProc);
        broadcast.mouseHookHandle = platform::installHook(platform::HookKind::mouse, mouseHookProc);
        sim::dropHook(platform::HookKind::keyboard);
        sim::advance(300);
        sim::inputToUnseenWindow();
        tick(*window);
        QCOMPARE(status(), expectedStatus(3));
        sim::advance(200);
        tick(*window);
        QCOMPARE(status(), expectedStatus(3) + notice(QStringLiteral("Input hooks lost and put back: 1"), "lost-hooks"));
        QCOMPARE(QString::fromStdString(sim::traceText()),
                 QStringLiteral("t=0 hook-install keyboard\n"
                                "t=0 hook-install mouse\n"
                                "t=500 hook-remove keyboard\n"
                                "t=500 hook-install keyboard\n"
                                "t=500 hook-remove mouse\n"
                                "t=500 hook-install mouse\n"));
    }

    // The label keeps the form's geometry: with every notice up, its text
    // must still fit, in the font the window has on Windows (Qt 5 uses the
    // dialog font, "MS Shell Dlg 2" at 8 pt; its stand-in here runs wider).
    void everyNoticeFitsInTheStatusLabel() {
        const QFont previousFont = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("MS Shell Dlg 2"), 8));
        const auto restoreFont = qScopeGuard([&] { QApplication::setFont(previousFont); });
        desk::addStandardDesktop();
        sim::setWindowIntegrity(desk::minionA, platform::highIntegrity);
        sim::setWindowIntegrity(desk::minionB, platform::highIntegrity);
        for (int i = 0; i < 12345; ++i) countFailedPost();
        runningBroadcast()->hookWatch.reinstallCount = 99;
        tick(*window);
        const auto* label = widget<QLabel>("statusBar");
        QVERIFY2(status().count(QStringLiteral("<BR><font color=red>")) == 3, qPrintable(status()));
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                 qPrintable(QStringLiteral("%1 px of text in %2 px").arg(label->heightForWidth(label->width()))
                                .arg(label->height())));
    }

    void theTimerRewritesTheStatusEvery200ms() {
        QCOMPARE(status(), QStringLiteral("TextLabel"));
        QTRY_COMPARE_WITH_TIMEOUT(status(), expectedStatus(0), 2000);
        sim::addWindow(0x200, "GxWindowClass", {0, 0, 800, 600});
        QTRY_COMPARE_WITH_TIMEOUT(status(), expectedStatus(1), 2000);
    }

    void theOverlayComesAndGoesWithThePause() {
        QVERIFY(widget<QCheckBox>("showPauseCheckBox")->isChecked());
        setBroadcastPaused(true);
        QCOMPARE(pauseOverlays().size(), 0);
        tick(*window);
        QCOMPARE(pauseOverlays().size(), 1);
        QWidget* overlay = pauseOverlays().front();
        tick(*window);
        QCOMPARE(pauseOverlays(), QList<QWidget*>{overlay});  // made once per pause
        setBroadcastPaused(false);
        tick(*window);
        QCOMPARE(pauseOverlays().size(), 0);
        QVERIFY(QApplication::topLevelWidgets().size() == 1);  // destroyed, not only hidden
    }

    void theOverlayLooksAndSitsAsIntended() {
        setBroadcastPaused(true);
        tick(*window);
        QCOMPARE(pauseOverlays().size(), 1);
        QWidget* overlay = pauseOverlays().front();
        QVERIFY(!overlay->parentWidget());
        QVERIFY(overlay->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(overlay->windowType(), Qt::ToolTip);
        QVERIFY(overlay->testAttribute(Qt::WA_TranslucentBackground));
        auto* label = overlay->findChild<QLabel*>();
        QCOMPARE(label->text(), QStringLiteral("Herdcaller PAUSED"));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(label->font().family(), QStringLiteral("Arial"));
        QCOMPARE(label->font().pointSize(), 24);
        QCOMPARE(label->font().weight(), 81);
        QVERIFY(!label->font().italic());
        QVERIFY(overlay->width() >= label->width());
        const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        QCOMPARE(overlay->pos(), QPoint((screenWidth - overlay->width()) / 2, 50));
    }

    void uncheckingShowTextLeavesTheOverlayAsItIs() {
        auto* showPause = widget<QCheckBox>("showPauseCheckBox");
        setBroadcastPaused(true);
        tick(*window);
        QCOMPARE(pauseOverlays().size(), 1);
        showPause->click();
        tick(*window);
        QCOMPARE(pauseOverlays().size(), 0);
        setBroadcastPaused(false);
        tick(*window);
        QCOMPARE(pauseOverlays().size(), 0);
        showPause->click();
        tick(*window);
        QCOMPARE(pauseOverlays().size(), 0);
    }

    // Every order of the two switches, a tick after each step: the text is up
    // exactly while broadcasting is paused and "Show text when paused" is on.
    void theOverlayFollowsBothSwitchesInEveryOrder_data() {
        QTest::addColumn<QString>("steps");  // P: pause, R: resume, U: untick, T: tick the box
        QTest::addColumn<QString>("shown");  // after each step: 1 up, 0 not
        QTest::newRow("pause, untick, resume") << "PUR" << "100";
        QTest::newRow("pause, untick, resume, tick") << "PURT" << "1000";
        QTest::newRow("pause, untick, tick, resume") << "PUTR" << "1010";
        QTest::newRow("untick, pause, tick, resume") << "UPTR" << "0010";
        QTest::newRow("untick, pause, resume, tick") << "UPRT" << "0000";
        QTest::newRow("pause, resume, untick, pause") << "PRUP" << "1000";
    }
    void theOverlayFollowsBothSwitchesInEveryOrder() {
        QFETCH(QString, steps);
        QFETCH(QString, shown);
        auto* showPause = widget<QCheckBox>("showPauseCheckBox");
        QString seen;
        for (const QChar step : steps) {
            if (step == QLatin1Char('P') || step == QLatin1Char('R')) setBroadcastPaused(step == QLatin1Char('P'));
            if (step == QLatin1Char('U') || step == QLatin1Char('T')) showPause->setChecked(step == QLatin1Char('T'));
            tick(*window);
            seen += QString::number(pauseOverlays().size());
        }
        QCOMPARE(seen, shown);
    }

    // The "?" button stays where the form puts it, over the list editors'
    // corner; their text is kept out from under it by a margin.
    void noListTextRunsUnderTheHelpButton() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* button = widget<QPushButton>("helpButton");
        const QRect buttonPlace = button->geometry();
        QCOMPARE(buttonPlace, QRect(220, 90, 31, 31));
        for (const char* name : {"excludedKeys", "includedKeys"}) {
            auto* editor = widget<QPlainTextEdit>(name);
            editor->setPlainText(QStringLiteral("B, C, U, P, K, N, Y, L, M, J, O, T, I, H, whatever ESCAPE"));
            editor->setVisible(true);
            QCoreApplication::processEvents();
            QWidget* viewport = editor->viewport();
            const QRect textPlace(viewport->mapTo(button->parentWidget(), QPoint(0, 0)), viewport->size());
            QVERIFY2(!textPlace.intersects(buttonPlace), name);
            QVERIFY2(textPlace.width() > editor->width() / 2, name);
        }
        QCOMPARE(widget<QPlainTextEdit>("excludedKeys")->geometry(), QRect(10, 80, 251, 211));
        QCOMPARE(widget<QPlainTextEdit>("includedKeys")->geometry(), QRect(30, 80, 251, 211));
    }

    void pausingWithShowTextOffShowsNothingUntilItIsChecked() {
        auto* showPause = widget<QCheckBox>("showPauseCheckBox");
        showPause->click();
        setBroadcastPaused(true);
        tick(*window);
        QCOMPARE(pauseOverlays().size(), 0);
        showPause->click();
        tick(*window);
        QCOMPARE(pauseOverlays().size(), 1);
    }

    void theRunningTimerShowsTheOverlayWithin200ms() {
        setBroadcastPaused(true);
        QTRY_COMPARE_WITH_TIMEOUT(pauseOverlays().size(), 1, 2000);
        setBroadcastPaused(false);
        QTRY_COMPARE_WITH_TIMEOUT(pauseOverlays().size(), 0, 2000);
    }

    void closingWhilePausedRemovesTheOverlayAndStoresTheSettings() {
        setBroadcastPaused(true);
        tick(*window);
        QCOMPARE(pauseOverlays().size(), 1);
        window->show();
        QVERIFY(window->close());
        QCOMPARE(pauseOverlays().size(), 0);
        QCOMPARE(QSettings(QStringLiteral("HerdCaller"), QString()).value(QStringLiteral("lastVersion")).toString(),
                 QStringLiteral("2.4d"));
    }

    void pressingAQuestionMarkOpensItsHelp_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("list rules") << "helpButton" << "Black/white list rules"
                                    << keyListRulesLines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        QTest::newRow("triple assist")
            << "helpTripleAssistButton" << "Usage info"
            << "This feature eliminates assist lag. Enable it if your minion often runs to old target.\n\nNote: As any "
               "repetition, this can be considered as automation. Use at your own risk! Do not put any spells in "
               "assist macro.";
        QTest::newRow("click with modifier")
            << "helpClickWithModButton" << "Usage info"
            << "This feature broadcasts left or right click if alt/control/shift is down. Use it to order a minion to "
               "click at world object.\n\nNote: Click with Alt doesn't work for gathering so use Control or Shift "
               "for it.";
        QTest::newRow("windowed clicks")
            << "helpWindowedClicksButton" << "Usage info"
            << "This feature is experimental. Use at your own risk. If you decided to use, remember this:\n\n- The "
               "mouse cursor will be moved to secondary windows and then moved back - this takes some time.\n- "
               "Secondary windows should not be covered by any other window.\n- Such cursor movements can be "
               "considered as automation.\n";
        QTest::newRow("imitate alt-tab")
            << "helpImitateAltTabButton" << "Usage info"
            << "This feature adds random delay (0,5..1 second) between broadcasts to minions.\n\nFor other players it "
               "should look like you are switching windows via Alt-Tab and pressing hotkeys manually.\n\nHowever, "
               "if you are spotted, do not rely on this feature. It's better to stop multiboxing at all when "
               "spotted.\n";
    }
    void pressingAQuestionMarkOpensItsHelp() {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QCOMPARE(keyListRulesLines.size(), 30);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* questionMark = window->findChild<QPushButton*>(button);
        QVERIFY(questionMark);
        const auto seen = recordNextMessageBox();
        // The press alone opens it; the release comes after the box is gone.
        QTest::mousePress(questionMark, Qt::LeftButton);
        const bool openedOnPress = seen->seen;
        QTest::mouseRelease(questionMark, Qt::LeftButton);
        QVERIFY2(openedOnPress, "no message box on press");
        QCOMPARE(seen->title, title);
        QCOMPARE(seen->text, text);
        QCOMPARE(seen->icon, QMessageBox::Information);
        QCOMPARE(seen->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen->parent, static_cast<QWidget*>(window.get()));
        QVERIFY(seen->modal);
    }

    void theTimerRunsOnWhileAHelpBoxIsOpen() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        bool updatedMeanwhile = false;
        const auto seen = recordNextMessageBox([&] {
            sim::addWindow(0x300, "GxWindowClass", {0, 0, 800, 600});
            updatedMeanwhile = QTest::qWaitFor([&] { return status() == expectedStatus(1); }, 2000);
        });
        QTest::mousePress(widget<QPushButton>("helpTripleAssistButton"), Qt::LeftButton);
        QTest::mouseRelease(widget<QPushButton>("helpTripleAssistButton"), Qt::LeftButton);
        QVERIFY(seen->seen);
        QVERIFY(updatedMeanwhile);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
