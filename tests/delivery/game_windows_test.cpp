#include "delivery/game_windows.h"
#include "support/test_support.h"

using namespace platform;

namespace {

class GameWindows : public SimTest {};

TEST_F(GameWindows, RecognisesExactlyTheThreeClasses) {
    struct Case {
        const char* className;
        bool gx;
        bool triui;
    };
    const Case cases[] = {
        {"GxWindowClass", true, false},     {"GxWindowClassD3d", true, false}, {"triuiScreen", false, true},
        {"GxWindowClassD3d11", false, false}, {"GxWindowClas", false, false},  {"gxwindowclass", false, false},
        {"triuiScreen2", false, false},     {"TriuiScreen", false, false},     {"", false, false},
    };
    WindowId id = 1;
    for (const auto& c : cases) {
        sim::addWindow(id, c.className, {});
        EXPECT_EQ(isGxWindow(id), c.gx) << c.className;
        EXPECT_EQ(isTriuiWindow(id), c.triui) << c.className;
        EXPECT_EQ(isGameWindow(id), c.gx || c.triui) << c.className;
        ++id;
    }
    EXPECT_FALSE(isGameWindow(999)) << "a window that no longer exists";
}

TEST_F(GameWindows, EnumeratesInAscendingHandleOrderWhateverTheZOrder) {
    EXPECT_TRUE(enumerateGameWindows().empty());
    sim::addWindow(0x30, "triuiScreen", {});
    sim::addWindow(0x400, "Notepad", {});
    sim::addWindow(0x20, "GxWindowClass", {});
    sim::addWindow(0x10, "GxWindowClassD3d", {});
    sim::setForeground(0x30);
    EXPECT_EQ(enumerateGameWindows(), (GameWindowList{0x10, 0x20, 0x30}));
    sim::setForeground(0x10);
    EXPECT_EQ(enumerateGameWindows(), (GameWindowList{0x10, 0x20, 0x30}));
}

TEST_F(GameWindows, AReusedListIsRefilledNotAppendedTo) {
    GameWindowList windows{0x999};
    sim::addWindow(0x20, "GxWindowClass", {});
    sim::addWindow(0x10, "triuiScreen", {});
    enumerateGameWindowsInto(windows);
    EXPECT_EQ(windows, (GameWindowList{0x10, 0x20}));
    sim::removeWindow(0x10);
    enumerateGameWindowsInto(windows);
    EXPECT_EQ(windows, (GameWindowList{0x20}));
}

TEST_F(GameWindows, OnlyAWowWindowInFrontOpensTheGate) {
    sim::addWindow(1, "GxWindowClassD3d", {});
    sim::addWindow(2, "triuiScreen", {});
    sim::setForeground(1);
    EXPECT_TRUE(foregroundIsGxWindow());
    sim::setForeground(2);
    EXPECT_FALSE(foregroundIsGxWindow());
    sim::setForeground(0);
    EXPECT_FALSE(foregroundIsGxWindow());
}

TEST_F(GameWindows, CoversMonitorOnlyWhenTheRectanglesAreEqual) {
    const Rect monitor{1920, 0, 3840, 1080};
    struct Case {
        Rect window;
        bool covers;
    };
    const Case cases[] = {
        {monitor, true},
        {{1921, 0, 3840, 1080}, false},
        {{1920, 1, 3840, 1080}, false},
        {{1920, 0, 3839, 1080}, false},
        {{1920, 0, 3840, 1079}, false},
        {{0, 0, 1920, 1080}, false},
    };
    WindowId id = 1;
    for (const auto& c : cases) {
        sim::addWindow(id, "GxWindowClass", c.window, monitor);
        EXPECT_EQ(coversMonitor(id), c.covers) << c.window.left << "," << c.window.top;
        ++id;
    }
    EXPECT_FALSE(coversMonitor(999));
}

std::uint64_t packPoint(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(y)) << 16) | static_cast<std::uint16_t>(x);
}

TEST_F(GameWindows, MapsAPointByTheOuterRectanglesToScreenCoordinates) {
    sim::addWindow(0x20, "GxWindowClass", {0, 0, 800, 600});
    sim::addWindow(0x10, "GxWindowClass", {100, 200, 1700, 1400});
    sim::addWindow(0x30, "GxWindowClass", {0, 0, 1600, 1200});
    sim::setForeground(0x20);
    EXPECT_EQ(mapPointToWindow(0x10, packPoint(100, 50)), packPoint(300, 300));
    // A negative client coordinate stays negative and is packed as 16 bits.
    EXPECT_EQ(mapPointToWindow(0x30, packPoint(-10, 50)), packPoint(-20, 100));
    // Truncation toward zero: -3 * 1600 / 800 is exact, -1 * 1 / 2 is not.
    sim::addWindow(0x40, "GxWindowClass", {0, 0, 400, 300});
    EXPECT_EQ(mapPointToWindow(0x40, packPoint(-1, 3)), packPoint(0, 1));
    EXPECT_EQ(sim::trace(), std::vector<std::string>{});
}

TEST_F(GameWindows, MappingRetriesTheForegroundThreeTimesThenGivesUp) {
    sim::addWindow(0x20, "GxWindowClass", {0, 0, 800, 600});
    sim::addWindow(0x10, "GxWindowClass", {0, 0, 1600, 1200});
    sim::setForeground(0x20);

    sim::failForegroundQueries(2);
    EXPECT_EQ(mapPointToWindow(0x10, packPoint(1, 1)), packPoint(2, 2));
    EXPECT_EQ(sim::traceText(), "t=0 sleep 10\nt=10 sleep 10\n");

    sim::clearTrace();
    sim::failForegroundQueries(3);
    EXPECT_EQ(mapPointToWindow(0x10, packPoint(1, 1)), packPoint(1, 1));
    EXPECT_EQ(sim::trace().size(), 3u);
}

TEST_F(GameWindows, MappingLeavesThePointAloneWhenARectangleIsUnusable) {
    sim::addWindow(0x20, "GxWindowClass", {0, 0, 0, 600});
    sim::addWindow(0x10, "GxWindowClass", {0, 0, 1600, 1200});
    sim::setForeground(0x20);
    EXPECT_EQ(mapPointToWindow(0x10, packPoint(5, 5)), packPoint(5, 5)) << "zero-width foreground";
    sim::setForeground(0x10);
    EXPECT_EQ(mapPointToWindow(0x999, packPoint(5, 5)), packPoint(5, 5)) << "vanished target";
}

}  // namespace
