// A second implementation of platform.h for the benchmarks: a fixed table of
// windows with their class names, a foreground window and a key-state array,
// and calls that cost about as little as a function call. Posts are counted
// (and optionally handed to an observer), never formatted; sleeping returns at
// once. The simulated desktop of the tests records every side effect as text
// under a lock, which would swamp the sub-microsecond costs measured here.
//
// Set the desktop up while no other thread uses it; afterwards any thread may
// read it (the delivery worker and the hook thread do so at the same time).
#pragma once

#include "platform/platform.h"

#include <cstdint>

namespace fast_desktop {

using platform::Rect;
using platform::WindowId;

inline constexpr std::size_t maxWindows = 4096;
inline constexpr Rect fullScreen{0, 0, 1920, 1080};

// No windows, no foreground, every key up, tick 0, post counter 0, no observer.
void reset();
// Windows are enumerated in the order they were added; ids ascend with it.
WindowId addWindow(const char* className, Rect rect = fullScreen);
void setForeground(WindowId window);
void setKeyDown(int virtualKey, bool down);
void setTick(std::uint32_t tick);
void advanceTick(std::uint32_t milliseconds);

std::uint64_t postCount();
// How many times the key state (GetKeyState) was read since the reset.
std::uint64_t keyStateReads();
// Called on the posting thread for every post, after it is counted.
using PostObserver = void (*)(WindowId window, std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam);
void setPostObserver(PostObserver observer);

}  // namespace fast_desktop
