// The window-placement part of the Win32 platform layer against a real (Wine
// or Windows) desktop: monitors, moving, frames, size states, the foreground.
#include "test_windows.h"

#include <gtest/gtest.h>

#include <vector>

using platform::Rect;
using platform::WindowSizeState;

namespace {

::testing::AssertionResult isAt(platform::WindowId window, const Rect& expected) {
    Rect actual{};
    if (!platform::windowRect(window, actual)) return ::testing::AssertionFailure() << "no such window";
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.left << "," << actual.top << ")-(" << actual.right << ","
                                         << actual.bottom << ") instead of (" << expected.left << "," << expected.top
                                         << ")-(" << expected.right << "," << expected.bottom << ")";
}

TEST(Win32Placement, TheMonitorsIncludeThePrimaryScreen) {
    std::vector<platform::Monitor> monitors;
    platform::enumerateMonitors(
        [](const platform::Monitor& monitor, void* context) {
            static_cast<std::vector<platform::Monitor>*>(context)->push_back(monitor);
        },
        &monitors);
    ASSERT_FALSE(monitors.empty());
    int primaries = 0;
    for (const platform::Monitor& monitor : monitors) {
        if (!monitor.primary) continue;
        ++primaries;
        EXPECT_EQ(monitor.rect, (Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_EQ(monitor.workArea, (Rect{work.left, work.top, work.right, work.bottom}));
        EXPECT_GE(monitor.dpi, 96);
    }
    EXPECT_EQ(primaries, 1);
}

TEST(Win32Placement, AMovedWindowStandsWhereItWasAskedToAndKeepsItsPlaceInFront) {
    TestWindow below{"GxWindowClass", 100, 100, 400, 300};
    TestWindow above{"GxWindowClassD3d", 150, 150, 400, 300};
    SetForegroundWindow(above.handle());
    const Rect place{10, 20, 650, 500};
    ASSERT_TRUE(platform::moveWindow(below.id(), place));
    EXPECT_TRUE(pumpUntil([&] { return isAt(below.id(), place); }, std::chrono::seconds(2))) << isAt(below.id(), place);
    // Neither activated nor raised.
    EXPECT_EQ(GetForegroundWindow(), above.handle());
    EXPECT_EQ(GetNextWindow(above.handle(), GW_HWNDNEXT), below.handle());
    below.destroy();
    EXPECT_FALSE(platform::moveWindow(below.id(), place));
}

TEST(Win32Placement, TheFrameComesOffAndGoesBack) {
    TestWindow window{"GxWindowClass", 100, 100, 400, 300};
    const std::uint32_t framed = platform::windowStyle(window.id());
    ASSERT_EQ(framed & (WS_CAPTION | WS_THICKFRAME), static_cast<std::uint32_t>(WS_CAPTION | WS_THICKFRAME));
    ASSERT_TRUE(platform::setWindowStyle(window.id(), framed & ~static_cast<std::uint32_t>(WS_CAPTION | WS_THICKFRAME)));
    pumpMessagesFor(std::chrono::milliseconds(50));
    EXPECT_EQ(static_cast<std::uint32_t>(GetWindowLongPtrA(window.handle(), GWL_STYLE)) & (WS_CAPTION | WS_THICKFRAME),
              0u);
    // Without a frame the client area is the whole window.
    RECT client{}, outer{};
    GetClientRect(window.handle(), &client);
    GetWindowRect(window.handle(), &outer);
    EXPECT_EQ(client.right - client.left, outer.right - outer.left);
    ASSERT_TRUE(platform::setWindowStyle(window.id(), framed));
    EXPECT_EQ(platform::windowStyle(window.id()), framed);
    window.destroy();
    EXPECT_FALSE(platform::setWindowStyle(window.id(), framed));
    EXPECT_EQ(platform::windowStyle(window.id()), 0u);
}

TEST(Win32Placement, MinimisedAndMaximisedWindowsAreSeenAndRestored) {
    TestWindow window{"GxWindowClass", 100, 100, 400, 300};
    EXPECT_EQ(platform::windowSizeState(window.id()), WindowSizeState::normal);
    for (int command : {SW_MINIMIZE, SW_MAXIMIZE}) {
        ShowWindow(window.handle(), command);
        pumpMessagesFor(std::chrono::milliseconds(50));
        EXPECT_EQ(platform::windowSizeState(window.id()),
                  command == SW_MINIMIZE ? WindowSizeState::minimized : WindowSizeState::maximized);
        platform::restoreWindow(window.id());
        EXPECT_TRUE(pumpUntil([&] { return platform::windowSizeState(window.id()) == WindowSizeState::normal; }));
        EXPECT_TRUE(isAt(window.id(), {100, 100, 500, 400}));
    }
}

TEST(Win32Placement, AWindowBroughtToTheForegroundIsInFront) {
    TestWindow first{"GxWindowClass", 100, 100, 400, 300};
    TestWindow second{"triuiScreen", 200, 200, 400, 300};
    for (const TestWindow* window : {&first, &second, &first}) {
        EXPECT_TRUE(platform::bringToForeground(window->id()));
        EXPECT_EQ(GetForegroundWindow(), window->handle());
    }
    second.destroy();
    EXPECT_FALSE(platform::bringToForeground(second.id()));
}

}  // namespace
