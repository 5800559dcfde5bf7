// Small predicates the hooks use on every event: does a key specification match
// the key and the modifiers held now, and does the user's list let a key
// through. None of them waits or allocates.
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

// Alt, shift and control are each held exactly when the spec names them; the
// generic codes are read, so the left and right keys count alike.
bool modifiersMatch(const KeySpec& spec);
bool keySpecMatches(std::int32_t code, const KeySpec& spec);
bool keyListMatches(const KeySpecList& list, std::int32_t code);
// The black/white list filter: true when the code must not be broadcast.
bool keyListBlocks(std::int32_t code, const KeySpecList& list, bool blackListMode);

// The wParam for a mouse message posted to a minion: the MK_ flags of what is
// down now plus extra (added, not or-ed) in the low word; the wheel delta or
// X-button number in the high word for those messages.
std::uint32_t buttonStateMask(std::uint64_t message, std::uint32_t mouseData, std::uint32_t extra);
