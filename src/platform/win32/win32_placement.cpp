// Monitors, moving and restyling other programs' windows, and taking the
// foreground for the window layouts.
#include "platform/win32/win32_windows.h"

namespace platform {

using win32::toHwnd;

namespace {

Rect toRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// GetDpiForMonitor lives in shcore.dll (Windows 8.1 and later). Looked up at
// run time, so the program still imports only what every Windows has.
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

GetDpiForMonitorFunction dpiForMonitorFunction() {
    static const GetDpiForMonitorFunction function = [] {
        HMODULE shcore = LoadLibraryA("shcore.dll");
        if (!shcore) return GetDpiForMonitorFunction{};
        return reinterpret_cast<GetDpiForMonitorFunction>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    }();
    return function;
}

int monitorDpi(HMONITOR monitor) {
    UINT dpiX = 0, dpiY = 0;
    constexpr int effectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the scale the player chose
    if (auto function = dpiForMonitorFunction(); function && function(monitor, effectiveDpi, &dpiX, &dpiY) == S_OK)
        return static_cast<int>(dpiX);
    HDC screen = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return systemDpi > 0 ? systemDpi : 96;
}

struct MonitorVisitorCall {
    MonitorVisitor visit;
    void* context;
};

BOOL CALLBACK visitMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM parameter) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(monitor, &info)) return TRUE;
    const auto* call = reinterpret_cast<const MonitorVisitorCall*>(parameter);
    call->visit({toRect(info.rcMonitor), toRect(info.rcWork), monitorDpi(monitor), (info.dwFlags & MONITORINFOF_PRIMARY) != 0},
                call->context);
    return TRUE;
}

}  // namespace

void enumerateMonitors(MonitorVisitor visit, void* context) {
    MonitorVisitorCall call{visit, context};
    EnumDisplayMonitors(nullptr, nullptr, visitMonitor, reinterpret_cast<LPARAM>(&call));
}

bool moveWindow(WindowId window, const Rect& rect) {
    // SWP_ASYNCWINDOWPOS: a window of another thread gets the move posted, so
    // a game that hangs in a loading screen cannot block our thread, which
    // also runs the low-level hooks (Windows drops a hook that answers late).
    constexpr UINT flags = SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS;
    return SetWindowPos(toHwnd(window), nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        flags) != 0;
}

std::uint32_t windowStyle(WindowId window) {
    return static_cast<std::uint32_t>(GetWindowLongPtrA(toHwnd(window), GWL_STYLE));
}

bool setWindowStyle(WindowId window, std::uint32_t style) {
    HWND handle = toHwnd(window);
    // A window that stopped answering would keep us waiting in the style
    // change's messages; it keeps its frame until it answers again.
    if (!IsWindow(handle) || IsHungAppWindow(handle)) return false;
    SetLastError(0);
    if (SetWindowLongPtrA(handle, GWL_STYLE, static_cast<LONG_PTR>(style)) == 0 && GetLastError() != 0) return false;
    // The frame is cached until the window is told it changed.
    constexpr UINT flags = SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER |
                           SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS;
    SetWindowPos(handle, nullptr, 0, 0, 0, 0, flags);
    return true;
}

WindowSizeState windowSizeState(WindowId window) {
    HWND handle = toHwnd(window);
    if (IsIconic(handle)) return WindowSizeState::minimized;
    if (IsZoomed(handle)) return WindowSizeState::maximized;
    return WindowSizeState::normal;
}

void restoreWindow(WindowId window) { ShowWindowAsync(toHwnd(window), SW_RESTORE); }

bool bringToForeground(WindowId window) {
    HWND target = toHwnd(window);
    if (!IsWindow(target)) return false;
    if (SetForegroundWindow(target) && GetForegroundWindow() == target) return true;
    // Refused: Windows lets only the foreground process (or the one that got
    // the last input event) set the foreground. We act on the player's own
    // key, but that key went to the game in front, not to us. The documented
    // way for an input-handling program is to attach our input queue to that
    // of the foreground window's thread: we then share its input state, and
    // with it its right to set the foreground, for the one call.
    HWND current = GetForegroundWindow();
    const DWORD ourThread = GetCurrentThreadId();
    const DWORD foregroundThread = current ? GetWindowThreadProcessId(current, nullptr) : 0;
    const bool attached = foregroundThread && foregroundThread != ourThread &&
                          AttachThreadInput(ourThread, foregroundThread, TRUE);
    BringWindowToTop(target);
    SetForegroundWindow(target);
    if (attached) AttachThreadInput(ourThread, foregroundThread, FALSE);
    return GetForegroundWindow() == target;
}

}  // namespace platform
