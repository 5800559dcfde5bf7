// The player's black or white list as the hooks look it up: by the event's key
// code, in one step whatever the list's length. Built once when the list is
// stored, on the window's thread; the hook only reads it.
#pragma once

#include "keys/key_matching.h"
#include "keys/key_spec.h"

#include <array>
#include <bitset>
#include <cstdint>

// What the entries ask for each key code 1 to 255. Entries with any other code
// can match no event: the hooks pass only codes 1 to 255 to the list.
struct KeyListIndex {
    // Bit n of a code's byte: some entry names the code with exactly the
    // modifiers whose set has the bits n (alt 1, shift 2, control 4).
    std::array<std::uint8_t, 256> exactModifiers{};
    // Some entry names the code with "whatever".
    std::bitset<256> anyModifiers;
    friend bool operator==(const KeyListIndex&, const KeyListIndex&) = default;
};

KeyListIndex indexKeyList(const KeySpecList& list);

// Some entry of the list matches the code under the modifiers of the reading,
// as keySpecMatches would for one of them; each modifier is read at most once.
bool keyListMatches(const KeyListIndex& list, std::int32_t code, ModifierReading& reading);
// The black/white list filter: true when the code must not be broadcast.
bool keyListBlocks(std::int32_t code, const KeyListIndex& list, bool blackListMode, ModifierReading& reading);
