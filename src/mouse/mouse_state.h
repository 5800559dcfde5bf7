// What the mouse rules remember between events. The hook owns one process-wide
// instance; tests build their own.
#pragma once

#include "mouse/forwarded_buttons.h"
#include "mouse/macro_sequencer.h"

#include <array>
#include <bitset>
#include <cstdint>

// When and where one kind of mouse event last happened.
struct MouseStamp {
    std::uint32_t tick = 0;  // tickCount() when recorded
    std::int32_t x = 0;      // screen coordinates, as the hook reported them
    std::int32_t y = 0;
    friend bool operator==(const MouseStamp&, const MouseStamp&) = default;
};

// One stamp per mouse message, in a fixed slot at message - 0x200: recording
// overwrites its slot and a clear drops the present flags, so the hook never
// allocates, however many events pass through it.
struct LastMouseEvents {
    static constexpr std::uint64_t firstMessage = 0x200;
    static constexpr std::size_t slotCount = 16;  // 0x200 to 0x20F
    std::array<MouseStamp, slotCount> stamps{};
    std::bitset<slotCount> present;
};

struct MouseState {
    LastMouseEvents lastMouseEvents;
    // Moves since the last left or right press; not reset by a clear.
    std::uint32_t moveCount = 0;
    // A 'UP' key-down went to the minions and its key-up has not yet.
    bool upKeyHeld = false;
    // Middle and X buttons the minions hold down.
    ForwardedButtons forwardedButtons;
    // How a repeated-assist click starts its sequence; tests put a recorder here.
    MacroStarter startMacro = startMacroSequencer;
};
