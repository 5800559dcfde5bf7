// One copy per session on a real (Wine or Windows) desktop: the session's
// claim is taken once, and the mark on a main window is found only from
// another process (herdcaller.exe started twice: tests/e2e/scenarios.py).
#include "test_windows.h"

#include <gtest/gtest.h>

TEST(Win32OneCopy, TheSessionIsClaimedOnceAndTheMarkIsNotFoundByItsOwnProcess) {
    EXPECT_TRUE(platform::claimSession());
    // The process that holds the claim asks again, as a second copy would.
    EXPECT_FALSE(platform::claimSession());

    TestWindow window("HerdcallerOneCopyTest", 40, 40, 200, 120);
    EXPECT_EQ(platform::markedMainWindow(), 0u);
    platform::markMainWindow(window.id());
    EXPECT_NE(GetPropW(window.handle(), L"Herdcaller.MainWindow"), nullptr);
    // Our own window is not "the running copy's".
    EXPECT_EQ(platform::markedMainWindow(), 0u);
}
