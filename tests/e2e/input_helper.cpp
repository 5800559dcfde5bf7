// Drives the desktop for the end-to-end scenarios: sets the foreground window,
// injects keyboard and mouse input with SendInput, finds and closes windows,
// and reads an executable's resources. Commands run in the order given:
//
//   foreground <hwnd>        SetForegroundWindow, then wait until it holds
//   key <vk>...              a press and release of each key (one SendInput each)
//   down <vk> / up <vk>      one key event
//   move <x> <y>             move the cursor (screen pixels, absolute)
//   click <x> <y>            move there, left button down and, 40 ms later, up
//   sleep <ms>
//   find <title> <seconds>   print "window 0x..." of the top-level window with
//                            this exact title, waiting for it at most so long
//   close <hwnd>             post WM_CLOSE
//   windows                  list the top-level windows (for diagnostics)
//   rect <hwnd>              print "rect <left> <top> <right> <bottom> client
//                            <width> <height> work <left> <top> <right> <bottom>
//                            dpi <n>": the window's frame and client size, the
//                            work area of its monitor and the system DPI, all
//                            in the screen's own pixels
//   resources <exe>          print the version strings and whether icon 100 exists
//   style <hwnd>             print "style <hwnd> 0x<GWL_STYLE>"
//   which-foreground         print "foreground 0x..." (GetForegroundWindow)
//   title <hwnd> <text>      SetWindowTextA: the title a player's client would have
//   workarea                 print "workarea <left> <top> <right> <bottom>" of the primary monitor
//   minimize <hwnd>          ShowWindow(SW_MINIMIZE), e.g. to take a picture of what lies below
//   restore <hwnd>           ShowWindow(SW_RESTORE)
//   now                      print "now <ms>": the performance counter, the
//                            clock of the "sent" lines and the windows' logs
//   await <file> <seconds>   wait until the file exists (polled every
//                            millisecond), at most so long: with "now" after
//                            it, a script brackets one reading of the counter
//                            between its own clock's readings closely
//
// A <vk> is a number (0x41) or a single letter or digit. Lines go to standard
// output ("sent <vk> <ms>" for each key-down, on the test windows' clock); a
// failed command ends the program with exit code 1.
#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& text) {
    std::printf("error: %s\n", text.c_str());
    std::fflush(stdout);
    std::exit(1);
}

HWND parseWindow(const char* text) { return reinterpret_cast<HWND>(std::strtoull(text, nullptr, 0)); }

WORD parseVirtualKey(const char* text) {
    if (std::strlen(text) == 1 && std::isalnum(static_cast<unsigned char>(text[0])))
        return static_cast<WORD>(std::toupper(static_cast<unsigned char>(text[0])));
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (!end || *end || value == 0 || value > 0xFE) fail(std::string("not a virtual key: ") + text);
    return static_cast<WORD>(value);
}

// Milliseconds on the performance counter, the clock the test game windows
// stamp their log lines with.
double nowMs() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void sendKey(WORD virtualKey, bool up) {
    if (!up) std::printf("sent 0x%02x %.3f\n", unsigned{virtualKey}, nowMs());
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (SendInput(1, &input, sizeof input) != 1) fail("SendInput (key) failed");
}

// Absolute coordinates run from 0 to 65535 across the primary screen.
void sendMouse(DWORD flags, int x, int y) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    if (flags & MOUSEEVENTF_MOVE) {
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        input.mi.dx = static_cast<LONG>((x * 65536LL + width / 2) / width);
        input.mi.dy = static_cast<LONG>((y * 65536LL + height / 2) / height);
        flags |= MOUSEEVENTF_ABSOLUTE;
    }
    input.mi.dwFlags = flags;
    if (SendInput(1, &input, sizeof input) != 1) fail("SendInput (mouse) failed");
}

void setForeground(HWND window) {
    if (!IsWindow(window)) fail("no such window");
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (GetForegroundWindow() == window) {
            std::printf("foreground 0x%llx\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
            return;
        }
        if (attempt % 20 == 0) SetForegroundWindow(window);
        Sleep(10);
    }
    fail("the window did not come to the foreground");
}

struct TitleSearch {
    const char* title;
    HWND found;
};

BOOL CALLBACK matchTitle(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<TitleSearch*>(parameter);
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    if (std::strcmp(title, search->title) == 0 && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

void findWindow(const char* title, int seconds) {
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    for (;;) {
        TitleSearch search{title, nullptr};
        EnumWindows(matchTitle, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            std::printf("window 0x%llx\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(search.found)));
            return;
        }
        if (static_cast<LONG>(GetTickCount() - deadline) >= 0) fail(std::string("no window titled ") + title);
        Sleep(50);
    }
}

BOOL CALLBACK printWindow(HWND window, LPARAM) {
    char title[256] = {};
    char className[256] = {};
    GetWindowTextA(window, title, sizeof title);
    GetClassNameA(window, className, sizeof className);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    std::printf("0x%llx pid=%lu visible=%d class=\"%s\" title=\"%s\"\n",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)), process,
                IsWindowVisible(window) ? 1 : 0, className, title);
    return TRUE;
}

void printRect(HWND window) {
    if (!IsWindow(window)) fail("no such window");
    // Otherwise Windows would scale what it reports to this program down to
    // 96 DPI, and the window's real size could not be seen.
    SetProcessDPIAware();
    RECT frame{};
    RECT client{};
    if (!GetWindowRect(window, &frame) || !GetClientRect(window, &client)) fail("GetWindowRect/GetClientRect failed");
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) fail("GetMonitorInfoA failed");
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const RECT& work = monitor.rcWork;
    std::printf("rect %ld %ld %ld %ld client %ld %ld work %ld %ld %ld %ld dpi %d\n", frame.left, frame.top, frame.right,
                frame.bottom, client.right - client.left, client.bottom - client.top, work.left, work.top, work.right,
                work.bottom, dpi);
}

void printResources(const char* path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) {
        std::printf("version none\n");
    } else {
        std::vector<char> data(size);
        if (!GetFileVersionInfoA(path, 0, size, data.data())) fail("GetFileVersionInfoA failed");
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        if (VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length) && fixed)
            std::printf("fixed %u.%u.%u.%u\n", unsigned{HIWORD(fixed->dwFileVersionMS)},
                        unsigned{LOWORD(fixed->dwFileVersionMS)}, unsigned{HIWORD(fixed->dwFileVersionLS)},
                        unsigned{LOWORD(fixed->dwFileVersionLS)});
        for (const char* name : {"FileVersion", "ProductVersion", "ProductName"}) {
            char* value = nullptr;
            const std::string query = std::string("\\StringFileInfo\\040904b0\\") + name;
            if (VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) && value)
                std::printf("%s %s\n", name, value);
        }
    }
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) fail("cannot open the executable's resources");
    const bool hasIcon = FindResourceA(module, MAKEINTRESOURCEA(100), MAKEINTRESOURCEA(14)) != nullptr;  // RT_GROUP_ICON
    std::printf("icon100 %s\n", hasIcon ? "yes" : "no");
    FreeLibrary(module);
}

void printStyle(const char* text) {
    HWND window = parseWindow(text);
    if (!IsWindow(window)) fail(std::string("no such window ") + text);
    std::printf("style %s 0x%08lx\n", text, static_cast<unsigned long>(GetWindowLongPtrA(window, GWL_STYLE)));
}

}  // namespace

int main(int argc, char** argv) {
    auto need = [&](int index, int count) {
        if (index + count >= argc) fail(std::string(argv[index]) + " needs " + std::to_string(count) + " argument(s)");
    };
    for (int i = 1; i < argc; ++i) {
        const std::string command = argv[i];
        if (command == "foreground") {
            need(i, 1);
            setForeground(parseWindow(argv[++i]));
        } else if (command == "key") {
            // Every following argument that is a key belongs to this command.
            while (i + 1 < argc && (std::strlen(argv[i + 1]) == 1 || std::strncmp(argv[i + 1], "0x", 2) == 0)) {
                const WORD key = parseVirtualKey(argv[++i]);
                sendKey(key, false);
                sendKey(key, true);
                Sleep(10);
            }
        } else if (command == "down" || command == "up") {
            need(i, 1);
            sendKey(parseVirtualKey(argv[++i]), command == "up");
        } else if (command == "move" || command == "click") {
            need(i, 2);
            const int x = std::atoi(argv[i + 1]);
            const int y = std::atoi(argv[i + 2]);
            i += 2;
            sendMouse(MOUSEEVENTF_MOVE, x, y);
            if (command == "click") {
                sendMouse(MOUSEEVENTF_LEFTDOWN, 0, 0);
                Sleep(40);
                sendMouse(MOUSEEVENTF_LEFTUP, 0, 0);
            }
        } else if (command == "sleep") {
            need(i, 1);
            Sleep(static_cast<DWORD>(std::atoi(argv[++i])));
        } else if (command == "find") {
            need(i, 2);
            findWindow(argv[i + 1], std::atoi(argv[i + 2]));
            i += 2;
        } else if (command == "close") {
            need(i, 1);
            if (!PostMessageA(parseWindow(argv[++i]), WM_CLOSE, 0, 0)) fail("PostMessageA(WM_CLOSE) failed");
        } else if (command == "windows") {
            std::printf("foreground 0x%llx\n",
                        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(GetForegroundWindow())));
            EnumWindows(printWindow, 0);
        } else if (command == "show") {
            // ShowWindow from another process, as a player's window manager would.
            need(i, 2);
            const HWND window = parseWindow(argv[i + 1]);
            ShowWindow(window, std::atoi(argv[i + 2]));
            i += 2;
        } else if (command == "state") {
            need(i, 1);
            const HWND window = parseWindow(argv[++i]);
            std::printf("state %s\n", IsZoomed(window) ? "maximized" : IsIconic(window) ? "minimized" : "normal");
        } else if (command == "rect") {
            need(i, 1);
            printRect(parseWindow(argv[++i]));
        } else if (command == "style") {
            need(i, 1);
            printStyle(argv[++i]);
        } else if (command == "title") {
            need(i, 2);
            if (!SetWindowTextA(parseWindow(argv[i + 1]), argv[i + 2])) fail("SetWindowTextA failed");
            i += 2;
        } else if (command == "which-foreground") {
            std::printf("foreground 0x%llx\n",
                        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(GetForegroundWindow())));
        } else if (command == "minimize" || command == "restore") {
            need(i, 1);
            ShowWindow(parseWindow(argv[++i]), command == "minimize" ? SW_MINIMIZE : SW_RESTORE);
        } else if (command == "await") {
            need(i, 2);
            const char* path = argv[i + 1];
            const DWORD deadline = GetTickCount() + static_cast<DWORD>(std::atoi(argv[i + 2])) * 1000;
            i += 2;
            while (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
                if (static_cast<LONG>(GetTickCount() - deadline) >= 0) fail(std::string("no file ") + path);
                Sleep(1);
            }
        } else if (command == "now") {
            std::printf("now %.3f\n", nowMs());
        } else if (command == "workarea") {
            RECT area{};
            if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) fail("SystemParametersInfoA failed");
            std::printf("workarea %ld %ld %ld %ld\n", area.left, area.top, area.right, area.bottom);
        } else if (command == "resources") {
            need(i, 1);
            printResources(argv[++i]);
        } else {
            fail("unknown command " + command);
        }
        std::fflush(stdout);
    }
    return 0;
}
