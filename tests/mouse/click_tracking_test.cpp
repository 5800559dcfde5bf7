#include "mouse/click_tracking.h"
#include "support/test_support.h"

#include <optional>
#include <ostream>
#include <vector>

using namespace platform;

inline void PrintTo(const MouseStamp& s, std::ostream* out) {
    *out << "{tick " << s.tick << " at " << s.x << "," << s.y << "}";
}

namespace {

class ClickTracking : public SimTest {
protected:
    MouseState state;
};

TEST_F(ClickTracking, RecordingOverwritesOnlyTheStampOfItsOwnMessage) {
    sim::setTickBase(1000);
    recordMouseEvent(state, WM_LBUTTONDOWN, {10, -20});
    sim::advance(40);
    recordMouseEvent(state, WM_LBUTTONUP, {11, -21});
    sim::advance(60);
    recordMouseEvent(state, WM_LBUTTONDOWN, {300, 400});

    EXPECT_EQ(findMouseStamp(state, WM_LBUTTONDOWN), (MouseStamp{1100, 300, 400}));
    EXPECT_EQ(findMouseStamp(state, WM_LBUTTONUP), (MouseStamp{1040, 11, -21}));
    EXPECT_EQ(findMouseStamp(state, WM_RBUTTONDOWN), std::nullopt);
}

TEST_F(ClickTracking, OnlyMovesCountAndOnlyLeftAndRightPressesRestartTheCount) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> events;
        std::uint32_t moveCount;
    };
    const Case cases[] = {
        {"three moves", {WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEMOVE}, 3},
        {"left press restarts", {WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE}, 1},
        {"right press restarts", {WM_MOUSEMOVE, WM_RBUTTONDOWN}, 0},
        {"middle and X presses do not",
         {WM_MOUSEMOVE, WM_MBUTTONDOWN, WM_MOUSEMOVE, WM_XBUTTONDOWN, WM_MOUSEMOVE},
         3},
        {"releases and the wheel do not",
         {WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP, WM_XBUTTONUP, WM_MOUSEWHEEL},
         1},
    };
    for (const auto& c : cases) {
        MouseState fresh;
        for (std::uint32_t message : c.events) recordMouseEvent(fresh, message, {});
        EXPECT_EQ(fresh.moveCount, c.moveCount) << c.what;
    }
}

TEST_F(ClickTracking, RecentWithinBoundaries) {
    struct Case {
        std::uint32_t limit;
        std::uint32_t elapsed;
        int moves;
        bool recent;
    };
    const Case cases[] = {
        {300, 299, 0, true},  {300, 300, 0, false}, {450, 449, 0, true},  {450, 450, 0, false},
        {300, 0, 5, true},    {300, 0, 6, false},   {450, 100, 5, true},  {450, 100, 6, false},
        {300, 299, 5, true},  {300, 300, 5, false},
    };
    for (const auto& c : cases) {
        resetWorld();
        MouseState fresh;
        recordMouseEvent(fresh, WM_LBUTTONDOWN, {});
        for (int i = 0; i < c.moves; ++i) recordMouseEvent(fresh, WM_MOUSEMOVE, {});
        sim::advance(c.elapsed);
        EXPECT_EQ(recentWithin(fresh, WM_LBUTTONDOWN, c.limit), c.recent)
            << c.elapsed << " ms with " << c.moves << " moves against " << c.limit;
    }
}

TEST_F(ClickTracking, AMissingStampIsNeverRecentAndIsNotCreated) {
    EXPECT_FALSE(recentWithin(state, WM_LBUTTONUP, 450));
    EXPECT_EQ(findMouseStamp(state, WM_LBUTTONUP), std::nullopt);
}

TEST_F(ClickTracking, TheAgeSurvivesTheTickCountWrapping) {
    struct Case {
        std::uint32_t tickBase;
        std::uint32_t elapsed;
        std::uint32_t limit;
        bool recent;
    };
    const Case cases[] = {
        {0xFFFFFF00u, 0x150, 450, true},   // stamped 256 ms before the wrap, asked 80 ms after it
        {0xFFFFFF00u, 0x150, 300, false},  // 336 ms old
        {0xFFFFFFFFu, 299, 300, true},
        {0xFFFFFFFFu, 300, 300, false},
        {0xFFFFFED4u, 449, 450, true},     // exactly 0 after 300 ms
    };
    for (const auto& c : cases) {
        resetWorld();
        sim::setTickBase(c.tickBase);
        MouseState fresh;
        recordMouseEvent(fresh, WM_RBUTTONDOWN, {});
        sim::advance(c.elapsed);
        EXPECT_EQ(recentWithin(fresh, WM_RBUTTONDOWN, c.limit), c.recent)
            << std::hex << "base 0x" << c.tickBase << std::dec << ", " << c.elapsed << " ms against " << c.limit;
    }
}

TEST_F(ClickTracking, ClearingForgetsEveryStampButKeepsTheMoveCount) {
    recordMouseEvent(state, WM_LBUTTONDOWN, {1, 1});
    recordMouseEvent(state, WM_MOUSEMOVE, {2, 2});
    recordMouseEvent(state, WM_MOUSEMOVE, {3, 3});
    recordMouseEvent(state, WM_XBUTTONUP, {4, 4});

    clearMouseEvents(state);

    for (std::uint32_t message = 0x200; message <= 0x20F; ++message)
        EXPECT_EQ(findMouseStamp(state, message), std::nullopt) << std::hex << message;
    EXPECT_EQ(state.moveCount, 2u);
    recordMouseEvent(state, WM_LBUTTONUP, {5, 5});
    EXPECT_EQ(findMouseStamp(state, WM_LBUTTONUP), (MouseStamp{0, 5, 5}));
}

TEST_F(ClickTracking, MessagesOutsideTheMouseRangeLeaveTheStampsAlone) {
    recordMouseEvent(state, WM_LBUTTONDOWN, {7, 7});
    recordMouseEvent(state, 0x1FF, {1, 1});
    recordMouseEvent(state, 0x210, {2, 2});
    recordMouseEvent(state, 0x100000201ull, {3, 3});  // not WM_LBUTTONDOWN, however it is cut

    EXPECT_EQ(findMouseStamp(state, WM_LBUTTONDOWN), (MouseStamp{0, 7, 7}));
    EXPECT_EQ(findMouseStamp(state, 0x210), std::nullopt);
    EXPECT_EQ(findMouseStamp(state, 0x1FF), std::nullopt);
}

}  // namespace
