#include "delivery/delivery.h"
#include "delivery/delivery_worker.h"
#include "support/desktop_fixture.h"
#include "support/queue_support.h"
#include "support/test_support.h"

#include <chrono>
#include <thread>

using namespace platform;

namespace {

// The standard desktop's windows with sizes of their own: the player's main
// window 0x10 (framed, 800x600), minion A 0x20 of the same size 1000 px to the
// right, minion B 0x30 of half the size 600 px down, and another program 0x40.
// Added out of handle order: delivery still serves 0x20 before 0x30.
class Delivery : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        sim::addWindow(desk::minionB, "triuiScreen", {0, 600, 400, 900});
        sim::addWindow(desk::mainWindow, "GxWindowClass", {0, 0, 800, 600});
        sim::addWindow(desk::otherProgram, "Notepad", desk::otherProgramRect);
        sim::addWindow(desk::minionA, "GxWindowClassD3d", {1000, 0, 1800, 600});
        sim::setForeground(desk::mainWindow);
    }
    static void setOptions(bool windowedClicks, bool imitateAltTab) {
        ProgramOptions options;
        options.windowedClicks = windowedClicks;
        options.imitateAltTab = imitateAltTab;
        storeProgramOptions(options);
    }
    static void deliver(const std::vector<SendRequest>& records) {
        for (const auto& r : records) pushSendRequest(r);
        deliverQueuedRequests();
    }
};

TEST_F(Delivery, DelayCountsFromTheEndOfThePreviousDelivery) {
    deliver({{WM_KEYDOWN, 0x41, 0, 1, 500}, {WM_KEYUP, 0x41, 0x80000000, 1, 0}});
    EXPECT_EQ(sim::traceText(),
              "t=0 sleep 500\n"
              "t=500 post 0x20 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=500 post 0x30 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=500 post 0x20 WM_KEYUP w=0x41 l=0x80000000\n"
              "t=500 post 0x30 WM_KEYUP w=0x41 l=0x80000000\n");
}

TEST_F(Delivery, SkipForegroundLeavesOutOnlyAGameWindowInFront) {
    deliver({{WM_KEYDOWN, 0x41, 0, 0, 0}});
    EXPECT_EQ(sim::posts(), (std::vector<std::string>{"post 0x10 WM_KEYDOWN w=0x41 l=0x0",
                                                      "post 0x20 WM_KEYDOWN w=0x41 l=0x0",
                                                      "post 0x30 WM_KEYDOWN w=0x41 l=0x0"}));
    sim::clearTrace();
    sim::setForeground(0x40);
    deliver({{WM_KEYUP, 0x41, 0, 1, 0}});
    EXPECT_EQ(sim::posts(), (std::vector<std::string>{"post 0x10 WM_KEYUP w=0x41 l=0x0",
                                                      "post 0x20 WM_KEYUP w=0x41 l=0x0",
                                                      "post 0x30 WM_KEYUP w=0x41 l=0x0"}));
}

TEST_F(Delivery, AltTabPacingPausesBeforeEachMinionOnlyForPacedRecords) {
    setOptions(false, true);
    sim::scriptRand({0, 32767});
    deliver({{WM_KEYDOWN, 0x41, 0, 1, -1}, {WM_KEYUP, 0x41, 0, 1, 0}});
    EXPECT_EQ(sim::traceText(),
              "t=0 sleep 500\n"
              "t=500 post 0x20 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=500 sleep 767\n"
              "t=1267 post 0x30 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=1267 post 0x20 WM_KEYUP w=0x41 l=0x0\n"
              "t=1267 post 0x30 WM_KEYUP w=0x41 l=0x0\n");

    sim::clearTrace();
    setOptions(false, false);
    deliver({{WM_KEYDOWN, 0x41, 0, 1, -1}});
    EXPECT_EQ(sim::trace().size(), 2u) << sim::traceText();
}

TEST_F(Delivery, AltTabPauseRange) {
    sim::scriptRand({0, 499, 500, 32767});
    EXPECT_EQ(altTabPauseMs(), 500u);
    EXPECT_EQ(altTabPauseMs(), 999u);
    EXPECT_EQ(altTabPauseMs(), 500u);
    EXPECT_EQ(altTabPauseMs(), 767u);
}

TEST_F(Delivery, SleepWithJitter) {
    sim::scriptRand({25});
    sleepWithJitter(550, 20);
    EXPECT_EQ(sim::traceText(), "t=0 sleep 550\nt=550 sleep 5\n");
}

// The minions' points: (100, 50) in the 800x600 main window is (1100, 50) on
// screen over 0x20 (same size, 1000 px right) and (50, 625) over 0x30 (half
// size, 600 px down).
TEST_F(Delivery, WindowedClickMovesTheCursorOverEachMinionAndBackToThePlayers) {
    setOptions(true, false);
    sim::setCursor({500, 400});
    deliver({{WM_LBUTTONDOWN, 0x1, 0x00320064, 1, -1}, {WM_LBUTTONUP, 0x0, 0x00320064, 1, 0}});
    EXPECT_EQ(sim::traceText(),
              "t=0 sleep 10\n"
              "t=10 show 0x20 1\n"
              "t=10 cursor 1100,50\n"
              "t=10 sleep 50\n"
              "t=60 post 0x20 WM_LBUTTONDOWN w=0x1 l=0x32044C\n"
              "t=60 sleep 10\n"
              "t=70 show 0x30 1\n"
              "t=70 cursor 50,625\n"
              "t=70 sleep 50\n"
              "t=120 post 0x30 WM_LBUTTONDOWN w=0x1 l=0x2710032\n"
              "t=120 post 0x20 WM_LBUTTONUP w=0x0 l=0x32044C\n"
              "t=120 sleep 50\n"
              "t=170 cursor 500,400\n"
              "t=170 show 0x10 1\n"
              "t=170 sleep 10\n"
              "t=180 post 0x30 WM_LBUTTONUP w=0x0 l=0x2710032\n"
              "t=180 sleep 50\n"
              "t=230 cursor 500,400\n"
              "t=230 show 0x10 1\n"
              "t=230 sleep 10\n");
    EXPECT_EQ(cursorPos(), (Point{500, 400}));
}

// Showing a minion for a windowed press brings it to the front. Whatever
// state the minion is in, it keeps its size (a maximised one stays maximised,
// a minimised one comes back), the release goes to the same minions as the
// press with points mapped from the same main window, and the player's window
// is in front again at the end.
TEST_F(Delivery, WindowedClickKeepsEachMinionsSizeAndEndsWithThePlayersWindowInFront) {
    struct Case {
        const char* what;
        WindowId minion;
        WindowSizeState before;
        int showCommand;
        WindowSizeState after;
    };
    const Case cases[] = {
        {"normal", desk::minionA, WindowSizeState::normal, SW_SHOWNORMAL, WindowSizeState::normal},
        {"maximised", desk::minionA, WindowSizeState::maximized, SW_SHOW, WindowSizeState::maximized},
        {"minimised", desk::minionB, WindowSizeState::minimized, SW_SHOWNORMAL, WindowSizeState::normal},
    };
    for (const auto& c : cases) {
        SetUp();
        setOptions(true, false);
        sim::setWindowSizeState(c.minion, c.before);
        sim::clearTrace();
        sim::setCursor({500, 400});
        deliver({{WM_LBUTTONDOWN, 0x1, 0x00320064, 1, -1}, {WM_LBUTTONUP, 0x0, 0x00320064, 1, 0}});
        const int showA = c.minion == desk::minionA ? c.showCommand : SW_SHOWNORMAL;
        const int showB = c.minion == desk::minionB ? c.showCommand : SW_SHOWNORMAL;
        EXPECT_EQ(sim::traceText(),
                  "t=0 sleep 10\n"
                  "t=10 show 0x20 " + std::to_string(showA) + "\n"
                  "t=10 cursor 1100,50\n"
                  "t=10 sleep 50\n"
                  "t=60 post 0x20 WM_LBUTTONDOWN w=0x1 l=0x32044C\n"
                  "t=60 sleep 10\n"
                  "t=70 show 0x30 " + std::to_string(showB) + "\n"
                  "t=70 cursor 50,625\n"
                  "t=70 sleep 50\n"
                  "t=120 post 0x30 WM_LBUTTONDOWN w=0x1 l=0x2710032\n"
                  "t=120 post 0x20 WM_LBUTTONUP w=0x0 l=0x32044C\n"
                  "t=120 sleep 50\n"
                  "t=170 cursor 500,400\n"
                  "t=170 show 0x10 1\n"
                  "t=170 sleep 10\n"
                  "t=180 post 0x30 WM_LBUTTONUP w=0x0 l=0x2710032\n"
                  "t=180 sleep 50\n"
                  "t=230 cursor 500,400\n"
                  "t=230 show 0x10 1\n"
                  "t=230 sleep 10\n")
            << c.what;
        EXPECT_EQ(windowSizeState(c.minion), c.after) << c.what;
        EXPECT_EQ(foregroundWindow(), desk::mainWindow) << c.what;
        EXPECT_EQ(cursorPos(), (Point{500, 400})) << c.what;
    }
}

// A maximised framed main window runs past its monitor, so the windowed path
// runs; putting it back in front must not take it out of its maximised state.
TEST_F(Delivery, AMaximisedMainIsShownAsItIsAfterTheClick) {
    setOptions(true, false);
    sim::setWindowSizeState(desk::mainWindow, WindowSizeState::maximized);
    sim::removeWindow(desk::minionB);
    deliver({{WM_LBUTTONDOWN, 0x1, 0x00320064, 1, -1}, {WM_LBUTTONUP, 0x0, 0x00320064, 1, 0}});
    EXPECT_EQ(sim::posts(), (std::vector<std::string>{"post 0x20 WM_LBUTTONDOWN w=0x1 l=0x32044C",
                                                      "post 0x20 WM_LBUTTONUP w=0x0 l=0x32044C"}));
    EXPECT_NE(sim::traceText().find("show 0x10 5"), std::string::npos) << sim::traceText();
    EXPECT_EQ(windowSizeState(desk::mainWindow), WindowSizeState::maximized);
    EXPECT_EQ(foregroundWindow(), desk::mainWindow);
}

// The cursor comes back to the player whenever a press moved it, and only
// then: a release delivered plainly (the option switched off after the press)
// still reaches the press's minions and brings the cursor home; a windowed
// release that no windowed press went before leaves the cursor alone.
TEST_F(Delivery, TheCursorComesBackExactlyWhenAPressMovedIt) {
    setOptions(true, false);
    sim::setCursor({500, 400});
    deliver({{WM_LBUTTONDOWN, 0x1, 0x00320064, 1, -1}});
    setOptions(false, false);
    sim::addWindow(0x50, "GxWindowClass", {});  // opened between press and release
    sim::clearTrace();
    deliver({{WM_LBUTTONUP, 0x0, 0x00320064, 1, 0}});
    EXPECT_EQ(sim::traceText(),
              "t=120 post 0x20 WM_LBUTTONUP w=0x0 l=0x320064\n"
              "t=120 post 0x30 WM_LBUTTONUP w=0x0 l=0x320064\n"
              "t=120 sleep 50\n"
              "t=170 cursor 500,400\n"
              "t=170 show 0x10 1\n"
              "t=170 sleep 10\n");

    setOptions(true, false);
    sim::setCursor({7, 8});
    sim::clearTrace();
    deliver({{WM_LBUTTONUP, 0x0, 0x00320064, 1, 0}});
    for (const std::string& line : sim::trace())
        EXPECT_EQ(line.find(" cursor "), std::string::npos) << sim::traceText();
    EXPECT_EQ(sim::posts().size(), 3u) << sim::traceText();
    EXPECT_EQ(cursorPos(), (Point{7, 8}));
}

TEST_F(Delivery, WindowedWheelDoesBothHalvesAroundItsPost) {
    setOptions(true, false);
    sim::removeWindow(0x30);
    sim::setCursor({7, 8});
    deliver({{WM_MOUSEWHEEL, 0xFF880000, 0x00320064, 1, -1}});
    EXPECT_EQ(sim::traceText(),
              "t=0 sleep 10\n"
              "t=10 show 0x20 1\n"
              "t=10 cursor 1100,50\n"
              "t=10 sleep 50\n"
              "t=60 post 0x20 WM_MOUSEWHEEL w=0xFF880000 l=0x32044C\n"
              "t=60 sleep 50\n"
              "t=110 cursor 7,8\n"
              "t=110 show 0x10 1\n"
              "t=110 sleep 10\n");
}

TEST_F(Delivery, WindowedOptionDoesNotTouchMovesKeysOrAFullScreenMain) {
    setOptions(true, true);
    deliver({{WM_MOUSEMOVE, 0, 0x00320064, 1, 0}, {WM_KEYDOWN, 0x41, 0, 1, 0}});
    EXPECT_EQ(sim::traceText(),
              "t=0 post 0x20 WM_MOUSEMOVE w=0x0 l=0x320064\n"
              "t=0 post 0x30 WM_MOUSEMOVE w=0x0 l=0x320064\n"
              "t=0 post 0x20 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=0 post 0x30 WM_KEYDOWN w=0x41 l=0x0\n");

    sim::clearTrace();
    sim::removeWindow(0x10);
    sim::addWindow(0x10, "GxWindowClass", sim::defaultMonitor);
    setOptions(true, false);
    deliver({{WM_LBUTTONDOWN, 1, 0x00320064, 1, -1}, {WM_LBUTTONUP, 0, 0x00320064, 1, 0}});
    EXPECT_EQ(sim::traceText(),
              "t=0 post 0x20 WM_LBUTTONDOWN w=0x1 l=0x320064\n"
              "t=0 post 0x30 WM_LBUTTONDOWN w=0x1 l=0x320064\n"
              "t=0 post 0x20 WM_LBUTTONUP w=0x0 l=0x320064\n"
              "t=0 post 0x30 WM_LBUTTONUP w=0x0 l=0x320064\n");
}

TEST_F(Delivery, NoGameWindowsConsumesTheRecord) {
    sim::reset();
    deliver({{WM_KEYDOWN, 0x41, 0, 1, 0}});
    EXPECT_TRUE(sim::trace().empty());
    EXPECT_FALSE(tryTakeSendRequest().has_value());
}

TEST_F(Delivery, AWindowGoneBeforeThePostIsSkippedWithoutHarm) {
    sim::removeWindowAfterNextEnumeration(0x20);
    deliver({{WM_KEYDOWN, 0x41, 0, 1, 0}});
    sim::advance(workerViewMaxAgeMs);
    deliver({{WM_KEYUP, 0x41, 0, 1, 0}});
    EXPECT_EQ(sim::posts(), (std::vector<std::string>{"post-failed 0x20 WM_KEYDOWN w=0x41 l=0x0",
                                                      "post 0x30 WM_KEYDOWN w=0x41 l=0x0",
                                                      "post 0x30 WM_KEYUP w=0x41 l=0x0"}));
}

// Records reached back to back share one look at the desktop; a sleep, a
// delay or 10 ms of age make the worker look again.
TEST_F(Delivery, BackToBackRecordsShareOneLookAtTheDesktop) {
    WorkerView view;
    const SendRequest key{WM_KEYDOWN, 0x41, 0, 1, 0};
    carryOutSendRequest(key, view);
    sim::addWindow(0x50, "GxWindowClass", {});
    sim::advance(workerViewMaxAgeMs - 1);
    carryOutSendRequest(key, view);
    sim::advance(1);
    carryOutSendRequest(key, view);
    sim::removeWindow(0x50);
    carryOutSendRequest({WM_KEYDOWN, 0x42, 0, 1, 5}, view);
    setOptions(false, true);
    sim::addWindow(0x50, "GxWindowClass", {});
    carryOutSendRequest({WM_KEYDOWN, 0x43, 0, 1, -1}, view);
    carryOutSendRequest({WM_KEYDOWN, 0x44, 0, 1, 0}, view);
    EXPECT_EQ(sim::posts(), (std::vector<std::string>{
                                "post 0x20 WM_KEYDOWN w=0x41 l=0x0", "post 0x30 WM_KEYDOWN w=0x41 l=0x0",
                                "post 0x20 WM_KEYDOWN w=0x41 l=0x0", "post 0x30 WM_KEYDOWN w=0x41 l=0x0",
                                "post 0x20 WM_KEYDOWN w=0x41 l=0x0", "post 0x30 WM_KEYDOWN w=0x41 l=0x0",
                                "post 0x50 WM_KEYDOWN w=0x41 l=0x0",  // 10 ms later: seen
                                "post 0x20 WM_KEYDOWN w=0x42 l=0x0", "post 0x30 WM_KEYDOWN w=0x42 l=0x0",
                                "post 0x20 WM_KEYDOWN w=0x43 l=0x0", "post 0x30 WM_KEYDOWN w=0x43 l=0x0",
                                "post 0x20 WM_KEYDOWN w=0x44 l=0x0", "post 0x30 WM_KEYDOWN w=0x44 l=0x0",
                                "post 0x50 WM_KEYDOWN w=0x44 l=0x0",  // after the Alt-Tab pauses: seen
                            }));
}

// The worker's own loop body, on a thread of the test: with no time passing,
// a record taken from a backlog would still share the earlier look, but one
// that finds the worker waiting looks at the desktop again.
TEST_F(Delivery, ARecordThatFindsTheWorkerIdleSeesTheDesktopOfItsOwnMoment) {
    WorkerView view;
    pushSendRequest(toMinions(WM_KEYDOWN, 'A', 0, timing::atOnce));
    serveNextSendRequest(view);
    sim::removeWindow(desk::minionB);
    sim::addWindow(0x50, "GxWindowClass", {});

    std::thread worker([&view] { serveNextSendRequest(view); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sendQueueWaiters() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    pushSendRequest(toMinions(WM_KEYUP, 'A', 0, timing::atOnce));
    worker.join();
    EXPECT_EQ(sim::posts(), (std::vector<std::string>{"post 0x20 WM_KEYDOWN w=0x41 l=0x0",
                                                      "post 0x30 WM_KEYDOWN w=0x41 l=0x0",
                                                      "post 0x20 WM_KEYUP w=0x41 l=0x0",
                                                      "post 0x50 WM_KEYUP w=0x41 l=0x0"}));
}

TEST_F(Delivery, KeyTapIsTwoRecordsAndTapOnMinionsPostsAtOnce) {
    pushKeyTap(VK_F12, 500);
    EXPECT_EQ(takeQueued(), (std::vector<SendRequest>{{WM_KEYDOWN, 0x7B, 0, 1, 500}, {WM_KEYUP, 0x7B, 0, 1, 0}}));

    setOptions(false, true);  // immediate deliveries are never paced
    tapKeyOnMinions(VK_F8);
    postToAllGameWindows(WM_KEYDOWN, VK_F9, 0);
    EXPECT_EQ(sim::traceText(),
              "t=0 post 0x20 WM_KEYDOWN w=0x77 l=0x0\n"
              "t=0 post 0x30 WM_KEYDOWN w=0x77 l=0x0\n"
              "t=0 post 0x20 WM_KEYUP w=0x77 l=0x0\n"
              "t=0 post 0x30 WM_KEYUP w=0x77 l=0x0\n"
              "t=0 post 0x10 WM_KEYDOWN w=0x78 l=0x0\n"
              "t=0 post 0x20 WM_KEYDOWN w=0x78 l=0x0\n"
              "t=0 post 0x30 WM_KEYDOWN w=0x78 l=0x0\n");
}

}  // namespace
