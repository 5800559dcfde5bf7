#include "keys/key_list_index.h"

namespace {

bool isIndexedCode(std::int32_t code) { return code >= 1 && code <= 255; }

}  // namespace

KeyListIndex indexKeyList(const KeySpecList& list) {
    KeyListIndex index;
    for (const KeySpec& spec : list) {
        if (!isIndexedCode(spec.keyCode)) continue;
        const auto code = static_cast<std::size_t>(spec.keyCode);
        if (spec.anyModifier)
            index.anyModifiers.set(code);
        else
            index.exactModifiers[code] |= static_cast<std::uint8_t>(1u << spec.modifiers.bits());
    }
    return index;
}

bool keyListMatches(const KeyListIndex& list, std::int32_t code, ModifierReading& reading) {
    if (!isIndexedCode(code)) return false;
    const auto slot = static_cast<std::size_t>(code);
    if (list.anyModifiers.test(slot)) return true;
    // Which of the eight modifier sets contain modifier m (alt, shift, control).
    static constexpr std::uint8_t setsWith[modifierCodeCount] = {0xAA, 0xCC, 0xF0};
    // The listed sets still possible; each modifier read narrows them, in the
    // order alt, shift, control, until none is left.
    std::uint8_t candidates = list.exactModifiers[slot];
    for (ModifierCode m = 0; m < modifierCodeCount && candidates != 0; ++m)
        candidates &= isModifierHeld(reading, m) ? setsWith[m] : static_cast<std::uint8_t>(~setsWith[m]);
    return candidates != 0;
}

bool keyListBlocks(std::int32_t code, const KeyListIndex& list, bool blackListMode, ModifierReading& reading) {
    const bool matched = keyListMatches(list, code, reading);
    return blackListMode ? matched : !matched;
}
