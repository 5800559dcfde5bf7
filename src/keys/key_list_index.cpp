/*
 * Condenses the list into a byte of exact modifier sets and an any-modifier bit per key code.
 * keyListMatches then answers with one look-up plus at most three modifier reads, through the same
 * ModifierSets test the combined index uses.
 */
#include "keys/key_list_index.h"

#include "keys/key_code_index.h"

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
    // Out-of-range codes match nothing, so a white list blocks them.
    if (!isIndexedCode(code)) return false;
    const auto slot = static_cast<std::size_t>(code);
    return modifierSetsMatch({list.exactModifiers[slot], list.anyModifiers.test(slot)}, reading);
}

bool keyListBlocks(std::int32_t code, const KeyListIndex& list, bool blackListMode, ModifierReading& reading) {
    const bool matched = keyListMatches(list, code, reading);
    return blackListMode ? matched : !matched;
}
