#include "layout/window_slots.h"

#include <gtest/gtest.h>

using platform::Rect;
using platform::WindowId;
using Ids = std::vector<WindowId>;

namespace {

const std::vector<Rect> places{{0, 0, 1440, 1080}, {1440, 0, 1920, 270}, {1440, 270, 1920, 540}, {1440, 540, 1920, 810}};
constexpr Rect elsewhere{10, 10, 410, 310};

std::vector<SeenWindow> at(std::initializer_list<std::pair<WindowId, Rect>> windows) {
    std::vector<SeenWindow> seen;
    for (const auto& [id, rect] : windows) seen.push_back({id, rect});
    return seen;
}

// Each step: the game windows running (ascending by handle) with their
// rectangles and the window in front, then the slots and the newcomers.
struct Step {
    const char* what;
    std::vector<SeenWindow> running;
    WindowId foreground;
    Ids slots;
    Ids added;
};

void runSteps(const std::vector<Step>& steps) {
    WindowSlots slots;
    for (const Step& step : steps) {
        const Ids added = updateSlots(slots, step.running, places, step.foreground);
        EXPECT_EQ(slots.windows, step.slots) << step.what;
        EXPECT_EQ(added, step.added) << step.what;
    }
}

TEST(WindowSlots, FirstSeenWithThePlayersMainFirst) {
    runSteps({
        {"three at once, 0x20 in front", at({{0x10, elsewhere}, {0x20, elsewhere}, {0x30, elsewhere}}), 0x20,
         {0x20, 0x10, 0x30}, {0x20, 0x10, 0x30}},
        {"a fourth starts", at({{0x10, elsewhere}, {0x20, elsewhere}, {0x30, elsewhere}, {0x05, elsewhere}}), 0x05,
         {0x20, 0x10, 0x30, 0x05}, {0x05}},
        {"nothing new", at({{0x05, elsewhere}, {0x10, elsewhere}, {0x20, elsewhere}, {0x30, elsewhere}}), 0x10,
         {0x20, 0x10, 0x30, 0x05}, {}},
    });
}

TEST(WindowSlots, WindowsStandingOnTheirPlacesKeepThem) {
    runSteps({
        {"arranged before we started", at({{0x10, places[2]}, {0x20, elsewhere}, {0x30, places[0]}}), 0x20,
         {0x30, 0x20, 0x10}, {0x10, 0x30, 0x20}},
    });
}

TEST(WindowSlots, AClosedWindowFreesItsSlotForTheNextClient) {
    runSteps({
        {"four", at({{0x10, places[0]}, {0x20, places[1]}, {0x30, places[2]}, {0x40, places[3]}}), 0x10,
         {0x10, 0x20, 0x30, 0x40}, {0x10, 0x20, 0x30, 0x40}},
        {"slot 2 closes: the others stay", at({{0x10, places[0]}, {0x30, places[2]}, {0x40, places[3]}}), 0x10,
         {0x10, 0, 0x30, 0x40}, {}},
        {"the last closes: the free slot before it stays", at({{0x10, places[0]}, {0x30, places[2]}}), 0x10,
         {0x10, 0, 0x30}, {}},
        {"a client restarts where slot 4 was", at({{0x10, places[0]}, {0x30, places[2]}, {0x50, places[3]}}), 0x10,
         {0x10, 0, 0x30, 0x50}, {0x50}},
        {"a new client elsewhere fills slot 2", at({{0x10, places[0]}, {0x30, places[2]}, {0x50, places[3]},
                                                    {0x60, elsewhere}}),
         0x60, {0x10, 0x60, 0x30, 0x50}, {0x60}},
        {"everything closes", {}, 0, {}, {}},
    });
}

TEST(WindowSlots, TheMainClosingLeavesTheMainPlaceToTheWindowInFront) {
    runSteps({
        {"three", at({{0x10, elsewhere}, {0x20, elsewhere}, {0x30, elsewhere}}), 0x10, {0x10, 0x20, 0x30},
         {0x10, 0x20, 0x30}},
        {"the main closes", at({{0x20, elsewhere}, {0x30, elsewhere}}), 0x30, {0, 0x20, 0x30}, {}},
        {"two start, the later one in front", at({{0x20, elsewhere}, {0x30, elsewhere}, {0x70, elsewhere},
                                                  {0x80, elsewhere}}),
         0x80, {0x80, 0x20, 0x30, 0x70}, {0x80, 0x70}},
    });
}

TEST(WindowSlots, ExchangingAndClosingGaps) {
    WindowSlots slots{{0x10, 0, 0x30, 0x40}};
    exchangeSlots(slots, 1, 3);
    EXPECT_EQ(slots.windows, (Ids{0x30, 0, 0x10, 0x40}));
    exchangeSlots(slots, 4, 2);
    EXPECT_EQ(slots.windows, (Ids{0x30, 0x40, 0x10}));
    exchangeSlots(slots, 1, 5);
    EXPECT_EQ(slots.windows, (Ids{0, 0x40, 0x10, 0, 0x30}));
    EXPECT_EQ(slotOf(slots, 0x30), 5);
    EXPECT_EQ(slotOf(slots, 0x99), 0);
    EXPECT_EQ(windowInSlot(slots, 2), 0x40u);
    EXPECT_EQ(windowInSlot(slots, 1), 0u);
    EXPECT_EQ(windowInSlot(slots, 6), 0u);
    closeGaps(slots);
    EXPECT_EQ(slots.windows, (Ids{0x40, 0x10, 0x30}));
}

}  // namespace

namespace {

// With a team (windows carry member numbers): a member seen late fills a gap
// no member keeps between its neighbours, and a gap kept for a closed member
// goes to no one else.
TEST(WindowSlots, MembersGoAmongTheOthersByNumber) {
    const auto member = [](WindowId id, int number) { return SeenWindow{id, elsewhere, number}; };
    WindowSlots slots;
    updateSlots(slots, {member(0x10, 1), member(0x20, 2), member(0x40, 4), {0x05, elsewhere}}, {}, 0x10);
    EXPECT_EQ(slots.windows, (Ids{0x10, 0x20, 0x40, 0x05}));
    exchangeSlots(slots, 3, 4);  // the player moves the stranger up
    updateSlots(slots, {member(0x10, 1), member(0x20, 2), member(0x40, 4)}, {}, 0x10);
    EXPECT_EQ(slots.windows, (Ids{0x10, 0x20, 0, 0x40}));
    updateSlots(slots, {member(0x10, 1), member(0x20, 2), member(0x40, 4), member(0x30, 3)}, {}, 0x10);
    EXPECT_EQ(slots.windows, (Ids{0x10, 0x20, 0x30, 0x40})) << "into the gap between the tank and the priest";

    updateSlots(slots, {member(0x10, 1), member(0x30, 3), member(0x40, 4), {0x06, elsewhere}}, {}, 0x10);
    EXPECT_EQ(slots.windows, (Ids{0x10, 0, 0x30, 0x40, 0x06})) << "a stranger never takes the tank's kept slot";
    updateSlots(slots, {member(0x10, 1), member(0x30, 3), member(0x40, 4), {0x06, elsewhere}, member(0x22, 2)}, {},
                0x10);
    EXPECT_EQ(slots.windows, (Ids{0x10, 0x22, 0x30, 0x40, 0x06}));
    EXPECT_EQ(slots.memberSlots, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
