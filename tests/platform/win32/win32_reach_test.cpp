// The Win32 calls behind the hook watchdog and the unreachable-client check,
// against a real desktop: the system's last-input tick, a hook that the
// system drops (removed behind the program's back, as Windows does to a
// procedure that overran LowLevelHooksTimeout) and its reinstallation, and
// the integrity levels of our own process and of another one. Wine knows no
// integrity levels: there every process answers the same level.
#include "broadcast/hook_watch.h"
#include "test_windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Signed, so a tick count that wraps between two reads still compares.
bool notBefore(std::uint32_t tick, std::uint32_t reference) { return static_cast<std::int32_t>(tick - reference) >= 0; }

int keyboardCalls = 0;
std::uint32_t lastSeenAt = 0;  // tickCount() in the hook, as the program's hooks stamp their events
platform::HookHandle watchedHook = nullptr;

std::intptr_t countKeys(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    if (code >= 0 && reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam)->vkCode == VK_F13) {
        ++keyboardCalls;
        lastSeenAt = platform::tickCount();
    }
    return platform::callNextHook(watchedHook, code, wParam, lParam);
}

// Types F13 from another thread, as another program would, while this thread
// pumps (which is when its hooks run) until done() holds.
bool typeF13AndPumpUntil(const std::function<bool()>& done) {
    std::thread injector([] {
        INPUT inputs[2]{};
        for (INPUT& input : inputs) {
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = VK_F13;
        }
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, inputs, sizeof(INPUT));
    });
    const bool reached = pumpUntil(done);
    injector.join();
    return reached;
}

TEST(Win32HookLoss, ADroppedHookMissesInputThatTheLastInputTickStillShowsUntilReinstalled) {
    keyboardCalls = 0;
    watchedHook = platform::installHook(platform::HookKind::keyboard, countKeys);
    ASSERT_NE(watchedHook, nullptr);

    std::uint32_t typedAt = platform::tickCount();
    ASSERT_TRUE(typeF13AndPumpUntil([] { return keyboardCalls >= 2; }));
    EXPECT_TRUE(pumpUntil([&] { return notBefore(platform::lastInputTick(), typedAt); }))
        << "last input " << platform::lastInputTick() << ", typed at " << typedAt;
    // What the watchdog relies on: input a hook saw is registered no later
    // than the hook's own stamp plus the margin, so it never looks unseen.
    pumpMessagesFor(std::chrono::milliseconds(50));
    EXPECT_LE(static_cast<std::int32_t>(platform::lastInputTick() - lastSeenAt),
              static_cast<std::int32_t>(unseenInputMarginMs))
        << "last input " << platform::lastInputTick() << ", seen by the hook at " << lastSeenAt;

    // Gone behind the program's back: the handle it keeps is dead now.
    UnhookWindowsHookEx(static_cast<HHOOK>(watchedHook));
    pumpMessagesFor(std::chrono::milliseconds(50));
    typedAt = platform::tickCount();
    ASSERT_TRUE(typeF13AndPumpUntil([&] { return notBefore(platform::lastInputTick(), typedAt); }))
        << "the input did not show in the last-input tick";
    pumpMessagesFor(std::chrono::milliseconds(100));
    EXPECT_EQ(keyboardCalls, 2) << "a dropped hook was called";

    // Reinstalling takes out the dead handle harmlessly and hooks in afresh.
    watchedHook = platform::reinstallHook(watchedHook, platform::HookKind::keyboard, countKeys);
    ASSERT_NE(watchedHook, nullptr);
    EXPECT_TRUE(typeF13AndPumpUntil([] { return keyboardCalls >= 4; })) << keyboardCalls;
    platform::removeHook(watchedHook);
    watchedHook = nullptr;
}

// Reinstalling a hook that was not lost after all: the old one goes, so once
// the new one is removed too, nothing of ours sees the keys any more.
TEST(Win32HookLoss, ReinstallingALiveHookLeavesOneInPlace) {
    keyboardCalls = 0;
    watchedHook = platform::installHook(platform::HookKind::keyboard, countKeys);
    ASSERT_NE(watchedHook, nullptr);
    watchedHook = platform::reinstallHook(watchedHook, platform::HookKind::keyboard, countKeys);
    ASSERT_NE(watchedHook, nullptr);
    ASSERT_TRUE(typeF13AndPumpUntil([] { return keyboardCalls >= 2; }));
    platform::removeHook(watchedHook);
    watchedHook = nullptr;
    pumpMessagesFor(std::chrono::milliseconds(50));
    const int seen = keyboardCalls;
    const std::uint32_t typedAt = platform::tickCount();
    ASSERT_TRUE(typeF13AndPumpUntil([&] { return notBefore(platform::lastInputTick(), typedAt); }));
    pumpMessagesFor(std::chrono::milliseconds(100));
    EXPECT_EQ(keyboardCalls, seen) << "the hook that was reinstalled is still in place";
}

struct ProcessWindows {
    DWORD processId;
    std::vector<HWND> windows;
};

BOOL CALLBACK collectProcessWindow(HWND window, LPARAM context) {
    auto* found = reinterpret_cast<ProcessWindows*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == found->processId && IsWindowVisible(window)) found->windows.push_back(window);
    return TRUE;
}

TEST(Win32Integrity, OurOwnLevelAndTheLevelOfOurWindowsAgree) {
    const std::optional<platform::IntegrityLevel> own = platform::ownIntegrityLevel();
    ASSERT_TRUE(own.has_value());
    std::printf("our integrity level: 0x%X\n", static_cast<unsigned>(*own));
    EXPECT_GE(*own, platform::lowIntegrity);
    EXPECT_LE(*own, platform::systemIntegrity);
    TestWindow window{"GxWindowClass", 100, 100, 300, 200};
    EXPECT_EQ(platform::windowIntegrityLevel(window.id()), own);
    EXPECT_EQ(platform::recentWindowIntegrityLevel(window.id()), own);
    const platform::WindowId gone = window.id();
    window.destroy();
    EXPECT_EQ(platform::windowIntegrityLevel(gone), std::nullopt);
    EXPECT_EQ(platform::windowIntegrityLevel(0), std::nullopt);
    EXPECT_EQ(platform::recentWindowIntegrityLevel(0), std::nullopt);
    // The status line's answer is the one read a moment ago.
    EXPECT_EQ(platform::recentWindowIntegrityLevel(gone), own);
}

// A process started by us runs at our level, so its window can receive.
TEST(Win32Integrity, AWindowOfAnotherProcessOfOursIsQueriedThroughItsProcess) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    char command[] = "notepad.exe";
    ASSERT_TRUE(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        << GetLastError();
    ProcessWindows found{process.dwProcessId, {}};
    const bool shown = pumpUntil([&] {
        found.windows.clear();
        EnumWindows(collectProcessWindow, reinterpret_cast<LPARAM>(&found));
        return !found.windows.empty();
    }, std::chrono::seconds(20));
    if (shown) {
        for (HWND window : found.windows)
            EXPECT_EQ(platform::windowIntegrityLevel(platform::win32::toWindowId(window)),
                      platform::ownIntegrityLevel());
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_TRUE(shown) << "notepad showed no window";
}

}  // namespace
