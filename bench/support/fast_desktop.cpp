/*
 * Answers the platform layer's window, key, cursor, clock, sleep and hook calls from one in-memory
 * desktop, which benchmarks arrange through the fast_desktop functions. Windows live in a fixed
 * array and a window's id is computed from its index, so every lookup is arithmetic; reset empties
 * the array, and ids handed out before it stop resolving. Posting a message only counts it and, if
 * an observer is set, reports it to that observer. The post and key-query counters and the
 * observer are atomic, so those calls may come from other threads, while the desktop itself is
 * plain data that the benchmark sets up before measuring.
 */
#include "support/fast_desktop.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>

namespace {

struct FastWindow {
    // Class names longer than 63 characters are cut short so that a terminator always fits.
    char className[64];
    std::size_t classLength;
    platform::Rect rect;
};

// Handles look like the system's: multiples of 0x10 above a base, so a lookup
// is a subtraction and a bounds check, not a search.
constexpr platform::WindowId firstWindowId = 0x10010;
constexpr platform::WindowId windowIdStep = 0x10;

struct Desktop {
    std::array<FastWindow, fast_desktop::maxWindows> windows;
    std::size_t windowCount = 0;
    platform::WindowId foreground = 0;
    // Indexed by virtual-key code, from 0 to 255.
    std::array<bool, 256> keysDown{};
    std::uint32_t tick = 0;
    platform::Point cursor;
};

Desktop desktop;
std::atomic<std::uint64_t> posts{0};
std::atomic<std::uint64_t> keyStateQueries{0};
std::atomic<fast_desktop::PostObserver> postObserver{nullptr};

const FastWindow* findWindow(platform::WindowId id) {
    // 0x10030 is index 2, whereas 0x10018 falls between steps and finds nothing, as does any id
    // below the base, such as 0.
    if (id < firstWindowId || (id - firstWindowId) % windowIdStep != 0) return nullptr;
    const std::size_t index = (id - firstWindowId) / windowIdStep;
    return index < desktop.windowCount ? &desktop.windows[index] : nullptr;
}

platform::WindowId idOfIndex(std::size_t index) { return firstWindowId + index * windowIdStep; }

// Only its address is used, as the non-null handle returned for every installed hook.
char hookToken;

}  // namespace

namespace fast_desktop {

void reset() {
    // Only the count is cleared; the old entries are overwritten by the next addWindow calls.
    desktop.windowCount = 0;
    desktop.foreground = 0;
    desktop.keysDown.fill(false);
    desktop.tick = 0;
    desktop.cursor = {};
    posts.store(0);
    keyStateQueries.store(0);
    postObserver.store(nullptr);
}

WindowId addWindow(const char* className, Rect rect) {
    // 0 is never a valid id, because ids start at the base.
    if (desktop.windowCount == maxWindows) return 0;
    FastWindow& window = desktop.windows[desktop.windowCount];
    window.classLength = std::min(std::strlen(className), sizeof window.className - 1);
    std::memcpy(window.className, className, window.classLength);
    window.className[window.classLength] = '\0';
    window.rect = rect;
    return idOfIndex(desktop.windowCount++);
}

void setForeground(WindowId window) { desktop.foreground = window; }
// The cast keeps the index in range, so 0x131 sets the same entry as 0x31.
void setKeyDown(int virtualKey, bool down) { desktop.keysDown[static_cast<std::uint8_t>(virtualKey)] = down; }
void setTick(std::uint32_t tick) { desktop.tick = tick; }
void advanceTick(std::uint32_t milliseconds) { desktop.tick += milliseconds; }
std::uint64_t postCount() { return posts.load(std::memory_order_relaxed); }
std::uint64_t keyStateReads() { return keyStateQueries.load(std::memory_order_relaxed); }
void setPostObserver(PostObserver observer) { postObserver.store(observer); }

}  // namespace fast_desktop

namespace platform {

WindowId foregroundWindow() { return desktop.foreground; }

void windowClassName(WindowId window, char* buffer, std::size_t size) {
    // Zeroing the whole buffer first leaves a terminator after the copied name, and leaves an
    // empty name for an unknown window.
    std::memset(buffer, 0, size);
    if (size == 0) return;
    if (const FastWindow* found = findWindow(window))
        std::memcpy(buffer, found->className, std::min(found->classLength, size - 1));
}

// Asked afresh every time, as the test simulator does: the benchmarks measure
// our own work, not the Win32 layer's memory.
void recentWindowClassName(WindowId window, char* buffer, std::size_t size) {
    windowClassName(window, buffer, size);
}

// The executable of every window is one game's; asked afresh every time, as
// the class names are.
constexpr char everyExecutable[] = "Wow.exe";

std::uint32_t windowProcessId(WindowId window) {
    // Each window gets its own nonzero process id; for example, 0x10010 gives 0x1001.
    return findWindow(window) ? static_cast<std::uint32_t>(window >> 4) : 0;
}

std::string windowExecutableName(WindowId window) { return findWindow(window) ? everyExecutable : ""; }

void recentWindowExecutableName(WindowId window, char* buffer, std::size_t size) {
    std::memset(buffer, 0, size);
    if (size == 0 || !findWindow(window)) return;
    std::memcpy(buffer, everyExecutable, std::min(sizeof everyExecutable - 1, size - 1));
}

std::optional<std::string> processCommandLine(std::uint32_t) { return std::nullopt; }
std::string windowTitle(WindowId) { return {}; }
bool setWindowTitle(WindowId, const std::string&) { return false; }
void flashWindow(WindowId) {}
int windowMemberTag(WindowId) { return 0; }
bool setWindowMemberTag(WindowId, int) { return false; }

void enumerateTopLevelWindows(WindowVisitor visit, void* context) {
    for (std::size_t i = 0; i < desktop.windowCount; ++i) visit(idOfIndex(i), context);
}

bool windowRect(WindowId window, Rect& rect) {
    const FastWindow* found = findWindow(window);
    if (!found) return false;
    rect = found->rect;
    return true;
}

Rect monitorRectOfWindow(WindowId) { return fast_desktop::fullScreen; }

bool clientToScreen(WindowId window, Point& point) {
    const FastWindow* found = findWindow(window);
    if (!found) return false;
    // For a rect whose left is 1280 and top is 0, client point (10, 5) becomes screen point (1290,
    // 5), and screenToClient undoes the shift.
    point.x += found->rect.left;
    point.y += found->rect.top;
    return true;
}

bool screenToClient(WindowId window, Point& point) {
    const FastWindow* found = findWindow(window);
    if (!found) return false;
    point.x -= found->rect.left;
    point.y -= found->rect.top;
    return true;
}

bool postMessage(WindowId window, std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam) {
    // The post is counted before the observer runs, and it is reported as posted whether or not
    // the window exists.
    posts.fetch_add(1, std::memory_order_relaxed);
    if (const auto observer = postObserver.load(std::memory_order_relaxed)) observer(window, message, wParam, lParam);
    return true;
}

void showWindow(WindowId, int) {}
// The benchmarks' windows are never maximised or minimised.
WindowSizeState windowSizeState(WindowId) { return WindowSizeState::normal; }
Point cursorPos() { return desktop.cursor; }
void setCursorPos(int x, int y) { desktop.cursor = {x, y}; }

std::int16_t keyState(int virtualKey) {
    keyStateQueries.fetch_add(1, std::memory_order_relaxed);
    if (virtualKey < 0 || virtualKey > 255) return 0;
    // A held key reads as -128, a negative value with bit 15 set.
    return desktop.keysDown[static_cast<std::size_t>(virtualKey)] ? static_cast<std::int16_t>(-128) : 0;
}

void keyStates(const int* virtualKeys, std::size_t count, std::int16_t* states) {
    // Each key goes through keyState, so each one adds to keyStateReads.
    for (std::size_t i = 0; i < count; ++i) states[i] = keyState(virtualKeys[i]);
}

std::uint32_t tickCount() { return desktop.tick; }
void sleepMs(std::uint32_t) {}

// Like sleepMs, costs nothing: a record's delay passes at once.
struct WakeableSleep {};
// Allocated with new, so each one must be given back through deleteWakeableSleep.
WakeableSleep& newWakeableSleep() { return *new WakeableSleep; }
void deleteWakeableSleep(WakeableSleep& sleep) { delete &sleep; }
bool sleepUnlessWoken(WakeableSleep&, std::uint32_t) { return true; }
void wakeSleeper(WakeableSleep&) {}
// Always returns 0, so anything drawn from it repeats from run to run.
int runtimeRand() { return 0; }
void messageBox(const char*, const char*, unsigned) {}

HookHandle installHook(HookKind, HookProc) { return &hookToken; }
void removeHook(HookHandle) {}
std::intptr_t callNextHook(HookHandle, int, std::uintptr_t, std::intptr_t) { return 0; }

bool programIcon(int&, int&, std::uint32_t*, std::size_t) { return false; }

}  // namespace platform
