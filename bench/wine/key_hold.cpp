// Holds one key the way the keyboard's auto-repeat shows it to the hooks: a
// key-down, more key-downs of the same key at a fixed pace, then one key-up.
// Records when each event was injected, on the performance counter that the
// test game windows (tests/e2e/test_game.cpp) stamp their log lines with.
//
//   bench_key_hold.exe <out file> <vk> <key-downs> <gap µs>
//
// Key-down i is injected at start + i·gap, the key-up at start + key-downs·gap.
// The times are written only at the end. Each line of the out file is
// "<down|up> 0x<vk> <ms>".
#include "injection_clock.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

LARGE_INTEGER frequency;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <out file> <vk> <key-downs> <gap us>\n", argv[0]);
        return 2;
    }
    const auto key = static_cast<WORD>(std::strtoul(argv[2], nullptr, 0));
    const long keyDowns = std::strtol(argv[3], nullptr, 0);
    const long gapMicroseconds = std::strtol(argv[4], nullptr, 0);
    if (key == 0 || keyDowns <= 0 || gapMicroseconds <= 0) {
        std::fprintf(stderr, "the key, the key-downs and the gap must be positive\n");
        return 2;
    }
    QueryPerformanceFrequency(&frequency);
    const long long gap = frequency.QuadPart * gapMicroseconds / 1000000;

    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    // The first user32 call of a thread is slow once; make it before the clock runs.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));

    std::vector<long long> injectedAt;
    injectedAt.reserve(static_cast<std::size_t>(keyDowns) + 1);
    const long long start = counterNow() + gap;
    for (long i = 0; i <= keyDowns; ++i) {
        input.ki.dwFlags = i == keyDowns ? KEYEVENTF_KEYUP : 0;
        waitUntil(start + i * gap, frequency.QuadPart / 800);  // sleeps above a scheduler tick
        const long long at = counterNow();
        if (SendInput(1, &input, sizeof input) != 1) {
            std::fprintf(stderr, "SendInput failed at event %ld: %lu\n", i, GetLastError());
            return 1;
        }
        injectedAt.push_back(at);
    }

    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 2;
    }
    for (std::size_t i = 0; i < injectedAt.size(); ++i)
        std::fprintf(out, "%s 0x%02x %.3f\n", i + 1 == injectedAt.size() ? "up" : "down", unsigned{key},
                     static_cast<double>(injectedAt[i]) * 1000.0 / static_cast<double>(frequency.QuadPart));
    std::fclose(out);
    std::printf("sent %ld key-downs and the key-up\n", keyDowns);
    return 0;
}
