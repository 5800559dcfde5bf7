// Start with Windows against the real registry (Windows, or Wine's): the
// value lands in the current user's Run key under the given name, is read
// back, replaced and removed, and leaves the key's other values alone. The
// registry is read here with the Win32 calls themselves, not through the
// functions under test.
#include "platform/win32/win32_windows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr const wchar_t* runKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// A name of its own, so a Herdcaller installed in the same prefix or on the
// machine is never touched.
constexpr const char* testName = "Herdcaller startup test";
constexpr const wchar_t* testNameWide = L"Herdcaller startup test";

std::optional<std::wstring> rawValue(const wchar_t* name) {
    wchar_t text[1024] = {};
    DWORD bytes = sizeof text;
    if (RegGetValueW(HKEY_CURRENT_USER, runKey, name, RRF_RT_REG_SZ, nullptr, text, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(text);
}

struct StartupEntryTest : ::testing::Test {
    void SetUp() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, runKey, testNameWide); }
    void TearDown() override {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, runKey, testNameWide);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, runKey, L"Herdcaller startup neighbour");
    }
};

TEST_F(StartupEntryTest, WrittenReadReplacedAndRemoved) {
    EXPECT_EQ(platform::startupEntry(testName), std::nullopt);
    const std::string command = "\"C:\\Users\\Someone\\AppData\\Local\\Programs\\Herdcaller\\herdcaller.exe\"";
    ASSERT_TRUE(platform::setStartupEntry(testName, command));
    EXPECT_EQ(rawValue(testNameWide), std::wstring(command.begin(), command.end()));
    EXPECT_EQ(platform::startupEntry(testName), command);

    const std::string moved = "\"D:\\Games\\herdcaller.exe\"";
    ASSERT_TRUE(platform::setStartupEntry(testName, moved));
    EXPECT_EQ(platform::startupEntry(testName), moved);

    EXPECT_TRUE(platform::removeStartupEntry(testName));
    EXPECT_EQ(rawValue(testNameWide), std::nullopt);
    EXPECT_EQ(platform::startupEntry(testName), std::nullopt);
    // Gone already: still a success, the value is not there.
    EXPECT_TRUE(platform::removeStartupEntry(testName));
}

// A folder under a user name with accents: UTF-8 here, wide text in the registry.
TEST_F(StartupEntryTest, KeepsTextBeyondAscii) {
    const std::string command = "\"C:\\Users\\J\xc3\xb6rg \xc3\x89lise\\herdcaller.exe\"";
    ASSERT_TRUE(platform::setStartupEntry(testName, command));
    EXPECT_EQ(rawValue(testNameWide), std::wstring(L"\"C:\\Users\\J\u00f6rg \u00c9lise\\herdcaller.exe\""));
    EXPECT_EQ(platform::startupEntry(testName), command);
}

TEST_F(StartupEntryTest, LeavesTheOtherValuesAlone) {
    const std::wstring neighbour = L"other.exe";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, runKey, L"Herdcaller startup neighbour", REG_SZ, neighbour.c_str(),
                              static_cast<DWORD>((neighbour.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    ASSERT_TRUE(platform::setStartupEntry(testName, "\"x.exe\""));
    ASSERT_TRUE(platform::removeStartupEntry(testName));
    EXPECT_EQ(rawValue(L"Herdcaller startup neighbour"), neighbour);
}

}  // namespace
