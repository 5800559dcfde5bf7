// A broadcaster built the usual way, as the second yardstick for the Wine
// latency run: the low-level hooks only check that a game window is in front
// and queue the event; one worker thread takes each event in turn, walks the
// top-level windows and posts it to every other game window. No lists, no
// pause key, no click rules, no merging: every queued event is posted.
#pragma once

#include <cstdint>

std::intptr_t queuedBaselineKeyboardHook(int code, std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t queuedBaselineMouseHook(int code, std::uintptr_t wParam, std::intptr_t lParam);
// The worker's body: waits for events and posts them; never returns.
[[noreturn]] void queuedBaselineWorker();
