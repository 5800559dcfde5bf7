// Arranging and swapping the game windows on the simulated desktop: where
// the windows end up, what was asked of them in which order, and what is
// left as it was.
#include "layout/arrange.h"
#include "layout/arrangement.h"
#include "layout/placements.h"
#include "layout/window_frames.h"
#include "rect_printing.h"
#include "support/test_support.h"

using platform::Monitor;
using platform::Rect;
using platform::WindowId;
using platform::WindowSizeState;
using Ids = std::vector<WindowId>;
using Places = std::vector<Rect>;
using States = std::vector<PlacementState>;

namespace platform {
inline void PrintTo(WindowSizeState state, std::ostream* out) { *out << static_cast<int>(state); }
}  // namespace platform

inline void PrintTo(PlacementState state, std::ostream* out) {
    static const char* const names[] = {"moving", "placed", "refused", "movedByHand", "minimized", "noPlace"};
    const auto index = static_cast<std::size_t>(state);
    *out << (index < std::size(names) ? names[index] : "none");
}

namespace {

// A 1920 x 1080 primary with a taskbar at the bottom, and a 2560 x 1440
// monitor at 150 % to its right, higher up.
const Monitor primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, true};
const Monitor second{{1920, -360, 4480, 1080}, {1920, -360, 4480, 1080}, 144, false};

Rect cascaded(int i) { return {30 * i, 20 * i, 30 * i + 800, 20 * i + 600}; }

// Framed game windows 0x10, 0x20, ... cascading over the primary, the first
// in front.
Ids addGameWindows(int count) {
    Ids ids;
    for (int i = 0; i < count; ++i) {
        const WindowId id = 0x10 * static_cast<WindowId>(i + 1);
        sim::addWindow(id, i % 3 == 2 ? "triuiScreen" : "GxWindowClass", cascaded(i));
        ids.push_back(id);
    }
    sim::setForeground(ids.front());
    return ids;
}

States placementStates(const Ids& ids) {
    States states;
    for (WindowId id : ids) {
        const WindowPlacement* placement = placementOf(id);
        states.push_back(placement ? placement->state : static_cast<PlacementState>(-1));
    }
    return states;
}

States all(std::size_t count, PlacementState state) { return States(count, state); }

LayoutOptions layout(LayoutKind kind, int monitor = 1) {
    LayoutOptions options;
    options.kind = kind;
    options.monitor = monitor;
    return options;
}

// The bottom strip of five windows on the primary monitor.
const Places fivePlaces{{0, 0, 1920, 780}, {0, 780, 480, 1040}, {480, 780, 960, 1040}, {960, 780, 1440, 1040},
                        {1440, 780, 1920, 1040}};

class Arrange : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        sim::setMonitors({primary, second});
    }

    // Five windows arranged in the bottom strip and seen in their places.
    Ids arrangeFive(LayoutOptions options = layout(LayoutKind::bottomStrip)) {
        const Ids ids = addGameWindows(5);
        arrangeWindows(options, ArrangeReason::playerAsked);
        checkPlacements();
        EXPECT_EQ(sim::windowRects(ids), fivePlaces);
        sim::clearTrace();
        return ids;
    }
};

TEST_F(Arrange, EachLayoutPutsTwoThreeFiveAndTenWindowsInTheirPlacesOnEitherMonitor) {
    for (LayoutKind kind : {LayoutKind::bottomStrip, LayoutKind::rightStrip, LayoutKind::grid}) {
        for (int monitor : {1, 2}) {
            for (int count : {2, 3, 5, 10}) {
                resetWorld();
                sim::setMonitors({second, primary});  // Windows may list the primary last
                const Ids ids = addGameWindows(count);
                arrangeWindows(layout(kind, monitor), ArrangeReason::playerAsked);
                checkPlacements();
                const Monitor& chosen = monitor == 1 ? primary : second;
                const auto what = testing::Message() << "kind " << static_cast<int>(kind) << ", monitor " << monitor
                                                     << ", " << count << " windows";
                EXPECT_EQ(arrangement().windowSlots.windows, ids) << what;
                EXPECT_EQ(sim::windowRects(ids), layoutPlaces(kind, chosen.workArea, count)) << what;
                EXPECT_EQ(placementStates(ids), all(ids.size(), PlacementState::placed)) << what;
                for (WindowId id : ids) EXPECT_EQ(platform::monitorRectOfWindow(id), chosen.rect) << what;
            }
        }
    }
}

TEST_F(Arrange, TheSavedLayoutUsesThePlayersPlacesAndLeavesWindowsBeyondThem) {
    const Ids ids = addGameWindows(3);
    LayoutOptions options = layout(LayoutKind::saved);
    options.savedPlaces = {{100, 100, 900, 700}, {2000, 0, 2400, 300}};
    arrangeWindows(options, ArrangeReason::playerAsked);
    checkPlacements();
    EXPECT_EQ(sim::windowRects(ids), (Places{{100, 100, 900, 700}, {2000, 0, 2400, 300}, cascaded(2)}));
    EXPECT_EQ(placementStates(ids), (States{PlacementState::placed, PlacementState::placed, PlacementState::noPlace}));
    EXPECT_EQ(currentPlaces(), (Places{{100, 100, 900, 700}, {2000, 0, 2400, 300}, cascaded(2)}));
}

TEST_F(Arrange, FramesComeOffBeforeTheMoveAndGoBackExactly) {
    sim::addWindow(0x10, "GxWindowClass", cascaded(0));
    sim::addWindow(0x20, "GxWindowClassD3d", cascaded(1));
    sim::addWindow(0x30, "triuiScreen", cascaded(2));
    sim::setForeground(0x10);
    // A client of its own style: a caption but no sizing border, plus bits
    // that are not ours to touch.
    platform::setWindowStyle(0x30, platform::WS_CAPTION | platform::WS_VISIBLE | 0x4);
    sim::clearTrace();
    LayoutOptions options = layout(LayoutKind::rightStrip);
    options.removeFrames = true;
    arrangeWindows(options, ArrangeReason::playerAsked);
    EXPECT_EQ(sim::traceText(),
              "t=0 style 0x10 0x10000000\n"
              "t=0 move 0x10 0,0,1440,1040\n"
              "t=0 style 0x20 0x10000000\n"
              "t=0 move 0x20 1440,0,1920,260\n"
              "t=0 style 0x30 0x10000004\n"
              "t=0 move 0x30 1440,260,1920,520\n");
    sim::clearTrace();
    arrangeWindows(options, ArrangeReason::playerAsked);  // nothing left to do
    checkPlacements();
    EXPECT_EQ(sim::traceText(), "");

    options.removeFrames = false;
    arrangeWindows(options, ArrangeReason::playerAsked);
    EXPECT_EQ(sim::traceText(),
              "t=0 style 0x10 0x10CF0000\n"
              "t=0 style 0x20 0x10CF0000\n"
              "t=0 style 0x30 0x10C00004\n");
}

TEST_F(Arrange, StoppingPutsFramesBackExceptOnClosedWindowsAndMovesNothing) {
    const Ids ids = addGameWindows(3);
    LayoutOptions options = layout(LayoutKind::grid);
    options.removeFrames = true;
    arrangeWindows(options, ArrangeReason::playerAsked);
    checkPlacements();
    const Places arranged = sim::windowRects({0x10, 0x30});
    // The client itself hides meanwhile: only the frame goes back.
    platform::setWindowStyle(0x10, 0x4);
    sim::removeWindow(0x20);
    sim::clearTrace();
    stopArranging();
    EXPECT_EQ(sim::traceText(),
              "t=0 style 0x10 0xCF0004\n"
              "t=0 style 0x30 0x10CF0000\n");
    EXPECT_EQ(sim::windowRects({0x10, 0x30}), arranged);
    EXPECT_TRUE(arrangement().framedStyles.empty());
    EXPECT_TRUE(arrangement().windowSlots.windows.empty());
}

// A per-monitor aware client resizes itself when it lands on the 150 %
// monitor; asked once more, now on that monitor, it takes its place.
TEST_F(Arrange, AWindowThatRescalesOnTheOtherMonitorIsAskedOnceMore) {
    const Ids ids = addGameWindows(2);
    sim::setWindowRescalesWithDpi(0x20, true);
    arrangeWindows(layout(LayoutKind::bottomStrip, 2), ArrangeReason::playerAsked);
    EXPECT_EQ(sim::windowRects({0x20}), (Places{{1920, 720, 2880, 1260}}));
    checkPlacements();
    checkPlacements();
    EXPECT_EQ(sim::traceText(),
              "t=0 move 0x10 1920,-360,4480,720\n"
              "t=0 move 0x20 1920,720,2560,1080\n"
              "t=0 move 0x20 1920,720,2560,1080\n");
    EXPECT_EQ(sim::windowRects(ids), (Places{{1920, -360, 4480, 720}, {1920, 720, 2560, 1080}}));
    EXPECT_EQ(placementStates(ids), all(2, PlacementState::placed));
}

TEST_F(Arrange, AWindowThatRefusesToMoveIsToldAndNotAskedAgainUnasked) {
    const Ids ids = addGameWindows(3);
    sim::setWindowRefusesMoves(0x20, true);
    arrangeWindows(layout(LayoutKind::bottomStrip), ArrangeReason::playerAsked);
    checkPlacements();
    checkPlacements();
    checkPlacements();
    EXPECT_EQ(placementStates(ids), (States{PlacementState::placed, PlacementState::refused, PlacementState::placed}));
    EXPECT_EQ(sim::windowRects({0x20}), Places{cascaded(1)});
    sim::clearTrace();
    sim::addWindow(0x40, "GxWindowClass", cascaded(3));
    watchGameWindows(layout(LayoutKind::bottomStrip));
    EXPECT_EQ(sim::traceText(), "t=0 move 0x40 960,780,1440,1040\n");
    sim::clearTrace();
    arrangeWindows(layout(LayoutKind::bottomStrip), ArrangeReason::playerAsked);
    EXPECT_EQ(sim::traceText(), "t=0 move 0x20 0,780,480,1040\n");
}

TEST_F(Arrange, AMinimisedWindowStaysMinimisedUntilSwappedIn) {
    const Ids ids = addGameWindows(3);
    sim::setWindowSizeState(0x30, WindowSizeState::minimized);
    arrangeWindows(layout(LayoutKind::bottomStrip), ArrangeReason::playerAsked);
    checkPlacements();
    EXPECT_EQ(placementStates(ids), (States{PlacementState::placed, PlacementState::placed, PlacementState::minimized}));
    EXPECT_EQ(platform::windowSizeState(0x30), WindowSizeState::minimized);
    sim::clearTrace();
    swapIntoMainPlace(3, layout(LayoutKind::bottomStrip));
    EXPECT_EQ(sim::traceText(),
              "t=0 restore 0x30\n"
              "t=0 foreground 0x30\n"
              "t=0 move 0x30 0,0,1920,780\n"
              "t=0 move 0x10 480,780,960,1040\n");
    EXPECT_EQ(platform::windowSizeState(0x30), WindowSizeState::normal);
    EXPECT_EQ(platform::foregroundWindow(), 0x30u);
}

TEST_F(Arrange, AMaximisedWindowIsRestoredBeforeItMoves) {
    addGameWindows(2);
    sim::setWindowSizeState(0x20, WindowSizeState::maximized);
    arrangeWindows(layout(LayoutKind::grid), ArrangeReason::playerAsked);
    EXPECT_EQ(sim::traceText(),
              "t=0 move 0x10 0,0,960,1040\n"
              "t=0 restore 0x20\n"
              "t=0 move 0x20 960,0,1920,1040\n");
    EXPECT_EQ(platform::windowSizeState(0x20), WindowSizeState::normal);
}

// The player drags a tile away. A new client arranges the others but leaves
// it, unless the options say to pull it back; "Apply now" always does.
TEST_F(Arrange, AWindowMovedByHandStaysUnlessThePlayerAsks) {
    const Ids ids = arrangeFive();
    const Rect dragged{300, 300, 700, 600};
    platform::moveWindow(0x30, dragged);  // the player
    checkPlacements();
    EXPECT_EQ(placementOf(0x30)->state, PlacementState::movedByHand);
    sim::clearTrace();

    sim::addWindow(0x60, "GxWindowClass", cascaded(5));
    LayoutOptions options = layout(LayoutKind::bottomStrip);
    watchGameWindows(options);
    checkPlacements();
    // Six windows: the strip has room for five tiles now.
    const Places six = layoutPlaces(LayoutKind::bottomStrip, primary.workArea, 6);
    EXPECT_EQ(sim::windowRects({0x10, 0x20, 0x30, 0x40, 0x50, 0x60}), (Places{six[0], six[1], dragged, six[3], six[4], six[5]}));

    options.pullBackMovedWindows = true;
    sim::addWindow(0x70, "GxWindowClass", cascaded(6));
    watchGameWindows(options);
    checkPlacements();
    const Places seven = layoutPlaces(LayoutKind::bottomStrip, primary.workArea, 7);
    EXPECT_EQ(sim::windowRects({0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70}), seven);

    platform::moveWindow(0x30, dragged);
    checkPlacements();
    arrangeWindows(layout(LayoutKind::bottomStrip), ArrangeReason::playerAsked);
    EXPECT_EQ(sim::windowRects({0x30}), Places{seven[2]});
}

TEST_F(Arrange, NewClientsTakeFreeSlotsAndRestartedOnesTheirOwn) {
    arrangeFive();
    LayoutOptions options = layout(LayoutKind::bottomStrip);
    sim::removeWindow(0x20);
    sim::removeWindow(0x40);
    watchGameWindows(options);
    EXPECT_EQ(arrangement().windowSlots.windows, (Ids{0x10, 0, 0x30, 0, 0x50}));
    EXPECT_EQ(sim::traceText(), "");  // a window closing moves nobody
    // A client restarting where slot 4 was, and a new one somewhere else.
    sim::addWindow(0x90, "GxWindowClass", fivePlaces[3]);
    sim::addWindow(0xA0, "GxWindowClass", cascaded(0));
    watchGameWindows(options);
    checkPlacements();
    EXPECT_EQ(arrangement().windowSlots.windows, (Ids{0x10, 0xA0, 0x30, 0x90, 0x50}));
    EXPECT_EQ(sim::windowRects({0x10, 0xA0, 0x30, 0x90, 0x50}), fivePlaces);
    EXPECT_EQ(sim::traceText(), "t=0 move 0xA0 0,780,480,1040\n");
}

TEST_F(Arrange, NewClientsWaitForThePlayerWhenArrangingThemIsOff) {
    arrangeFive();
    LayoutOptions options = layout(LayoutKind::bottomStrip);
    options.arrangeNewWindows = false;
    sim::addWindow(0x60, "GxWindowClass", cascaded(5));
    watchGameWindows(options);
    EXPECT_EQ(arrangement().windowSlots.windows, (Ids{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}));
    EXPECT_EQ(sim::traceText(), "");
}

// Each step presses the swap key of a slot; afterwards the windows stand in
// the places of their new slots and the slot's window is in front.
TEST_F(Arrange, SwapSequences) {
    arrangeFive();
    struct Step {
        int slot;
        Ids slots;
    };
    const Step steps[] = {
        {3, {0x30, 0x20, 0x10, 0x40, 0x50}}, {3, {0x10, 0x20, 0x30, 0x40, 0x50}},
        {5, {0x50, 0x20, 0x30, 0x40, 0x10}}, {2, {0x20, 0x50, 0x30, 0x40, 0x10}},
        {5, {0x10, 0x50, 0x30, 0x40, 0x20}}, {1, {0x10, 0x50, 0x30, 0x40, 0x20}},
    };
    for (const Step& step : steps) {
        swapIntoMainPlace(step.slot, layout(LayoutKind::bottomStrip));
        checkPlacements();
        EXPECT_EQ(arrangement().windowSlots.windows, step.slots) << "slot " << step.slot;
        EXPECT_EQ(sim::windowRects(step.slots), fivePlaces) << "slot " << step.slot;
        EXPECT_EQ(platform::foregroundWindow(), step.slots[0]) << "slot " << step.slot;
        EXPECT_EQ(arrangement().notice, "") << "slot " << step.slot;
    }
}

TEST_F(Arrange, ASwapAsksForTheForegroundFirstAndMovesOnlyTheTwoWindows) {
    arrangeFive();
    swapIntoMainPlace(4, layout(LayoutKind::bottomStrip));
    EXPECT_EQ(sim::traceText(),
              "t=0 foreground 0x40\n"
              "t=0 move 0x40 0,0,1920,780\n"
              "t=0 move 0x10 960,780,1440,1040\n");
    sim::clearTrace();
    swapIntoMainPlace(1, layout(LayoutKind::bottomStrip));  // only to the front again
    EXPECT_EQ(sim::traceText(), "t=0 foreground 0x40\n");
}

TEST_F(Arrange, ASwapWithoutAWindowInTheSlotDoesNothingButSaySo) {
    arrangeFive();
    sim::removeWindow(0x30);
    for (int slot : {3, 6, 0}) {
        swapIntoMainPlace(slot, layout(LayoutKind::bottomStrip));
        EXPECT_EQ(sim::traceText(), "") << slot;
        EXPECT_EQ(platform::foregroundWindow(), 0x10u) << slot;
    }
    EXPECT_EQ(arrangement().notice, "No game window in slot 0 to swap with.");
    swapIntoMainPlace(3, layout(LayoutKind::bottomStrip));
    EXPECT_EQ(arrangement().notice, "No game window in slot 3 to swap with.");
}

// The slot's window closes at three moments of the swap: right after the
// look at the desktop, right after it came to the front; and the old main
// closes right after the new one moved. Nothing is left half done: the
// windows still open are where their slots say, the closed one's slot is
// free, and the player is told.
TEST_F(Arrange, AWindowClosingMidSwap) {
    struct Case {
        const char* when;
        const char* effect;  // the side effect after which the window goes
        WindowId closing;
        const char* trace;
        Ids slots;
        const char* notice;
    };
    const Case cases[] = {
        {"after the look at the desktop", nullptr, 0x30, "", {0x10, 0x20, 0, 0x40, 0x50},
         "No game window in slot 3 to swap with."},
        {"after it came to the front", "foreground", 0x30,
         "t=0 foreground 0x30\n"
         "t=0 move-failed 0x30 0,0,1920,780\n",
         {0x10, 0x20, 0, 0x40, 0x50}, "The window in slot 3 closed before it could be swapped."},
        {"the old main, after the new one moved", "move", 0x10,
         "t=0 foreground 0x30\n"
         "t=0 move 0x30 0,0,1920,780\n"
         "t=0 move-failed 0x10 480,780,960,1040\n",
         {0x30, 0x20, 0, 0x40, 0x50}, "The old main window closed during the swap; slot 3 is free."},
    };
    for (const Case& c : cases) {
        resetWorld();
        sim::setMonitors({primary, second});
        const Ids ids = arrangeFive();
        if (c.effect)
            sim::removeWindowAfterNext(c.effect, c.closing);
        else
            sim::removeWindowAfterNextEnumeration(c.closing);
        swapIntoMainPlace(3, layout(LayoutKind::bottomStrip));
        checkPlacements();
        EXPECT_EQ(sim::traceText(), c.trace) << c.when;
        EXPECT_EQ(arrangement().windowSlots.windows, c.slots) << c.when;
        EXPECT_EQ(arrangement().notice, c.notice) << c.when;
        for (std::size_t i = 0; i < c.slots.size(); ++i) {
            if (c.slots[i] != 0) {
                EXPECT_EQ(sim::windowRects({c.slots[i]}), Places{fivePlaces[i]}) << c.when;
            }
        }
        // The next client to start takes the free slot, and swapping on works.
        sim::addWindow(0x99, "GxWindowClass", cascaded(0));
        swapIntoMainPlace(3, layout(LayoutKind::bottomStrip));
        checkPlacements();
        EXPECT_EQ(platform::foregroundWindow(), 0x99u) << c.when;
        EXPECT_EQ(sim::windowRects({0x99}), Places{fivePlaces[0]}) << c.when;
    }
}

TEST_F(Arrange, WhenWindowsKeepsTheForegroundTheSwapStillMovesAndSaysSo) {
    arrangeFive();
    sim::refuseForeground(true);
    swapIntoMainPlace(2, layout(LayoutKind::bottomStrip));
    checkPlacements();
    EXPECT_EQ(platform::foregroundWindow(), 0x10u);
    EXPECT_EQ(arrangement().windowSlots.windows, (Ids{0x20, 0x10, 0x30, 0x40, 0x50}));
    EXPECT_EQ(sim::windowRects({0x20, 0x10}), (Places{fivePlaces[0], fivePlaces[1]}));
    EXPECT_EQ(arrangement().notice, "Windows kept the window in front; the game in slot 2 is not the main.");
}

// A client started after the last arrangement has no place yet: it trades
// rectangles with the main.
TEST_F(Arrange, ASwapWithFramesOffTakesTheFrameOffANewcomerToo) {
    LayoutOptions options = layout(LayoutKind::bottomStrip);
    options.removeFrames = true;
    arrangeFive(options);
    sim::addWindow(0x60, "GxWindowClass", cascaded(5));
    options.arrangeNewWindows = false;
    swapIntoMainPlace(6, options);
    EXPECT_EQ(sim::traceText(),
              "t=0 foreground 0x60\n"
              "t=0 style 0x60 0x10000000\n"
              "t=0 move 0x60 0,0,1920,780\n"
              "t=0 move 0x10 150,100,950,700\n");
    EXPECT_TRUE(frameRemoved(0x60));
}

}  // namespace
