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

bool modifiersMatch(const KeySpec& spec) {
    static constexpr int genericKeys[modifierCodeCount] = {VK_MENU, VK_SHIFT, VK_CONTROL};
    for (ModifierCode code = 0; code < modifierCodeCount; ++code)
        if (isKeyDown(genericKeys[code]) != spec.modifiers.contains(code)) return false;
    return true;
}

bool keySpecMatches(std::int32_t code, const KeySpec& spec) {
    // Code 0 is "no key": a field that never parsed must not match anything.
    return spec.keyCode != 0 && code == spec.keyCode && (spec.anyModifier || modifiersMatch(spec));
}

bool keyListMatches(const KeySpecList& list, std::int32_t code) {
    for (const KeySpec& spec : list)
        if (keySpecMatches(code, spec)) return true;
    return false;
}

bool keyListBlocks(std::int32_t code, const KeySpecList& list, bool blackListMode) {
    const bool matched = keyListMatches(list, code);
    return blackListMode ? matched : !matched;
}

std::uint32_t buttonStateMask(std::uint64_t message, std::uint32_t mouseData, std::uint32_t extra) {
    struct Flag {
        int virtualKey;
        std::uint32_t flag;
    };
    static constexpr Flag flags[] = {
        {VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON},   {VK_SHIFT, MK_SHIFT},       {VK_CONTROL, MK_CONTROL},
        {VK_MBUTTON, MK_MBUTTON}, {VK_XBUTTON1, MK_XBUTTON1}, {VK_XBUTTON2, MK_XBUTTON2},
    };
    std::uint32_t low = extra;
    for (const Flag& f : flags)
        if (isKeyDown(f.virtualKey)) low += f.flag;
    const std::uint32_t high = isWheelOrXButtonMessage(message) ? (mouseData >> 16) : 0;
    return (high << 16) | (low & 0xFFFF);
}
