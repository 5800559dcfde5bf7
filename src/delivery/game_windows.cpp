#include "delivery/game_windows.h"

#include "team/game_set.h"
#include "team/team_windows.h"

using namespace platform;

namespace {

void collectGameWindow(WindowId window, void* context) {
    if (recentWindowKind(window) != GameWindowKind::none) static_cast<GameWindowList*>(context)->push_back(window);
}

std::int32_t signedWidth(const Rect& r) { return r.right - r.left; }
std::int32_t signedHeight(const Rect& r) { return r.bottom - r.top; }

}  // namespace

bool isGxWindow(WindowId window) { return windowKind(window) == GameWindowKind::mayLead; }

bool isTriuiWindow(WindowId window) { return windowKind(window) == GameWindowKind::minionOnly; }

bool isGameWindow(WindowId window) { return windowKind(window) != GameWindowKind::none; }

GameWindowList enumerateGameWindows() {
    GameWindowList windows;
    enumerateGameWindowsInto(windows);
    return windows;
}

void enumerateGameWindowsInto(GameWindowList& windows) {
    windows.clear();
    enumerateTopLevelWindows(collectGameWindow, &windows);
    orderByPublishedTeam(windows);
}

bool foregroundIsGxWindow() { return recentWindowKind(foregroundWindow()) == GameWindowKind::mayLead; }

bool foregroundIsGameWindow() { return recentWindowKind(foregroundWindow()) != GameWindowKind::none; }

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

    const auto x = static_cast<std::int16_t>(lParam & 0xFFFF);
    const auto y = static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
    // Widened so an extreme size cannot overflow; the result is the truncated
    // 32-bit quotient.
    Point point{static_cast<std::int32_t>(std::int64_t{x} * signedWidth(to) / fw),
                static_cast<std::int32_t>(std::int64_t{y} * signedHeight(to) / fh)};
    clientToScreen(target, point);
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(point.y)) << 16) |
           static_cast<std::uint16_t>(point.x);
}
