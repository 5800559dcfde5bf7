// Small predicates the hooks use on every event: does a key specification match
// the key and the modifiers held now, and what button-state word goes with a
// mouse message. None of them waits or allocates.
#pragma once

#include "keys/key_spec.h"

#include <array>
#include <cstdint>

// The side-specific modifier keys a low-level hook reports, ascending:
// left/right shift, control, alt.
inline constexpr std::array<std::uint32_t, 6> modifierKeys = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};

bool isModifierKey(std::uint32_t virtualKey);
bool isKeyDown(int virtualKey);
bool anyModifierKeyDown();

// Alt, shift and control as one event sees them. Each is read from the
// keyboard state the first time one of the event's tests asks, and kept: the
// pause key, the forward key and every list entry of the event share the one
// reading, so a list of any length costs at most three reads, and an event
// that tests no modifier reads none. Under Wine every read is a round trip to
// the wine server, and Windows removes a low-level hook that overruns.
// Start a fresh one for each event.
struct ModifierReading {
    std::uint8_t read = 0;  // bit m: modifier m has been read
    std::uint8_t held = 0;  // bit m: and it was down
};
// Whether the modifier (alt, shift or control, left or right alike) is down.
bool isModifierHeld(ModifierReading& reading, ModifierCode modifier);

// Alt, shift and control are each held exactly when the spec names them,
// tested in that order up to the first difference.
bool modifiersMatch(const KeySpec& spec, ModifierReading& reading);
bool keySpecMatches(std::int32_t code, const KeySpec& spec, ModifierReading& reading);

// The wParam for a mouse message posted to a minion: the MK_ flags of what is
// down now plus extra (added, not or-ed) in the low word; the wheel delta or
// X-button number in the high word for those messages. Shift and control come
// from the event's reading.
std::uint32_t buttonStateMask(std::uint64_t message, std::uint32_t mouseData, std::uint32_t extra,
                              ModifierReading& reading);
