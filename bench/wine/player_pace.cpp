// Plays at a player's pace for a given time: a key is pressed every 100 ms
// (the first after 50 ms) and released 40 ms later, and between the keys the
// mouse moves along a path inside a rectangle of the screen, once every
// millisecond (1,000 Hz). Everything goes out with SendInput from this one
// thread, so the hooks see the events in the order written here. Under Wine
// SendInput returns only once the low-level hooks are done with the event;
// when that takes longer than a millisecond, the next move goes to where the
// path is by then (the positions in between are never sent, as a mouse that
// reports late reports where it is), while the keys keep their times. Each
// event is stamped on the performance counter (the clock the test game
// windows stamp their log lines with) just before its SendInput; the stamps
// are kept in memory and written only at the end.
//
//   bench_player_pace.exe <out file> <seconds> <left> <top> <right> <bottom> <vk>...
//
// Keystroke j is the key vk[j % count]. Each line of the out file is
// "move <x> <y> <ms>", "down 0x<vk> <ms>" or "up 0x<vk> <ms>".
#include "injection_clock.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

LARGE_INTEGER frequency;

enum class Kind { move, down, up };

struct Injection {
    Kind kind;
    int a;  // x, or the virtual key
    int b;  // y
    long long at;
};

struct Area {
    int left, top, right, bottom;
};

// A path that never stays on one pixel from one move to the next, so a
// minion's positions tell which move they came from (within a sweep).
void pathPoint(const Area& area, long i, int& x, int& y) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    x = area.left + static_cast<int>((i * 7) % width);
    y = area.top + static_cast<int>((i * 3 + i / width) % height);
}

bool sendMove(int x, int y) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 across the primary screen.
    // Rounded up, so that the system's conversion back (rounding down) lands
    // on this very pixel, which the run compares with what the minions get.
    input.mi.dx = static_cast<LONG>((x * 65536LL + width - 1) / width);
    input.mi.dy = static_cast<LONG>((y * 65536LL + height - 1) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return SendInput(1, &input, sizeof input) == 1;
}

bool sendKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return SendInput(1, &input, sizeof input) == 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr, "usage: %s <out file> <seconds> <left> <top> <right> <bottom> <vk>...\n", argv[0]);
        return 2;
    }
    const long seconds = std::strtol(argv[2], nullptr, 0);
    const Area area{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
    std::vector<WORD> keys;
    for (int i = 7; i < argc; ++i) keys.push_back(static_cast<WORD>(std::strtoul(argv[i], nullptr, 0)));
    if (seconds <= 0 || area.right <= area.left || area.bottom <= area.top) {
        std::fprintf(stderr, "the time and the rectangle must not be empty\n");
        return 2;
    }
    QueryPerformanceFrequency(&frequency);
    const long long millisecond = frequency.QuadPart / 1000;
    // The wait sleeps while more than 0.3 ms is left: at 1,000 events a
    // second, spinning for each would take a core from the programs under
    // test. A late event goes out at once; the schedule is absolute, so the
    // pace averages out.
    const long long sleepAbove = frequency.QuadPart * 3 / 10000;
    constexpr long keyEveryMs = 100;
    constexpr long keyHeldMs = 40;
    constexpr long keyFirstMs = 50;

    std::vector<Injection> injections;
    injections.reserve(static_cast<std::size_t>(seconds) * 1200);
    // The first user32 call of a thread is slow once; make it before the clock runs.
    MapVirtualKeyA(keys[0], MAPVK_VK_TO_VSC);
    GetSystemMetrics(SM_CXSCREEN);
    const long long start = counterNow() + millisecond;
    const long long end = start + seconds * 1000 * millisecond;
    // Key event k: keystroke k / 2, down (k even) or up (k odd).
    const auto keyEventAt = [&](long k) {
        return start + ((k / 2) * keyEveryMs + keyFirstMs + (k % 2) * keyHeldMs) * millisecond;
    };
    long nextMove = 0;
    long nextKeyEvent = 0;
    for (;;) {
        waitUntil(std::min(start + nextMove * millisecond, keyEventAt(nextKeyEvent)), sleepAbove);
        const long long now = counterNow();
        if (now >= end) break;
        if (now >= keyEventAt(nextKeyEvent)) {
            const bool up = nextKeyEvent % 2 != 0;
            const WORD key = keys[static_cast<std::size_t>(nextKeyEvent / 2) % keys.size()];
            if (!sendKey(key, up)) {
                std::fprintf(stderr, "SendInput (key) failed at %ld: %lu\n", nextKeyEvent, GetLastError());
                return 1;
            }
            injections.push_back({up ? Kind::up : Kind::down, key, 0, now});
            ++nextKeyEvent;
            continue;
        }
        const long step = static_cast<long>((now - start) / millisecond);
        int x = 0, y = 0;
        pathPoint(area, step, x, y);
        if (!sendMove(x, y)) {
            std::fprintf(stderr, "SendInput (move) failed at %ld: %lu\n", step, GetLastError());
            return 1;
        }
        injections.push_back({Kind::move, x, y, now});
        nextMove = step + 1;
    }

    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 2;
    }
    const double msPerCount = 1000.0 / static_cast<double>(frequency.QuadPart);
    for (const Injection& injection : injections) {
        const double ms = static_cast<double>(injection.at) * msPerCount;
        if (injection.kind == Kind::move)
            std::fprintf(out, "move %d %d %.3f\n", injection.a, injection.b, ms);
        else
            std::fprintf(out, "%s 0x%02x %.3f\n", injection.kind == Kind::up ? "up" : "down",
                         static_cast<unsigned>(injection.a), ms);
    }
    std::fclose(out);
    std::printf("sent %zu events\n", injections.size());
    return 0;
}
