// A stand-in for a game client: one top-level window of the class named on
// the command line that writes every keyboard and mouse message it receives to
// a log file, one line per message, flushed at once so a script can follow it.
//
//   e2e_test_game.exe <window class> <log file> [x y width height [RRGGBB]]
//
// The colour, given in hex, fills the window instead of white (pictures of
// window layouts tell the windows apart by it).
// The log starts with "READY hwnd=0x..." once the window is up (the same line
// goes to standard output). Each message line is
//   <milliseconds> <name> msg=0x<4 hex> wp=0x<16 hex> lp=0x<16 hex>
// with the time taken from the performance counter, which all processes of
// one machine share, so lines of different windows can be compared. The last
// messages are also shown in the window, which makes it a demo game window.
// WM_CLOSE ends the program with exit code 0.
#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

namespace {

FILE* logFile = nullptr;
LARGE_INTEGER counterFrequency;
std::deque<std::string> recentLines;
constexpr std::size_t paintedLines = 24;

double nowMs() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(counterFrequency.QuadPart);
}

const char* messageName(UINT message) {
    switch (message) {
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_DEADCHAR: return "WM_DEADCHAR";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_SYSCHAR: return "WM_SYSCHAR";
    case WM_SYSDEADCHAR: return "WM_SYSDEADCHAR";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP: return "WM_RBUTTONUP";
    case WM_RBUTTONDBLCLK: return "WM_RBUTTONDBLCLK";
    case WM_MBUTTONDOWN: return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP: return "WM_MBUTTONUP";
    case WM_MBUTTONDBLCLK: return "WM_MBUTTONDBLCLK";
    case WM_MOUSEWHEEL: return "WM_MOUSEWHEEL";
    case WM_XBUTTONDOWN: return "WM_XBUTTONDOWN";
    case WM_XBUTTONUP: return "WM_XBUTTONUP";
    case WM_XBUTTONDBLCLK: return "WM_XBUTTONDBLCLK";
    case WM_MOUSEHWHEEL: return "WM_MOUSEHWHEEL";
    default: return nullptr;
    }
}

void writeLine(const std::string& line) {
    std::fputs(line.c_str(), logFile);
    std::fputc('\n', logFile);
    std::fflush(logFile);
}

// What the window shows of a message: readable rather than complete.
std::string shownLine(UINT message, WPARAM wParam, LPARAM lParam) {
    char text[128];
    const auto low = static_cast<unsigned>(lParam) & 0xFFFFu;
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        std::snprintf(text, sizeof text, "%-16s x=%d y=%d", messageName(message), static_cast<short>(low),
                      static_cast<short>((static_cast<unsigned>(lParam) >> 16) & 0xFFFFu));
        return text;
    }
    char key[16];
    if (message == WM_CHAR || message == WM_SYSCHAR)
        std::snprintf(key, sizeof key, "'%c'", wParam >= 0x20 && wParam < 0x7F ? static_cast<char>(wParam) : '?');
    else if (std::isalnum(static_cast<int>(wParam)) && (wParam < 'a' || wParam > 'z'))
        std::snprintf(key, sizeof key, "%c", static_cast<char>(wParam));
    else if (wParam >= VK_F1 && wParam <= VK_F24)
        std::snprintf(key, sizeof key, "F%u", static_cast<unsigned>(wParam - VK_F1 + 1));
    else
        std::snprintf(key, sizeof key, "0x%02x", static_cast<unsigned>(wParam));
    // Typed keys carry a repeat count; keys posted by a program usually do not.
    std::snprintf(text, sizeof text, "%-16s %-5s %s", messageName(message), key, low == 0 ? "posted" : "typed");
    return text;
}

void logMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    char line[160];
    std::snprintf(line, sizeof line, "%.3f %s msg=0x%04x wp=0x%016llx lp=0x%016llx", nowMs(), messageName(message),
                  message, static_cast<unsigned long long>(wParam), static_cast<unsigned long long>(lParam));
    writeLine(line);
    recentLines.push_back(shownLine(message, wParam, lParam));
    if (recentLines.size() > paintedLines) recentLines.pop_front();
    InvalidateRect(window, nullptr, TRUE);
}

void paintRecentLines(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    SetBkMode(dc, TRANSPARENT);  // the lines on the window's own colour
    int y = 4;
    for (const std::string& line : recentLines) {
        TextOutA(dc, 4, y, line.c_str(), static_cast<int>(line.size()));
        y += 14;
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (messageName(message)) {
        logMessage(window, message, wParam, lParam);
        // Handled here, never by DefWindowProc: F10 or Alt would otherwise
        // open the (absent) menu in a modal loop.
        return 0;
    }
    switch (message) {
    case WM_PAINT:
        paintRecentLines(window);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        writeLine(std::to_string(nowMs()) + (message == WM_SETFOCUS ? " focus-in" : " focus-out"));
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 7 && argc != 8) {
        std::fprintf(stderr, "usage: %s <window class> <log file> [x y width height [RRGGBB]]\n", argv[0]);
        return 2;
    }
    const char* className = argv[1];
    QueryPerformanceFrequency(&counterFrequency);
    logFile = std::fopen(argv[2], "w");
    if (!logFile) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 2;
    }
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = 400, height = 300;
    if (argc >= 7) {
        x = std::atoi(argv[3]);
        y = std::atoi(argv[4]);
        width = std::atoi(argv[5]);
        height = std::atoi(argv[6]);
    }

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (argc == 8) {
        const unsigned long rgb = std::strtoul(argv[7], nullptr, 16);
        windowClass.hbrBackground = CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
    if (!RegisterClassA(&windowClass)) {
        std::fprintf(stderr, "RegisterClassA failed: %lu\n", GetLastError());
        return 1;
    }
    const std::string title = std::string("Game window (") + className + ")";
    HWND window = CreateWindowExA(0, className, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window) {
        std::fprintf(stderr, "CreateWindowExA failed: %lu\n", GetLastError());
        return 1;
    }
    UpdateWindow(window);

    char ready[64];
    std::snprintf(ready, sizeof ready, "READY hwnd=0x%llx", static_cast<unsigned long long>(
                                                                reinterpret_cast<std::uintptr_t>(window)));
    writeLine(ready);
    std::printf("%s\n", ready);
    std::fflush(stdout);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // As a game does: key messages also make character messages.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    std::fclose(logFile);
    return static_cast<int>(message.wParam);
}
