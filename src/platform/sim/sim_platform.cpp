#include "platform/sim/sim_desktop.h"

#include "platform/window_messages.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace {

struct SimWindow {
    platform::WindowId id;
    std::string className;
    platform::Rect rect;
    platform::Rect monitor;
    std::optional<platform::IntegrityLevel> integrity = platform::mediumIntegrity;
};

struct Desktop {
    std::vector<SimWindow> windows;
    platform::WindowId foreground = 0;
    int failingForegroundQueries = 0;
    std::vector<platform::WindowId> removeAfterEnumeration;
    std::array<bool, 256> keysDown{};
    platform::Point cursor;
    std::vector<int> randScript;
    std::size_t randNext = 0;
    std::uint32_t tickBase = 0;
    std::uint64_t now = 0;
    std::vector<std::string> trace;
    platform::HookProc keyboardHook = nullptr;
    platform::HookProc mouseHook = nullptr;
    // Installed, but the system no longer calls it.
    bool keyboardHookDropped = false;
    bool mouseHookDropped = false;
    std::uint32_t lastInput = 0;
    std::optional<platform::IntegrityLevel> ownIntegrity = platform::mediumIntegrity;
    bool keyboardHookFails = false;
    bool mouseHookFails = false;
    int passedOn = 0;
    std::vector<sim::NextHookCall> nextHookCalls;
    std::intptr_t nextHookResult = 0;
    std::vector<std::thread::id> sleepers;
    std::map<int, int> keyStateReads;
};

// Recursive: a hook procedure fired by a test calls back into the platform.
// Both are never destroyed: a worker thread still delivering when a test
// process exits keeps calling into the desktop while static objects go.
std::recursive_mutex& desktopMutex = *new std::recursive_mutex;
Desktop& desktop = *new Desktop;

using Lock = std::lock_guard<std::recursive_mutex>;

const SimWindow* findWindow(platform::WindowId id) {
    for (const auto& window : desktop.windows)
        if (window.id == id) return &window;
    return nullptr;
}

std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

void record(const std::string& what) {
    desktop.trace.push_back("t=" + std::to_string(desktop.now) + " " + what);
}

// Stand-ins for the hook handles: any non-null value serves.
char keyboardHookToken;
char mouseHookToken;

}  // namespace

namespace platform {

WindowId foregroundWindow() {
    Lock lock(desktopMutex);
    if (desktop.failingForegroundQueries > 0) {
        --desktop.failingForegroundQueries;
        return 0;
    }
    return desktop.foreground;
}

void windowClassName(WindowId window, char* buffer, std::size_t size) {
    std::memset(buffer, 0, size);
    if (size == 0) return;
    Lock lock(desktopMutex);
    if (const SimWindow* found = findWindow(window)) {
        const std::size_t length = std::min(found->className.size(), size - 1);
        std::memcpy(buffer, found->className.data(), length);
    }
}

void enumerateTopLevelWindows(WindowVisitor visit, void* context) {
    std::vector<WindowId> ids;
    {
        Lock lock(desktopMutex);
        for (const auto& window : desktop.windows) ids.push_back(window.id);
    }
    // The visitor runs outside the lock, as a real enumeration callback may
    // query other windows.
    for (WindowId id : ids) visit(id, context);
    Lock lock(desktopMutex);
    for (WindowId id : desktop.removeAfterEnumeration)
        std::erase_if(desktop.windows, [id](const SimWindow& w) { return w.id == id; });
    desktop.removeAfterEnumeration.clear();
}

bool windowRect(WindowId window, Rect& rect) {
    Lock lock(desktopMutex);
    const SimWindow* found = findWindow(window);
    if (!found) return false;
    rect = found->rect;
    return true;
}

Rect monitorRectOfWindow(WindowId window) {
    Lock lock(desktopMutex);
    const SimWindow* found = findWindow(window);
    return found ? found->monitor : sim::defaultMonitor;
}

// Client areas here have no frame: the client origin is the window's corner.
bool clientToScreen(WindowId window, Point& point) {
    Lock lock(desktopMutex);
    const SimWindow* found = findWindow(window);
    if (!found) return false;
    point.x += found->rect.left;
    point.y += found->rect.top;
    return true;
}

bool screenToClient(WindowId window, Point& point) {
    Lock lock(desktopMutex);
    const SimWindow* found = findWindow(window);
    if (!found) return false;
    point.x -= found->rect.left;
    point.y -= found->rect.top;
    return true;
}

bool postMessage(WindowId window, std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam) {
    Lock lock(desktopMutex);
    const SimWindow* found = findWindow(window);
    // UIPI: a window of a process above ours refuses the post.
    const bool refused = found && found->integrity && desktop.ownIntegrity && *found->integrity > *desktop.ownIntegrity;
    const char* outcome = !found ? "post-failed " : refused ? "post-refused " : "post ";
    record(outcome + hex(window) + " " + platform::messageName(message) + " w=" + hex(wParam) + " l=" + hex(lParam));
    return found && !refused;
}

std::optional<IntegrityLevel> windowIntegrityLevel(WindowId window) {
    Lock lock(desktopMutex);
    const SimWindow* found = findWindow(window);
    return found ? found->integrity : std::nullopt;
}

std::optional<IntegrityLevel> ownIntegrityLevel() {
    Lock lock(desktopMutex);
    return desktop.ownIntegrity;
}

void showWindow(WindowId window, int command) {
    Lock lock(desktopMutex);
    record("show " + hex(window) + " " + std::to_string(command));
}

Point cursorPos() {
    Lock lock(desktopMutex);
    return desktop.cursor;
}

void setCursorPos(int x, int y) {
    Lock lock(desktopMutex);
    desktop.cursor = {x, y};
    record("cursor " + std::to_string(x) + "," + std::to_string(y));
}

std::int16_t keyState(int virtualKey) {
    Lock lock(desktopMutex);
    ++desktop.keyStateReads[virtualKey];
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return desktop.keysDown[static_cast<std::size_t>(virtualKey)] ? static_cast<std::int16_t>(-128) : 0;
}

std::uint32_t tickCount() {
    Lock lock(desktopMutex);
    return desktop.tickBase + static_cast<std::uint32_t>(desktop.now);
}

std::uint32_t lastInputTick() {
    Lock lock(desktopMutex);
    return desktop.lastInput;
}

void sleepMs(std::uint32_t milliseconds) {
    Lock lock(desktopMutex);
    record("sleep " + std::to_string(milliseconds));
    desktop.now += milliseconds;
    desktop.sleepers.push_back(std::this_thread::get_id());
}

int runtimeRand() {
    Lock lock(desktopMutex);
    if (desktop.randNext >= desktop.randScript.size()) return 0;
    return desktop.randScript[desktop.randNext++];
}

void messageBox(const char* text, const char* caption, unsigned type) {
    Lock lock(desktopMutex);
    record(std::string("messagebox \"") + caption + "\" \"" + text + "\" " + hex(type));
}

HookHandle installHook(HookKind kind, HookProc proc) {
    Lock lock(desktopMutex);
    const bool keyboard = kind == HookKind::keyboard;
    record(std::string("hook-install ") + (keyboard ? "keyboard" : "mouse"));
    if (keyboard ? desktop.keyboardHookFails : desktop.mouseHookFails) return nullptr;
    (keyboard ? desktop.keyboardHook : desktop.mouseHook) = proc;
    (keyboard ? desktop.keyboardHookDropped : desktop.mouseHookDropped) = false;
    return keyboard ? static_cast<HookHandle>(&keyboardHookToken) : static_cast<HookHandle>(&mouseHookToken);
}

void removeHook(HookHandle hook) {
    Lock lock(desktopMutex);
    if (hook == &keyboardHookToken) {
        desktop.keyboardHook = nullptr;
        record("hook-remove keyboard");
    } else if (hook == &mouseHookToken) {
        desktop.mouseHook = nullptr;
        record("hook-remove mouse");
    }
}

HookHandle reinstallHook(HookHandle hook, HookKind kind, HookProc proc) {
    removeHook(hook);
    return installHook(kind, proc);
}

std::intptr_t callNextHook(HookHandle hook, int code, std::uintptr_t wParam, std::intptr_t lParam) {
    Lock lock(desktopMutex);
    ++desktop.passedOn;
    desktop.nextHookCalls.push_back({hook, code, wParam, lParam});
    return desktop.nextHookResult;
}

bool programIcon(int&, int&, std::uint32_t*, std::size_t) { return false; }

}  // namespace platform

namespace sim {

void reset() {
    Lock lock(desktopMutex);
    desktop = Desktop{};
}

void addWindow(WindowId id, const std::string& className, Rect rect, Rect monitor) {
    Lock lock(desktopMutex);
    desktop.windows.push_back({id, className, rect, monitor});
}

void removeWindow(WindowId id) {
    Lock lock(desktopMutex);
    std::erase_if(desktop.windows, [id](const SimWindow& w) { return w.id == id; });
}

void removeWindowAfterNextEnumeration(WindowId id) {
    Lock lock(desktopMutex);
    desktop.removeAfterEnumeration.push_back(id);
}

void setForeground(WindowId id) {
    Lock lock(desktopMutex);
    desktop.foreground = id;
}

void failForegroundQueries(int count) {
    Lock lock(desktopMutex);
    desktop.failingForegroundQueries = count;
}

void setWindowIntegrity(WindowId id, std::optional<platform::IntegrityLevel> level) {
    Lock lock(desktopMutex);
    for (auto& window : desktop.windows)
        if (window.id == id) window.integrity = level;
}

void setOwnIntegrity(std::optional<platform::IntegrityLevel> level) {
    Lock lock(desktopMutex);
    desktop.ownIntegrity = level;
}

void setKeyDown(int virtualKey, bool down) {
    Lock lock(desktopMutex);
    if (virtualKey >= 0 && virtualKey <= 255) desktop.keysDown[static_cast<std::size_t>(virtualKey)] = down;
}

void setCursor(Point point) {
    Lock lock(desktopMutex);
    desktop.cursor = point;
}

void scriptRand(const std::vector<int>& values) {
    Lock lock(desktopMutex);
    desktop.randScript = values;
    desktop.randNext = 0;
}

void setTickBase(std::uint32_t base) {
    Lock lock(desktopMutex);
    desktop.tickBase = base;
}

void advance(std::uint32_t milliseconds) {
    Lock lock(desktopMutex);
    desktop.now += milliseconds;
}

std::uint64_t now() {
    Lock lock(desktopMutex);
    return desktop.now;
}

void failHookInstall(platform::HookKind kind, bool fail) {
    Lock lock(desktopMutex);
    (kind == platform::HookKind::keyboard ? desktop.keyboardHookFails : desktop.mouseHookFails) = fail;
}

namespace {

// Input reaches the desktop, and so its last-input tick, whether or not a
// hook sees it; the procedure that sees it, or null.
platform::HookProc registerInput(platform::HookKind kind) {
    Lock lock(desktopMutex);
    desktop.lastInput = platform::tickCount();
    if (kind == platform::HookKind::keyboard) return desktop.keyboardHookDropped ? nullptr : desktop.keyboardHook;
    return desktop.mouseHookDropped ? nullptr : desktop.mouseHook;
}

}  // namespace

void dropHook(platform::HookKind kind) {
    Lock lock(desktopMutex);
    (kind == platform::HookKind::keyboard ? desktop.keyboardHookDropped : desktop.mouseHookDropped) = true;
}

void inputToUnseenWindow() {
    Lock lock(desktopMutex);
    desktop.lastInput = platform::tickCount();
}

std::intptr_t fireKeyboardHook(std::uint32_t message, const platform::KeyboardEvent& event, int code) {
    const platform::HookProc proc = registerInput(platform::HookKind::keyboard);
    if (!proc) return 0;
    return proc(code, message, reinterpret_cast<std::intptr_t>(&event));
}

std::intptr_t fireMouseHook(std::uint32_t message, const platform::MouseEvent& event, int code) {
    const platform::HookProc proc = registerInput(platform::HookKind::mouse);
    if (!proc) return 0;
    return proc(code, message, reinterpret_cast<std::intptr_t>(&event));
}

int passedOnCount() {
    Lock lock(desktopMutex);
    return desktop.passedOn;
}

std::vector<NextHookCall> nextHookCalls() {
    Lock lock(desktopMutex);
    return desktop.nextHookCalls;
}

void setNextHookResult(std::intptr_t result) {
    Lock lock(desktopMutex);
    desktop.nextHookResult = result;
}

std::map<int, int> keyStateReads() {
    Lock lock(desktopMutex);
    return desktop.keyStateReads;
}

void clearKeyStateReads() {
    Lock lock(desktopMutex);
    desktop.keyStateReads.clear();
}

int sleepsOnThread(std::thread::id thread) {
    Lock lock(desktopMutex);
    return static_cast<int>(std::count(desktop.sleepers.begin(), desktop.sleepers.end(), thread));
}

std::vector<std::string> trace() {
    Lock lock(desktopMutex);
    return desktop.trace;
}

std::string traceText() {
    std::string text;
    for (const auto& line : trace()) text += line + "\n";
    return text;
}

void clearTrace() {
    Lock lock(desktopMutex);
    desktop.trace.clear();
}

std::vector<std::string> posts() {
    std::vector<std::string> result;
    for (const auto& line : trace()) {
        const auto space = line.find(' ');
        const std::string what = line.substr(space + 1);
        if (what.starts_with("post")) result.push_back(what);
    }
    return result;
}

}  // namespace sim
