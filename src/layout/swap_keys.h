// The swap keys: one key list per slot, written by the window (an empty table
// while layouts are off, so no key is a swap key) and read by the keyboard
// hook for every key-down. Shared like the broadcast settings: replaced whole
// under a mutex, read as a snapshot that copying never allocates.
#pragma once

#include "keys/key_code_index.h"
#include "keys/key_matching.h"
#include "keys/key_spec.h"

#include <array>
#include <cstdint>
#include <memory>

inline constexpr int swapKeySlots = 10;
using SwapKeyTable = std::array<KeySpecList, swapKeySlots>;  // [0] is slot 1
static_assert(swapKeySlots == indexedSwapSlots, "the index by key code has a place for each slot");
using SwapKeysSnapshot = std::shared_ptr<const SwapKeyTable>;

void storeSwapKeys(const SwapKeyTable& table);
SwapKeysSnapshot copySwapKeys();  // never null
// Whether any slot has a key: one atomic load, so a key-down costs no lock
// and no copy while layouts are off.
bool anySwapKeys();
