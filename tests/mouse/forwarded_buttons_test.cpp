// Which middle and X buttons the minions hold down: a forwarded press marks
// its button, any release queued for them clears it, and each button is let
// go of by a release record of its own.
#include "keys/key_parser.h"
#include "mouse/forwarded_buttons.h"
#include "mouse_test_support.h"

#include <sstream>

using namespace mousetest;

// Beside the type (found by argument lookup) for gtest's failure messages.
std::ostream& operator<<(std::ostream& out, const ForwardedButtons& buttons) {
    out << "down " << buttons.down << " at";
    for (const std::uint64_t lParam : buttons.pressLParams) out << " 0x" << std::hex << lParam << std::dec;
    return out;
}

namespace {

ForwardedButtons held(std::initializer_list<std::pair<std::size_t, std::uint64_t>> buttons) {
    ForwardedButtons result;
    for (const auto& [button, lParam] : buttons) {
        result.down.set(button);
        result.pressLParams[button] = lParam;
    }
    return result;
}

constexpr std::uint32_t x1Data = 0x00010000;
constexpr std::uint32_t x2Data = 0x00020000;

class ForwardedButtonsTest : public MouseTest {};

TEST_F(ForwardedButtonsTest, PressesMarkAndReleasesClear) {
    struct Event {
        std::uint32_t message;
        std::uint32_t mouseData;
        Point point;
    };
    struct Case {
        const char* what;
        std::vector<Event> events;
        ForwardedButtons expected;
    };
    const Case cases[] = {
        {"a middle press", {{WM_MBUTTONDOWN, 0, {300, 400}}}, held({{ForwardedButtons::middle, lParamOf(300, 400)}})},
        {"a middle click", {{WM_MBUTTONDOWN, 0, {300, 400}}, {WM_MBUTTONUP, 0, {310, 400}}}, {}},
        {"both X buttons pressed",
         {{WM_XBUTTONDOWN, x1Data, {1, 2}}, {WM_XBUTTONDOWN, x2Data, {3, 4}}},
         held({{ForwardedButtons::x1, lParamOf(1, 2)}, {ForwardedButtons::x2, lParamOf(3, 4)}})},
        {"X2 pressed, X1 released", {{WM_XBUTTONDOWN, x2Data, {3, 4}}, {WM_XBUTTONUP, x1Data, {5, 6}}},
         held({{ForwardedButtons::x2, lParamOf(3, 4)}})},
        {"any X number but 1 is the second button", {{WM_XBUTTONDOWN, 0x00030000, {7, 8}}},
         held({{ForwardedButtons::x2, lParamOf(7, 8)}})},
        {"a press again: the latest point", {{WM_MBUTTONDOWN, 0, {1, 1}}, {WM_MBUTTONDOWN, 0, {2, 2}}},
         held({{ForwardedButtons::middle, lParamOf(2, 2)}})},
        {"moves, wheel and left and right clicks hold nothing",
         {{WM_MOUSEMOVE, 0, {1, 1}}, {WM_MOUSEWHEEL, 0xFF880000, {1, 1}}, {WM_LBUTTONDOWN, 0, {1, 1}},
          {WM_RBUTTONDOWN, 0, {1, 1}}},
         {}},
    };
    for (const Case& c : cases) {
        restart();
        use({.blackListMode = true});
        for (const Event& e : c.events) feed(e.message, e.point, e.mouseData);
        EXPECT_EQ(state.forwardedButtons, c.expected) << c.what;
    }
}

// A release the list holds back leaves the button down on the minions.
TEST_F(ForwardedButtonsTest, APressForwardedWhoseReleaseTheListStopsStaysDown) {
    use({.blackListMode = true});
    storeKeyList(parseKeyList("shift MOUSE3").keys);
    feed(WM_MBUTTONDOWN, {300, 400});
    holdKey(VK_LSHIFT);
    feed(WM_MBUTTONUP, {300, 400});
    EXPECT_EQ(takeQueued(), (Records{{WM_MBUTTONDOWN, 0, lParamOf(300, 400), 1, -1}}));
    EXPECT_EQ(state.forwardedButtons, held({{ForwardedButtons::middle, lParamOf(300, 400)}}));
}

// With a framed main window a middle click travels as one pair at the
// release: nothing is held meanwhile, and the pair also lets go of a press
// that went out before the window left full screen.
TEST_F(ForwardedButtonsTest, WindowedPairsHoldNothing) {
    use({.blackListMode = true}, {.windowedClicks = true});
    feed(WM_MBUTTONDOWN, {300, 400});
    EXPECT_EQ(state.forwardedButtons, ForwardedButtons{});
    feed(WM_MBUTTONUP, {300, 400});
    EXPECT_EQ(state.forwardedButtons, ForwardedButtons{});

    use({.blackListMode = true});
    feed(WM_XBUTTONDOWN, {300, 400}, x1Data);
    EXPECT_EQ(state.forwardedButtons, held({{ForwardedButtons::x1, lParamOf(300, 400)}}));
    use({.blackListMode = true}, {.windowedClicks = true});
    feed(WM_XBUTTONUP, {300, 400}, x1Data);
    EXPECT_EQ(state.forwardedButtons, ForwardedButtons{});
}

TEST(ForwardedButtonRelease, EachButtonHasItsReleaseForTheMinionsAtOnce) {
    const std::uint64_t point = lParamOf(300, 400);
    EXPECT_EQ(forwardedButtonRelease(ForwardedButtons::middle, point), (SendRequest{WM_MBUTTONUP, 0, point, 1, 0}));
    EXPECT_EQ(forwardedButtonRelease(ForwardedButtons::x1, point), (SendRequest{WM_XBUTTONUP, 0x10000, point, 1, 0}));
    EXPECT_EQ(forwardedButtonRelease(ForwardedButtons::x2, point), (SendRequest{WM_XBUTTONUP, 0x20000, point, 1, 0}));
}

}  // namespace
