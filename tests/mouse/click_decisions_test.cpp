// Which release becomes what: a modifier held, a double-click, or a plain
// quick click, against the set-view, single-click and assist switches.
#include "mouse_test_support.h"

using namespace mousetest;

namespace {

class ClickDecisions : public MouseTest {
protected:
    // Two quick clicks of the button, the second released 200 ms after the
    // first: the second release is a double-click. Only the second release
    // is judged: what the first one sent is forgotten.
    void doubleClick(std::uint32_t press, Point point) {
        click(press, 30, point);
        sim::advance(170);
        feed(press, point);
        forgetOutput();
        sim::advance(30);
        feed(pairedMessage(press), point);
    }
};

TEST_F(ClickDecisions, ReleaseDecisionTable) {
    struct Case {
        bool modifier;
        bool isDouble;
        bool setView, singleClickMod, singleClick;
        bool expectSetView, expectSingleClick, expectMacro;
    };
    // clang-format off
    const Case cases[] = {
        // modifier held, not a double-click
        {true,  false, true,  false, true,  true,  false, false},
        {true,  false, false, true,  false, false, true,  false},
        {true,  false, true,  true,  false, true,  true,  false},
        {true,  false, false, false, false, false, false, false},
        // modifier held, double-click
        {true,  true,  false, false, true,  false, true,  false},
        {true,  true,  false, true,  false, false, true,  false},
        {true,  true,  true,  false, false, true,  false, false},
        {true,  true,  false, false, false, false, false, false},
        // no modifier, double-click
        {false, true,  false, true,  true,  false, true,  false},
        {false, true,  true,  true,  false, true,  false, false},
        {false, true,  true,  false, true,  true,  true,  false},
        {false, true,  false, false, false, false, false, false},
        // no modifier, not a double-click: only the macro rules
        {false, false, true,  true,  true,  false, false, true},
        {false, false, false, false, false, false, false, true},
    };
    // clang-format on
    for (const std::uint32_t press : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
        const std::uint32_t release = pairedMessage(press);
        const std::uint32_t button = press == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON;
        for (const auto& c : cases) {
            restart();
            use({.emitAssist = true,
                 .emitAssistR = true,
                 .emitSingleClickMod = c.singleClickMod,
                 .emitSingleClick = c.singleClick,
                 .emitSetView = c.setView});
            std::uint32_t heldFlags = 0;
            if (c.modifier) {
                holdKey(VK_RSHIFT);
                heldFlags = MK_SHIFT;
            }
            if (c.isDouble) {
                doubleClick(press, {40, 60});
            } else {
                feed(press, {40, 60});
                sim::advance(100);
                feed(release, {40, 60});
            }

            Records expected;
            if (c.expectSingleClick)
                expected = {{press, heldFlags, lParamOf(40, 60), 1, -1},
                            {release, heldFlags + button, lParamOf(40, 60), 1, 0}};
            if (c.expectMacro) expected = keyTap(VK_F12, 500);
            const auto posts = c.expectSetView ? setViewPosts() : std::vector<std::string>{};
            const std::string row = platform::messageName(release) + " modifier " + std::to_string(c.modifier) +
                                    " double " + std::to_string(c.isDouble) + " setView " +
                                    std::to_string(c.setView) + " singleClickMod " +
                                    std::to_string(c.singleClickMod) + " singleClick " +
                                    std::to_string(c.singleClick);
            EXPECT_EQ(takeQueued(), expected) << row;
            EXPECT_EQ(sim::posts(), posts) << row;
        }
    }
}

// Each of the six side-specific modifier keys counts; the Windows key does not.
TEST_F(ClickDecisions, EverySideOfEveryModifierTurnsAClickIntoASingleClick) {
    struct Case {
        int key;
        bool modified;
    };
    const Case cases[] = {{VK_LSHIFT, true},   {VK_RSHIFT, true}, {VK_LCONTROL, true}, {VK_RCONTROL, true},
                          {VK_LMENU, true},    {VK_RMENU, true},  {VK_LWIN, false}};
    for (const auto& c : cases) {
        restart();
        use({.emitAssist = true, .emitSingleClickMod = true});
        holdKey(c.key);
        click(WM_LBUTTONDOWN, 100);
        const Records records = takeQueued();
        ASSERT_EQ(records.size(), 2u) << std::hex << c.key;
        EXPECT_EQ(records[0].message, c.modified ? WM_LBUTTONDOWN : static_cast<std::uint32_t>(WM_KEYDOWN))
            << std::hex << c.key;
    }
}

TEST_F(ClickDecisions, AModifiedClickNeverSendsTheMacroEvenWhenQuick) {
    use({.emitAssist = true, .emitAssistR = true, .emitIWT = true, .emitConfirm = true, .emitSetView = true},
        {.tripleAssist = true});
    holdKey(VK_LCONTROL);
    click(WM_LBUTTONDOWN, 50);
    sim::advance(1000);
    click(WM_RBUTTONDOWN, 50);
    EXPECT_EQ(takeQueued(), Records{});
    EXPECT_TRUE(macroStarts.empty());
    const auto twice = [] {
        auto posts = setViewPosts();
        for (const auto& line : setViewPosts()) posts.push_back(line);
        return posts;
    }();
    EXPECT_EQ(sim::posts(), twice);
}

}  // namespace
