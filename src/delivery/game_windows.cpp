#include "delivery/game_windows.h"

#include "platform/window_messages.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {

// Compares the zero-filled class-name buffer with the name including its
// terminating zero, so a class that merely begins with the name does not match.
template <std::size_t N>
bool classIs(const char (&buffer)[classNameBufferSize], const char (&name)[N]) {
    return std::memcmp(buffer, name, N) == 0;
}

struct ClassName {
    char text[classNameBufferSize];
    explicit ClassName(WindowId window) { windowClassName(window, text, sizeof text); }
    // For a window the system has just named (listed, or in front): the
    // platform may answer from what it read of it a moment ago.
    struct JustNamed {};
    ClassName(WindowId window, JustNamed) { recentWindowClassName(window, text, sizeof text); }
};

bool isGxClass(const ClassName& name) {
    return classIs(name.text, "GxWindowClass") || classIs(name.text, "GxWindowClassD3d");
}

bool isTriuiClass(const ClassName& name) { return classIs(name.text, "triuiScreen"); }

void collectGameWindow(WindowId window, void* context) {
    const ClassName name(window, ClassName::JustNamed{});
    if (isGxClass(name) || isTriuiClass(name)) static_cast<GameWindowList*>(context)->push_back(window);
}

std::int32_t signedWidth(const Rect& r) { return r.right - r.left; }
std::int32_t signedHeight(const Rect& r) { return r.bottom - r.top; }

}  // namespace

bool isGxWindow(WindowId window) { return isGxClass(ClassName(window)); }

bool isTriuiWindow(WindowId window) { return isTriuiClass(ClassName(window)); }

bool isGameWindow(WindowId window) {
    const ClassName name(window);
    return isGxClass(name) || isTriuiClass(name);
}

GameWindowList enumerateGameWindows() {
    GameWindowList windows;
    enumerateGameWindowsInto(windows);
    return windows;
}

void enumerateGameWindowsInto(GameWindowList& windows) {
    windows.clear();
    enumerateTopLevelWindows(collectGameWindow, &windows);
    std::sort(windows.begin(), windows.end());
}

bool foregroundIsGxWindow() { return isGxClass(ClassName(foregroundWindow(), ClassName::JustNamed{})); }

bool coversMonitor(WindowId window) {
    const Rect monitor = monitorRectOfWindow(window);
    Rect rect;
    return windowRect(window, rect) && rect == monitor;
}

std::uint64_t mapPointToWindow(WindowId target, std::uint64_t lParam) {
    WindowId foreground = 0;
    for (int attempt = 0; attempt < 3 && foreground == 0; ++attempt) {
        foreground = foregroundWindow();
        if (foreground == 0) sleepMs(10);
    }
    if (foreground == 0) return lParam;
    return mapPointBetween(foreground, target, lParam);
}

std::uint64_t mapPointBetween(WindowId source, WindowId target, std::uint64_t lParam) {
    Rect from;
    if (!windowRect(source, from)) return lParam;
    const std::int32_t fw = signedWidth(from);
    const std::int32_t fh = signedHeight(from);
    if (fw == 0 || fh == 0) return lParam;

    Rect to;
    if (!windowRect(target, to)) return lParam;

    const auto [x, y] = mouseLParamToPoint(lParam);
    // Widened so an extreme size cannot overflow; the result is the truncated
    // 32-bit quotient.
    Point point{static_cast<std::int32_t>(std::int64_t{x} * signedWidth(to) / fw),
                static_cast<std::int32_t>(std::int64_t{y} * signedHeight(to) / fh)};
    clientToScreen(target, point);
    return pointToMouseLParam(point);
}
