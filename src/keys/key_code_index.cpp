/*
 * Folds the black/white list, the swap keys and the key maps into 256 per-code entries that hold
 * modifier sets as bit masks, so the hook answers every question about a key with one array
 * look-up. indexKeyCodes builds the index, and the readers test modifiers through one
 * ModifierReading per event.
 */
#include "keys/key_code_index.h"

#include <algorithm>
#include <utility>

namespace {

// Code 0 means no key, so it is kept out, and codes[0] stays empty for keyCodeEntry's fallback.
bool isIndexedCode(std::int32_t code) { return code >= 1 && code <= 255; }

}  // namespace

void addModifierSets(ModifierSets& sets, const KeySpec& spec) {
    if (spec.anyModifier)
        sets.any = true;
    else
        sets.exact |= static_cast<std::uint8_t>(1u << spec.modifiers.bits());
}

bool modifierSetsMatch(const ModifierSets& sets, ModifierReading& reading) {
    if (sets.any) return true;
    // Which of the eight modifier sets contain modifier m (alt, shift, control).
    static constexpr std::uint8_t setsWith[modifierCodeCount] = {0xAA, 0xCC, 0xF0};
    // The listed sets still possible; each modifier read narrows them, in the
    // order alt, shift, control, until none is left.
    std::uint8_t candidates = sets.exact;
    // Example: only shift-alone is listed. If alt reads as held, masking with alt's sets drops
    // that set, candidates becomes zero, and shift and control are never read.
    for (ModifierCode m = 0; m < modifierCodeCount && candidates != 0; ++m)
        candidates &= isModifierHeld(reading, m) ? setsWith[m] : static_cast<std::uint8_t>(~setsWith[m]);
    return candidates != 0;
}

std::uint8_t heldModifierSet(ModifierReading& reading) {
    std::uint8_t held = 0;
    for (ModifierCode m = 0; m < modifierCodeCount; ++m)
        if (isModifierHeld(reading, m)) held |= static_cast<std::uint8_t>(1u << m);
    return held;
}

KeyCodeIndex indexKeyCodes(const KeySpecList& list, const IndexedSwapKeys& swapKeys, const IndexedKeyMaps& keyMaps) {
    KeyCodeIndex index;
    for (const KeySpec& spec : list)
        if (isIndexedCode(spec.keyCode)) addModifierSets(index.codes[static_cast<std::size_t>(spec.keyCode)].list, spec);
    // Slot index 0 is slot 1, so a key of slot 3 sets bit 2 of swapSlots.
    for (std::size_t slot = 0; slot < swapKeys.size(); ++slot)
        for (const KeySpec& spec : swapKeys[slot]) {
            if (!isIndexedCode(spec.keyCode)) continue;
            KeyCodeEntry& entry = index.codes[static_cast<std::size_t>(spec.keyCode)];
            entry.swapSlots |= static_cast<std::uint16_t>(1u << slot);
            addModifierSets(entry.swap[slot], spec);
        }
    // Each map's keys under their codes, then sorted by code, the keys of
    // one code staying in line order.
    std::vector<std::pair<std::int32_t, IndexedMapKey>> byCode;
    const std::size_t mapCount = std::min(keyMaps.keys.size(), indexedKeyMapLimit);
    for (std::size_t map = 0; map < mapCount; ++map)
        for (std::size_t role = 0; role < 2; ++role) {
            const KeySpec& spec = keyMaps.keys[map][role];
            if (!isIndexedCode(spec.keyCode)) continue;
            IndexedMapKey key{static_cast<std::uint16_t>(map), role == 1, {}};
            addModifierSets(key.modifiers, spec);
            byCode.emplace_back(spec.keyCode, key);
        }
    std::stable_sort(byCode.begin(), byCode.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each map adds up to two keys, so this second cap drops the keys of the highest codes beyond
    // the limit. With both caps, map positions, firstMap and mapCount all fit in 16 bits.
    if (byCode.size() > indexedKeyMapLimit) byCode.resize(indexedKeyMapLimit);
    for (const auto& [code, key] : byCode) {
        KeyCodeEntry& entry = index.codes[static_cast<std::size_t>(code)];
        // Sorting made each code's keys contiguous, so the first key seen fixes the start and
        // mapCount extends the run.
        if (entry.mapCount == 0) entry.firstMap = static_cast<std::uint16_t>(index.mapKeys.size());
        ++entry.mapCount;
        entry.mapModifiers.exact |= key.modifiers.exact;
        entry.mapModifiers.any = entry.mapModifiers.any || key.modifiers.any;
        index.mapKeys.push_back(key);
    }
    if (!index.mapKeys.empty()) index.keyMaps = keyMaps.maps;
    return index;
}

const std::shared_ptr<const KeyCodeIndex>& emptyKeyCodeIndex() {
    // The shared_ptr is allocated and never freed, so the returned reference stays valid even
    // while statics are destroyed at exit.
    static const std::shared_ptr<const KeyCodeIndex>& empty = *new std::shared_ptr<const KeyCodeIndex>(
        std::make_shared<const KeyCodeIndex>());
    return empty;
}

const KeyCodeEntry& keyCodeEntry(const KeyCodeIndex& index, std::int32_t code) {
    return index.codes[isIndexedCode(code) ? static_cast<std::size_t>(code) : 0];
}

bool keyListBlocks(std::int32_t code, const KeyCodeIndex& index, bool blackListMode, ModifierReading& reading) {
    // Codes outside 1 to 255 never match: in white-list mode they are blocked, and in black-list
    // mode they are let through.
    const bool matched = isIndexedCode(code) && modifierSetsMatch(keyCodeEntry(index, code).list, reading);
    return blackListMode ? matched : !matched;
}

int swapSlotOf(const KeyCodeEntry& entry, ModifierReading& reading) {
    // The lowest slot wins. The bit test skips slots without this code before any modifier is
    // read.
    for (int slot = 0; slot < indexedSwapSlots; ++slot)
        if ((entry.swapSlots & (1u << slot)) && modifierSetsMatch(entry.swap[static_cast<std::size_t>(slot)], reading))
            return slot + 1;
    return 0;
}
