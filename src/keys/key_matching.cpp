/*
 * Reads keyboard state for the hooks. isModifierHeld caches alt, shift and control in a
 * ModifierReading so the tests of one event share each read. buttonStateMask gathers the mouse
 * buttons and any unread modifiers in one keyStates call, then composes a message's wParam.
 */
#include "keys/key_matching.h"

#include "platform/window_messages.h"
#include "platform/platform.h"

#include <iterator>

using namespace platform;

// Relies on modifierKeys being one ascending run, so a range test covers all six.
bool isModifierKey(std::uint32_t virtualKey) { return virtualKey >= modifierKeys.front() && virtualKey <= modifierKeys.back(); }

// A negative state, with the high bit set, counts as down.
bool isKeyDown(int virtualKey) { return keyState(virtualKey) < 0; }

bool anyModifierKeyDown() {
    for (std::uint32_t key : modifierKeys)
        if (isKeyDown(static_cast<int>(key))) return true;
    return false;
}

namespace {

// The generic codes, so the left and the right key count alike.
constexpr int genericModifierKeys[modifierCodeCount] = {VK_MENU, VK_SHIFT, VK_CONTROL};

std::uint8_t modifierBit(ModifierCode modifier) { return static_cast<std::uint8_t>(1u << modifier); }

}  // namespace

bool isModifierHeld(ModifierReading& reading, ModifierCode modifier) {
    const std::uint8_t bit = modifierBit(modifier);
    if ((reading.read & bit) == 0) {
        reading.read |= bit;
        // The read bit is set even when the key is up, so a released modifier is not queried
        // again.
        if (isKeyDown(genericModifierKeys[modifier])) reading.held |= bit;
    }
    return (reading.held & bit) != 0;
}

bool modifiersMatch(const KeySpec& spec, ModifierReading& reading) {
    for (ModifierCode code = 0; code < modifierCodeCount; ++code)
        if (isModifierHeld(reading, code) != spec.modifiers.contains(code)) return false;
    return true;
}

bool keySpecMatches(std::int32_t code, const KeySpec& spec, ModifierReading& reading) {
    // Code 0 is "no key": a field that never parsed must not match anything.
    return spec.keyCode != 0 && code == spec.keyCode && (spec.anyModifier || modifiersMatch(spec, reading));
}

std::uint32_t buttonStateMask(std::uint64_t message, std::uint32_t mouseData, std::uint32_t extra,
                              ModifierReading& reading) {
    struct Flag {
        int virtualKey;
        std::uint32_t flag;
    };
    static constexpr Flag buttons[] = {
        {VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_MBUTTON, MK_MBUTTON},
        {VK_XBUTTON1, MK_XBUTTON1}, {VK_XBUTTON2, MK_XBUTTON2},
    };
    constexpr std::size_t buttonCount = std::size(buttons);
    // The buttons, and shift and control unless this event has read them
    // already, in one reading: on Windows one call instead of up to seven.
    int keys[buttonCount + 2];
    std::int16_t states[buttonCount + 2];
    std::size_t count = 0;
    for (const Flag& b : buttons) keys[count++] = b.virtualKey;
    ModifierCode unread[2];
    std::size_t unreadCount = 0;
    // Modifiers already read are left out of the batch, and their cached state is reused below.
    for (ModifierCode modifier : {modifierShift, modifierControl})
        if ((reading.read & modifierBit(modifier)) == 0) {
            unread[unreadCount++] = modifier;
            keys[count++] = genericModifierKeys[modifier];
        }
    keyStates(keys, count, states);
    for (std::size_t i = 0; i < unreadCount; ++i) {
        reading.read |= modifierBit(unread[i]);
        // Unread modifiers were appended after the buttons, so their states start at buttonCount.
        if (states[buttonCount + i] < 0) reading.held |= modifierBit(unread[i]);
    }

    std::uint32_t low = extra;
    for (std::size_t i = 0; i < buttonCount; ++i)
        if (states[i] < 0) low += buttons[i].flag;
    // Both modifiers are read by now, so these calls only consult the cache.
    if (isModifierHeld(reading, modifierShift)) low += MK_SHIFT;
    if (isModifierHeld(reading, modifierControl)) low += MK_CONTROL;
    const std::uint32_t high = isWheelOrXButtonMessage(message) ? (mouseData >> 16) : 0;
    // Example: a wheel event with delta 120 in mouseData's high word and the left button down
    // gives high 120 and low MK_LBUTTON. The mask keeps extra from spilling into the high word.
    return (high << 16) | (low & 0xFFFF);
}
