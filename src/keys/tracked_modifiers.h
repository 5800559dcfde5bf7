// Alt, shift and control as the keyboard hook has seen them go down and up.
// The hook sees every keyboard event of the session, so keeping the state
// from its events spares the key maps the key-state reads (under Wine each a
// round trip to the wine server) that a trigger's modifiers would cost on
// every key-down. Left and right are kept apart: letting go of one while the
// other is held leaves the modifier held.
#pragma once

#include "keys/key_matching.h"
#include "platform/platform.h"

#include <cstdint>

struct TrackedModifiers {
    std::uint8_t keys = 0;  // bit i: modifierKeys[i] (left/right shift, control, alt) is down
    friend bool operator==(const TrackedModifiers&, const TrackedModifiers&) = default;
};

// The bit of a modifier key, generic codes counted as the left key (what an
// injected VK_SHIFT stands for); 0 for every other key.
constexpr std::uint8_t trackedModifierBit(std::uint32_t vk) {
    if (vk >= modifierKeys.front() && vk <= modifierKeys.back())
        return static_cast<std::uint8_t>(1u << (vk - modifierKeys.front()));
    constexpr auto shift = static_cast<std::uint32_t>(platform::VK_SHIFT);
    constexpr auto menu = static_cast<std::uint32_t>(platform::VK_MENU);
    // VK_SHIFT, VK_CONTROL, VK_MENU in a row, as their left keys are every other code.
    if (vk >= shift && vk <= menu) return static_cast<std::uint8_t>(1u << ((vk - shift) * 2));
    return 0;
}

// One keyboard event, down or up; any other key changes nothing.
inline void trackModifierKey(TrackedModifiers& tracked, bool down, std::uint32_t vk) {
    const std::uint8_t bit = trackedModifierBit(vk);
    if (bit == 0) return;
    tracked.keys = static_cast<std::uint8_t>(down ? tracked.keys | bit : tracked.keys & ~bit);
}

// The modifiers held, as heldModifierSet gives them (alt 1, shift 2, control 4).
constexpr std::uint8_t trackedModifierSet(const TrackedModifiers& tracked) {
    const unsigned k = tracked.keys;
    return static_cast<std::uint8_t>(((k & 0b110000) ? 1u : 0u) | ((k & 0b000011) ? 2u : 0u) |
                                     ((k & 0b001100) ? 4u : 0u));
}

// The six modifier keys as the keyboard state has them now: where tracking
// starts, and where it starts again after events may have gone unseen.
TrackedModifiers readModifierKeys();
