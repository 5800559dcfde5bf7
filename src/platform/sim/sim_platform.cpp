/*
 * Implements the platform functions over one in-memory desktop, along with the sim controls that
 * tests use to shape that desktop and read its trace. Every call takes the single recursive
 * desktopMutex and reads or changes the Desktop record; each side effect appends a line stamped
 * with virtual time through record. Window placement (styles, size states, monitors, foreground
 * refusal) lives in a separate Placement table keyed by window id, and started programs live in a
 * Processes record; sim::reset clears all three together. Visitors and test callbacks run after
 * the lock is released, over data copied while it was held.
 */
#include "platform/sim/sim_desktop.h"

#include "platform/window_messages.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// One top-level window as the platform functions see it: monitor is the rectangle of the monitor
// it is on, which moveWindow updates, and tag is what windowMemberTag and setWindowMemberTag read
// and write. A window found nowhere in Desktop::windows counts as gone for every query.
struct SimWindow {
    platform::WindowId id;
    std::string className;
    platform::Rect rect;
    platform::Rect monitor;
    // Starts at the same level as Desktop::ownIntegrity, so posts to it are not refused until a
    // test raises it; nullopt means its process cannot be queried.
    std::optional<platform::IntegrityLevel> integrity = platform::mediumIntegrity;
    std::uint32_t processId = 0;
    std::string executable;
    std::string title;
    int tag = 0;
};

// All desktop state except placement and processes. reset replaces it with a default-constructed
// one, so every field's initial value is also its value after a reset.
struct Desktop {
    std::vector<SimWindow> windows;
    platform::WindowId foreground = 0;
    // How many of the coming foregroundWindow calls still answer 0; it counts down to zero.
    int failingForegroundQueries = 0;
    // Ids to erase when the current or next enumeration ends; the list is cleared after each
    // enumeration.
    std::vector<platform::WindowId> removeAfterEnumeration;
    // Indexed by virtual key 0 to 255; a key outside that range is never down.
    std::array<bool, 256> keysDown{};
    platform::Point cursor;
    std::vector<int> randScript;
    std::size_t randNext = 0;
    std::uint32_t tickBase = 0;
    // Virtual milliseconds since reset, kept in 64 bits so it never wraps; tickCount cuts it to 32
    // bits.
    std::uint64_t now = 0;
    std::vector<std::string> trace;
    platform::HookProc keyboardHook = nullptr;
    platform::HookProc mouseHook = nullptr;
    // Installed, but the system no longer calls it.
    bool keyboardHookDropped = false;
    bool mouseHookDropped = false;
    // Kept in tickCount units, so it wraps as tickCount does.
    std::uint32_t lastInput = 0;
    std::optional<platform::IntegrityLevel> ownIntegrity = platform::mediumIntegrity;
    bool keyboardHookFails = false;
    bool mouseHookFails = false;
    int passedOn = 0;
    std::vector<sim::NextHookCall> nextHookCalls;
    std::intptr_t nextHookResult = 0;
    // One entry per sleepMs call, by thread; sleepUnlessWoken adds nothing here.
    std::vector<std::thread::id> sleepers;
    // Reads per virtual key, including keys outside 0 to 255.
    std::map<int, int> keyStateReads;
    std::function<void(std::uint64_t until)> duringSleep;
    std::map<std::string, std::string> startupEntries;
    // One copy per session: whether a process holds the claim, and the main
    // window marked by the one that does (another process's, as the program
    // sees it).
    bool sessionClaimed = false;
    platform::WindowId markedMainWindow = 0;
};

// Recursive: a hook procedure fired by a test calls back into the platform.
// Both are never destroyed: a worker thread still delivering when a test
// process exits keeps calling into the desktop while static objects go.
std::recursive_mutex& desktopMutex = *new std::recursive_mutex;
Desktop& desktop = *new Desktop;

using Lock = std::lock_guard<std::recursive_mutex>;

// Linear search in Z-order; when two windows share an id, the earlier one answers. It takes no
// lock, so callers hold desktopMutex, and the pointer lasts only until desktop.windows next
// changes.
const SimWindow* findWindow(platform::WindowId id) {
    for (const auto& window : desktop.windows)
        if (window.id == id) return &window;
    return nullptr;
}

// Uppercase hexadecimal with a 0x prefix, as ids appear in the trace: 32 gives "0x20" and 0 gives
// "0x0". The 24 characters hold the prefix, 16 digits and the terminator.
std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

// Stamps the line with virtual time, not the tick count, so setTickBase leaves trace lines
// unchanged; callers hold desktopMutex.
void record(const std::string& what) {
    desktop.trace.push_back("t=" + std::to_string(desktop.now) + " " + what);
}

// Stand-ins for the hook handles: any non-null value serves.
char keyboardHookToken;
char mouseHookToken;

}  // namespace

namespace {
// Window placement (the end of this file).
void resetPlacement();
// Both helpers expect desktopMutex to be held; findMutableWindow follows the same first-match rule
// as findWindow.
void forgetPlacement(platform::WindowId id);
SimWindow* findMutableWindow(platform::WindowId id);
// Started programs (the end of this file).
void resetProcesses();
}  // namespace

namespace platform {

// While failingForegroundQueries is above zero, each call uses one up and answers 0: after
// failForegroundQueries(2), the first two calls answer 0 and the third answers the real
// foreground.
WindowId foregroundWindow() {
    Lock lock(desktopMutex);
    if (desktop.failingForegroundQueries > 0) {
        --desktop.failingForegroundQueries;
        return 0;
    }
    return desktop.foreground;
}

// Always leaves a terminated string: the buffer is zeroed first, then at most size - 1 characters
// are copied, so with size 8 the class "ClientWindow" comes back as "ClientW". An unknown window
// gives the empty string.
void windowClassName(WindowId window, char* buffer, std::size_t size) {
    std::memset(buffer, 0, size);
    if (size == 0) return;
    Lock lock(desktopMutex);
    if (const SimWindow* found = findWindow(window)) {
        const std::size_t length = std::min(found->className.size(), size - 1);
        std::memcpy(buffer, found->className.data(), length);
    }
}

// The simulated desktop asks its table every time, so a test may give an id
// another class between two enumerations.
void recentWindowClassName(WindowId window, char* buffer, std::size_t size) {
    windowClassName(window, buffer, size);
}

// Ids are copied under the lock, so a window added during the visits is not visited, and a window
// removed during them is still visited by id.
void enumerateTopLevelWindows(WindowVisitor visit, void* context) {
    std::vector<WindowId> ids;
    {
        Lock lock(desktopMutex);
        for (const auto& window : desktop.windows) ids.push_back(window.id);
    }
    // The visitor runs outside the lock, as a real enumeration callback may
    // query other windows.
    for (WindowId id : ids) visit(id, context);
    // Removal waits until every visitor has run, so a visitor can still query the window; a later
    // post to it fails.
    Lock lock(desktopMutex);
    for (WindowId id : desktop.removeAfterEnumeration)
        std::erase_if(desktop.windows, [id](const SimWindow& w) { return w.id == id; });
    desktop.removeAfterEnumeration.clear();
}

// For an unknown window, rect is left as it was and the answer is false; windowRects relies on
// this to give {} for a gone window.
bool windowRect(WindowId window, Rect& rect) {
    Lock lock(desktopMutex);
    const SimWindow* found = findWindow(window);
    if (!found) return false;
    rect = found->rect;
    return true;
}

// An unknown window reports the default monitor rather than failing.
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
    // For a window at (100, 50), client point (10, 20) becomes screen point (110, 70);
    // screenToClient undoes this.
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

// Every post is traced as post, post-failed (unknown window) or post-refused, and only a plain
// post answers true. A refusal needs both levels known: if either the window's level or our own is
// nullopt, the post goes through.
bool postMessage(WindowId window, std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam) {
    Lock lock(desktopMutex);
    const SimWindow* found = findWindow(window);
    // UIPI: a window of a process above ours refuses the post.
    const bool refused = found && found->integrity && desktop.ownIntegrity && *found->integrity > *desktop.ownIntegrity;
    const char* outcome = !found ? "post-failed " : refused ? "post-refused " : "post ";
    record(outcome + hex(window) + " " + platform::messageName(message) + " w=" + hex(wParam) + " l=" + hex(lParam));
    return found && !refused;
}

// Answers nullopt both for an unknown window and for one whose level was set to nothing.
std::optional<IntegrityLevel> windowIntegrityLevel(WindowId window) {
    Lock lock(desktopMutex);
    const SimWindow* found = findWindow(window);
    return found ? found->integrity : std::nullopt;
}

// Asked afresh, so a test may change a level between two looks.
std::optional<IntegrityLevel> recentWindowIntegrityLevel(WindowId window) { return windowIntegrityLevel(window); }

std::optional<IntegrityLevel> ownIntegrityLevel() {
    Lock lock(desktopMutex);
    return desktop.ownIntegrity;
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

// The read is counted before the range check, so out-of-range keys also appear in keyStateReads. A
// down key answers -128, whose high bit is set as GetKeyState sets it for a pressed key; an up key
// answers 0, and no toggle bit is ever set.
std::int16_t keyState(int virtualKey) {
    Lock lock(desktopMutex);
    ++desktop.keyStateReads[virtualKey];
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return desktop.keysDown[static_cast<std::size_t>(virtualKey)] ? static_cast<std::int16_t>(-128) : 0;
}

// Each key goes through keyState, so each one counts as a read and takes the lock separately.
void keyStates(const int* virtualKeys, std::size_t count, std::int16_t* states) {
    for (std::size_t i = 0; i < count; ++i) states[i] = keyState(virtualKeys[i]);
}

// Wraps in 32 bits: with tick base 0xFFFFFF00 and 512 ms of virtual time, the answer is 0x100.
std::uint32_t tickCount() {
    Lock lock(desktopMutex);
    return desktop.tickBase + static_cast<std::uint32_t>(desktop.now);
}

std::uint32_t lastInputTick() {
    Lock lock(desktopMutex);
    return desktop.lastInput;
}

// Records the sleep and notes the thread first, then lets the during-sleep callback act, then
// moves the clock to the sleep's end. The max keeps time from going back: from t=100, a 500 ms
// sleep ends at 600 whether the callback stopped at 400 or another thread had already reached 700,
// in which case the clock stays at 700.
void sleepMs(std::uint32_t milliseconds) {
    std::function<void(std::uint64_t)> duringSleep;
    std::uint64_t until = 0;
    {
        Lock lock(desktopMutex);
        record("sleep " + std::to_string(milliseconds));
        until = desktop.now + milliseconds;
        desktop.sleepers.push_back(std::this_thread::get_id());
        // Copied so the callback runs without the lock and can replace itself from inside.
        duringSleep = desktop.duringSleep;
    }
    // Outside the lock: what happens meanwhile calls into the desktop.
    if (duringSleep) duringSleep(until);
    Lock lock(desktopMutex);
    desktop.now = std::max(desktop.now, until);
}


// One sleeper's wake flag, guarded by its own mutex rather than desktopMutex, so waking never
// waits on the desktop.
struct WakeableSleep {
    std::mutex mutex;
    std::condition_variable condition;
    bool woken = false;
};

// The caller owns the object and hands it back through deleteWakeableSleep.
WakeableSleep& newWakeableSleep() { return *new WakeableSleep; }

void deleteWakeableSleep(WakeableSleep& sleep) { delete &sleep; }

// The flag is set under the mutex and the notify comes after the mutex is released; a wake that
// arrives before the sleep begins is kept, so the next sleepUnlessWoken returns at once.
void wakeSleeper(WakeableSleep& sleep) {
    {
        std::lock_guard held(sleep.mutex);
        sleep.woken = true;
    }
    sleep.condition.notify_all();
}

// Recorded as a sleep; the wait is real, so a test can cut it short from
// another thread. The clock moves on by the time asked only when it ran out.
bool sleepUnlessWoken(WakeableSleep& sleep, std::uint32_t milliseconds) {
    {
        Lock lock(desktopMutex);
        record("sleep " + std::to_string(milliseconds));
    }
    std::unique_lock held(sleep.mutex);
    // The predicate is checked before any waiting, so an earlier wake counts; the wait runs on the
    // real clock, capped at milliseconds.
    const bool woken = sleep.condition.wait_for(held, std::chrono::milliseconds(milliseconds), [&] { return sleep.woken; });
    // Cleared so that one wake ends only one sleep.
    sleep.woken = false;
    held.unlock();
    // Woken early, the virtual clock stays put, so the trace shows the sleep with no time passing;
    // the answer is true only when the time ran out. Unlike sleepMs, this neither calls the
    // during-sleep callback nor counts toward sleepsOnThread.
    if (!woken) {
        Lock lock(desktopMutex);
        desktop.now += milliseconds;
    }
    return !woken;
}

// Answers the scripted values in order, then 0 on every later call until scriptRand sets a new
// script.
int runtimeRand() {
    Lock lock(desktopMutex);
    if (desktop.randNext >= desktop.randScript.size()) return 0;
    return desktop.randScript[desktop.randNext++];
}

// Traced as the caption, then the text, each in quotes, then the type flags in hex; the call
// returns at once.
void messageBox(const char* text, const char* caption, unsigned type) {
    Lock lock(desktopMutex);
    record(std::string("messagebox \"") + caption + "\" \"" + text + "\" " + hex(type));
}

// Every attempt is traced, failing ones included; a failing install answers null and leaves any
// earlier procedure of that kind in place. A successful install replaces the procedure and clears
// a drop, so the hook fires again after dropHook. The handle is the kind's token address, the same
// on every install, which is how removeHook tells the two kinds apart.
HookHandle installHook(HookKind kind, HookProc proc) {
    Lock lock(desktopMutex);
    const bool keyboard = kind == HookKind::keyboard;
    record(std::string("hook-install ") + (keyboard ? "keyboard" : "mouse"));
    if (keyboard ? desktop.keyboardHookFails : desktop.mouseHookFails) return nullptr;
    (keyboard ? desktop.keyboardHook : desktop.mouseHook) = proc;
    (keyboard ? desktop.keyboardHookDropped : desktop.mouseHookDropped) = false;
    return keyboard ? static_cast<HookHandle>(&keyboardHookToken) : static_cast<HookHandle>(&mouseHookToken);
}

// A handle that is neither token, null included, changes nothing and leaves no trace line; the
// dropped flag stays as it is.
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

// Traced as a remove followed by an install; if the install fails, that kind is left with no hook
// at all.
HookHandle reinstallHook(HookHandle hook, HookKind kind, HookProc proc) {
    removeHook(hook);
    return installHook(kind, proc);
}

// Answers whatever setNextHookResult last set, 0 after reset, so a test can check that the hook
// returns what the next hook gave.
std::intptr_t callNextHook(HookHandle hook, int code, std::uintptr_t wParam, std::intptr_t lParam) {
    Lock lock(desktopMutex);
    ++desktop.passedOn;
    desktop.nextHookCalls.push_back({hook, code, wParam, lParam});
    return desktop.nextHookResult;
}

// No icon is available here; the output arguments are left untouched.
bool programIcon(int&, int&, std::uint32_t*, std::size_t) { return false; }

// Answers 0 for an unknown window, the same as for a window whose process was never set.
std::uint32_t windowProcessId(WindowId window) {
    Lock lock(desktopMutex);
    const SimWindow* found = findWindow(window);
    return found ? found->processId : 0;
}

std::string windowExecutableName(WindowId window) {
    Lock lock(desktopMutex);
    const SimWindow* found = findWindow(window);
    return found ? found->executable : std::string();
}

// Same truncation rule as windowClassName; size 0 writes nothing.
void recentWindowExecutableName(WindowId window, char* buffer, std::size_t size) {
    if (size == 0) return;
    std::memset(buffer, 0, size);
    Lock lock(desktopMutex);
    if (const SimWindow* found = findWindow(window))
        std::memcpy(buffer, found->executable.data(), std::min(found->executable.size(), size - 1));
}

std::string windowTitle(WindowId window) {
    Lock lock(desktopMutex);
    const SimWindow* found = findWindow(window);
    return found ? found->title : std::string();
}

// The attempt is traced either way, as title-failed for an unknown window; setWindowTitleQuietly
// changes a title with no trace line.
bool setWindowTitle(WindowId window, const std::string& title) {
    Lock lock(desktopMutex);
    SimWindow* found = findMutableWindow(window);
    record((found ? "title " : "title-failed ") + hex(window) + " " + title);
    if (!found) return false;
    found->title = title;
    return true;
}

// Traced for any id, known or not; nothing about the window changes.
void flashWindow(WindowId window) {
    Lock lock(desktopMutex);
    record("flash " + hex(window));
}

int windowMemberTag(WindowId window) {
    Lock lock(desktopMutex);
    const SimWindow* found = findWindow(window);
    return found ? found->tag : 0;
}

// Traced as tag or tag-failed; an unknown window keeps no tag.
bool setWindowMemberTag(WindowId window, int tag) {
    Lock lock(desktopMutex);
    SimWindow* found = findMutableWindow(window);
    record((found ? "tag " : "tag-failed ") + hex(window) + " " + std::to_string(tag));
    if (!found) return false;
    found->tag = tag;
    return true;
}

// nullopt when the Run key holds no value by that name.
std::optional<std::string> startupEntry(const char* name) {
    Lock lock(desktopMutex);
    const auto entry = desktop.startupEntries.find(name);
    if (entry == desktop.startupEntries.end()) return std::nullopt;
    return entry->second;
}

// Always succeeds, overwriting any value with the same name.
bool setStartupEntry(const char* name, const std::string& command) {
    Lock lock(desktopMutex);
    desktop.startupEntries[name] = command;
    record(std::string("run-key set ") + name + " " + command);
    return true;
}

// Traced and answers true even when no such value existed.
bool removeStartupEntry(const char* name) {
    Lock lock(desktopMutex);
    desktop.startupEntries.erase(name);
    record(std::string("run-key remove ") + name);
    return true;
}

}  // namespace platform

namespace sim {

// Replaces all three records under the lock; the during-sleep and start callbacks are dropped
// along with them.
void reset() {
    Lock lock(desktopMutex);
    desktop = Desktop{};
    resetPlacement();
    resetProcesses();
}

// Appended at the end, so the newest window is enumerated last, with default process, title, tag
// and integrity. Its placement is forgotten so that a reused id starts normal with the default
// style; this also wipes any setWindowRefusesMoves or setWindowRescalesWithDpi made before the
// add.
void addWindow(WindowId id, const std::string& className, Rect rect, Rect monitor) {
    Lock lock(desktopMutex);
    desktop.windows.push_back({id, className, rect, monitor});
    forgetPlacement(id);
}

// Every window with this id is removed; its placement entry stays until the id is added again.
void removeWindow(WindowId id) {
    Lock lock(desktopMutex);
    std::erase_if(desktop.windows, [id](const SimWindow& w) { return w.id == id; });
}

// The id need not exist yet; if it is absent when the enumeration ends, it is simply dropped from
// the list.
void removeWindowAfterNextEnumeration(WindowId id) {
    Lock lock(desktopMutex);
    desktop.removeAfterEnumeration.push_back(id);
}

// Changes every window with this id; an unknown id is ignored, and nothing is traced.
void setWindowProcess(WindowId id, std::uint32_t processId, const std::string& executable) {
    Lock lock(desktopMutex);
    for (auto& window : desktop.windows)
        if (window.id == id) {
            window.processId = processId;
            window.executable = executable;
        }
}

void setWindowTitleQuietly(WindowId id, const std::string& title) {
    Lock lock(desktopMutex);
    for (auto& window : desktop.windows)
        if (window.id == id) window.title = title;
}

// Not traced and not checked: any id, even one with no window, becomes the foreground.
void setForeground(WindowId id) {
    Lock lock(desktopMutex);
    desktop.foreground = id;
}

// Replaces any count still pending rather than adding to it.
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

// Keys outside 0 to 255 are ignored.
void setKeyDown(int virtualKey, bool down) {
    Lock lock(desktopMutex);
    if (virtualKey >= 0 && virtualKey <= 255) desktop.keysDown[static_cast<std::size_t>(virtualKey)] = down;
}

// Not traced, unlike setCursorPos; only the program's own cursor moves count as side effects.
void setCursor(Point point) {
    Lock lock(desktopMutex);
    desktop.cursor = point;
}

// Starts again from the first value, even when the script is the same.
void scriptRand(const std::vector<int>& values) {
    Lock lock(desktopMutex);
    desktop.randScript = values;
    desktop.randNext = 0;
}

void setTickBase(std::uint32_t base) {
    Lock lock(desktopMutex);
    desktop.tickBase = base;
}

void setDuringSleep(std::function<void(std::uint64_t until)> happenings) {
    Lock lock(desktopMutex);
    desktop.duringSleep = std::move(happenings);
}

// Not traced; a sleep that ends before the new time does not move the clock back, since sleepMs
// keeps the later time.
void advance(std::uint32_t milliseconds) {
    Lock lock(desktopMutex);
    desktop.now += milliseconds;
}

std::uint64_t now() {
    Lock lock(desktopMutex);
    return desktop.now;
}

// Takes effect at the next install; a hook already in place stays installed.
void failHookInstall(platform::HookKind kind, bool fail) {
    Lock lock(desktopMutex);
    (kind == platform::HookKind::keyboard ? desktop.keyboardHookFails : desktop.mouseHookFails) = fail;
}

namespace {

// Input reaches the desktop, and so its last-input tick, whether or not a
// hook sees it; the procedure that sees it, or null.
platform::HookProc registerInput(platform::HookKind kind) {
    Lock lock(desktopMutex);
    // tickCount locks again, which the recursive mutex allows; the hook's procedure is called by
    // the caller after this lock is released.
    desktop.lastInput = platform::tickCount();
    if (kind == platform::HookKind::keyboard) return desktop.keyboardHookDropped ? nullptr : desktop.keyboardHook;
    return desktop.mouseHookDropped ? nullptr : desktop.mouseHook;
}

}  // namespace

// The procedure stays stored, and the next successful install clears the flag.
void dropHook(platform::HookKind kind) {
    Lock lock(desktopMutex);
    (kind == platform::HookKind::keyboard ? desktop.keyboardHookDropped : desktop.mouseHookDropped) = true;
}

void inputToUnseenWindow() {
    Lock lock(desktopMutex);
    desktop.lastInput = platform::tickCount();
}

// The last-input tick is updated first, whether or not a hook fires. The procedure gets the
// message as wParam and the event's address as lParam, and the event lives for the whole call.
// With no hook, or a dropped one, the answer is 0 and callNextHook is never reached.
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

// Counts only sleepMs calls.
int sleepsOnThread(std::thread::id thread) {
    Lock lock(desktopMutex);
    return static_cast<int>(std::count(desktop.sleepers.begin(), desktop.sleepers.end(), thread));
}

std::vector<std::string> trace() {
    Lock lock(desktopMutex);
    return desktop.trace;
}

// Each line ends with a newline; an empty trace gives an empty text.
std::string traceText() {
    std::string text;
    for (const auto& line : trace()) text += line + "\n";
    return text;
}

void clearTrace() {
    Lock lock(desktopMutex);
    desktop.trace.clear();
}

// Drops everything up to the first space (the time stamp) and keeps lines whose effect starts with
// post, so post-failed and post-refused lines are kept too.
std::vector<std::string> posts() {
    std::vector<std::string> result;
    for (const auto& line : trace()) {
        const auto space = line.find(' ');
        const std::string what = line.substr(space + 1);
        if (what.starts_with("post")) result.push_back(what);
    }
    return result;
}

std::map<std::string, std::string> startupEntries() {
    Lock lock(desktopMutex);
    return desktop.startupEntries;
}

// Replaces the whole Run key without a trace line.
void setStartupEntries(const std::map<std::string, std::string>& entries) {
    Lock lock(desktopMutex);
    desktop.startupEntries = entries;
}

}  // namespace sim

// --- Window placement: monitors, moving, styles, size states, foreground ----

namespace {

// The state a window gets on first use through placementOf; the defaults are what every window has
// before a test changes them.
struct WindowPlacement {
    std::uint32_t style = platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE;
    platform::WindowSizeState sizeState = platform::WindowSizeState::normal;
    // Where a minimised window comes back to; its rectangle meanwhile is the
    // icon's place far off screen, as Windows reports it.
    platform::Rect restoredRect;
    bool refusesMoves = false;
    bool rescalesWithDpi = false;
};

// Kept apart from Desktop but guarded by the same desktopMutex, and never destroyed either.
struct Placement {
    // One primary monitor at 96 DPI, with defaultMonitor as both of its rectangles; monitorOfRect
    // needs at least one monitor, and setMonitors keeps it that way.
    std::vector<platform::Monitor> monitors{{sim::defaultMonitor, sim::defaultMonitor, 96, true}};
    // Entries by window id in the order first used; lookups are linear.
    std::vector<std::pair<platform::WindowId, WindowPlacement>> windows;
    bool foregroundRefused = false;
    // Windows to remove right after the next side effect of a kind.
    std::vector<std::pair<std::string, platform::WindowId>> removeAfterNext;
};

Placement& placement = *new Placement;

// 160 by 28 pixels at the icon's place; every minimised window reports this same rectangle.
constexpr platform::Rect minimizedRect{-32000, -32000, -31840, -31972};

void resetPlacement() { placement = Placement{}; }

void forgetPlacement(platform::WindowId id) {
    std::erase_if(placement.windows, [id](const auto& entry) { return entry.first == id; });
}

// Creates a default entry on first use, so even reads such as windowStyle add one; the reference
// lasts until placement.windows next grows or shrinks.
WindowPlacement& placementOf(platform::WindowId id) {
    for (auto& [window, state] : placement.windows)
        if (window == id) return state;
    return placement.windows.emplace_back(id, WindowPlacement{}).second;
}

SimWindow* findMutableWindow(platform::WindowId id) {
    for (auto& window : desktop.windows)
        if (window.id == id) return &window;
    return nullptr;
}

// The restored rectangle is saved only when the window enters the minimised state, so minimising
// twice keeps the first rectangle, and leaving that state puts it back. Moving between normal and
// maximised leaves the rectangle as it is, since no maximised size is simulated.
void changeSizeState(SimWindow& window, platform::WindowSizeState wanted) {
    WindowPlacement& state = placementOf(window.id);
    const bool wasMinimized = state.sizeState == platform::WindowSizeState::minimized;
    if (wanted == platform::WindowSizeState::minimized) {
        if (!wasMinimized) state.restoredRect = window.rect;
        window.rect = minimizedRect;
    } else if (wasMinimized) {
        window.rect = state.restoredRect;
    }
    state.sizeState = wanted;
}

// Uses 64 bits so wide rectangles cannot overflow; disjoint or merely touching rectangles give 0.
// A window at 1800,0,3720,1080 against 0,0,1920,1080 overlaps by 120 by 1080, which is 129600.
std::int64_t overlapArea(const platform::Rect& a, const platform::Rect& b) {
    const std::int64_t width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const std::int64_t height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// As MonitorFromWindow with MONITOR_DEFAULTTOPRIMARY: the monitor the window
// overlaps most, else the primary one.
const platform::Monitor& monitorOfRect(const platform::Rect& rect) {
    const platform::Monitor* best = nullptr;
    std::int64_t bestArea = 0;
    for (const auto& monitor : placement.monitors) {
        const std::int64_t area = overlapArea(rect, monitor.rect);
        // The comparison is strictly greater, so on a tie the monitor listed first wins.
        if (area > bestArea) best = &monitor, bestArea = area;
    }
    // With no overlap at all, the answer is the primary monitor, or the first one if none is
    // marked primary.
    if (best) return *best;
    for (const auto& monitor : placement.monitors)
        if (monitor.primary) return monitor;
    return placement.monitors.front();
}

// Called by each side effect below with its trace word.
void removeWindowsWaitingFor(const std::string& effect) {
    // Each pending entry for this effect fires once and is erased from the list; the window leaves
    // desktop.windows but keeps its placement entry. Entries for other effects keep waiting.
    std::erase_if(placement.removeAfterNext, [&effect](const auto& entry) {
        if (entry.first != effect) return false;
        std::erase_if(desktop.windows, [&entry](const SimWindow& w) { return w.id == entry.second; });
        return true;
    });
}

// Left, top, right and bottom, comma-separated, as in "0,0,1440,810".
std::string rectText(const platform::Rect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

}  // namespace

namespace platform {

// The monitors are copied under the lock and visited outside it, so a visitor calling setMonitors
// does not change this pass.
void enumerateMonitors(MonitorVisitor visit, void* context) {
    std::vector<Monitor> monitors;
    {
        Lock lock(desktopMutex);
        monitors = placement.monitors;
    }
    for (const auto& monitor : monitors) visit(monitor, context);
}

// An unknown window is traced as move-failed and returns false without firing pending removals. A
// window that refuses moves is still traced as moved and answers true, with its rectangle and
// monitor unchanged.
bool moveWindow(WindowId window, const Rect& rect) {
    Lock lock(desktopMutex);
    SimWindow* found = findMutableWindow(window);
    record(std::string(found ? "move " : "move-failed ") + hex(window) + " " + rectText(rect));
    if (!found) return false;
    WindowPlacement& state = placementOf(window);
    if (!state.refusesMoves) {
        // The old DPI comes from the monitor the current rectangle overlaps; for a minimised
        // window, whose rectangle is off screen, that is the primary's.
        const int dpiBefore = monitorOfRect(found->rect).dpi;
        const Monitor& monitor = monitorOfRect(rect);
        found->rect = rect;
        found->monitor = monitor.rect;
        // A per-monitor aware client that lands on a monitor of another scale
        // resizes itself by the ratio of the two (WM_DPICHANGED's suggestion).
        if (state.rescalesWithDpi && monitor.dpi != dpiBefore) {
            // Multiplying before dividing keeps precision: a 1440 by 810 window moved from 96 to
            // 144 DPI becomes 2160 by 1215, anchored at the new top-left.
            found->rect.right = rect.left + (rect.right - rect.left) * monitor.dpi / dpiBefore;
            found->rect.bottom = rect.top + (rect.bottom - rect.top) * monitor.dpi / dpiBefore;
        }
    }
    removeWindowsWaitingFor("move");
    return true;
}

// 0 for an unknown window; a known window without placement answers the default style and gets an
// entry.
std::uint32_t windowStyle(WindowId window) {
    Lock lock(desktopMutex);
    return findWindow(window) ? placementOf(window).style : 0;
}

// Traced either way; pending style removals fire even when the window was unknown, which moves do
// not do.
bool setWindowStyle(WindowId window, std::uint32_t style) {
    Lock lock(desktopMutex);
    const bool exists = findWindow(window) != nullptr;
    record(std::string(exists ? "style " : "style-failed ") + hex(window) + " " + hex(style));
    if (exists) placementOf(window).style = style;
    removeWindowsWaitingFor("style");
    return exists;
}

// What ShowWindow does to a window that exists: SW_SHOWNORMAL restores a
// minimised or maximised one and activates it, SW_SHOW activates it as it is.
// Activation makes it the foreground window, as it does under Wine; that is
// what a windowed click has to undo.
void showWindow(WindowId window, int command) {
    Lock lock(desktopMutex);
    // Traced before the lookup, so an unknown window gets a show line and nothing else.
    record("show " + hex(window) + " " + std::to_string(command));
    SimWindow* found = findMutableWindow(window);
    if (!found) return;
    if (command == SW_SHOWNORMAL) changeSizeState(*found, WindowSizeState::normal);
    // Sets the foreground directly: refuseForeground does not stop it, no foreground line is
    // traced and no pending removals fire. Other commands change nothing beyond the trace line.
    if (command == SW_SHOWNORMAL || command == SW_SHOW) desktop.foreground = window;
}

// Traced either way; pending restore removals fire even for an unknown window.
void restoreWindow(WindowId window) {
    Lock lock(desktopMutex);
    SimWindow* found = findMutableWindow(window);
    record(std::string(found ? "restore " : "restore-failed ") + hex(window));
    if (found) changeSizeState(*found, WindowSizeState::normal);
    removeWindowsWaitingFor("restore");
}

// Answers normal for an unknown window.
WindowSizeState windowSizeState(WindowId window) {
    Lock lock(desktopMutex);
    return findWindow(window) ? placementOf(window).sizeState : WindowSizeState::normal;
}

// An unknown window fails before the refusal is checked; only a successful change fires pending
// foreground removals.
bool bringToForeground(WindowId window) {
    Lock lock(desktopMutex);
    if (!findWindow(window)) {
        record("foreground-failed " + hex(window));
        return false;
    }
    if (placement.foregroundRefused) {
        record("foreground-refused " + hex(window));
        return false;
    }
    record("foreground " + hex(window));
    desktop.foreground = window;
    removeWindowsWaitingFor("foreground");
    return true;
}

// The first call after a reset claims the session and answers true; every later call, and any call
// after claimSessionElsewhere, answers false.
bool claimSession() {
    Lock lock(desktopMutex);
    const bool first = !desktop.sessionClaimed;
    desktop.sessionClaimed = true;
    record(first ? "session-claimed" : "session-taken");
    return first;
}

void markMainWindow(WindowId window) {
    Lock lock(desktopMutex);
    record("mark-main " + hex(window));
    desktop.markedMainWindow = window;
}

// Answers 0 once the marked window is gone, and the window again if a window with that id is added
// back.
WindowId markedMainWindow() {
    Lock lock(desktopMutex);
    return findWindow(desktop.markedMainWindow) ? desktop.markedMainWindow : 0;
}

}  // namespace platform

namespace sim {

// Not traced; a later claimSession answers false, and markedMainWindow answers this window while
// it exists.
void claimSessionElsewhere(WindowId mainWindow) {
    Lock lock(desktopMutex);
    desktop.sessionClaimed = true;
    desktop.markedMainWindow = mainWindow;
}

// An empty list is ignored, so there is always a monitor to fall back on; windows keep their
// recorded monitor until they move.
void setMonitors(const std::vector<platform::Monitor>& monitors) {
    Lock lock(desktopMutex);
    if (!monitors.empty()) placement.monitors = monitors;
}

// Unknown ids are ignored and nothing is traced; minimising saves the rectangle that restoreWindow
// brings back.
void setWindowSizeState(WindowId id, platform::WindowSizeState state) {
    Lock lock(desktopMutex);
    if (SimWindow* window = findMutableWindow(id)) changeSizeState(*window, state);
}

// Stored in placement, so it must come after addWindow, which clears a reused id's placement.
void setWindowRefusesMoves(WindowId id, bool refuses) {
    Lock lock(desktopMutex);
    placementOf(id).refusesMoves = refuses;
}

void setWindowRescalesWithDpi(WindowId id, bool rescales) {
    Lock lock(desktopMutex);
    placementOf(id).rescalesWithDpi = rescales;
}

void refuseForeground(bool refused) {
    Lock lock(desktopMutex);
    placement.foregroundRefused = refused;
}

// The effect must be the exact trace word (move, style, restore or foreground); each call fires
// once.
void removeWindowAfterNext(const std::string& effect, WindowId id) {
    Lock lock(desktopMutex);
    placement.removeAfterNext.emplace_back(effect, id);
}

// Reads through platform::windowRect, one lock per id; a gone window leaves its Rect
// value-initialised.
std::vector<Rect> windowRects(const std::vector<WindowId>& ids) {
    std::vector<Rect> rects;
    for (WindowId id : ids) {
        Rect rect{};
        platform::windowRect(id, rect);
        rects.push_back(rect);
    }
    return rects;
}

}  // namespace sim

// --- Starting programs ----------------------------------------------------------

namespace {

// Reset along with the desktop, guarded by desktopMutex and never destroyed.
struct Processes {
    // Each successful start takes this id and then adds 4, so ids run 1000, 1004, 1008; failed
    // starts take none.
    std::uint32_t nextId = 1000;
    std::map<std::string, std::string> failing;  // program -> reason
    std::function<void(std::uint32_t, const std::string&)> started;
    // Keyed by process id; startProcess adds an entry per start, and setProcessCommandLine can add
    // or erase any entry.
    std::map<std::uint32_t, std::string> commandLines;
    int commandLineReads = 0;
};

Processes& processes = *new Processes;

void resetProcesses() { processes = Processes{}; }

}  // namespace

namespace platform {

// A program set to fail is traced as start-failed and returns id 0 with the reason, leaving the
// counter alone. Otherwise the id, program, line and folder are traced and the line is stored
// before the start callback runs outside the lock, so the callback can already read the command
// line or add windows.
StartedProcess startProcess(const std::string& program, const std::string& commandLine,
                            const std::string& workingFolder) {
    std::function<void(std::uint32_t, const std::string&)> started;
    StartedProcess result;
    {
        Lock lock(desktopMutex);
        if (const auto failing = processes.failing.find(program); failing != processes.failing.end()) {
            record("start-failed " + program + " " + failing->second);
            return {0, failing->second};
        }
        result.processId = processes.nextId;
        processes.nextId += 4;
        record("start " + std::to_string(result.processId) + " " + program + " line=" + commandLine +
               " folder=" + workingFolder);
        processes.commandLines[result.processId] = commandLine;
        started = processes.started;
    }
    if (started) started(result.processId, program);
    return result;
}

// Every call is counted, whether found or not; nullopt for a process with no line.
std::optional<std::string> processCommandLine(std::uint32_t processId) {
    Lock lock(desktopMutex);
    ++processes.commandLineReads;
    const auto found = processes.commandLines.find(processId);
    if (found == processes.commandLines.end()) return std::nullopt;
    return found->second;
}

}  // namespace platform

namespace sim {

// An empty reason clears the failure, and any other reason replaces it; the match is on the exact
// program string that startProcess receives.
void failStarts(const std::string& program, const std::string& reason) {
    Lock lock(desktopMutex);
    if (reason.empty())
        processes.failing.erase(program);
    else
        processes.failing[program] = reason;
}

// Passing nothing erases a line, including one that startProcess stored.
void setProcessCommandLine(std::uint32_t processId, std::optional<std::string> commandLine) {
    Lock lock(desktopMutex);
    if (commandLine)
        processes.commandLines[processId] = std::move(*commandLine);
    else
        processes.commandLines.erase(processId);
}

int commandLineReads() {
    Lock lock(desktopMutex);
    return processes.commandLineReads;
}

// Replaces the callback; an empty function means no callback at all.
void setOnStart(std::function<void(std::uint32_t processId, const std::string& program)> started) {
    Lock lock(desktopMutex);
    processes.started = std::move(started);
}

}  // namespace sim
