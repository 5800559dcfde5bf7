// Holding both buttons: the 'UP' key for the minions, and the stamps cleared so
// that neither release counts as a click of what went before.
#include "mouse_test_support.h"

using namespace mousetest;

namespace {

class BothButtons : public MouseTest {
protected:
    // The button's state as GetKeyState reports it changes after the hook has
    // seen the event.
    void buttonDown(std::uint32_t press) {
        feed(press);
        sim::setKeyDown(press == WM_LBUTTONDOWN ? VK_LBUTTON : VK_RBUTTON, true);
    }
    void buttonUp(std::uint32_t release) {
        feed(release);
        sim::setKeyDown(release == WM_LBUTTONUP ? VK_LBUTTON : VK_RBUTTON, false);
    }
    // Quick clicks of both buttons just before, so that without the clearing
    // either release below would be a double-click.
    void clickBothButtonsFirst() {
        click(WM_LBUTTONDOWN, 30);
        sim::advance(20);
        click(WM_RBUTTONDOWN, 30);
        sim::advance(20);
        forgetOutput();
    }
};

const SendRequest upDown{WM_KEYDOWN, VK_UP, 0, 1, -1};
const SendRequest upUp{WM_KEYUP, VK_UP, 0, 1, 0};

// Right held, left pressed, right released, left released: the right release
// (its press cleared) is no click; the left one, pressed after the clearing,
// is a quick click. emitUpKey adds 'UP' down at the left press and 'UP' up at
// the first release only.
TEST_F(BothButtons, RightThenLeftWithAndWithoutTheUpKey) {
    for (const bool upKey : {false, true}) {
        restart();
        use({.emitAssist = true, .emitAssistR = true, .emitUpKey = upKey, .emitSingleClick = true});
        clickBothButtonsFirst();
        buttonDown(WM_RBUTTONDOWN);
        sim::advance(50);
        buttonDown(WM_LBUTTONDOWN);
        sim::advance(50);
        buttonUp(WM_RBUTTONUP);
        sim::advance(50);
        buttonUp(WM_LBUTTONUP);

        const Records expected = upKey ? Records{upDown, upUp} + keyTap(VK_F12, 500) : keyTap(VK_F12, 500);
        EXPECT_EQ(takeQueued(), expected) << "emitUpKey " << upKey;
        EXPECT_FALSE(state.upKeyHeld);
    }
}

// Left held, right pressed and released quickly: the release lets go of 'UP'
// and then goes on as a quick right click; the left release finds its press
// cleared.
TEST_F(BothButtons, TheReleaseThatLetsGoOfUpIsStillJudgedAsAClick) {
    for (const bool upKey : {false, true}) {
        restart();
        use({.emitAssist = true, .emitAssistR = true, .emitUpKey = upKey});
        buttonDown(WM_LBUTTONDOWN);
        sim::advance(50);
        buttonDown(WM_RBUTTONDOWN);
        sim::advance(50);
        buttonUp(WM_RBUTTONUP);
        sim::advance(50);
        buttonUp(WM_LBUTTONUP);

        const Records expected = upKey ? Records{upDown, upUp} + keyTap(VK_F12, 500) : keyTap(VK_F12, 500);
        EXPECT_EQ(takeQueued(), expected) << "emitUpKey " << upKey;
    }
}

TEST_F(BothButtons, OnlyTheSecondPressIsLeftAfterTheClearing) {
    use({.emitUpKey = true});
    feed(WM_MOUSEMOVE, {1, 1});
    feed(WM_XBUTTONUP, {2, 2});
    buttonDown(WM_RBUTTONDOWN);
    sim::advance(10);
    feed(WM_MOUSEMOVE, {3, 3});
    const std::uint32_t movesBefore = state.moveCount;
    buttonDown(WM_LBUTTONDOWN);

    for (std::uint32_t message = 0x200; message <= 0x20F; ++message) {
        if (message == WM_LBUTTONDOWN) continue;
        EXPECT_EQ(findMouseStamp(state, message), std::nullopt) << std::hex << message;
    }
    EXPECT_EQ(findMouseStamp(state, WM_LBUTTONDOWN), (MouseStamp{10, 0, 0}));
    EXPECT_EQ(movesBefore, 1u);
    EXPECT_EQ(state.moveCount, 0u);  // by the press itself, not by the clearing
}

TEST_F(BothButtons, EveryBothButtonsPressQueuesAKeyDownAndOneReleaseEndsIt) {
    use({.emitUpKey = true});
    sim::setKeyDown(VK_LBUTTON, true);
    sim::setKeyDown(VK_RBUTTON, true);
    feed(WM_LBUTTONDOWN);
    feed(WM_RBUTTONDOWN);
    EXPECT_TRUE(state.upKeyHeld);
    feed(WM_LBUTTONUP);
    feed(WM_RBUTTONUP);
    EXPECT_EQ(takeQueued(), (Records{upDown, upDown, upUp}));
}

TEST_F(BothButtons, WithoutTheSwitchNoUpKeyIsEverHeld) {
    use({});
    buttonDown(WM_LBUTTONDOWN);
    buttonDown(WM_RBUTTONDOWN);
    EXPECT_FALSE(state.upKeyHeld);
    buttonUp(WM_LBUTTONUP);
    EXPECT_EQ(takeQueued(), Records{});
}

TEST_F(BothButtons, TheUpKeyIsReleasedBeforeTheSingleClickOfTheSameRelease) {
    use({.emitUpKey = true, .emitSingleClickMod = true});
    buttonDown(WM_RBUTTONDOWN);
    buttonDown(WM_LBUTTONDOWN);
    holdKey(VK_LCONTROL);
    buttonUp(WM_LBUTTONUP);
    const Records expected = {upDown, upUp, {WM_LBUTTONDOWN, MK_CONTROL + MK_RBUTTON + MK_LBUTTON, 0, 1, -1},
                              {WM_LBUTTONUP, MK_CONTROL + MK_RBUTTON + MK_LBUTTON + MK_LBUTTON, 0, 1, 0}};
    EXPECT_EQ(takeQueued(), expected);
}

}  // namespace
