// How the input programs keep time: the performance counter, and a wait for
// the next event's moment that sleeps while more than `sleepAbove` counts are
// left, then yields until the deadline, close to the schedule without holding
// a core for the whole run.
#pragma once

#include <windows.h>

inline long long counterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

inline void waitUntil(long long deadline, long long sleepAbove) {
    for (;;) {
        const long long left = deadline - counterNow();
        if (left <= 0) return;
        if (left > sleepAbove)
            Sleep(1);
        else
            SwitchToThread();
    }
}
