#include "keys/key_matching.h"

#include "platform/window_messages.h"
#include "platform/platform.h"

using namespace platform;

bool isModifierKey(std::uint32_t virtualKey) { return virtualKey >= modifierKeys.front() && virtualKey <= modifierKeys.back(); }

bool isKeyDown(int virtualKey) { return keyState(virtualKey) < 0; }

bool anyModifierKeyDown() {
    for (std::uint32_t key : modifierKeys)
        if (isKeyDown(static_cast<int>(key))) return true;
    return false;
}

bool isModifierHeld(ModifierReading& reading, ModifierCode modifier) {
    // The generic codes, so the left and the right key count alike.
    static constexpr int genericKeys[modifierCodeCount] = {VK_MENU, VK_SHIFT, VK_CONTROL};
    const auto bit = static_cast<std::uint8_t>(1u << modifier);
    if ((reading.read & bit) == 0) {
        reading.read |= bit;
        if (isKeyDown(genericKeys[modifier])) reading.held |= bit;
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
    std::uint32_t low = extra;
    for (const Flag& b : buttons)
        if (isKeyDown(b.virtualKey)) low += b.flag;
    if (isModifierHeld(reading, modifierShift)) low += MK_SHIFT;
    if (isModifierHeld(reading, modifierControl)) low += MK_CONTROL;
    const std::uint32_t high = isWheelOrXButtonMessage(message) ? (mouseData >> 16) : 0;
    return (high << 16) | (low & 0xFFFF);
}
