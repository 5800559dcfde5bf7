// Everything the keyboard hook asks about one key code, in one place: the
// black/white list's entries for it, the swap-key slots that name it and the
// key maps whose trigger or reset key it is. Built whole on the GUI thread
// whenever one of the three is stored, and read by the hooks through the
// settings snapshot: one look-up per event instead of three, whatever the
// lengths of the list and the maps.
#pragma once

#include "keys/key_matching.h"
#include "keys/key_spec.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Which modifier sets some entry names a code with.
struct ModifierSets {
    // Bit n: an entry asks for exactly the modifiers whose set has the bits n
    // (alt 1, shift 2, control 4).
    std::uint8_t exact = 0;
    bool any = false;  // an entry says "whatever"
    friend bool operator==(const ModifierSets&, const ModifierSets&) = default;
};

// Adds one entry's modifiers.
void addModifierSets(ModifierSets& sets, const KeySpec& spec);
// The set of modifiers held (bits: alt 1, shift 2, control 4), reading each
// one not read yet.
std::uint8_t heldModifierSet(ModifierReading& reading);
// One entry's test against that set.
constexpr bool modifierSetsMatch(const ModifierSets& sets, std::uint8_t held) {
    return sets.any || ((sets.exact >> held) & 1u) != 0;
}
// Some entry matches under the modifiers of the reading; each modifier is
// read at most once.
bool modifierSetsMatch(const ModifierSets& sets, ModifierReading& reading);

// As many as the window layouts have slots.
inline constexpr int indexedSwapSlots = 10;
using IndexedSwapKeys = std::array<KeySpecList, indexedSwapSlots>;  // [0] is slot 1

struct KeyCodeEntry {
    ModifierSets list;
    std::uint16_t swapSlots = 0;  // bit s-1: slot s has a key with this code
    std::array<ModifierSets, indexedSwapSlots> swap{};
    // The keys of the maps with this code, trigger or reset key:
    // KeyCodeIndex::mapKeys[firstMap, firstMap + mapCount), in line order.
    std::uint16_t firstMap = 0;
    std::uint16_t mapCount = 0;
    // The modifiers of all of those keys together: a key-down none of them
    // matches reads no more modifiers than this look needs.
    ModifierSets mapModifiers;
};

// The key maps as the index sees them: for each map in published order its
// trigger and its reset key (key code 0: none), and the published maps
// themselves, which only the key-map side knows how to read.
struct IndexedKeyMaps {
    std::shared_ptr<const void> maps;
    std::vector<std::array<KeySpec, 2>> keys;
};

// One key of one map under its code, small enough that the hook walks a
// code's maps without touching the maps themselves until one matches.
struct IndexedMapKey {
    std::uint16_t map = 0;  // position in the published maps
    bool reset = false;     // the map's reset key, not its trigger
    ModifierSets modifiers;
};

// The most key maps the index numbers; later ones are left out.
inline constexpr std::size_t indexedKeyMapLimit = 65535;

struct KeyCodeIndex {
    std::array<KeyCodeEntry, 256> codes{};
    std::vector<IndexedMapKey> mapKeys;
    std::shared_ptr<const void> keyMaps;  // what mapKeys' positions refer to
};

KeyCodeIndex indexKeyCodes(const KeySpecList& list, const IndexedSwapKeys& swapKeys, const IndexedKeyMaps& keyMaps);
// An index of nothing, for readers before anything was stored.
const std::shared_ptr<const KeyCodeIndex>& emptyKeyCodeIndex();

// The entry of a code; codes outside 1 to 255 name no key and get an empty one.
const KeyCodeEntry& keyCodeEntry(const KeyCodeIndex& index, std::int32_t code);

// The black/white list filter: true when the code must not be broadcast.
bool keyListBlocks(std::int32_t code, const KeyCodeIndex& index, bool blackListMode, ModifierReading& reading);
// The first slot (1-based) whose swap keys match the code under the reading; 0 none.
int swapSlotOf(const KeyCodeEntry& entry, ModifierReading& reading);
