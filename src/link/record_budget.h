// How many records a paired PC may send: what a keyboard and a mouse can do,
// with room to spare. A mouse reports at most 1,000 times a second and a
// player presses a few keys; 2,000 records a second, and a burst of 2,000,
// is far above that and far below a flood. Releases always pass, so a
// limited PC never leaves a key held here.
#pragma once

#include <chrono>

inline constexpr double linkRecordsPerSecond = 2000;
inline constexpr double linkRecordBurst = 2000;

// A token bucket, full at the first record.
struct RecordBudget {
    double perSecond = linkRecordsPerSecond;
    double burst = linkRecordBurst;
    double tokens = linkRecordBurst;
    std::chrono::steady_clock::time_point last{};
    bool started = false;
};

// Whether one more record fits at `now`; a record that fits uses one token.
bool takeFromRecordBudget(RecordBudget& budget, std::chrono::steady_clock::time_point now);
