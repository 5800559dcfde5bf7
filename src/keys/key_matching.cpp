#include "keys/key_matching.h"

#include "app/broadcast_settings.h"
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

bool keyListBlocks(std::int32_t code) {
    const KeyListSnapshot list = copyKeyList();
    const bool matched = keyListMatches(*list, code);
    return isBlackListMode() ? matched : !matched;
}

bool isKeyDownMessage(std::uint64_t message) { return (message & ~std::uint64_t{4}) == WM_KEYDOWN; }

bool isWheelOrXButtonMessage(std::uint64_t message) { return message >= WM_MOUSEWHEEL && message <= WM_XBUTTONUP; }

bool isButtonDownMessage(std::uint64_t m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_XBUTTONDOWN;
}

bool isButtonUpMessage(std::uint64_t m) {
    return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP || m == WM_XBUTTONUP;
}

bool isWindowedMouseMessage(std::uint64_t m) {
    return isButtonDownMessage(m) || isButtonUpMessage(m) || m == WM_MOUSEWHEEL;
}

std::uint32_t pairedMessage(std::uint64_t message) {
    switch (message) {
    case WM_KEYDOWN: return WM_KEYUP;
    case WM_KEYUP: return WM_KEYDOWN;
    case WM_SYSKEYDOWN: return WM_SYSKEYUP;
    case WM_SYSKEYUP: return WM_SYSKEYDOWN;
    case WM_LBUTTONDOWN: return WM_LBUTTONUP;
    case WM_LBUTTONUP: return WM_LBUTTONDOWN;
    case WM_RBUTTONDOWN: return WM_RBUTTONUP;
    case WM_RBUTTONUP: return WM_RBUTTONDOWN;
    case WM_MBUTTONDOWN: return WM_MBUTTONUP;
    case WM_MBUTTONUP: return WM_MBUTTONDOWN;
    case WM_XBUTTONDOWN: return WM_XBUTTONUP;
    case WM_XBUTTONUP: return WM_XBUTTONDOWN;
    default: return 0;
    }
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
