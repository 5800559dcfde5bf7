// Telling a lost hook from a quiet desktop. Since Windows 7 the system takes
// out a low-level hook whose procedure overran LowLevelHooksTimeout (300 ms by
// default, at most 1 s), for instance while five clients load a zone, and says
// nothing: broadcasting just stops. What gives it away is the system's time of
// the last input running ahead of the last event that either hook saw.
//
// The decision is a function of ticks passed in; hook_watchdog.cpp looks at
// the desktop and acts on it.
#pragma once

#include <cstdint>
#include <optional>

// One look at the desktop; every time is a tickCount().
struct HookWatchReading {
    std::uint32_t now = 0;
    std::uint32_t lastInput = 0;      // the system's last keyboard or mouse input
    std::uint32_t lastHookEvent = 0;  // when either hook last saw an event
    // The window in front is one whose input the hooks cannot see (its process
    // runs at a higher integrity level, or there is none).
    bool foregroundOutOfReach = false;
};

// What the watch remembers between looks.
struct HookWatch {
    // Input up to here went to a window the hooks cannot see: no sign of loss.
    std::optional<std::uint32_t> excusedUntil;
    bool foregroundWasOutOfReach = false;
    // Input that no hook had seen at the last look. A hook call for it may
    // have been waiting for this thread then; by the next look it has run.
    std::optional<std::uint32_t> suspectedInput;
    // When the hooks were last reinstalled, until a hook sees an event again.
    std::optional<std::uint32_t> reinstalledAt;
    // Input went unseen after the reinstall too: reinstalling again would not
    // help, so the watch waits until a hook sees an event again.
    bool backedOff = false;
    std::uint32_t reinstallCount = 0;
    friend bool operator==(const HookWatch&, const HookWatch&) = default;
};

// Input counts as unseen only this much after the last event a hook saw: the
// hook stamps an event a little after the system does.
inline constexpr std::uint32_t unseenInputMarginMs = 100;

// True when both hooks should be installed again now; counts it.
bool hooksNeedReinstalling(HookWatch& watch, const HookWatchReading& reading);
