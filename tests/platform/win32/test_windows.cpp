#include "test_windows.h"

#include <set>
#include <stdexcept>

namespace {

void registerClassOnce(const std::string& className) {
    static std::set<std::string> registered;
    if (registered.count(className)) return;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className.c_str();
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    if (!RegisterClassA(&windowClass)) throw std::runtime_error("RegisterClassA failed for " + className);
    registered.insert(className);
}

}  // namespace

TestWindow::TestWindow(const std::string& className, int x, int y, int width, int height, DWORD style) {
    registerClassOnce(className);
    window_ = CreateWindowExA(0, className.c_str(), ("test " + className).c_str(), style, x, y, width, height, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window_) throw std::runtime_error("CreateWindowExA failed for " + className);
    pumpMessagesFor(std::chrono::milliseconds(20));
}

TestWindow::~TestWindow() { destroy(); }

void TestWindow::destroy() {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    pumpMessagesFor(std::chrono::milliseconds(0));
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Wakes early for new messages, hook calls included.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void pumpMessagesFor(std::chrono::milliseconds duration) {
    pumpUntil([] { return false; }, duration);
}
