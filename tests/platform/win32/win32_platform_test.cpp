// The Win32 platform layer against a real (Wine or Windows) desktop: windows
// of the game classes, geometry, posting, state queries, the message box and
// both low-level hooks.
#include "test_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

using platform::Point;
using platform::Rect;
using platform::WindowId;

namespace {

const std::array<std::string, 3> gameClasses{"GxWindowClass", "GxWindowClassD3d11", "triuiScreen"};

std::string className(WindowId window, std::size_t size = platform::classNameBufferSize) {
    std::vector<char> buffer(size, 'x');
    platform::windowClassName(window, buffer.data(), buffer.size());
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

Rect screenRect() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

::testing::AssertionResult sameRect(const Rect& actual, const Rect& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.left << "," << actual.top << ")-(" << actual.right << ","
                                         << actual.bottom << ") instead of (" << expected.left << "," << expected.top
                                         << ")-(" << expected.right << "," << expected.bottom << ")";
}

// Three framed windows, one per class, at different places.
class Win32Windows : public ::testing::Test {
protected:
    TestWindow gx{gameClasses[0], 100, 80, 400, 300};
    TestWindow d3d11{gameClasses[1], 520, 80, 320, 240};
    TestWindow triui{gameClasses[2], 100, 420, 640, 480};
    std::array<TestWindow*, 3> all{&gx, &d3d11, &triui};
};

TEST_F(Win32Windows, ClassNamesAreReadWholeAndZeroTerminated) {
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(gameClasses[i]);
        std::vector<char> buffer(platform::classNameBufferSize, 'x');
        platform::windowClassName(all[i]->id(), buffer.data(), buffer.size());
        EXPECT_EQ(std::string(buffer.data()), gameClasses[i]);
        // Every byte after the name is zero, not left over from before.
        EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(gameClasses[i].size()), buffer.end(),
                                [](char c) { return c == 0; }));
    }
}

TEST_F(Win32Windows, ShortBuffersTruncateAndTerminate) {
    struct Case {
        std::size_t size;
        std::string expected;
    };
    for (const Case& c : {Case{14, "GxWindowClass"}, Case{5, "GxWi"}, Case{2, "G"}, Case{1, ""}}) {
        SCOPED_TRACE(c.size);
        std::vector<char> buffer(c.size + 1, 'x');  // one guard byte past the size given
        platform::windowClassName(gx.id(), buffer.data(), c.size);
        EXPECT_EQ(std::string(buffer.data(), strnlen(buffer.data(), c.size)), c.expected);
        EXPECT_EQ(buffer[c.size - 1], '\0');
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the size given";
    }
    char untouched = 'x';
    platform::windowClassName(gx.id(), &untouched, 0);
    EXPECT_EQ(untouched, 'x');
}

// The names a thread remembers for a second are each window's own, cut to the
// buffer exactly as windowClassName cuts them, asked first or again.
TEST_F(Win32Windows, RecentClassNamesAreEachWindowsOwnCutAlike) {
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (std::size_t size : {platform::classNameBufferSize, std::size_t{14}, std::size_t{5}, std::size_t{1}}) {
                SCOPED_TRACE(gameClasses[i] + ", size " + std::to_string(size) + ", round " + std::to_string(round));
                std::vector<char> expected(size + 1, 'x');
                std::vector<char> recent(size + 1, 'x');
                platform::windowClassName(all[i]->id(), expected.data(), size);
                platform::recentWindowClassName(all[i]->id(), recent.data(), size);
                EXPECT_EQ(recent, expected);
            }
        }
    }
    char untouched = 'x';
    platform::recentWindowClassName(gx.id(), &untouched, 0);
    EXPECT_EQ(untouched, 'x');
    std::vector<char> none(8, 'x');
    platform::recentWindowClassName(0, none.data(), none.size());
    EXPECT_EQ(none, std::vector<char>(8, 0)) << "no window, no name";
}

TEST_F(Win32Windows, AGoneWindowHasNoNameNoGeometryAndTakesNoPosts) {
    const WindowId gone = triui.id();
    triui.destroy();
    EXPECT_EQ(className(gone), "");
    Rect rect{1, 2, 3, 4};
    EXPECT_FALSE(platform::windowRect(gone, rect));
    EXPECT_EQ(rect, (Rect{1, 2, 3, 4})) << "a failed query must not change the result";
    Point point{7, 9};
    EXPECT_FALSE(platform::clientToScreen(gone, point));
    EXPECT_FALSE(platform::screenToClient(gone, point));
    EXPECT_EQ(point, (Point{7, 9}));
    EXPECT_FALSE(platform::postMessage(gone, WM_APP, 1, 2));
}

TEST_F(Win32Windows, EnumerationVisitsEachTopLevelWindowOnce) {
    std::map<WindowId, int> visits;
    platform::enumerateTopLevelWindows([](WindowId window, void* context) { ++(*static_cast<std::map<WindowId, int>*>(context))[window]; },
                                       &visits);
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(gameClasses[i]);
        EXPECT_EQ(visits[all[i]->id()], 1);
    }
    // The same windows the system enumerates itself, no more and no fewer.
    std::map<WindowId, int> direct;
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            ++(*reinterpret_cast<std::map<WindowId, int>*>(context))[platform::win32::toWindowId(window)];
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&direct));
    EXPECT_EQ(visits, direct);

    const WindowId gone = d3d11.id();
    d3d11.destroy();
    visits.clear();
    platform::enumerateTopLevelWindows([](WindowId window, void* context) { ++(*static_cast<std::map<WindowId, int>*>(context))[window]; },
                                       &visits);
    EXPECT_EQ(visits.count(gone), 0u);
    EXPECT_EQ(visits[gx.id()], 1);
}

TEST_F(Win32Windows, WindowRectIsTheOuterRectangleAsPlaced) {
    const std::array<Rect, 3> placed{Rect{100, 80, 500, 380}, Rect{520, 80, 840, 320}, Rect{100, 420, 740, 900}};
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(gameClasses[i]);
        Rect rect;
        ASSERT_TRUE(platform::windowRect(all[i]->id(), rect));
        EXPECT_TRUE(sameRect(rect, placed[i]));
    }
}

TEST_F(Win32Windows, MonitorRectIsTheWholePrimaryScreen) {
    EXPECT_TRUE(sameRect(platform::monitorRectOfWindow(gx.id()), screenRect()));
    // Off every monitor: the primary one answers.
    TestWindow away{"HerdcallerTestAway", -5000, -5000, 200, 100};
    EXPECT_TRUE(sameRect(platform::monitorRectOfWindow(away.id()), screenRect()));
}

TEST_F(Win32Windows, AFullScreenWindowCoversItsMonitorExactly) {
    const Rect screen = screenRect();
    TestWindow full{"GxWindowClass", 0, 0, screen.right, screen.bottom, WS_POPUP | WS_VISIBLE};
    Rect rect;
    ASSERT_TRUE(platform::windowRect(full.id(), rect));
    EXPECT_TRUE(sameRect(rect, platform::monitorRectOfWindow(full.id())));
    // A framed window is no full-screen one.
    ASSERT_TRUE(platform::windowRect(gx.id(), rect));
    EXPECT_NE(rect, platform::monitorRectOfWindow(gx.id()));
}

TEST_F(Win32Windows, ClientPointsRoundTripThroughScreenCoordinates) {
    Rect outer;
    ASSERT_TRUE(platform::windowRect(gx.id(), outer));
    // The client origin lies inside the frame, below the caption.
    Point origin{0, 0};
    ASSERT_TRUE(platform::clientToScreen(gx.id(), origin));
    EXPECT_GE(origin.x, outer.left);
    EXPECT_GT(origin.y, outer.top);
    EXPECT_LT(origin.x, outer.right);
    EXPECT_LT(origin.y, outer.bottom);

    for (const Point client : {Point{0, 0}, Point{100, 50}, Point{-30, -7}, Point{399, 299}, Point{5000, -5000}}) {
        SCOPED_TRACE(std::to_string(client.x) + "," + std::to_string(client.y));
        Point point = client;
        ASSERT_TRUE(platform::clientToScreen(gx.id(), point));
        EXPECT_EQ(point, (Point{origin.x + client.x, origin.y + client.y}));
        ASSERT_TRUE(platform::screenToClient(gx.id(), point));
        EXPECT_EQ(point, client);
    }
}

struct Posted {
    UINT message;
    std::uint64_t wParam;
    std::uint64_t lParam;
};

// Takes every queued message of this window in the given range, in order.
std::vector<Posted> takePosted(HWND window, UINT first, UINT last) {
    std::vector<Posted> taken;
    MSG message;
    while (PeekMessageA(&message, window, first, last, PM_REMOVE))
        taken.push_back({message.message, static_cast<std::uint64_t>(message.wParam),
                         static_cast<std::uint64_t>(message.lParam)});
    return taken;
}

TEST_F(Win32Windows, PostedMessagesArriveInOrderWithWholeParameters) {
    ASSERT_TRUE(platform::postMessage(gx.id(), WM_KEYDOWN, 0x41, 0x001E0001));
    ASSERT_TRUE(platform::postMessage(gx.id(), WM_KEYUP, 0x41, 0xC01E0001));
    // Parameters are 64 bits wide on x64: nothing may be cut to 32 bits.
    ASSERT_TRUE(platform::postMessage(gx.id(), WM_APP + 1, 0x123456789ABCDEF0ull, 0xFEDCBA9876543210ull));
    const auto taken = takePosted(gx.handle(), WM_KEYFIRST, WM_APP + 1);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(taken[0].wParam, 0x41u);
    EXPECT_EQ(taken[0].lParam, 0x001E0001u);
    EXPECT_EQ(taken[1].message, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(taken[1].lParam, 0xC01E0001u);
    EXPECT_EQ(taken[2].wParam, 0x123456789ABCDEF0ull);
    EXPECT_EQ(taken[2].lParam, 0xFEDCBA9876543210ull);
    EXPECT_TRUE(takePosted(d3d11.handle(), WM_KEYFIRST, WM_APP + 1).empty()) << "posted to the wrong window";
}

TEST_F(Win32Windows, PostsFromAnotherThreadArrive) {
    // The delivery worker posts from its own thread to every game window.
    std::thread poster([this] {
        for (const TestWindow* window : all) platform::postMessage(window->id(), WM_LBUTTONDOWN, MK_LBUTTON, 0x00320064);
    });
    poster.join();
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(gameClasses[i]);
        const auto taken = takePosted(all[i]->handle(), WM_LBUTTONDOWN, WM_LBUTTONDOWN);
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].wParam, static_cast<std::uint64_t>(MK_LBUTTON));
        EXPECT_EQ(taken[0].lParam, 0x00320064u);
    }
}

TEST(Win32State, KeyStateReadsThisThreadsKeyboardState) {
    BYTE saved[256];
    ASSERT_TRUE(GetKeyboardState(saved));
    BYTE state[256];
    std::memcpy(state, saved, sizeof state);

    state[VK_F12] = 0x80;  // down
    state[VK_F11] = 0x01;  // up, toggled
    state[VK_F10] = 0x00;
    ASSERT_TRUE(SetKeyboardState(state));
    EXPECT_LT(platform::keyState(VK_F12), 0);
    EXPECT_EQ(platform::keyState(VK_F11), 1);
    EXPECT_EQ(platform::keyState(VK_F10), 0);

    SetKeyboardState(saved);
}

// One reading of several keys gives what keyState gives for each of them.
TEST(Win32State, KeyStatesReadTheTableKeyStateReads) {
    BYTE saved[256];
    ASSERT_TRUE(GetKeyboardState(saved));
    BYTE state[256];
    std::memcpy(state, saved, sizeof state);
    const std::array<std::pair<int, BYTE>, 5> keys{{{VK_F12, 0x80}, {VK_F11, 0x01}, {VK_F10, 0x00},
                                                    {VK_F9, 0x81}, {VK_LBUTTON, 0x80}}};
    for (const auto& [key, value] : keys) state[key] = value;
    ASSERT_TRUE(SetKeyboardState(state));

    std::array<int, keys.size()> codes{};
    for (std::size_t i = 0; i < keys.size(); ++i) codes[i] = keys[i].first;
    std::array<std::int16_t, keys.size()> states{};
    platform::keyStates(codes.data(), codes.size(), states.data());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].first);
        EXPECT_EQ(states[i], platform::keyState(keys[i].first));
        EXPECT_EQ(states[i] < 0, (keys[i].second & 0x80) != 0);
    }

    SetKeyboardState(saved);
}

// A thread asleep on the lock wakes to each change made under it: a hundred
// hand-overs back and forth, as the hooks and the worker make them.
TEST(Win32SleepingLock, EachSleeperWakesToTheChangeMadeUnderTheLock) {
    platform::SleepingLock& lock = platform::newSleepingLock();
    int turn = 0;  // even: the answerer's turn to wait; odd: its turn to answer
    constexpr int rounds = 100;
    std::thread answerer([&] {
        for (int round = 0; round < rounds; ++round) {
            platform::acquire(lock);
            while (turn != 2 * round + 1) platform::sleepReleased(lock);
            turn = 2 * round + 2;
            platform::release(lock);
            platform::wakeOneSleeper(lock);
        }
    });
    for (int round = 0; round < rounds; ++round) {
        platform::acquire(lock);
        turn = 2 * round + 1;
        platform::release(lock);
        platform::wakeOneSleeper(lock);
        platform::acquire(lock);
        while (turn != 2 * round + 2) platform::sleepReleased(lock);
        platform::release(lock);
    }
    answerer.join();
    EXPECT_EQ(turn, 2 * rounds);
}

TEST(Win32State, TheCursorGoesWhereItIsSet) {
    for (const Point target : {Point{200, 150}, Point{17, 900}}) {
        platform::setCursorPos(target.x, target.y);
        EXPECT_EQ(platform::cursorPos(), target);
    }
}

TEST(Win32State, TickCountIsTheSystemsAndAdvancesWithSleep) {
    const std::uint32_t before = platform::tickCount();
    EXPECT_LE(GetTickCount() - before, 100u);
    platform::sleepMs(60);
    // The tick count may move in steps of up to about 16 ms.
    EXPECT_GE(platform::tickCount() - before, 40u);
}

// The C runtime's own series, never seeded, as a fresh thread shows it (the
// runtime keeps the generator per thread), is what runtimeRand draws from;
// but runtimeRand keeps one series for the whole process, so draws on the test
// thread and on fresh threads, one after the other, continue it rather than
// each thread starting it again: each sequencer thread would wait alike.
TEST(Win32State, RandIsTheRuntimesSeriesNeverSeededOneForTheProcess) {
    std::vector<int> series;
    std::thread([&series] {
        for (int i = 0; i < 64; ++i) series.push_back(std::rand());
    }).join();
    ASSERT_EQ(std::vector<int>(series.begin(), series.begin() + 4), (std::vector<int>{41, 18467, 6334, 26500}));

    std::vector<int> drawn{platform::runtimeRand()};
    for (int i = 0; i < 3; ++i) std::thread([&drawn] { drawn.push_back(platform::runtimeRand()); }).join();
    drawn.push_back(platform::runtimeRand());
    const auto start = std::find(series.begin(), series.end(), drawn.front());
    ASSERT_NE(start, series.end()) << "the first draw is not in the series";
    ASSERT_GE(series.end() - start, static_cast<std::ptrdiff_t>(drawn.size()));
    EXPECT_EQ(drawn, std::vector<int>(start, start + static_cast<std::ptrdiff_t>(drawn.size())));
}

TEST(Win32MessageBox, ShowsTextAndCaptionWithNoOwnerUntilClosed) {
    static constexpr char caption[] = "Herdcaller test caption";
    std::atomic<bool> found{false};
    std::string text;
    HWND owner = reinterpret_cast<HWND>(1);
    const DWORD testThread = GetCurrentThreadId();
    std::thread closer([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (HWND box = FindWindowA("#32770", caption)) {
                char buffer[256] = {};
                GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);  // the message text's control
                text = buffer;
                owner = GetWindow(box, GW_OWNER);
                found = true;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(20);
        }
        // Never shown: end the modal loop so the test can fail instead of hang.
        PostThreadMessageA(testThread, WM_QUIT, 0, 0);
    });
    platform::messageBox("Failed to install keyboard hook!", caption, MB_ICONERROR);
    closer.join();
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    ASSERT_TRUE(found);
    EXPECT_EQ(text, "Failed to install keyboard hook!");
    EXPECT_EQ(owner, nullptr);
}

TEST(Win32Icon, NoIconResourceMeansNoIcon) {
    int width = -1;
    int height = -1;
    std::vector<std::uint32_t> pixels(64 * 64, 0xDEADBEEF);
    EXPECT_FALSE(platform::programIcon(width, height, pixels.data(), pixels.size()));
}

// Low-level hooks: what our procedures saw, filled on this (the installing)
// thread while it pumps messages.
struct HookLog {
    platform::HookHandle keyboard = nullptr;
    platform::HookHandle mouse = nullptr;
    std::vector<std::pair<std::uintptr_t, platform::KeyboardEvent>> keys;
    std::vector<std::pair<std::uintptr_t, platform::MouseEvent>> mice;
    std::vector<std::uintptr_t> rawKeys;  // seen by a hook installed directly, below ours
};
HookLog hookLog;

std::intptr_t recordKey(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    if (code >= 0) hookLog.keys.emplace_back(wParam, *reinterpret_cast<const platform::KeyboardEvent*>(lParam));
    return platform::callNextHook(hookLog.keyboard, code, wParam, lParam);
}

std::intptr_t recordMouse(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    if (code >= 0) hookLog.mice.emplace_back(wParam, *reinterpret_cast<const platform::MouseEvent*>(lParam));
    return platform::callNextHook(hookLog.mouse, code, wParam, lParam);
}

LRESULT CALLBACK recordRawKey(int code, WPARAM wParam, LPARAM lParam) {
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (code >= 0 && event->vkCode == VK_F13) hookLog.rawKeys.push_back(wParam);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

constexpr ULONG_PTR extraMarker = 0x1234567890ABCDEFull;
constexpr WORD f13ScanCode = 0x64;

// Injects input from another thread, as a separate program would, and pumps
// this thread's messages until done() holds. The injecting thread waits for
// the hooks, which run only while this thread pumps: joining it first would
// time the hooks out and they would never see the input.
bool injectAndPumpUntil(std::vector<INPUT> inputs, const std::function<bool()>& done) {
    std::thread injector([inputs]() mutable { SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)); });
    const bool reached = pumpUntil(done);
    injector.join();
    return reached;
}

INPUT keyInput(WORD virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = f13ScanCode;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    input.ki.dwExtraInfo = extraMarker;
    return input;
}

class Win32Hooks : public ::testing::Test {
protected:
    void SetUp() override { hookLog = {}; }
    void TearDown() override {
        platform::removeHook(hookLog.keyboard);
        platform::removeHook(hookLog.mouse);
        hookLog = {};
    }
};

TEST_F(Win32Hooks, KeyboardHookSeesEventsLaidOutAsTheSystemsAndPassesThemOn) {
    // A hook installed directly first, so ours sits above it in the chain:
    // it only sees what our procedure passes on with callNextHook.
    HHOOK raw = SetWindowsHookExA(WH_KEYBOARD_LL, recordRawKey, nullptr, 0);
    ASSERT_NE(raw, nullptr);
    hookLog.keyboard = platform::installHook(platform::HookKind::keyboard, recordKey);
    ASSERT_NE(hookLog.keyboard, nullptr);

    ASSERT_TRUE(injectAndPumpUntil({keyInput(VK_F13, false), keyInput(VK_F13, true)},
                                   [] { return hookLog.rawKeys.size() >= 2; }))
        << "passed on: " << hookLog.rawKeys.size();

    std::vector<std::pair<std::uintptr_t, platform::KeyboardEvent>> f13;
    for (const auto& entry : hookLog.keys)
        if (entry.second.vkCode == VK_F13) f13.push_back(entry);
    ASSERT_EQ(f13.size(), 2u);
    EXPECT_EQ(f13[0].first, static_cast<std::uintptr_t>(WM_KEYDOWN));
    EXPECT_EQ(f13[1].first, static_cast<std::uintptr_t>(WM_KEYUP));
    EXPECT_NE(f13[0].second.flags & LLKHF_INJECTED, 0u);
    EXPECT_EQ(f13[0].second.flags & LLKHF_UP, 0u);
    EXPECT_NE(f13[1].second.flags & LLKHF_UP, 0u);
    EXPECT_EQ(f13[0].second.extraInfo, extraMarker);
    EXPECT_EQ(f13[0].second.scanCode, f13ScanCode);

    // Removed: the direct hook still sees the keys, ours no longer does.
    platform::removeHook(hookLog.keyboard);
    hookLog.keyboard = nullptr;
    const std::size_t seen = hookLog.keys.size();
    ASSERT_TRUE(injectAndPumpUntil({keyInput(VK_F13, false), keyInput(VK_F13, true)},
                                   [] { return hookLog.rawKeys.size() >= 4; }));
    EXPECT_EQ(hookLog.keys.size(), seen);
    UnhookWindowsHookEx(raw);
}

TEST_F(Win32Hooks, MouseHookSeesPositionWheelAndExtraInfo) {
    hookLog.mouse = platform::installHook(platform::HookKind::mouse, recordMouse);
    ASSERT_NE(hookLog.mouse, nullptr);
    platform::setCursorPos(300, 200);
    pumpMessagesFor(std::chrono::milliseconds(50));
    hookLog.mice.clear();

    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    wheel.mi.dwExtraInfo = extraMarker;
    ASSERT_TRUE(injectAndPumpUntil({wheel}, [] {
        return std::any_of(hookLog.mice.begin(), hookLog.mice.end(),
                           [](const auto& entry) { return entry.first == WM_MOUSEWHEEL; });
    }));
    const auto found = std::find_if(hookLog.mice.begin(), hookLog.mice.end(),
                                    [](const auto& entry) { return entry.first == WM_MOUSEWHEEL; });
    const platform::MouseEvent& event = found->second;
    EXPECT_EQ(event.pt, (Point{300, 200}));
    EXPECT_EQ(static_cast<std::int16_t>(event.mouseData >> 16), -WHEEL_DELTA);
    EXPECT_NE(event.flags & LLMHF_INJECTED, 0u);
    EXPECT_EQ(event.extraInfo, extraMarker);
}

TEST_F(Win32Hooks, BothKindsInstallTogetherAndRemoveCleanly) {
    hookLog.keyboard = platform::installHook(platform::HookKind::keyboard, recordKey);
    hookLog.mouse = platform::installHook(platform::HookKind::mouse, recordMouse);
    EXPECT_NE(hookLog.keyboard, nullptr);
    EXPECT_NE(hookLog.mouse, nullptr);
    EXPECT_NE(hookLog.keyboard, hookLog.mouse);
    platform::removeHook(hookLog.keyboard);
    platform::removeHook(hookLog.mouse);
    // Removed handles are no hooks any more.
    EXPECT_FALSE(UnhookWindowsHookEx(static_cast<HHOOK>(hookLog.keyboard)));
    EXPECT_FALSE(UnhookWindowsHookEx(static_cast<HHOOK>(hookLog.mouse)));
    hookLog.keyboard = hookLog.mouse = nullptr;
    platform::removeHook(nullptr);  // a hook that never installed is skipped
}

}  // namespace
