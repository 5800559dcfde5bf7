// The key maps on the keyboard hook: a key-down whose code the index names
// and whose trigger matches goes to the map's targets (as itself or as another
// key, now or after a delay, or to the next member in turn), or asks the
// window to bring a member to the front, instead of going through the list.
// The player's own window still gets the key: the hook passes every event on.
// Functions of the event, the index and the state; they never sleep.
#pragma once

#include "keyboard/key_map_state.h"
#include "keys/key_code_index.h"
#include "platform/platform.h"

#include <cstdint>
#include <optional>

// A key-down while a game is in front and broadcasting runs. True when a map
// took the key (or the key is a mapped key still held: its auto-repeat goes
// where its press went); the list rule is then not asked. A reset key resets
// its round robin and is not taken for that. heldModifiers: alt 1, shift 2,
// control 4, as the hook keeps them, so matching reads no key state.
bool applyKeyMaps(std::uint32_t message, const platform::KeyboardEvent& event, const KeyCodeIndex& index,
                  std::uint8_t heldModifiers, KeyMapState& state);
// Any key-up: a mapped key is released on exactly those that got its
// key-down, less members whose window has closed since. True when it was one.
bool releaseMappedKey(std::uint32_t message, const platform::KeyboardEvent& event, KeyMapState& state);
// Releases every mapped key held (paused or ended broadcast); how many records.
std::size_t releaseMappedKeys(KeyMapState& state);

// The focus key pressed since the last call, for the window.
std::optional<FocusRequest> takeFocusRequest(KeyMapState& state);
