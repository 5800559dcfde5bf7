// The decision alone: looks at the desktop (times as data) and whether each
// one asks for the hooks to be installed again.
#include "broadcast/hook_watch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Look {
    std::uint32_t now;
    std::uint32_t lastInput;
    std::uint32_t lastHookEvent;
    bool foregroundOutOfReach;
    bool reinstall;  // expected
};

struct Scenario {
    const char* what;
    std::vector<Look> looks;
};

// Every look 200 ms apart, like the window's timer.
const Scenario scenarios[] = {
    {"a quiet desktop", {{1000, 0, 0, false, false}, {1200, 0, 0, false, false}, {1400, 0, 0, false, false}}},
    {"input the hooks see",
     {{1200, 1150, 1150, false, false}, {1400, 1390, 1391, false, false}, {1600, 1590, 1590, false, false}}},
    {"hooks lost: input unseen at two looks in a row",
     {{1200, 1150, 1000, false, false}, {1400, 1350, 1000, false, true}}},
    {"one input left unseen is enough", {{1200, 1150, 1000, false, false}, {1400, 1150, 1000, false, true}}},
    {"a hook call still waiting at the first look runs before the next",
     {{1200, 1190, 1000, false, false}, {1400, 1190, 1191, false, false}, {1600, 1190, 1191, false, false}}},
    {"each new input gets its look before it counts",
     {{1200, 1190, 1000, false, false},
      {1400, 1395, 1195, false, false},
      {1600, 1598, 1400, false, false},
      {1800, 1798, 1600, false, false}}},
    {"within the margin the hook's later stamp is no loss",
     {{1200, 1100, 1000, false, false}, {1400, 1100, 1000, false, false}}},
    {"just past the margin it is", {{1200, 1101, 1000, false, false}, {1400, 1101, 1000, false, true}}},
    {"reinstalled once; input unseen after it too: the watch backs off",
     {{1200, 1150, 1000, false, false},
      {1400, 1350, 1000, false, true},
      {1600, 1550, 1000, false, false},
      {1800, 1750, 1000, false, false},
      {2000, 1950, 1000, false, false},
      {2200, 2150, 1000, false, false}}},
    {"input before the reinstall does not count against it",
     {{1200, 1150, 1000, false, false},
      {1400, 1350, 1000, false, true},
      {1600, 1350, 1000, false, false},
      {1800, 1350, 1000, false, false}}},
    {"a hook sees an event again: the next loss is reinstalled again",
     {{1200, 1150, 1000, false, false},
      {1400, 1350, 1000, false, true},
      {1600, 1550, 1000, false, false},
      {1800, 1750, 1000, false, false},
      {2000, 1990, 1995, false, false},
      {2200, 2150, 1995, false, false},
      {2400, 2350, 1995, false, true}}},
    {"input to a window out of reach",
     {{1200, 1150, 1000, true, false}, {1400, 1350, 1000, true, false}, {1600, 1550, 1000, true, false}}},
    {"the input that came back from it is excused, later input is not",
     {{1200, 1150, 1000, true, false},
      {1400, 1380, 1000, false, false},
      {1600, 1380, 1000, false, false},
      {1800, 1750, 1000, false, false},
      {2000, 1950, 1000, false, true}}},
    {"the tick count wraps",
     {{0xFFFFFF00u, 0xFFFFFEF0u, 0xFFFFFE00u, false, false}, {0x00000010u, 0x00000005u, 0xFFFFFE00u, false, true}}},
    {"no false alarm across the wrap",
     {{0xFFFFFF00u, 0xFFFFFEF0u, 0xFFFFFEF0u, false, false}, {0x00000010u, 0x00000005u, 0x00000006u, false, false}}},
};

TEST(HookWatch, ReinstallsOnlyWhenInputStaysUnseenAndNotInALoop) {
    for (const Scenario& scenario : scenarios) {
        HookWatch watch;
        std::vector<bool> expected;
        std::vector<bool> actual;
        std::uint32_t reinstalls = 0;
        for (const Look& look : scenario.looks) {
            expected.push_back(look.reinstall);
            actual.push_back(hooksNeedReinstalling(
                watch, {look.now, look.lastInput, look.lastHookEvent, look.foregroundOutOfReach}));
            if (look.reinstall) ++reinstalls;
        }
        EXPECT_EQ(actual, expected) << scenario.what;
        EXPECT_EQ(watch.reinstallCount, reinstalls) << scenario.what;
    }
}

TEST(HookWatch, BacksOffAfterAReinstallThatDidNotHelpUntilAHookSeesAnEvent) {
    HookWatch watch;
    EXPECT_FALSE(hooksNeedReinstalling(watch, {1200, 1150, 1000, false}));
    EXPECT_TRUE(hooksNeedReinstalling(watch, {1400, 1350, 1000, false}));
    EXPECT_FALSE(watch.backedOff);
    EXPECT_FALSE(hooksNeedReinstalling(watch, {1600, 1550, 1000, false}));
    EXPECT_FALSE(hooksNeedReinstalling(watch, {1800, 1750, 1000, false}));
    EXPECT_TRUE(watch.backedOff);
    EXPECT_FALSE(hooksNeedReinstalling(watch, {2000, 1990, 1995, false}));
    EXPECT_FALSE(watch.backedOff);
    EXPECT_EQ(watch.reinstallCount, 1u);
}

}  // namespace
