/*
 * Reads the state of all six modifier keys in one batched platform call and packs it into tracking
 * bits.
 */
#include "keys/tracked_modifiers.h"

#include "platform/platform.h"

TrackedModifiers readModifierKeys() {
    int keys[modifierKeys.size()];
    std::int16_t states[modifierKeys.size()];
    for (std::size_t i = 0; i < modifierKeys.size(); ++i) keys[i] = static_cast<int>(modifierKeys[i]);
    platform::keyStates(keys, modifierKeys.size(), states);
    TrackedModifiers tracked;
    // A negative state counts as down, and bit i stands for modifierKeys[i].
    for (std::size_t i = 0; i < modifierKeys.size(); ++i)
        if (states[i] < 0) tracked.keys = static_cast<std::uint8_t>(tracked.keys | (1u << i));
    return tracked;
}
