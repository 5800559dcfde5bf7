// A small desktop for the mouse rules: the player's framed main window, two
// minions and a window of another program, with helpers that feed events the
// way the hook does and build the records the rules should queue.
#pragma once

#include "keys/key_matching.h"
#include "mouse/click_rules.h"
#include "mouse/click_tracking.h"
#include "mouse/mouse_state.h"
#include "settings/broadcast_settings.h"
#include "support/desktop_fixture.h"
#include "support/queue_support.h"
#include "support/test_support.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace mousetest {

using namespace platform;
using desk::mainRect;  // framed: not the whole monitor
using desk::mainWindow;
using desk::minionA;
using desk::minionB;
inline constexpr WindowId notepad = desk::otherProgram;

using Records = std::vector<SendRequest>;

inline Records operator+(Records a, const Records& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline SendRequest keyDown(std::uint32_t vk, std::int32_t delayMs) { return {WM_KEYDOWN, vk, 0, 1, delayMs}; }
inline SendRequest keyUp(std::uint32_t vk) { return {WM_KEYUP, vk, 0, 1, 0}; }
inline Records keyTap(std::uint32_t vk, std::int32_t delayMs) { return {keyDown(vk, delayMs), keyUp(vk)}; }
inline std::uint64_t lParamOf(std::uint16_t x, std::uint16_t y) { return x | (std::uint64_t{y} << 16); }

// The sequencer starts a click asked for, in order.
inline std::vector<std::pair<bool, bool>> macroStarts;
inline void recordMacroStart(bool interact, bool confirm) { macroStarts.emplace_back(interact, confirm); }

// F9 delivered at once to every game window, the main one included.
inline std::vector<std::string> setViewPosts() {
    return {"post 0x10 WM_KEYDOWN w=0x78 l=0x0", "post 0x20 WM_KEYDOWN w=0x78 l=0x0",
            "post 0x30 WM_KEYDOWN w=0x78 l=0x0", "post 0x10 WM_KEYUP w=0x78 l=0x0",
            "post 0x20 WM_KEYUP w=0x78 l=0x0",   "post 0x30 WM_KEYUP w=0x78 l=0x0"};
}

// Waits (10 s at most) until the detached sequences have finished and queued
// `count` records, and takes them. Their sleeps are instant on the simulated
// clock; the wait is for the threads to be scheduled.
inline Records takeFromDetachedSequences(std::size_t count) {
    Records records;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((records.size() < count || macroSequencersRunning() > 0) && std::chrono::steady_clock::now() < deadline) {
        for (const SendRequest& r : takeQueued()) records.push_back(r);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const SendRequest& r : takeQueued()) records.push_back(r);
    return records;
}

class MouseTest : public SimTest {
protected:
    void SetUp() override { restart(); }

    // A fresh desktop, fresh click state and an empty queue, for each test and
    // for table rows that need a clean start.
    void restart() {
        resetWorld();
        macroStarts.clear();
        state = MouseState{};
        desk::addStandardDesktop();
        state.startMacro = recordMacroStart;
    }

    static void use(const FeatureSwitches& switches, const ProgramOptions& options = {}) {
        storeSwitchesAndOptions(switches, options);
    }

    // What the hook does with an event while a game window is in front.
    void feed(std::uint64_t message, Point point = {}, std::uint32_t mouseData = 0) {
        const MouseEvent event{point, mouseData};
        translateClick(message, event, takeSettingsSnapshot(), state);
        recordMouseEvent(state, message, point);
    }
    // A press, `heldMs` of waiting, and the release, at one point.
    void click(std::uint64_t press, std::uint32_t heldMs, Point point = {}) {
        feed(press, point);
        sim::advance(heldMs);
        feed(pairedMessage(press), point);
    }
    void moves(int count) {
        for (int i = 0; i < count; ++i) feed(WM_MOUSEMOVE, {i, i});
    }
    // Forget what earlier steps of a scenario queued or posted.
    static void forgetOutput() {
        takeQueued();
        sim::clearTrace();
    }

    MouseState state;
};

}  // namespace mousetest
