// Focus keys on the simulated desktop: the hook records the request, the
// window's step brings the member's window to the front, with layouts as a
// swap into the main place.
#include "broadcast/keyboard_hook.h"
#include "broadcast/running_broadcast.h"
#include "keyboard/key_map_rule.h"
#include "keymaps/key_map_publish.h"
#include "keys/key_parser.h"
#include "layout/arrange.h"
#include "layout/arrangement.h"
#include "layout/focus_member.h"
#include "layout/window_slots.h"
#include "support/queue_support.h"
#include "support/test_support.h"
#include "team/team_run.h"

using namespace platform;

namespace {

constexpr WindowId first = 0x10, second = 0x20, third = 0x30, other = 0x40;
constexpr std::uint32_t F9 = 0x78, F10 = 0x79, F11 = 0x7A;

ResolvedKeyMap focusMap(const char* trigger, FocusStep step, int member = 0) {
    ResolvedKeyMap map;
    map.trigger = parseKeyList(trigger).keys.at(0);
    map.kind = KeyMapKind::focus;
    map.focusStep = step;
    map.focusMember = member;
    return map;
}

void press(std::uint32_t vk) {
    KeyboardEvent event{vk, 0, 0, 0, 0};
    keyboardHookProc(0, WM_KEYDOWN, reinterpret_cast<std::intptr_t>(&event));
    event.flags = 0x80;
    keyboardHookProc(0, WM_KEYUP, reinterpret_cast<std::intptr_t>(&event));
}

// What the window's timer does after the hook returned.
bool takeAndFocus(const LayoutOptions* layouts) {
    const std::optional<FocusRequest> request = takeFocusRequest(runningBroadcast()->keyboard.keyMaps);
    return request && focusMember(*request, layouts);
}

class FocusMember : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        sim::addWindow(first, "GxWindowClass", {0, 0, 800, 600});
        sim::addWindow(second, "GxWindowClass", {800, 0, 1600, 600});
        sim::addWindow(third, "GxWindowClass", {0, 600, 800, 1000});
        sim::addWindow(other, "Notepad", {});
        sim::setForeground(first);
        teamRun().windows.members = {{1, first}, {2, second}, {3, third}};
        publishKeyMaps({focusMap("F9", FocusStep::member, 3), focusMap("F10", FocusStep::next),
                        focusMap("F11", FocusStep::previous)});
    }
};

TEST_F(FocusMember, NextAndPreviousGoInMemberOrderAmongRunningMembersRoundTheEnds) {
    TeamWindows windows;
    windows.members = {{1, first}, {2, second}, {3, 0}, {4, third}};
    struct Case {
        FocusStep step;
        WindowId front;
        int expected;
    };
    const Case cases[] = {
        {FocusStep::next, second, 4},     {FocusStep::previous, second, 1}, {FocusStep::next, third, 1},
        {FocusStep::previous, first, 4},  {FocusStep::next, other, 1},      {FocusStep::previous, other, 4},
        {FocusStep::next, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(focusedMember({true, c.step, 0}, windows, c.front), c.expected)
            << "step " << static_cast<int>(c.step) << " from window " << c.front;
    EXPECT_EQ(focusedMember({true, FocusStep::member, 3}, windows, first), 3);
    EXPECT_EQ(focusedMember({true, FocusStep::next, 0}, TeamWindows{}, first), 0);
}

// Without layouts the member's window only comes to the front; no minion
// ever gets the focus key.
TEST_F(FocusMember, AFocusKeyBringsTheMembersWindowToTheFrontWithoutLayouts) {
    press(F9);
    EXPECT_TRUE(takeAndFocus(nullptr));
    EXPECT_EQ(foregroundWindow(), third);
    press(F10);  // from member 3: round to member 1
    EXPECT_TRUE(takeAndFocus(nullptr));
    EXPECT_EQ(foregroundWindow(), first);
    press(F11);  // from member 1: round to member 3
    EXPECT_TRUE(takeAndFocus(nullptr));
    EXPECT_EQ(foregroundWindow(), third);
    EXPECT_FALSE(takeAndFocus(nullptr));  // nothing pressed since
    EXPECT_TRUE(takeQueued().empty());
    EXPECT_EQ(sim::traceText(), "t=0 foreground 0x30\nt=0 foreground 0x10\nt=0 foreground 0x30\n");
}

// With layouts on, the member's window trades places with the main.
TEST_F(FocusMember, WithLayoutsOnTheMemberIsSwappedIntoTheMainPlace) {
    LayoutOptions options;
    arrangeWindows(options, ArrangeReason::playerAsked);
    const WindowSlots before = arrangement().windowSlots;
    ASSERT_EQ(before.windows.size(), 3u);
    ASSERT_EQ(before.windows[0], first);
    press(F9);
    EXPECT_TRUE(takeAndFocus(&options));
    EXPECT_EQ(foregroundWindow(), third);
    EXPECT_EQ(arrangement().windowSlots.windows[0], third);
    EXPECT_EQ(slotOf(arrangement().windowSlots, first), slotOf(before, third));
}

}  // namespace
