// What Herdcaller knows about the game windows it arranges: their slots, the
// places it last gave them, each window's placement, and the styles of the
// windows whose frames it took off. One process-wide object, touched only on
// the GUI thread (the window's timers and slots), never by a hook.
#pragma once

#include "layout/window_slots.h"
#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class PlacementState {
    moving,       // asked to move; not yet seen at its place
    placed,       // seen at its place
    refused,      // still elsewhere after the move was asked twice
    movedByHand,  // was placed, then the player moved it: left where it is
    minimized,    // left minimised; a swap restores it
    noPlace,      // the saved layout has no place for its slot
};

struct WindowPlacement {
    platform::WindowId window = 0;
    platform::Rect target;
    int requests = 0;  // move requests made for this target
    PlacementState state = PlacementState::moving;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct Arrangement {
    WindowSlots windowSlots;
    // The places of the last arrangement, by slot: where a restarted client
    // finds its slot again.
    std::vector<platform::Rect> places;
    std::vector<WindowPlacement> placements;
    // Each window whose frame we removed, with its style from before.
    std::vector<std::pair<platform::WindowId, std::uint32_t>> framedStyles;
    // The last event the player should hear of ("The window in slot 3 was
    // closed during the swap."); empty when there is none.
    std::string notice;
};

Arrangement& arrangement();
// Forgets everything without touching any window (tests; see stopArranging).
void resetArrangement();

// The window's placement, or null.
WindowPlacement* placementOf(platform::WindowId window);
WindowPlacement& setPlacement(platform::WindowId window, const platform::Rect& target, PlacementState state);
