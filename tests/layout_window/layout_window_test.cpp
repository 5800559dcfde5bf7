// The window layouts from the player's side: off and invisible until turned
// on in their own window, opened from the main window's context menu or
// Ctrl+L; the choices in their own settings group; swap keys typed into the
// game swap the windows through the hook and the window's timer; frames come
// back when layouts are turned off and when Herdcaller closes.
#include "broadcast/keyboard_hook.h"
#include "broadcast/running_broadcast.h"
#include "layout/arrangement.h"
#include "layout/layout_geometry.h"
#include "layout/swap_keys.h"
#include "layout/window_frames.h"
#include "platform/sim/sim_desktop.h"
#include "support/queue_support.h"
#include "support/world.h"
#include "layout_window/layout_controller.h"
#include "layout_window/layout_dialog.h"
#include "team/team_run.h"
#include "team/team_store.h"
#include "ui/ui.h"
#include "ui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QtTest>
#include <memory>

using platform::Rect;
using platform::WindowId;

namespace {

using Places = std::vector<Rect>;
using Ids = std::vector<WindowId>;

const platform::Monitor primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, true};
const platform::Monitor second{{-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, 120, false};

const Ids games{0x10, 0x20, 0x30};

void addGames() {
    sim::setMonitors({second, primary});
    sim::addWindow(0x10, "GxWindowClass", {0, 0, 800, 600});
    sim::addWindow(0x20, "GxWindowClassD3d", {40, 40, 840, 640});
    sim::addWindow(0x30, "triuiScreen", {80, 80, 880, 680});
    sim::addWindow(0x40, "Notepad", {10, 10, 300, 300});
    sim::setForeground(0x10);
}

QString describe(const Places& places) {
    QStringList parts;
    for (const Rect& r : places) parts << QStringLiteral("{%1,%2,%3,%4}").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
    return parts.join(QLatin1Char(' '));
}

void fireKey(std::uint32_t message, std::uint32_t vk) {
    const platform::KeyboardEvent event{vk, 0, message == platform::WM_KEYUP ? 0x80u : 0u, 0, 0};
    keyboardHookProc(0, message, reinterpret_cast<std::intptr_t>(&event));
}

// The main window's own widgets, without the layout window and its controls.
QList<QWidget*> descendants(QWidget* root) {
    QList<QWidget*> own;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->window() == root) own << w;
    return own;
}

}  // namespace

class LayoutWindowTest : public QObject {
    Q_OBJECT

    TemporarySettingsStore store;
    std::unique_ptr<MainWindow> window;

    QAction* layoutAction() const { return window->findChild<QAction*>(QStringLiteral("windowLayoutAction")); }
    LayoutDialog* openDialog() {
        layoutAction()->trigger();
        return window->findChild<LayoutDialog*>();
    }
    LayoutController* controllerOf() const { return controllerInstance; }
    LayoutController* controllerInstance = nullptr;

    template <typename Widget>
    static Widget* in(QWidget* root, const char* name) {
        return widgetNamed<Widget>(root, name);
    }

    // Turns layouts on in the layout window with these choices.
    LayoutDialog* turnOn(int layoutIndex = 0, int monitor = 1, bool removeBorders = false) {
        LayoutDialog* dialog = openDialog();
        in<QComboBox>(dialog, "layoutComboBox")->setCurrentIndex(layoutIndex);
        in<QComboBox>(dialog, "monitorComboBox")->setCurrentIndex(monitor - 1);
        in<QCheckBox>(dialog, "removeBordersCheckBox")->setChecked(removeBorders);
        in<QCheckBox>(dialog, "enabledCheckBox")->setChecked(true);
        return dialog;
    }

private slots:
    void initTestCase() { QVERIFY(store.isValid()); }
    void init() {
        store.clear();
        resetSharedState();
        addGames();
        window = std::make_unique<MainWindow>();
        controllerInstance = window->findChild<LayoutController*>();
    }
    void cleanup() { window.reset(); }

    // With a team, the slots and the swap keys' labels name the members; a
    // game window that is no member's is named as before.
    void slotsAndSwapKeysNameTheMembers() {
        sim::setWindowProcess(0x10, 100, "Wow.exe");
        sim::setWindowProcess(0x20, 200, "Wow.exe");
        Teams teams;
        teams.teams.resize(1);
        for (const char* name : {"Healer", "Tank"}) {
            addMember(teams.teams[0], name);
            teams.teams[0].members.back().launch.program = "C:\\Games\\Wow.exe";
        }
        startTeams(teams);
        tick(*window);
        LayoutDialog* dialog = turnOn();
        tick(*window);
        auto* list = in<QListWidget>(dialog, "slotsList");
        QCOMPARE(list->count(), 3);
        QVERIFY2(list->item(0)->text().startsWith(QStringLiteral("1: 1 Healer, ")), qPrintable(list->item(0)->text()));
        QVERIFY2(list->item(1)->text().startsWith(QStringLiteral("2: 2 Tank, ")), qPrintable(list->item(1)->text()));
        QVERIFY2(list->item(2)->text().startsWith(QStringLiteral("3: triuiScreen 0x30, ")), qPrintable(list->item(2)->text()));
        QStringList labels;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Slot "))) labels << label->text();
        QCOMPARE(labels.mid(0, 4), (QStringList{QStringLiteral("Slot 1 (1 Healer):"), QStringLiteral("Slot 2 (2 Tank):"),
                                                QStringLiteral("Slot 3:"), QStringLiteral("Slot 4:")}));
    }

    // A player who never turns layouts on: no key is a swap key, no window
    // moves, the store holds nothing new, and the form is what it was.
    void offUntilTurnedOn() {
        QVERIFY(layoutAction());
        QCOMPARE(layoutAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
        QCOMPARE(window->contextMenuPolicy(), Qt::ActionsContextMenu);
        QVERIFY(!window->findChild<LayoutDialog*>());
        for (int i = 0; i < 3; ++i) tick(*window);
        QTest::qWait(300);
        holdKey(platform::VK_LCONTROL);
        fireKey(platform::WM_KEYDOWN, 0x70);  // control F1, a swap key once turned on
        QCOMPARE(takeQueued().size(), std::size_t{1});  // broadcast as before
        QCOMPARE(QString::fromStdString(sim::traceText()), QString());
        QCOMPARE(sim::windowRects(games), (Places{{0, 0, 800, 600}, {40, 40, 840, 640}, {80, 80, 880, 680}}));
        window->close();
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        QVERIFY(!settings.childGroups().contains(QStringLiteral("windowLayout")));
    }

    // Its controls live in a window of their own: opening it adds no widget
    // to the main window and moves none.
    void theLayoutWindowLeavesTheFormAlone() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QList<QWidget*> before = descendants(window.get());
        QList<QRect> geometries;
        for (QWidget* w : before) geometries << w->geometry();
        const QSize size = window->size();
        LayoutDialog* dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isWindow());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Window layout"));
        QCOMPARE(descendants(window.get()), before);
        QList<QRect> after;
        for (QWidget* w : before) after << w->geometry();
        QCOMPARE(after, geometries);
        QCOMPARE(window->size(), size);
        // The same window again, not a second one.
        QCOMPARE(openDialog(), dialog);
        QCOMPARE(window->findChildren<LayoutDialog*>().size(), 1);
    }

    void theSwapKeyFieldsShowTheDefaultsAndTurnRedWhenWrong() {
        LayoutDialog* dialog = openDialog();
        QStringList texts;
        for (int slot = 1; slot <= swapKeySlots; ++slot)
            texts << in<QLineEdit>(dialog, qPrintable(QStringLiteral("swapKey%1LineEdit").arg(slot)))->text();
        QCOMPARE(texts, (QStringList{"control F1", "control F2", "control F3", "control F4", "control F5", "", "", "",
                                     "", ""}));
        auto* third = in<QLineEdit>(dialog, "swapKey3LineEdit");
        third->setText(QStringLiteral("control F3, control F33"));
        QCOMPARE(textColour(third), QColor(Qt::red));
        third->setText(QStringLiteral("control F3, NUMPAD3"));
        QCOMPARE(textColour(third), QColor(Qt::black));
    }

    void turningOnArrangesTheGameWindowsOnTheChosenMonitor() {
        LayoutDialog* dialog = turnOn(1, 2);
        QCOMPARE(in<QComboBox>(dialog, "monitorComboBox")->currentText(), QStringLiteral("2: 1280 x 1024 at (-1280, 0), 125 %"));
        tick(*window);
        controllerOf()->watchWindows();
        QCOMPARE(describe(sim::windowRects(games)),
                 describe(layoutPlaces(LayoutKind::rightStrip, second.workArea, 3)));
        auto* list = in<QListWidget>(dialog, "slotsList");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QStringLiteral("1: GxWindowClass 0x10, 960 x 1024 at (-1280, 0): in place"));
        QCOMPARE(list->item(2)->text(), QStringLiteral("3: triuiScreen 0x30, 320 x 256 at (-320, 256): in place"));
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        QCOMPARE(settings.value(QStringLiteral("windowLayout/enabled")).toString(), QStringLiteral("true"));
        QCOMPARE(settings.value(QStringLiteral("windowLayout/layout")).toString(), QStringLiteral("rightStrip"));
        QCOMPARE(copySwapKeys()->at(1), (KeySpecList{{0x71, {modifierControl}}}));
    }

    // Switching team from the context menu brings the team's layout, monitor
    // and swap keys into force and stores them; a team that names no layout
    // leaves the choices as they are.
    void switchingTeamAppliesItsLayoutAndSwapKeys() {
        Team plain;
        plain.name = "Plain";
        Team raid;
        raid.name = "Raid";
        raid.layout = {"grid", 2, {"alt 1", "alt 2"}};
        window.reset();
        {
            QSettings settings(QStringLiteral("HerdCaller"), QString());
            saveTeams(settings, Teams{{plain, raid}, 0, {}});
        }
        window = std::make_unique<MainWindow>();
        controllerInstance = window->findChild<LayoutController*>();
        turnOn(0, 1);
        const LayoutChoices before = controllerOf()->choices();
        QMenu* teams = window->findChild<QAction*>(QStringLiteral("switchTeamAction"))->menu();
        const auto choose = [teams](int index) {
            emit teams->aboutToShow();
            teams->actions().at(index)->trigger();
        };

        choose(1);
        LayoutChoices expected = before;
        expected.options.kind = LayoutKind::grid;
        expected.options.monitor = 2;
        expected.swapKeyTexts[0] = QStringLiteral("alt 1");
        expected.swapKeyTexts[1] = QStringLiteral("alt 2");
        QCOMPARE(controllerOf()->choices(), expected);
        QCOMPARE(copySwapKeys()->at(0), (KeySpecList{{0x31, {modifierAlt}}}));
        QCOMPARE(copySwapKeys()->at(2), (KeySpecList{{0x72, {modifierControl}}}));
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        QCOMPARE(settings.value(QStringLiteral("windowLayout/layout")).toString(), QStringLiteral("grid"));
        controllerOf()->watchWindows();
        QCOMPARE(describe(sim::windowRects(games)), describe(layoutPlaces(LayoutKind::grid, second.workArea, 3)));

        choose(0);
        QCOMPARE(controllerOf()->choices(), expected);
    }

    // The hook records control F3; the window's own timer swaps within a few
    // milliseconds: slot 3's window comes to the front and into the main place.
    void aSwapKeyTypedInTheGameSwapsThroughTheTimer() {
        turnOn();
        controllerOf()->watchWindows();
        const Places places = layoutPlaces(LayoutKind::bottomStrip, primary.workArea, 3);
        QCOMPARE(describe(sim::windowRects(games)), describe(places));
        takeQueued();
        holdKey(platform::VK_LCONTROL);
        fireKey(platform::WM_KEYDOWN, 0x72);
        fireKey(platform::WM_KEYUP, 0x72);
        QTRY_COMPARE_WITH_TIMEOUT(platform::foregroundWindow(), WindowId{0x30}, 1000);
        QCOMPARE(describe(sim::windowRects({0x30, 0x20, 0x10})), describe(places));
        QVERIFY(takeQueued().empty());  // F3 reached no minion
    }

    void reorderingInTheListMovesTheWindows() {
        LayoutDialog* dialog = turnOn(2);
        auto* list = in<QListWidget>(dialog, "slotsList");
        list->setCurrentRow(1);
        in<QPushButton>(dialog, "moveDownButton")->click();
        controllerOf()->watchWindows();
        QCOMPARE(arrangement().windowSlots.windows, (Ids{0x10, 0x30, 0x20}));
        QCOMPARE(list->currentRow(), 2);
        QCOMPARE(describe(sim::windowRects({0x10, 0x30, 0x20})),
                 describe(layoutPlaces(LayoutKind::grid, primary.workArea, 3)));
    }

    void problemsAreSaidInTheWindow() {
        sim::setWindowRefusesMoves(0x20, true);
        LayoutDialog* dialog = turnOn();
        for (int i = 0; i < 3; ++i) controllerOf()->watchWindows();
        auto* list = in<QListWidget>(dialog, "slotsList");
        QVERIFY2(list->item(1)->text().endsWith(QStringLiteral("does not move (the game keeps its own size or place)")),
                 qPrintable(list->item(1)->text()));
        sim::setWindowSizeState(0x30, platform::WindowSizeState::minimized);
        in<QPushButton>(dialog, "applyButton")->click();
        QVERIFY2(list->item(2)->text().endsWith(QStringLiteral("minimised, left so")), qPrintable(list->item(2)->text()));
        holdKey(platform::VK_LCONTROL);
        fireKey(platform::WM_KEYDOWN, 0x74);  // slot 5: nobody there
        controllerOf()->takeSwapRequest();
        QCOMPARE(in<QLabel>(dialog, "noticeLabel")->text(), QStringLiteral("No game window in slot 5 to swap with."));
    }

    void theChoicesComeBackAtTheNextStart() {
        LayoutDialog* dialog = turnOn(0, 2, true);
        in<QCheckBox>(dialog, "pullBackCheckBox")->setChecked(true);
        in<QCheckBox>(dialog, "arrangeNewWindowsCheckBox")->setChecked(false);
        in<QLineEdit>(dialog, "swapKey7LineEdit")->setText(QStringLiteral("alt 7"));
        controllerOf()->watchWindows();
        in<QPushButton>(dialog, "savePositionsButton")->click();
        const LayoutChoices saved = controllerOf()->choices();
        QCOMPARE(saved.options.kind, LayoutKind::saved);
        QCOMPARE(saved.options.savedPlaces, layoutPlaces(LayoutKind::bottomStrip, second.workArea, 3));
        window.reset();
        resetWorld();
        addGames();
        window = std::make_unique<MainWindow>();
        controllerInstance = window->findChild<LayoutController*>();
        const LayoutChoices loaded = controllerOf()->choices();
        QCOMPARE(loaded.enabled, saved.enabled);
        QCOMPARE(loaded.swapKeyTexts, saved.swapKeyTexts);
        QCOMPARE(describe(loaded.options.savedPlaces), describe(saved.options.savedPlaces));
        QVERIFY(loaded.options == saved.options);
        QCOMPARE(copySwapKeys()->at(6), (KeySpecList{{'7', {modifierAlt}}}));
        dialog = openDialog();
        QCOMPARE(in<QComboBox>(dialog, "layoutComboBox")->currentIndex(), 3);
        QVERIFY(in<QCheckBox>(dialog, "enabledCheckBox")->isChecked());
        QVERIFY(in<QCheckBox>(dialog, "removeBordersCheckBox")->isChecked());
    }

    // Frames come back when the layouts are turned off and when Herdcaller
    // closes; turned off, the swap keys are ordinary keys again.
    void framesComeBackWhenTurnedOffAndWhenHerdcallerCloses() {
        const std::uint32_t framed = platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE;
        for (bool closeHerdcaller : {false, true}) {
            LayoutDialog* dialog = turnOn(0, 1, true);
            for (WindowId id : games) QCOMPARE(platform::windowStyle(id), platform::WS_VISIBLE);
            if (closeHerdcaller) {
                window.reset();
            } else {
                in<QCheckBox>(dialog, "enabledCheckBox")->setChecked(false);
                QCOMPARE(copySwapKeys()->at(0), KeySpecList{});
            }
            for (WindowId id : games) QCOMPARE(platform::windowStyle(id), framed);
            if (!window) {
                window = std::make_unique<MainWindow>();
                controllerInstance = window->findChild<LayoutController*>();
            }
        }
    }
};

QTEST_MAIN(LayoutWindowTest)
#include "layout_window_test.moc"
