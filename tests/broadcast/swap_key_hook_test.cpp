// Swap keys on the keyboard hook: recognised before the broadcast rules, so
// no minion ever receives one; recorded for the window; every event still
// passed on to the game in front.
#include "broadcast/keyboard_hook.h"
#include "broadcast/running_broadcast.h"
#include "keys/key_parser.h"
#include "layout/swap_keys.h"
#include "settings/broadcast_settings.h"
#include "support/queue_support.h"
#include "support/test_support.h"

using namespace platform;

namespace {

using Records = std::vector<SendRequest>;

void fire(std::uint32_t message, std::uint32_t vk, std::uint32_t flags = 0) {
    const KeyboardEvent event{vk, 0, flags, 0, 0};
    keyboardHookProc(0, message, reinterpret_cast<std::intptr_t>(&event));
}

int takeRequest() { return takeSwapRequest(runningBroadcast()->swapKeys); }

constexpr std::uint32_t keyUp = 0x80;

class SwapKeyHook : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        sim::addWindow(0x10, "GxWindowClass", {});
        sim::addWindow(0x20, "GxWindowClassD3d", {});
        sim::addWindow(0x30, "triuiScreen", {});
        sim::addWindow(0x40, "Notepad", {});
        sim::setForeground(0x10);
        FeatureSwitches switches;
        switches.blackListMode = true;  // an empty black list: every key is broadcast
        storeSwitchesAndOptions(switches, {});
        SwapKeyTable table;
        table[0] = {{VK_F1, {modifierControl}}};
        table[2] = {{VK_F1 + 2, {modifierControl}}, {0x63 /* NUMPAD3 */, {}, true}};
        storeSwapKeys(table);
    }
    static constexpr std::uint32_t VK_F1 = 0x70;
    static constexpr std::uint32_t VK_F3 = 0x72;
};

TEST_F(SwapKeyHook, ASwapKeyIsRecordedOnceAndNeverBroadcast) {
    holdKey(VK_LCONTROL);
    fire(WM_KEYDOWN, VK_LCONTROL);
    fire(WM_KEYDOWN, VK_F3);
    fire(WM_KEYDOWN, VK_F3);  // auto-repeat
    EXPECT_EQ(takeRequest(), 3);
    fire(WM_KEYDOWN, VK_F3);  // still held: asks for nothing more
    EXPECT_EQ(takeRequest(), 0);
    fire(WM_KEYUP, VK_F3, keyUp);
    holdKey(VK_LCONTROL, false);
    fire(WM_KEYUP, VK_LCONTROL, keyUp);
    // Control itself is an ordinary key; F3 reached no rule at all.
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, VK_LCONTROL, 0, 1, -1}, {WM_KEYUP, VK_LCONTROL, 0x80000000, 1, -1}}));
    EXPECT_EQ(sim::passedOnCount(), 6);
}

TEST_F(SwapKeyHook, OnlyItsOwnModifiersMakeASwapKey) {
    fire(WM_KEYDOWN, VK_F3);
    fire(WM_KEYUP, VK_F3, keyUp);
    holdKey(VK_LSHIFT);
    fire(WM_KEYDOWN, 0x63);  // "whatever NUMPAD3"
    EXPECT_EQ(takeRequest(), 3);
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, VK_F3, 0, 1, -1}, {WM_KEYUP, VK_F3, 0x80000000, 1, -1}}));
}

// In front: a WoW window (the main), a "triuiScreen" window (a swap may have
// brought one forward), another program (not ours to act on).
TEST_F(SwapKeyHook, WorksWhileAnyGameWindowIsInFrontAndWhilePaused) {
    holdKey(VK_LCONTROL);
    struct Case {
        WindowId foreground;
        bool paused;
        int request;
    };
    const Case cases[] = {{0x20, false, 1}, {0x30, false, 1}, {0x40, false, 0}, {0x10, true, 1}};
    for (const Case& c : cases) {
        sim::setForeground(c.foreground);
        runningBroadcast()->keyboard.broadcastPaused = c.paused;
        fire(WM_KEYDOWN, VK_F1);
        fire(WM_KEYUP, VK_F1, keyUp);
        EXPECT_EQ(takeRequest(), c.request) << std::hex << c.foreground;
    }
    EXPECT_EQ(takeQueued(), Records{});
}

TEST_F(SwapKeyHook, WithLayoutsOffTheSameKeysAreBroadcastAsBefore) {
    storeSwapKeys({});
    holdKey(VK_LCONTROL);
    fire(WM_KEYDOWN, VK_F3);
    fire(WM_KEYUP, VK_F3, keyUp);
    EXPECT_EQ(takeRequest(), 0);
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, VK_F3, 0, 1, -1}, {WM_KEYUP, VK_F3, 0x80000000, 1, -1}}));
}

// A key the minions already hold down (pressed before control) is released
// on them, even when its release ends a swap key.
TEST_F(SwapKeyHook, AKeyTheMinionsHoldIsStillReleasedOnThem) {
    fire(WM_KEYDOWN, VK_F3);
    holdKey(VK_LCONTROL);
    fire(WM_KEYDOWN, VK_F3);
    fire(WM_KEYUP, VK_F3, keyUp);
    EXPECT_EQ(takeRequest(), 3);
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, VK_F3, 0, 1, -1}, {WM_KEYUP, VK_F3, 0x80000000, 1, -1}}));
}

// The swap key went down in the old main (0x10); the swap then brings 0x20
// to the front, so Windows hands the key-ups to 0x20. The old main still gets
// the release of the swap key and of control, posted to it, unless control's
// release reaches it anyway as one of the minions. Whole traces: nothing else
// is posted.
TEST_F(SwapKeyHook, TheReleasesGoToTheWindowThatGotThePresses) {
    struct Case {
        const char* name;
        const char* blackList;
        bool controlUpFirst;
        WindowId frontAfterSwap;
        std::string trace;
        Records queued;
    };
    const Records controlBroadcast{{WM_KEYDOWN, VK_LCONTROL, 0, 1, -1}, {WM_KEYUP, VK_LCONTROL, 0x80000000, 1, -1}};
    const Case cases[] = {
        {"control broadcast", "", false, 0x20, "t=0 post 0x10 WM_KEYUP w=0x72 l=0x80000000\n", controlBroadcast},
        {"control excluded", "whatever LCONTROL", false, 0x20,
         "t=0 post 0x10 WM_KEYUP w=0x72 l=0x80000000\nt=0 post 0x10 WM_KEYUP w=0xA2 l=0x80000000\n", {}},
        {"control let go first", "whatever LCONTROL", true, 0x20,
         "t=0 post 0x10 WM_KEYUP w=0xA2 l=0x80000000\nt=0 post 0x10 WM_KEYUP w=0x72 l=0x80000000\n", {}},
        {"no swap happened", "whatever LCONTROL", false, 0x10, "", {}},
    };
    for (const Case& c : cases) {
        sim::setForeground(0x10);
        storeKeyList(parseKeyList(QString::fromLatin1(c.blackList)).keys);
        sim::clearTrace();
        holdKey(VK_LCONTROL);
        fire(WM_KEYDOWN, VK_LCONTROL);
        fire(WM_KEYDOWN, VK_F3);
        EXPECT_EQ(takeRequest(), 3) << c.name;
        sim::setForeground(c.frontAfterSwap);  // what the layout's timer does next
        auto releaseControl = [] {
            holdKey(VK_LCONTROL, false);
            fire(WM_KEYUP, VK_LCONTROL, keyUp);
        };
        if (c.controlUpFirst) releaseControl();
        fire(WM_KEYUP, VK_F3, keyUp);
        if (!c.controlUpFirst) releaseControl();
        // A later press and release of control owes the old main nothing.
        holdKey(VK_LCONTROL);
        fire(WM_KEYDOWN, VK_LCONTROL);
        holdKey(VK_LCONTROL, false);
        fire(WM_KEYUP, VK_LCONTROL, keyUp);
        EXPECT_EQ(sim::traceText(), c.trace) << c.name;
        Records queued = c.queued;
        if (!queued.empty()) queued.insert(queued.end(), c.queued.begin(), c.queued.end());
        EXPECT_EQ(takeQueued(), queued) << c.name;
    }
}

}  // namespace
