// The watchdog on the simulated desktop: the player's input in 50 ms steps,
// the window's timer looking every 200 ms, and hooks that Windows drops.
#include "broadcast/held_input.h"
#include "broadcast/hook_watchdog.h"
#include "broadcast/keyboard_hook.h"
#include "broadcast/mouse_hook.h"
#include "broadcast/running_broadcast.h"
#include "support/desktop_fixture.h"
#include "support/queue_support.h"
#include "support/test_support.h"

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

using Records = std::vector<SendRequest>;

constexpr WindowId elevatedWindow = 0x50;

class HookWatchdog : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        desk::addStandardDesktop();
        sim::addWindow(elevatedWindow, "TaskManagerWindow", {0, 0, 600, 400});
        sim::setWindowIntegrity(elevatedWindow, highIntegrity);
        storeSwitchesAndOptions({.emitUpKey = true, .blackListMode = true}, {});
        RunningBroadcast& broadcast = *runningBroadcast();
        broadcast.keyboardHookHandle = installHook(HookKind::keyboard, keyboardHookProc);
        broadcast.mouseHookHandle = installHook(HookKind::mouse, mouseHookProc);
        sim::clearTrace();
    }

    // Until the given time: 50 ms pass, the player does what `input` says for
    // that moment, and on every 200 ms the window's timer looks. A worker
    // that keeps up takes each step's records; they are collected in `taken`.
    void play(std::uint64_t untilMs, const std::function<void(std::uint64_t)>& input) {
        while (sim::now() < untilMs) {
            sim::advance(50);
            input(sim::now());
            if (sim::now() % 200 == 0) watchHooks();
            for (const SendRequest& record : takeQueued()) taken.push_back(record);
        }
    }

    static std::vector<std::string> hookChanges() {
        std::vector<std::string> lines;
        for (const std::string& line : sim::trace())
            if (line.find(" hook-") != std::string::npos) lines.push_back(line);
        return lines;
    }
    static std::vector<std::string> reinstalledAt(const std::vector<std::string>& times) {
        std::vector<std::string> lines;
        for (const std::string& time : times)
            for (const char* change : {"remove keyboard", "install keyboard", "remove mouse", "install mouse"})
                lines.push_back("t=" + time + " hook-" + change);
        return lines;
    }

    static void key(std::uint32_t message, std::uint32_t vk) {
        sim::fireKeyboardHook(message, {vk, 0, message == WM_KEYUP ? 0x80u : 0u});
    }
    static std::uint32_t reinstallCount() { return runningBroadcast()->hookWatch.reinstallCount; }

    Records taken;
};

const SendRequest wDown{WM_KEYDOWN, 'W', 0, 1, -1};
const SendRequest wUpTyped{WM_KEYUP, 'W', 0x80000000, 1, -1};
const SendRequest wLetGo{WM_KEYUP, 'W', 0x80000000, 1, 0};

// The player holds W to run (the keyboard repeats it every 50 ms) when both
// hooks are dropped at 1000 ms; the release at 3050 would have been lost too.
TEST_F(HookWatchdog, ADroppedHookIsReinstalledWithinASecondOnceAndTheMinionsLetGo) {
    play(3050, [](std::uint64_t t) {
        if (t == 1000) {
            sim::dropHook(HookKind::keyboard);
            sim::dropHook(HookKind::mouse);
        }
        key(t < 3050 ? WM_KEYDOWN : WM_KEYUP, 'W');
    });
    // Unseen input at the look of 1200, still unseen at 1400: 400 ms after the drop.
    EXPECT_EQ(hookChanges(), reinstalledAt({"1400"}));
    EXPECT_EQ(reinstallCount(), 1u);
    Records expected(19, wDown);  // 50 to 950
    expected.push_back(wLetGo);   // at the reinstall: the minions stop
    expected.insert(expected.end(), 32, wDown);  // 1450 to 3000, seen again
    expected.push_back(wUpTyped);
    EXPECT_EQ(taken, expected);
}

TEST_F(HookWatchdog, AReinstallLetsGoOfKeysTheUpKeyAndForwardedButtons) {
    key(WM_KEYDOWN, VK_LSHIFT);
    key(WM_KEYDOWN, 'D');
    sim::fireMouseHook(WM_RBUTTONDOWN, {{10, 10}});
    sim::setKeyDown(VK_RBUTTON, true);
    sim::fireMouseHook(WM_LBUTTONDOWN, {{10, 10}});  // both buttons: 'UP' goes down
    sim::fireMouseHook(WM_XBUTTONDOWN, {{30, 40}, 0x00020000});
    const Records held = releasesOfHeldInput(*runningBroadcast());
    ASSERT_EQ(held.size(), 4u);
    takeQueued();
    play(1000, [](std::uint64_t t) {
        if (t == 100) sim::dropHook(HookKind::mouse);
        sim::fireMouseHook(WM_MOUSEMOVE, {{20, 20}});
    });
    EXPECT_EQ(hookChanges(), reinstalledAt({"400"}));
    const SendRequest move{WM_MOUSEMOVE, MK_RBUTTON, 0x00140014, 1, 0};
    Records expected{move};  // 50, before the drop
    expected.insert(expected.end(), held.begin(), held.end());
    expected.insert(expected.end(), 12, move);  // 450 to 1000, seen again
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(releasesOfHeldInput(*runningBroadcast()), Records{});
}

// Typing into an elevated window (Task Manager, or a client started as
// administrator): the hooks cannot see it, and must not be reinstalled for it.
TEST_F(HookWatchdog, InputToAWindowOutOfReachTriggersNothing) {
    sim::setForeground(elevatedWindow);
    play(3000, [](std::uint64_t) { sim::inputToUnseenWindow(); });
    // The click that brings the main window back went to the elevated one.
    sim::inputToUnseenWindow();
    sim::setForeground(desk::mainWindow);
    play(5000, [](std::uint64_t) {});
    play(6000, [](std::uint64_t) { sim::fireMouseHook(WM_MOUSEMOVE, {{5, 5}}); });
    EXPECT_EQ(hookChanges(), std::vector<std::string>{});
    EXPECT_EQ(reinstallCount(), 0u);
}

// Input no hook sees although a window within reach is in front (the secure
// desktop of a locked screen, say): one reinstall, then the watch waits until
// a hook sees an event again, however long it lasts.
TEST_F(HookWatchdog, InputUnseenForAnotherReasonCostsOneReinstallNotALoop) {
    play(5000, [](std::uint64_t) { sim::inputToUnseenWindow(); });
    EXPECT_EQ(hookChanges(), reinstalledAt({"400"}));
    EXPECT_TRUE(runningBroadcast()->hookWatch.backedOff);
    // Seen again; later the hooks are really dropped: a reinstall again.
    play(6000, [](std::uint64_t t) {
        if (t == 5600) sim::dropHook(HookKind::keyboard);
        key(WM_KEYDOWN, 'E');
    });
    EXPECT_EQ(hookChanges(), reinstalledAt({"400", "6000"}));
    EXPECT_EQ(reinstallCount(), 2u);
}

TEST_F(HookWatchdog, BothHooksStampTheEventsTheySee) {
    sim::advance(700);
    key(WM_KEYDOWN, 'A');
    EXPECT_EQ(runningBroadcast()->lastHookEventTick, 700u);
    sim::advance(200);
    sim::fireMouseHook(WM_MOUSEMOVE, {});
    EXPECT_EQ(runningBroadcast()->lastHookEventTick, 900u);
    // Outside the game, too: any event shows that the hook lives.
    sim::setForeground(desk::otherProgram);
    sim::advance(100);
    key(WM_KEYDOWN, 'B');
    EXPECT_EQ(runningBroadcast()->lastHookEventTick, 1000u);
}

TEST_F(HookWatchdog, NothingToWatchWhileNoBroadcastRuns) {
    endBroadcast();
    sim::advance(1000);
    sim::inputToUnseenWindow();
    sim::advance(1000);
    EXPECT_FALSE(watchHooks());
    EXPECT_FALSE(watchHooks());
    EXPECT_EQ(hookChanges(), std::vector<std::string>{});
}

}  // namespace
