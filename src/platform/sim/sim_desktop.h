// The simulated desktop behind platform.h: windows with class names and
// rectangles, a foreground window, a key-state table, a cursor, a scripted
// rand and a virtual clock. Every side effect (post, sleep, cursor move, show
// window, message box, hook install/remove) is appended to one ordered trace
// stamped with virtual time; sleeping advances the clock and returns at once.
// All functions are safe to call from several threads.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sim {

using platform::Point;
using platform::Rect;
using platform::WindowId;

inline constexpr Rect defaultMonitor{0, 0, 1920, 1080};

// Back to an empty desktop: no windows, virtual time 0, tick base 0, every key
// up, cursor at (0, 0), no scripted rand values, empty trace, no hooks, last
// input at tick 0, our own process at medium integrity.
void reset();

// Windows are enumerated in the order they were added (their Z-order here),
// whatever their ids.
void addWindow(WindowId id, const std::string& className, Rect rect, Rect monitor = defaultMonitor);
void removeWindow(WindowId id);
// The window disappears right after the next enumeration finishes, before
// anything can be posted to it.
void removeWindowAfterNextEnumeration(WindowId id);
void setForeground(WindowId id);  // 0: no foreground window
// Windows start with process 0, no executable and an empty title.
void setWindowProcess(WindowId id, std::uint32_t processId, const std::string& executable);
// The title the client gives its window itself (not in the trace; a title
// Herdcaller sets is: "t=0 title 0x20 1 Healer"). Also in the trace:
// "t=0 flash 0x20", "t=0 tag 0x20 1".
void setWindowTitleQuietly(WindowId id, const std::string& title);
// Windows start at medium integrity, like our own process. Posts to a window
// above our level are refused ("post-refused" in the trace); nothing: its
// process cannot be queried.
void setWindowIntegrity(WindowId id, std::optional<platform::IntegrityLevel> level);
void setOwnIntegrity(std::optional<platform::IntegrityLevel> level);
// The next `count` foreground queries answer 0, as Windows does while the
// foreground is changing.
void failForegroundQueries(int count);

void setKeyDown(int virtualKey, bool down);
void setCursor(Point point);

// rand answers these values in order, then 0.
void scriptRand(const std::vector<int>& values);

// tickCount() = tick base + virtual time, in unsigned 32-bit arithmetic.
void setTickBase(std::uint32_t base);
// Virtual time passes without a side effect (the player waits).
void advance(std::uint32_t milliseconds);
// Called by every sleep with the moment it ends, before the clock gets there:
// what the player does while a thread sleeps, fired on the sleeping thread
// (which may advance the clock up to that moment). Empty for nothing.
void setDuringSleep(std::function<void(std::uint64_t until)> happenings);
std::uint64_t now();

void failHookInstall(platform::HookKind kind, bool fail);
// Windows takes the hook out without telling (a procedure that overran the
// low-level hook time-out): it stays installed as far as the program knows,
// but is called no more until installed again.
void dropHook(platform::HookKind kind);
// Each input, seen by a hook or not, sets the last-input tick to tickCount().
// Input to a window whose input the hooks cannot see (an elevated one):
void inputToUnseenWindow();
// Calls the installed hook procedure, as the system would; 0 when none.
std::intptr_t fireKeyboardHook(std::uint32_t message, const platform::KeyboardEvent& event, int code = 0);
std::intptr_t fireMouseHook(std::uint32_t message, const platform::MouseEvent& event, int code = 0);
// How often a hook procedure passed an event on (callNextHook).
int passedOnCount();
// Every callNextHook with its arguments, in order; each answers the result
// set here (0 until set), so a test can see that a hook returns it.
struct NextHookCall {
    platform::HookHandle hook;
    int code;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    friend bool operator==(const NextHookCall&, const NextHookCall&) = default;
};
std::vector<NextHookCall> nextHookCalls();
void setNextHookResult(std::intptr_t result);
// How many sleeps the given thread made since the last reset.
int sleepsOnThread(std::thread::id thread);
// How often the key state (GetKeyState) was read, per virtual key, since the
// reset or the last clear: under Wine each read is a round trip to the wine
// server, so the hooks' reads are part of their cost.
std::map<int, int> keyStateReads();
void clearKeyStateReads();

// The trace, one printable line per side effect, e.g.
//   "t=500 post 0x20 WM_KEYDOWN w=0x41 l=0x0"
//   "t=0 sleep 500"   "t=10 cursor 200,100"   "t=10 show 0x20 1"
std::vector<std::string> trace();
// The trace as one text, a line each: compare it with == for a readable diff.
std::string traceText();
void clearTrace();
// Only the posts, without time stamps: "post 0x20 WM_KEYDOWN w=0x41 l=0x0".
std::vector<std::string> posts();

// --- Starting programs -----------------------------------------------------
// Every start succeeds with the next process id (1000, 1004, 1008, ... from
// each reset) and goes into the trace:
//   "t=0 start 1000 C:\Games\game.exe line=\"C:\Games\game.exe\" -a folder=C:\Games"
// or, for a program set to fail, "t=0 start-failed C:\Games\game.exe <reason>".
// A started process's command line is the line it was started with; any
// other process has none (processCommandLine answers nothing) until set here,
// or set to nothing again. Reading one has no effect, so it is counted, not
// traced.
void setProcessCommandLine(std::uint32_t processId, std::optional<std::string> commandLine);
int commandLineReads();
// Starting this program fails with the reason until set to "" again.
void failStarts(const std::string& program, const std::string& reason);
// Called after each successful start, outside the desktop's lock, with the
// new process id: a test gives the client its window here, or later.
void setOnStart(std::function<void(std::uint32_t processId, const std::string& program)> started);

// --- Window placement ---------------------------------------------------------
// One monitor, defaultMonitor at 96 DPI, until set otherwise. A window's
// monitor follows it when it is moved (the one it overlaps most, else the
// primary). Windows start normal, with WS_OVERLAPPEDWINDOW | WS_VISIBLE, and
// take every move. Moves, style changes and foreground changes go into the
// trace: "t=0 move 0x20 0,0,1440,810", "t=0 style 0x20 0x10000000",
// "t=0 foreground 0x20" (or "move-failed", "style-failed",
// "foreground-failed" for a window that is gone, "foreground-refused").
void setMonitors(const std::vector<platform::Monitor>& monitors);
// Minimised, a window reports the icon's place (-32000, -32000) as its
// rectangle until restoreWindow brings it back ("t=0 restore 0x20").
void setWindowSizeState(WindowId id, platform::WindowSizeState state);
// The window takes the move call and keeps its rectangle.
void setWindowRefusesMoves(WindowId id, bool refuses);
// Moved onto a monitor of another DPI, the window scales its own size by the
// ratio of the two, as a per-monitor aware client does.
void setWindowRescalesWithDpi(WindowId id, bool rescales);
// bringToForeground fails, as SetForegroundWindow does for a process that
// Windows does not let take the foreground.
void refuseForeground(bool refused);
// The window disappears right after the next "move", "style", "restore" or
// "foreground" of any window: a client that closes halfway through.
void removeWindowAfterNext(const std::string& effect, WindowId id);
// The rectangles of these windows, in this order ({} for one that is gone).
std::vector<Rect> windowRects(const std::vector<WindowId>& ids);

// --- Start with Windows ---------------------------------------------------------
// The Run key's values, by name; empty after reset. Changes go into the
// trace: "t=0 run-key set Herdcaller \"C:\\Games\\herdcaller.exe\"",
// "t=0 run-key remove Herdcaller".
std::map<std::string, std::string> startupEntries();
void setStartupEntries(const std::map<std::string, std::string>& entries);

// --- One copy per session -------------------------------------------------------
// claimSession answers true once per reset ("t=0 session-claimed"), then false
// ("t=0 session-taken"); markMainWindow records "t=0 mark-main 0x50", and
// markedMainWindow answers that window while it exists.
// Another copy already runs, with this main window (0: none yet).
void claimSessionElsewhere(WindowId mainWindow);

}  // namespace sim
