// The records of each click rule, exactly, and the timing boundaries that tell
// a quick click and a double-click from anything else.
#include "mouse_test_support.h"

using namespace mousetest;

namespace {

class ClickRules : public MouseTest {};

TEST_F(ClickRules, QuickLeftClickQueuesTheAssistKeyOnce) {
    use({.emitAssist = true});
    click(WM_LBUTTONDOWN, 120, {400, 300});
    EXPECT_EQ(takeQueued(), keyTap(VK_F12, 500));
    EXPECT_TRUE(sim::posts().empty());
}

TEST_F(ClickRules, QuickRightClickQueuesTheSwitchedKeysInOrder) {
    struct Case {
        bool assist, interact, confirm;
        Records records;
    };
    const Case cases[] = {
        {false, false, false, {}},
        {true, false, false, keyTap(VK_F12, 500)},
        {false, true, false, keyTap(VK_F11, -1)},
        {false, false, true, keyTap(VK_F10, 0)},
        {true, true, false, keyTap(VK_F12, 500) + keyTap(VK_F11, -1)},
        {true, false, true, keyTap(VK_F12, 500) + keyTap(VK_F10, 0)},
        {false, true, true, keyTap(VK_F11, -1) + keyTap(VK_F10, 0)},
        {true, true, true, keyTap(VK_F12, 500) + keyTap(VK_F11, -1) + keyTap(VK_F10, 0)},
    };
    for (const auto& c : cases) {
        use({.emitAssistR = c.assist, .emitIWT = c.interact, .emitConfirm = c.confirm});
        sim::advance(1000);  // not a double-click of the case before
        click(WM_RBUTTONDOWN, 50);
        EXPECT_EQ(takeQueued(), c.records) << "assist " << c.assist << " interact " << c.interact << " confirm "
                                           << c.confirm;
    }
    EXPECT_TRUE(macroStarts.empty());
}

TEST_F(ClickRules, EachButtonAnswersOnlyToItsOwnSwitches) {
    use({.emitAssistR = true, .emitIWT = true, .emitConfirm = true});
    click(WM_LBUTTONDOWN, 50);
    EXPECT_EQ(takeQueued(), Records{}) << "the right-click switches do nothing for the left button";

    use({.emitAssist = true});
    sim::advance(1000);
    click(WM_RBUTTONDOWN, 50);
    EXPECT_EQ(takeQueued(), Records{}) << "the left-click switch does nothing for the right button";
}

TEST_F(ClickRules, RepeatedAssistStartsOneSequencerAndQueuesNothingItself) {
    struct Case {
        std::uint32_t press;
        FeatureSwitches switches;
        std::vector<std::pair<bool, bool>> starts;
        Records records;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, {.emitAssist = true}, {{false, false}}, {}},
        {WM_LBUTTONDOWN, {.emitAssist = true, .emitIWT = true, .emitConfirm = true}, {{false, false}}, {}},
        {WM_LBUTTONDOWN, {.emitAssistR = true}, {}, {}},
        {WM_RBUTTONDOWN, {.emitAssistR = true}, {{false, false}}, {}},
        {WM_RBUTTONDOWN, {.emitAssistR = true, .emitIWT = true}, {{true, false}}, {}},
        {WM_RBUTTONDOWN, {.emitAssistR = true, .emitConfirm = true}, {{false, true}}, {}},
        {WM_RBUTTONDOWN, {.emitAssistR = true, .emitIWT = true, .emitConfirm = true}, {{true, true}}, {}},
        // Without the right assist there is nothing to repeat: interact and
        // confirm go out once each.
        {WM_RBUTTONDOWN, {.emitIWT = true, .emitConfirm = true}, {}, keyTap(VK_F11, -1) + keyTap(VK_F10, 0)},
    };
    for (const auto& c : cases) {
        macroStarts.clear();
        use(c.switches, {.tripleAssist = true});
        sim::advance(1000);
        click(c.press, 50);
        EXPECT_EQ(macroStarts, c.starts) << platform::messageName(c.press);
        EXPECT_EQ(takeQueued(), c.records) << platform::messageName(c.press);
    }
}

TEST_F(ClickRules, QuickClickMeans299MsButNot300) {
    struct Case {
        std::uint32_t press;
        std::uint32_t heldMs;
        Records records;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, 299, keyTap(VK_F12, 500)},
        {WM_LBUTTONDOWN, 300, {}},
        {WM_RBUTTONDOWN, 299, keyTap(VK_F12, 500)},
        {WM_RBUTTONDOWN, 300, {}},
    };
    for (const auto& c : cases) {
        use({.emitAssist = true, .emitAssistR = true});
        sim::advance(1000);
        click(c.press, c.heldMs);
        EXPECT_EQ(takeQueued(), c.records) << platform::messageName(c.press) << " held " << c.heldMs << " ms";
    }
}

TEST_F(ClickRules, AtMostFiveMovesBetweenPressAndRelease) {
    struct Case {
        int movesBefore;
        bool middlePress;  // a middle press in between does not restart the count
        int movesAfter;
        Records records;
    };
    const Case cases[] = {
        {5, false, 0, keyTap(VK_F12, 500)},
        {6, false, 0, {}},
        {4, true, 1, keyTap(VK_F12, 500)},
        {4, true, 2, {}},
    };
    for (const auto& c : cases) {
        use({.emitAssist = true});
        sim::advance(1000);
        feed(WM_LBUTTONDOWN);
        moves(c.movesBefore);
        if (c.middlePress) feed(WM_MBUTTONDOWN);
        moves(c.movesAfter);
        feed(WM_LBUTTONUP);
        EXPECT_EQ(takeQueued(), c.records) << c.movesBefore << " + " << c.movesAfter << " moves";
    }
}

TEST_F(ClickRules, QuickClickSurvivesTheTickCountWrapping) {
    struct Case {
        std::uint32_t tickBase;
        std::uint32_t heldMs;
        Records records;
    };
    const Case cases[] = {
        {0xFFFFFFFFu - 100, 250, keyTap(VK_F12, 500)},  // pressed before the wrap, released after it
        {0xFFFFFFFFu - 100, 300, {}},
        {0xFFFFFFFFu, 299, keyTap(VK_F12, 500)},
    };
    for (const auto& c : cases) {
        restart();
        use({.emitAssist = true});
        sim::setTickBase(c.tickBase);
        click(WM_LBUTTONDOWN, c.heldMs);
        EXPECT_EQ(takeQueued(), c.records) << std::hex << c.tickBase << std::dec << " held " << c.heldMs;
    }
}

// Double-clicks queue a single click: the second release 449 ms after the
// first is one, 450 ms after is a click of its own (here a quick one).
TEST_F(ClickRules, DoubleClickMeans449MsBetweenReleasesButNot450) {
    struct Case {
        std::uint32_t press;
        std::uint32_t gapMs;
        bool isDouble;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, 449, true},
        {WM_LBUTTONDOWN, 450, false},
        {WM_RBUTTONDOWN, 449, true},
        {WM_RBUTTONDOWN, 450, false},
    };
    for (const auto& c : cases) {
        restart();
        use({.emitAssist = true, .emitAssistR = true, .emitSingleClick = true});
        const std::uint32_t release = pairedMessage(c.press);
        click(c.press, 10);
        forgetOutput();
        sim::advance(c.gapMs - 50);
        click(c.press, 50, {30, 40});

        const std::uint32_t button = c.press == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON;
        const Records single = {{c.press, 0, lParamOf(30, 40), 1, -1}, {release, button, lParamOf(30, 40), 1, 0}};
        EXPECT_EQ(takeQueued(), c.isDouble ? single : keyTap(VK_F12, 500))
            << platform::messageName(c.press) << " " << c.gapMs << " ms after the previous release";
    }
}

TEST_F(ClickRules, TheFirstReleaseOfAButtonIsNeverADoubleClick) {
    use({.emitAssist = true, .emitSingleClick = true});
    click(WM_LBUTTONDOWN, 0);  // at tick 0, like a stamp of the starting state would be
    EXPECT_EQ(takeQueued(), keyTap(VK_F12, 500));
}

TEST_F(ClickRules, SixMovesSinceThePressEndADoubleClick) {
    struct Case {
        int moves;
        bool isDouble;
    };
    for (const Case c : {Case{5, true}, Case{6, false}}) {
        use({.emitAssist = true, .emitSingleClick = true});
        sim::advance(1000);
        click(WM_LBUTTONDOWN, 10);
        forgetOutput();
        feed(WM_LBUTTONDOWN);
        moves(c.moves);
        feed(WM_LBUTTONUP);
        // Five moves: a double-click, so a single click. Six: neither double
        // nor quick, so nothing at all.
        const Records single = {{WM_LBUTTONDOWN, 0, 0, 1, -1}, {WM_LBUTTONUP, MK_LBUTTON, 0, 1, 0}};
        EXPECT_EQ(takeQueued(), c.isDouble ? single : Records{}) << c.moves << " moves";
    }
}

// The single click carries the release's mask and point on the press, and the
// press's point with the button added to the mask on the release.
TEST_F(ClickRules, SingleClickSwapsPointsAndMasksBetweenPressAndRelease) {
    struct Case {
        std::uint32_t press;
        std::uint32_t buttonValue;
    };
    for (const Case c : {Case{WM_LBUTTONDOWN, MK_LBUTTON}, Case{WM_RBUTTONDOWN, MK_RBUTTON}}) {
        use({.emitSingleClickMod = true});
        sim::advance(1000);
        holdKey(VK_LCONTROL);
        feed(c.press, {100, 200});
        feed(WM_MOUSEMOVE, {105, 203});
        feed(pairedMessage(c.press), {110, 205});
        holdKey(VK_LCONTROL, false);
        const Records expected = {
            {c.press, MK_CONTROL, lParamOf(110, 205), 1, -1},
            {pairedMessage(c.press), MK_CONTROL + c.buttonValue, lParamOf(100, 200), 1, 0},
        };
        EXPECT_EQ(takeQueued(), expected) << platform::messageName(c.press);
    }
}

TEST_F(ClickRules, SingleClickMaskAddsTheButtonArithmetically) {
    // The left button still reported down at its own release: 1 + 1 carries.
    use({.emitSingleClickMod = true});
    holdKey(VK_LSHIFT);
    feed(WM_LBUTTONDOWN, {1, 2});
    sim::setKeyDown(VK_LBUTTON, true);
    feed(WM_LBUTTONUP, {1, 2});
    const Records expected = {
        {WM_LBUTTONDOWN, MK_SHIFT | MK_LBUTTON, lParamOf(1, 2), 1, -1},
        {WM_LBUTTONUP, MK_SHIFT | (MK_LBUTTON + MK_LBUTTON), lParamOf(1, 2), 1, 0},
    };
    EXPECT_EQ(takeQueued(), expected);
}

TEST_F(ClickRules, SingleClickWithTheWindowedOptionUsesClientPoints) {
    use({.emitSingleClickMod = true}, {.windowedClicks = true});
    holdKey(VK_RMENU);
    feed(WM_RBUTTONDOWN, {150, 70});
    feed(WM_RBUTTONUP, {160, 90});
    const Records expected = {
        {WM_RBUTTONDOWN, 0, lParamOf(60, 40), 1, -1},
        {WM_RBUTTONUP, MK_RBUTTON, lParamOf(50, 20), 1, 0},
    };
    EXPECT_EQ(takeQueued(), expected);
}

// A press made while another window was in front was never recorded.
TEST_F(ClickRules, SingleClickWithoutARecordedPressQueuesNothing) {
    use({.emitSingleClickMod = true, .emitSetView = true});
    holdKey(VK_LCONTROL);
    feed(WM_LBUTTONUP, {5, 5});
    EXPECT_EQ(takeQueued(), Records{});
    EXPECT_EQ(sim::posts(), setViewPosts()) << "set view does not depend on the press";
}

// An earlier click leaves its press stamp behind. When the hook did not see
// this click's press (it happened over another window), that old stamp is
// older than the button's last release and must not stand in for it: the
// minions would get a click at a point from long ago.
TEST_F(ClickRules, APressOlderThanTheButtonsLastReleaseIsNotThisClicksPress) {
    struct Case {
        const char* what;
        std::uint32_t tickBase;
        bool pressSeen;
        std::uint32_t pressAfterEarlierReleaseMs;
    };
    const Case cases[] = {
        {"press not seen", 0, false, 5000},
        {"press not seen, the tick count wrapping", 0xFFFFFFFFu - 100, false, 1000},
        {"press seen", 0, true, 5000},
        {"press seen in the millisecond of the earlier release", 0, true, 0},
        {"press seen, the tick count wrapping in between", 0xFFFFFFFFu - 100, true, 1000},
    };
    const Records single = {{WM_LBUTTONDOWN, MK_CONTROL, lParamOf(70, 80), 1, -1},
                            {WM_LBUTTONUP, MK_CONTROL + MK_LBUTTON, lParamOf(70, 80), 1, 0}};
    for (const auto& c : cases) {
        restart();
        use({.emitSingleClickMod = true});
        sim::setTickBase(c.tickBase);
        click(WM_LBUTTONDOWN, 40, {10, 20});
        sim::advance(c.pressAfterEarlierReleaseMs);
        if (c.pressSeen) feed(WM_LBUTTONDOWN, {70, 80});
        sim::advance(300);
        holdKey(VK_LCONTROL);
        feed(WM_LBUTTONUP, {70, 80});
        EXPECT_EQ(takeQueued(), c.pressSeen ? single : Records{}) << c.what;
    }
}

TEST_F(ClickRules, PointToLParamPacksTheLow16BitsOfEachCoordinate) {
    struct Case {
        bool windowed;
        Point point;
        std::uint64_t lParam;
    };
    const Case cases[] = {
        {false, {300, 400}, 0x0190012C},
        {false, {-5, 2}, 0x0002FFFB},
        {false, {70000, -1}, 0xFFFF1170},  // only 32 bits, never sign-extended beyond
        {true, {300, 400}, 0x015E00C8},    // client point of the main window at (100, 50)
        {true, {90, 40}, 0xFFF6FFF6},
    };
    for (const auto& c : cases) {
        use({}, {.windowedClicks = c.windowed});
        EXPECT_EQ(pointToLParam(c.point, c.windowed), c.lParam) << c.point.x << "," << c.point.y << " windowed " << c.windowed;
    }
}

TEST_F(ClickRules, PlainPressesQueueNothing) {
    use({.emitAssist = true, .emitAssistR = true, .emitUpKey = true, .emitSingleClickMod = true,
         .emitSetView = true});
    holdKey(VK_LSHIFT);
    feed(WM_LBUTTONDOWN);
    feed(WM_RBUTTONDOWN);  // the left button is not reported down: not both buttons
    feed(WM_LBUTTONDBLCLK);
    EXPECT_EQ(takeQueued(), Records{});
    EXPECT_TRUE(sim::posts().empty());
}

}  // namespace
