// What tells game clients apart, against real windows: the process and its
// executable, the title (non-ASCII included), the number kept on a window,
// and what a window that is gone answers.
#include "test_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

TEST(Win32Team, OurOwnWindowIsOfOurProcessAndExecutable) {
    TestWindow window("HerdcallerTeamTest", 100, 100, 300, 200);
    EXPECT_EQ(platform::windowProcessId(window.id()), GetCurrentProcessId());
    EXPECT_EQ(lowered(platform::windowExecutableName(window.id())), "win32_team_test.exe");
    char name[platform::executableNameBufferSize];
    std::fill(std::begin(name), std::end(name), 'x');
    platform::recentWindowExecutableName(window.id(), name, sizeof name);
    EXPECT_EQ(lowered(name), "win32_team_test.exe");
    EXPECT_TRUE(std::all_of(name + 19, std::end(name), [](char c) { return c == 0; }));
}

TEST(Win32Team, TitlesAreSetAndReadInUtf8) {
    TestWindow window("HerdcallerTeamTest", 100, 100, 300, 200);
    const std::string title = "2 T\xC3\xA9n\xC3\xA8" "bres";  // "2 Ténèbres"
    EXPECT_TRUE(platform::setWindowTitle(window.id(), title));
    EXPECT_EQ(platform::windowTitle(window.id()), title);
    platform::flashWindow(window.id());  // nothing to read back; must not fail
}

TEST(Win32Team, TheNumberStaysOnTheWindowUntilCleared) {
    TestWindow window("HerdcallerTeamTest", 100, 100, 300, 200);
    EXPECT_EQ(platform::windowMemberTag(window.id()), 0);
    EXPECT_TRUE(platform::setWindowMemberTag(window.id(), 0x12340003));
    EXPECT_EQ(platform::windowMemberTag(window.id()), 0x12340003);
    EXPECT_TRUE(platform::setWindowMemberTag(window.id(), 0));
    EXPECT_EQ(platform::windowMemberTag(window.id()), 0);
}

TEST(Win32Team, AWindowThatIsGoneAnswersNothing) {
    TestWindow window("HerdcallerTeamTest", 100, 100, 300, 200);
    window.destroy();
    EXPECT_EQ(platform::windowProcessId(window.id()), 0u);
    EXPECT_EQ(platform::windowExecutableName(window.id()), "");
    EXPECT_EQ(platform::windowTitle(window.id()), "");
    EXPECT_EQ(platform::windowMemberTag(window.id()), 0);
    EXPECT_FALSE(platform::setWindowTitle(window.id(), "x"));
}

}  // namespace
