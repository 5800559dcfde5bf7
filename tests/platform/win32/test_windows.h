// Real top-level windows for the Win32 platform tests, created on the calling
// thread, which must pump their messages (pumpMessagesFor / pumpUntil).
#pragma once

#include "platform/win32/win32_windows.h"

#include <chrono>
#include <functional>
#include <string>

class TestWindow {
public:
    // A visible top-level window of the given class (registered on first
    // use) with its outer rectangle at x, y, width, height.
    TestWindow(const std::string& className, int x, int y, int width, int height,
               DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle() const { return window_; }
    platform::WindowId id() const { return platform::win32::toWindowId(window_); }
    // Destroys the window now; the id stays as a handle that no longer exists.
    void destroy();

private:
    HWND window_ = nullptr;
};

// Dispatches this thread's messages (which is also when low-level hooks
// installed by this thread run) until done() holds or the time is up.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));
void pumpMessagesFor(std::chrono::milliseconds duration);
