// What the key maps remember between events, owned by the running broadcast
// (inside its keyboard state): which mapped keys are down on whom, whose turn
// each round-robin key is, and a focus key pressed and not yet taken by the
// window. Touched only on the GUI thread.
#pragma once

#include "keymaps/focus_request.h"
#include "keymaps/key_map.h"

#include <array>
#include <cstdint>
#include <memory>

// One record's recipients: members of this PC (members, pc 0; 0 is the
// broadcast to the minions as always) or of paired PC pc.
struct MappedTarget {
    std::uint32_t members = 0;
    std::uint8_t pc = 0;
    friend bool operator==(const MappedTarget&, const MappedTarget&) = default;
};

// Every record of a press is one of these apart: this PC's members and each
// paired PC the map names (the maps are refused beyond keyMapPcLimit).
inline constexpr std::size_t mappedTargetLimit = keyMapPcLimit + 1;

// A mapped key that is down, by the code of the key the player holds: what
// its key-up must undo, wherever the maps have gone meanwhile.
struct MappedPress {
    bool held = false;
    std::uint32_t downMessage = 0;  // of the key sent
    std::uint32_t sentKey = 0;
    std::uint64_t downLParam = 0;
    // "as": the modifiers pressed around the key on the targets (bit m:
    // ModifierCode m), released after it.
    std::uint8_t sentModifiers = 0;
    std::int32_t delayMs = 0;  // of the first record each target gets
    std::uint8_t targetCount = 0;
    std::array<MappedTarget, mappedTargetLimit> targets{};
    // The published maps whose list of paired PCs the targets' pc bytes
    // number (held only for a press that reached a paired PC): maps stored
    // meanwhile may number the PCs otherwise.
    std::shared_ptr<const void> pcsOf;
};

struct KeyMapState {
    std::array<MappedPress, 256> pressed{};
    // Round robin, by the trigger's code: the member that got the last press;
    // 0: none since the start or the reset key, so the next goes to the first.
    std::array<std::uint8_t, 256> lastTurn{};
    FocusRequest focus;
};
