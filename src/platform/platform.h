// The few operating-system operations Herdcaller needs, as free functions over
// our own small types. Two implementations exist: platform/win32 (the real
// calls) and platform/sim (a simulated desktop for tests and the Linux build).
// Nothing outside platform/win32 includes <windows.h>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A top-level window handle (HWND) as an unsigned number; 0 is "no window".
using WindowId = std::uint64_t;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Laid out exactly like KBDLLHOOKSTRUCT, so a hook's lParam can be read as one.
struct KeyboardEvent {
    std::uint32_t vkCode = 0;
    std::uint32_t scanCode = 0;
    std::uint32_t flags = 0;  // bit 0 extended, bit 4 injected, bit 5 alt down, bit 7 key up
    std::uint32_t time = 0;
    std::uintptr_t extraInfo = 0;
};

// Laid out exactly like MSLLHOOKSTRUCT.
struct MouseEvent {
    Point pt;  // screen coordinates
    std::uint32_t mouseData = 0;  // high word: wheel delta or X-button number
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::uintptr_t extraInfo = 0;
};

// Window messages, virtual keys and MK_ flags, with the Windows values.
inline constexpr std::uint32_t WM_KEYDOWN = 0x100;
inline constexpr std::uint32_t WM_KEYUP = 0x101;
inline constexpr std::uint32_t WM_CHAR = 0x102;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x104;
inline constexpr std::uint32_t WM_SYSKEYUP = 0x105;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x205;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x208;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x20A;
inline constexpr std::uint32_t WM_XBUTTONDOWN = 0x20B;
inline constexpr std::uint32_t WM_XBUTTONUP = 0x20C;

inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_XBUTTON1 = 0x05;
inline constexpr int VK_XBUTTON2 = 0x06;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_F8 = 0x77;
inline constexpr int VK_F9 = 0x78;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_F11 = 0x7A;
inline constexpr int VK_F12 = 0x7B;
inline constexpr int VK_LWIN = 0x5B;
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;
inline constexpr int VK_LCONTROL = 0xA2;
inline constexpr int VK_RCONTROL = 0xA3;
inline constexpr int VK_LMENU = 0xA4;
inline constexpr int VK_RMENU = 0xA5;

inline constexpr std::uint32_t MK_LBUTTON = 0x0001;
inline constexpr std::uint32_t MK_RBUTTON = 0x0002;
inline constexpr std::uint32_t MK_SHIFT = 0x0004;
inline constexpr std::uint32_t MK_CONTROL = 0x0008;
inline constexpr std::uint32_t MK_MBUTTON = 0x0010;
inline constexpr std::uint32_t MK_XBUTTON1 = 0x0020;
inline constexpr std::uint32_t MK_XBUTTON2 = 0x0040;

inline constexpr int SW_SHOWNORMAL = 1;  // activates; restores a minimised or maximised window
inline constexpr int SW_SHOW = 5;        // activates; keeps the window's size and place
inline constexpr unsigned MB_ICONERROR = 0x10;

// Windows
WindowId foregroundWindow();
inline constexpr std::size_t classNameBufferSize = 1024;
// Zero-fills the buffer, then writes at most size - 1 characters of the class
// name and a terminating zero; a window that no longer exists leaves it empty.
void windowClassName(WindowId window, char* buffer, std::size_t size);
// The same for a window the system named a moment ago: the window in front,
// or one an enumeration has just listed. The Win32 layer answers such a
// window from what this thread read of it during the last second: a window
// keeps its class for as long as it exists, a handle names no other window
// meanwhile, and under Wine each class-name query is two round trips to the
// wineserver. Elsewhere it is windowClassName.
void recentWindowClassName(WindowId window, char* buffer, std::size_t size);
// Calls visit once per top-level window, in the system's (Z-)order.
using WindowVisitor = void (*)(WindowId window, void* context);
void enumerateTopLevelWindows(WindowVisitor visit, void* context);
bool windowRect(WindowId window, Rect& rect);
// The whole rectangle of the window's monitor (the primary one when the window
// is on none), not the work area.
Rect monitorRectOfWindow(WindowId window);
bool clientToScreen(WindowId window, Point& point);
bool screenToClient(WindowId window, Point& point);
bool postMessage(WindowId window, std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam);
void showWindow(WindowId window, int command);

// Windows' mandatory integrity levels (the last part of a process token's
// integrity label). Posts from a process never reach a window of a process
// with a higher level (UIPI), and its low-level hooks do not see the input
// that goes to such a window.
using IntegrityLevel = std::uint32_t;
inline constexpr IntegrityLevel lowIntegrity = 0x1000;
inline constexpr IntegrityLevel mediumIntegrity = 0x2000;
inline constexpr IntegrityLevel highIntegrity = 0x3000;
inline constexpr IntegrityLevel systemIntegrity = 0x4000;
// The level of the process that owns the window; nothing when it cannot be
// found out (the window is gone, or its process refuses to be looked at).
std::optional<IntegrityLevel> windowIntegrityLevel(WindowId window);
// The same, for the status shown every 200 ms: the Win32 layer answers from
// what this thread found out about the window during the last second. A
// process keeps its level for life, and under Wine each answer is six round
// trips to the wineserver (the window's process, then opening and closing
// the process and its token, and the label). Elsewhere windowIntegrityLevel.
std::optional<IntegrityLevel> recentWindowIntegrityLevel(WindowId window);
// Found out once: our own token keeps its level while we run.
std::optional<IntegrityLevel> ownIntegrityLevel();

// The lock of the queue between the hooks and the delivery worker, with the
// one condition the worker sleeps on. Win32: a slim reader/writer lock and a
// condition variable, which under Wine lock, sleep and wake inside the
// process, where the standard library's condition variable (winpthreads)
// sleeps on a semaphore: a round trip to the wineserver for every sleep and
// every wake-up. Elsewhere the standard library's own.
struct SleepingLock;
SleepingLock& newSleepingLock();  // lives until deleteSleepingLock, if ever
// Only once no thread holds it, sleeps on it or may still wake it.
void deleteSleepingLock(SleepingLock& lock);
void acquire(SleepingLock& lock);
void release(SleepingLock& lock);
// Releases the lock, sleeps until woken (or, rarely, for no reason: check
// again), and takes the lock back.
void sleepReleased(SleepingLock& lock);
// Wakes one thread asleep in sleepReleased, if any.
void wakeOneSleeper(SleepingLock& lock);
// Holds a sleeping lock for a scope.
class HeldLock {
public:
    explicit HeldLock(SleepingLock& lock) : lock(lock) { acquire(lock); }
    ~HeldLock() { release(lock); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    SleepingLock& lock;
};

// A sleep another thread may cut short: the wait for a received record's
// delay, which stopping the link ends at once. Win32: a slim reader/writer
// lock and a condition variable, like the sleeping lock; the simulated
// desktop records it as a sleep and really waits.
struct WakeableSleep;
WakeableSleep& newWakeableSleep();
// Only once no thread sleeps on it or may still wake it.
void deleteWakeableSleep(WakeableSleep& sleep);
// Sleeps up to `milliseconds`; false when woken (now or by a wake that came
// while nobody slept), true when the time ran out.
bool sleepUnlessWoken(WakeableSleep& sleep, std::uint32_t milliseconds);
void wakeSleeper(WakeableSleep& sleep);

// Cursor and keyboard state
Point cursorPos();
void setCursorPos(int x, int y);
// GetKeyState: negative while the key or button is down.
std::int16_t keyState(int virtualKey);
// keyState for several keys, as of one moment. The Win32 layer reads the
// thread's whole key-state table in one call (GetKeyboardState, the same
// table GetKeyState reads), which under Wine is one round trip to the
// wineserver where each GetKeyState is one of its own. Elsewhere keyState of
// each key in turn.
void keyStates(const int* virtualKeys, std::size_t count, std::int16_t* states);

// Time and chance
std::uint32_t tickCount();
// GetLastInputInfo: the tickCount() of the desktop's latest keyboard or mouse
// input, whichever window it went to and whether or not a hook saw it.
std::uint32_t lastInputTick();
void sleepMs(std::uint32_t milliseconds);
// The C runtime's pseudo-random series (never seeded): 0 to 32767. One series
// for the whole process: every thread's draw moves it on.
int runtimeRand();

// Modal message box with no owner.
void messageBox(const char* text, const char* caption, unsigned type);

// Low-level hooks. A hook procedure has the shape of the system's HOOKPROC:
// lParam points to a KeyboardEvent or a MouseEvent.
using HookProc = std::intptr_t (*)(int code, std::uintptr_t wParam, std::intptr_t lParam);
using HookHandle = void*;
enum class HookKind { keyboard, mouse };
// Null when the hook could not be installed.
HookHandle installHook(HookKind kind, HookProc proc);
void removeHook(HookHandle hook);
// Takes the hook out (a handle the system already dropped fails harmlessly)
// and installs the procedure afresh; null when that fails.
HookHandle reinstallHook(HookHandle hook, HookKind kind, HookProc proc);
std::intptr_t callNextHook(HookHandle hook, int code, std::uintptr_t wParam, std::intptr_t lParam);

// The program's own icon (resource 100 of the executable) as 32-bit ARGB
// pixels, row by row from the top. Fills at most capacity pixels; false when
// the program has no such icon or the buffer is too small.
bool programIcon(int& width, int& height, std::uint32_t* buffer, std::size_t capacity);

// --- Starting game clients ----------------------------------------------------

struct StartedProcess {
    std::uint32_t processId = 0;  // 0 when the program could not be started
    std::string failure;          // then the system's reason, UTF-8
};
// Starts the program (its full path) with this command line, whose first part
// names the program again as programs expect, in the working folder. No shell
// reads the line, so nothing in it can run anything but the program. UTF-8
// throughout; the Win32 layer converts to UTF-16.
StartedProcess startProcess(const std::string& program, const std::string& commandLine,
                            const std::string& workingFolder);

// --- Window placement, for arranging the game windows -----------------------
// Positions are physical pixels of the virtual screen: the Windows program is
// per-monitor DPI aware (Qt makes it so), so no call here is scaled for us.

struct Monitor {
    Rect rect;      // the whole monitor
    Rect workArea;  // without the taskbar and docked bars
    int dpi = 96;   // 96 is 100 %
    bool primary = false;
};
// Calls visit once per monitor of the desktop, in the system's order.
using MonitorVisitor = void (*)(const Monitor& monitor, void* context);
void enumerateMonitors(MonitorVisitor visit, void* context);

// Moves and sizes a top-level window without activating it or changing its
// place in the Z-order. The window's own thread carries the move out, so a
// client that does not answer cannot hold up ours; false when the request
// failed (the window is gone, or its process sits above ours). A window may
// also take the request and keep or adjust its rectangle: read it back later.
bool moveWindow(WindowId window, const Rect& rect);

// The window style (GWL_STYLE), and setting it so the frame is redrawn at
// once. The frame bits, with the Windows values:
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
std::uint32_t windowStyle(WindowId window);  // 0 when the window is gone
bool setWindowStyle(WindowId window, std::uint32_t style);

// Minimised (iconic) and maximised (zoomed) are the states in which a window
// must be restored before it can be placed; restoring, too, is carried out
// by the window's own thread.
enum class WindowSizeState { normal, minimized, maximized };
WindowSizeState windowSizeState(WindowId window);
void restoreWindow(WindowId window);

// Makes the window the foreground window, as far as Windows lets this
// process; true when it then is the foreground window.
bool bringToForeground(WindowId window);

// --- Telling game clients apart ---------------------------------------------
// The id of the process that owns the window; 0 when it is gone.
std::uint32_t windowProcessId(WindowId window);
// The file name (no folder) of the executable of the window's process, UTF-8;
// empty when it cannot be found out (the window is gone, or its process
// refuses to be looked at).
std::string windowExecutableName(WindowId window);
// Large enough for any file name Windows allows (255 UTF-16 units, each at
// most three UTF-8 bytes) and its terminating zero.
inline constexpr std::size_t executableNameBufferSize = 768;
// windowExecutableName for a window the system named a moment ago, written
// zero-filled into the buffer as windowClassName writes a class (at most
// size - 1 bytes). The Win32 layer answers from what this thread found out
// about the window during the last second, as for recentWindowClassName: a
// process keeps its executable for life, and finding it is a handful of
// calls (under Wine, round trips to the wineserver). Elsewhere it asks.
void recentWindowExecutableName(WindowId window, char* buffer, std::size_t size);
// The command line another process was started with, UTF-8, exactly as its
// starter wrote it (the program name first, as the starter gave it); nothing
// when the process is gone, refuses to be looked at, or the system does not
// tell. Several calls, and under Wine round trips to the wineserver: a
// process keeps its command line for life, so ask once per process.
std::optional<std::string> processCommandLine(std::uint32_t processId);
// The window's title, UTF-8; empty for a window that is gone.
std::string windowTitle(WindowId window);
bool setWindowTitle(WindowId window, const std::string& title);
// Flashes the window's caption and taskbar button a few times, so the player
// can tell which client it is.
void flashWindow(WindowId window);
// A small number kept on the window itself (a window property), read back by
// any later process while the window lives and gone with it: how a restarted
// Herdcaller knows which member a running client is. 0 when none is set.
int windowMemberTag(WindowId window);
bool setWindowMemberTag(WindowId window, int tag);

// --- Start with Windows --------------------------------------------------------
// The values of the current user's Run key
// (HKCU\Software\Microsoft\Windows\CurrentVersion\Run): command lines,
// UTF-8, that Windows starts when the user logs on. Nothing else is touched.

// The command stored under the name; nothing when there is none.
std::optional<std::string> startupEntry(const char* name);
// Creates or replaces the value; false when the key cannot be written.
bool setStartupEntry(const char* name, const std::string& command);
// True when the value is gone afterwards (also when there was none).
bool removeStartupEntry(const char* name);

// One copy of the program per user session. The first caller in the session
// holds the claim until its process ends; true for it, false when another
// process of the same user in this session already holds it.
bool claimSession();
// The main window of the copy that holds the claim marks itself, so that a
// second copy can bring it forward; the mark goes with the window.
void markMainWindow(WindowId window);
// A window of another process of this session that carries the mark, or 0.
WindowId markedMainWindow();

}  // namespace platform
