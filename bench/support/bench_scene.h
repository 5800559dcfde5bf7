// The desktop and settings every benchmark starts from: the player's game
// window in front, three minions, the rest ordinary windows, and the settings
// a first start gives (black list mode with the default black list).
#pragma once

#include "platform/platform.h"

#include <cstddef>
#include <cstdint>

struct BenchScene {
    platform::WindowId mainWindow = 0;
    platform::WindowId minions[3] = {};
    platform::WindowId otherWindow = 0;  // in front for the "outside a game" cases
};

inline constexpr const char* defaultBlackListText =
    "MOUSEWHEEL\nwhatever ESCAPE\nwhatever ENTER\nSPACE\n/\nW, A, D\nB, C, U, P, K, N, Y\nL, M, J, O, T, I, H";

// windowCount top-level windows in all (at least 5): the main game window
// first, the minions spread among the others. The main window is in front.
BenchScene makeDesktop(std::size_t windowCount);
// Publishes the first-start settings; returns the number of black list entries.
std::size_t storeDefaultSettings();
// Takes every queued record; returns how many there were.
std::size_t drainSendQueue();
// Grows the send queue's ring to hold `records` at once and empties it again,
// so a benchmark that drains before that many have piled up never sees the
// ring grow.
void growSendQueue(std::size_t records);
