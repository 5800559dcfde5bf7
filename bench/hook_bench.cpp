// The hook thread's own work for one input event, next to the least a
// broadcaster could do (bench/baseline) on the same fast desktop.
//
// Each benchmark times single events and reports, besides Google Benchmark's
// mean ("Time", with the clock's own cost taken off):
//   p50_ns, p99_ns          our event's median and 99th percentile
//   base_p50_ns             the baseline's median for the same event, timed
//                           in turn with ours, event by event
//   x_baseline              p50_ns / base_p50_ns
//   allocs_per_event        heap allocations on the hook thread (goal 0)
//   records_per_event       records our hook queued for the worker
//   keystate_reads_per_event  key-state reads (GetKeyState) of our event:
//                           under Wine each is a round trip to the wine server
// FollowKeyDown is the one key event that posts from the hook thread (the
// follow key goes out at once, not through the queue), so it walks the window
// list twice. The "_Delivered" cases add the worker's step
// (deliverQueuedRequests) to ours on the same thread: the whole work per
// event, hook and delivery, against a baseline that posts from the hook.
// The "List" cases replace the default black list by a long one: the hook's
// cost must not grow with the list the player typed. "TenGames" replaces the
// three default games by ten (two of them by executable), the one in front
// matching only the last: the gate's cost with a player's own set of games.
// "KeyDown_500Maps" is a key-down that a key map takes, with 500 maps over
// 48 keys: its key has ten maps whose modifiers do not match before the one
// that does, which sends it to member 2. Against "KeyDown_InGame" (no maps,
// the same key broadcast) it shows that the maps' cost does not grow with
// their number.
// The "CPU" column covers the whole loop (both contenders and the untimed
// set-up between events); read "Time".
#include "baseline/baseline_broadcaster.h"
#include "delivery/delivery_worker.h"
#include "broadcast/keyboard_hook.h"
#include "broadcast/mouse_hook.h"
#include "broadcast/running_broadcast.h"
#include "support/allocation_counter.h"
#include "support/bench_scene.h"
#include "support/event_timing.h"
#include "support/fast_desktop.h"
#include "keymaps/key_map_publish.h"
#include "layout/swap_keys.h"
#include "settings/broadcast_settings.h"
#include "team/game_set.h"
#include "team/published_members.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr std::uint32_t keyUpFlag = 0x80;
constexpr std::uint32_t digitOne = 0x31;   // on no default list: passes the whole black list
constexpr std::uint32_t letterH = 0x48;    // the black list's last entry: scanned to the end, blocked
constexpr std::uint32_t letterW = 0x57;    // the forward key: its press posts the follow key at once
constexpr std::uint32_t letterQ = 0x51;

std::intptr_t fireKey(HookProc hook, std::uint32_t message, std::uint32_t vk) {
    KeyboardEvent event{vk, 0, message == WM_KEYUP ? keyUpFlag : 0, 0, 0};
    return hook(0, message, reinterpret_cast<std::intptr_t>(&event));
}

std::intptr_t fireMouse(HookProc hook, std::uint32_t message, std::uint64_t i) {
    MouseEvent event{{static_cast<std::int32_t>(100 + i % 500), static_cast<std::int32_t>(200 + i % 300)}};
    return hook(0, message, reinterpret_cast<std::intptr_t>(&event));
}

struct HookCase {
    const char* name;
    bool gameInFront;
    // Untimed, before each timed event: the press before a release. Its
    // records are drained before the timed event.
    void (*prepare)(std::uint64_t i);
    void (*ours)(std::uint64_t i);
    void (*baseline)(std::uint64_t i);
    // Ours includes the delivery of what the hook queued.
    bool delivered = false;
    // Untimed, after the first-start settings: the list and keys of the case.
    void (*setUp)() = nullptr;
};

void nothing(std::uint64_t) {}

void keyDownOurs(std::uint64_t) { fireKey(keyboardHookProc, WM_KEYDOWN, digitOne); }
void keyDownBaseline(std::uint64_t) { fireKey(baselineKeyboardHook, WM_KEYDOWN, digitOne); }
void keyUpOurs(std::uint64_t) { fireKey(keyboardHookProc, WM_KEYUP, digitOne); }
void keyUpBaseline(std::uint64_t) { fireKey(baselineKeyboardHook, WM_KEYUP, digitOne); }
void blockedKeyDownOurs(std::uint64_t) { fireKey(keyboardHookProc, WM_KEYDOWN, letterH); }
// The release ends the follow latch, so the next press sends the follow key again.
void forwardKeyUpOurs(std::uint64_t) { fireKey(keyboardHookProc, WM_KEYUP, letterW); }
void forwardKeyDownOurs(std::uint64_t) { fireKey(keyboardHookProc, WM_KEYDOWN, letterW); }
void mouseMoveOurs(std::uint64_t i) { fireMouse(mouseHookProc, WM_MOUSEMOVE, i); }
void mouseMoveBaseline(std::uint64_t i) { fireMouse(baselineMouseHook, WM_MOUSEMOVE, i); }
void leftReleaseOurs(std::uint64_t i) { fireMouse(mouseHookProc, WM_LBUTTONUP, i); }
void leftReleaseBaseline(std::uint64_t i) { fireMouse(baselineMouseHook, WM_LBUTTONUP, i); }

// A quick click: the press 100 ms before the release, the previous release a
// second before that, so the release is neither a drag nor a double-click and
// queues the assist key.
void pressBeforeQuickRelease(std::uint64_t i) {
    fast_desktop::advanceTick(1000);
    fireMouse(mouseHookProc, WM_LBUTTONDOWN, i);
    fast_desktop::advanceTick(100);
}

// The release before a timed key-down, so that each is a fresh press: a
// key-down of a key still held on the minions is an auto-repeat, which the
// queue takes only when no key-down of that key is on its way.
void releaseDigitOne(std::uint64_t) { fireKey(keyboardHookProc, WM_KEYUP, digitOne); }

// Nothing to do before a timed move but what every set-up step gets: the
// queue emptied. The worker keeps up with a mouse, so a move finds no move
// waiting to merge into.
void emptyQueueFirst(std::uint64_t) {}

void keyDownOursDelivered(std::uint64_t i) {
    keyDownOurs(i);
    deliverQueuedRequests();
}
void mouseMoveOursDelivered(std::uint64_t i) {
    mouseMoveOurs(i);
    deliverQueuedRequests();
}

void letterQKeyDownOurs(std::uint64_t) { fireKey(keyboardHookProc, WM_KEYDOWN, letterQ); }
void releaseLetterQ(std::uint64_t) { fireKey(keyboardHookProc, WM_KEYUP, letterQ); }

// Entries over the letters, digits and F1 to F12, each with one of the seven
// non-empty sets of alt, shift and control: "1" without a modifier passes, but
// only after its entries' modifiers have been looked at.
KeySpecList mixedList(std::size_t entries) {
    std::vector<std::int32_t> codes;
    for (std::int32_t c = 'A'; c <= 'Z'; ++c) codes.push_back(c);
    for (std::int32_t c = '0'; c <= '9'; ++c) codes.push_back(c);
    for (std::int32_t c = 0x70; c <= 0x7B; ++c) codes.push_back(c);
    KeySpecList list;
    for (std::size_t i = 0; i < entries; ++i) {
        KeySpec spec{codes[i % codes.size()]};
        const auto combination = static_cast<std::uint8_t>(1 + (i / codes.size()) % 7);
        for (ModifierCode m = 0; m < modifierCodeCount; ++m)
            if (combination & (1u << m)) spec.modifiers.insert(m);
        list.push_back(spec);
    }
    return list;
}
void storeMixedList1000() { storeKeyList(mixedList(1000)); }
void storeMixedList10000() { storeKeyList(mixedList(10000)); }
// 10,000 copies of "shift Q": every entry carries the event's key and asks for
// the modifiers. Q alone passes only when no entry matches; shift Q is blocked.
void storeShiftQList() {
    storeKeyList(KeySpecList(10000, KeySpec{static_cast<std::int32_t>(letterQ), {modifierShift}}));
}
void storeShiftQListAndHoldShift() {
    storeShiftQList();
    fast_desktop::setKeyDown(VK_SHIFT, true);
    fast_desktop::setKeyDown(VK_LSHIFT, true);
}

// Window layouts on: control F1 to control F10 are swap keys. "1" is none
// of them, so it pays for the look at the table and then goes the usual way.
void storeTenSwapKeys() {
    SwapKeyTable table;
    for (int slot = 0; slot < swapKeySlots; ++slot)
        table[static_cast<std::size_t>(slot)] = {KeySpec{0x70 + slot, {modifierControl}}};
    storeSwapKeys(table);
}
// A swap key itself: recorded for the window, and no rule runs.
constexpr std::uint32_t functionKeyF3 = 0x72;
void storeTenSwapKeysAndHoldControl() {
    storeTenSwapKeys();
    fast_desktop::setKeyDown(VK_CONTROL, true);
    fast_desktop::setKeyDown(VK_LCONTROL, true);
}
void swapKeyDownOurs(std::uint64_t) { fireKey(keyboardHookProc, WM_KEYDOWN, functionKeyF3); }
void releaseSwapKey(std::uint64_t) {
    fireKey(keyboardHookProc, WM_KEYUP, functionKeyF3);
    takeSwapRequest(runningBroadcast()->swapKeys);
}

// Nine games that are not the one in front (two by executable, one minion
// only), then the one in front.
void publishTenGames() {
    GameSet games;
    for (const char* name : {"UnrealWindow", "SDL_app", "LaunchUnrealUWindowsClient", "GLFW30", "Valve001",
                             "UnityWndClass", "triuiScreen"})
        games.push_back({name, "", GameRole::mayLead});
    games.push_back({"", "Client.exe", GameRole::mayLead});
    games.push_back({"", "Game.exe", GameRole::minionOnly});
    games.push_back({"GxWindowClass", "", GameRole::mayLead});
    publishGameSet(games);
}

// 499 maps with modifiers over the letters, digits and F1 to F12, then "1"
// alone to member 2, last of its key's maps; the team's four windows published.
BenchScene benchScene;
void publishFiveHundredMaps() {
    std::vector<std::int32_t> codes;
    for (std::int32_t c = 'A'; c <= 'Z'; ++c) codes.push_back(c);
    for (std::int32_t c = '0'; c <= '9'; ++c) codes.push_back(c);
    for (std::int32_t c = 0x70; c <= 0x7B; ++c) codes.push_back(c);
    std::vector<ResolvedKeyMap> maps;
    for (std::size_t i = 0; i < 499; ++i) {
        ResolvedKeyMap map;
        map.trigger.keyCode = codes[i % codes.size()];
        const auto combination = static_cast<std::uint8_t>(1 + (i / codes.size()) % 7);
        for (ModifierCode m = 0; m < modifierCodeCount; ++m)
            if (combination & (1u << m)) map.trigger.modifiers.insert(m);
        map.recipients.members = 1u << (i % 4);
        maps.push_back(map);
    }
    ResolvedKeyMap digitToMemberTwo;
    digitToMemberTwo.trigger.keyCode = static_cast<std::int32_t>(digitOne);
    digitToMemberTwo.recipients.members = 0b10;
    maps.push_back(digitToMemberTwo);
    publishKeyMaps(std::move(maps));
    publishMemberWindows({{1, benchScene.mainWindow},
                          {2, benchScene.minions[0]},
                          {3, benchScene.minions[1]},
                          {4, benchScene.minions[2]}});
}

const HookCase hookCases[] = {
    {"KeyDown_InGame", true, releaseDigitOne, keyDownOurs, keyDownBaseline},
    {"KeyUp_InGame", true, keyDownOurs, keyUpOurs, keyUpBaseline},
    {"BlockedKeyDown_InGame", true, nothing, blockedKeyDownOurs, keyDownBaseline},
    {"FollowKeyDown_InGame", true, forwardKeyUpOurs, forwardKeyDownOurs, keyDownBaseline},
    {"MouseMove_InGame", true, emptyQueueFirst, mouseMoveOurs, mouseMoveBaseline},
    {"LeftClickRelease_InGame", true, pressBeforeQuickRelease, leftReleaseOurs, leftReleaseBaseline},
    {"KeyDown_OutsideGame", false, nothing, keyDownOurs, keyDownBaseline},
    {"MouseMove_OutsideGame", false, nothing, mouseMoveOurs, mouseMoveBaseline},
    {"KeyDown_Delivered", true, releaseDigitOne, keyDownOursDelivered, keyDownBaseline, true},
    {"MouseMove_Delivered", true, nothing, mouseMoveOursDelivered, mouseMoveBaseline, true},
    {"KeyDown_List1000", true, releaseDigitOne, keyDownOurs, keyDownBaseline, false, storeMixedList1000},
    {"KeyDown_List10000", true, releaseDigitOne, keyDownOurs, keyDownBaseline, false, storeMixedList10000},
    {"QKeyDown_List10000ShiftQ", true, releaseLetterQ, letterQKeyDownOurs, keyDownBaseline, false, storeShiftQList},
    {"ShiftQKeyDown_List10000ShiftQ", true, nothing, letterQKeyDownOurs, keyDownBaseline, false,
     storeShiftQListAndHoldShift},
    {"KeyDown_TenGames", true, releaseDigitOne, keyDownOurs, keyDownBaseline, false, publishTenGames},
    {"KeyDown_OutsideGame_TenGames", false, nothing, keyDownOurs, keyDownBaseline, false, publishTenGames},
    {"KeyDown_TenSwapKeys", true, releaseDigitOne, keyDownOurs, keyDownBaseline, false, storeTenSwapKeys},
    {"SwapKeyDown_TenSwapKeys", true, releaseSwapKey, swapKeyDownOurs, keyDownBaseline, false,
     storeTenSwapKeysAndHoldControl},
    {"KeyDown_500Maps", true, releaseDigitOne, keyDownOurs, keyDownBaseline, false, publishFiveHundredMaps},
};

// The ring holds this many records after set-up; draining every
// drainEvery events (at most two records each) keeps it from growing again.
constexpr std::size_t ringCapacity = 4096;
constexpr std::uint64_t drainEvery = 1024;
constexpr std::size_t maxSamples = std::size_t{1} << 22;

void runHookCase(benchmark::State& state, const HookCase& c) {
    const BenchScene scene = makeDesktop(static_cast<std::size_t>(state.range(0)));
    benchScene = scene;
    storeDefaultSettings();
    storeSwapKeys({});  // layouts off, as for a player who never turns them on
    publishKeyMaps({});  // no key maps, as for a player who never writes one
    publishMemberWindows({});
    publishGameSet(defaultGameSet());
    if (c.setUp) c.setUp();
    beginBroadcast();  // a fresh running state: nothing held, no stamps
    fast_desktop::setForeground(c.gameInFront ? scene.mainWindow : scene.otherWindow);
    growSendQueue(ringCapacity);

    // Warm-up: caches, branch predictors, and anything that allocates once.
    for (std::uint64_t i = 0; i < 1000; ++i) {
        c.prepare(i);
        c.ours(i);
        c.baseline(i);
    }
    drainSendQueue();

    const std::int64_t clockCost = clockReadOverheadNs();
    const auto capacity =
        static_cast<std::size_t>(std::min<benchmark::IterationCount>(state.max_iterations, maxSamples));
    EventSamples ours(capacity);
    EventSamples baseline(capacity);
    std::uint64_t records = 0;
    std::uint64_t keyStateReads = 0;
    std::uint64_t i = 0;
    const std::uint64_t allocationsBefore = allocationsOnThisThread();

    for (auto _ : state) {
        if (c.prepare != nothing) {
            records += drainSendQueue();  // the previous timed event's
            c.prepare(i);
            drainSendQueue();  // the set-up event's, which are not the timed event's
        }
        const std::uint64_t readsBefore = fast_desktop::keyStateReads();
        const auto ourStart = BenchClock::now();
        c.ours(i);
        const auto ourEnd = BenchClock::now();
        keyStateReads += fast_desktop::keyStateReads() - readsBefore;
        c.baseline(i);
        const auto baselineEnd = BenchClock::now();

        const std::int64_t ourNs = nanosecondsBetween(ourStart, ourEnd) - clockCost;
        ours.add(ourNs);
        baseline.add(nanosecondsBetween(ourEnd, baselineEnd) - clockCost);
        state.SetIterationTime(static_cast<double>(std::max<std::int64_t>(ourNs, 0)) * 1e-9);
        if (++i % drainEvery == 0) records += drainSendQueue();
    }

    const std::uint64_t allocations = allocationsOnThisThread() - allocationsBefore;
    records += drainSendQueue();
    const double events = static_cast<double>(i);
    const double ourMedian = ours.quantile(0.5);
    const double baselineMedian = baseline.quantile(0.5);
    state.counters["p50_ns"] = ourMedian;
    state.counters["p99_ns"] = ours.quantile(0.99);
    state.counters["base_p50_ns"] = baselineMedian;
    state.counters["x_baseline"] = baselineMedian > 0 ? ourMedian / baselineMedian : 0;
    state.counters["allocs_per_event"] = events > 0 ? static_cast<double>(allocations) / events : 0;
    state.counters["keystate_reads_per_event"] = events > 0 ? static_cast<double>(keyStateReads) / events : 0;
    state.counters["records_per_event"] = c.delivered || events == 0 ? 0 : static_cast<double>(records) / events;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const HookCase& c : hookCases) {
        auto* b = benchmark::RegisterBenchmark((std::string("hook/") + c.name).c_str(), runHookCase, c);
        b->ArgName("windows")->UseManualTime();
        // Our hook never walks the window list; the baseline's cost grows with it.
        // The long lists are measured against the default list's 5 windows.
        if (c.gameInFront || c.setUp) b->Arg(5);
        if (!c.setUp) b->Arg(100);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
