// Types a long run of keystrokes with SendInput at a fixed pace and records
// when each key event was injected, on the performance counter: the clock
// the test game windows (tests/e2e/test_game.cpp) stamp their log lines
// with, shared by all processes of the machine.
//
//   bench_key_burst.exe <out file> <keystrokes> <gap µs> <vk>...
//
// Keystroke i is the key vk[i % count]: its key-down is injected at
// start + 2i·gap and its key-up at start + (2i+1)·gap. The times are kept in
// memory and written only at the end, so no file I/O runs during the burst.
// Each line of the out file is "<down|up> 0x<vk> <ms>".
#include "injection_clock.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

LARGE_INTEGER frequency;

struct Injection {
    bool up;
    WORD key;
    long long at;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <out file> <keystrokes> <gap us> <vk>...\n", argv[0]);
        return 2;
    }
    const long keystrokes = std::strtol(argv[2], nullptr, 0);
    const long gapMicroseconds = std::strtol(argv[3], nullptr, 0);
    std::vector<WORD> keys;
    for (int i = 4; i < argc; ++i) keys.push_back(static_cast<WORD>(std::strtoul(argv[i], nullptr, 0)));
    if (keystrokes <= 0 || gapMicroseconds <= 0) {
        std::fprintf(stderr, "keystrokes and gap must be positive\n");
        return 2;
    }
    QueryPerformanceFrequency(&frequency);
    const long long gap = frequency.QuadPart * gapMicroseconds / 1000000;

    std::vector<Injection> injections;
    injections.reserve(static_cast<std::size_t>(keystrokes) * 2);
    // The first user32 call of a thread is slow once; make it before the clock runs.
    MapVirtualKeyA(keys[0], MAPVK_VK_TO_VSC);
    const long long start = counterNow() + gap;
    for (long i = 0; i < 2 * keystrokes; ++i) {
        const bool up = (i % 2) != 0;
        const WORD key = keys[static_cast<std::size_t>(i / 2) % keys.size()];
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        waitUntil(start + i * gap, frequency.QuadPart / 800);  // sleeps above a scheduler tick
        const long long at = counterNow();
        if (SendInput(1, &input, sizeof input) != 1) {
            std::fprintf(stderr, "SendInput failed at event %ld: %lu\n", i, GetLastError());
            return 1;
        }
        injections.push_back({up, key, at});
    }

    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 2;
    }
    for (const Injection& injection : injections)
        std::fprintf(out, "%s 0x%02x %.3f\n", injection.up ? "up" : "down", unsigned{injection.key},
                     static_cast<double>(injection.at) * 1000.0 / static_cast<double>(frequency.QuadPart));
    std::fclose(out);
    std::printf("sent %zu key events\n", injections.size());
    return 0;
}
