// Posts that did not reach a game window: the system refused them (a window
// of a process that runs as administrator, while we do not) or the window was
// gone. Counted from every thread that delivers; the main window shows it.
#pragma once

#include <cstdint>

void countFailedPost();
std::uint64_t failedPostCount();
// Back to none (a fresh start in tests).
void clearFailedPostCount();
