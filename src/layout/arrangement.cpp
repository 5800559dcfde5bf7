/*
 * Owns the single Arrangement. Placements are found by a linear search and are created when first
 * set.
 */
#include "layout/arrangement.h"

namespace {
Arrangement state;
}  // namespace

Arrangement& arrangement() { return state; }

void resetArrangement() { state = Arrangement{}; }

WindowPlacement* placementOf(platform::WindowId window) {
    for (WindowPlacement& placement : state.placements)
        if (placement.window == window) return &placement;
    return nullptr;
}

WindowPlacement& setPlacement(platform::WindowId window, const platform::Rect& target, PlacementState placementState) {
    WindowPlacement* placement = placementOf(window);
    // The whole record is replaced, so requests restart at 0 whenever a target is set.
    if (!placement) placement = &state.placements.emplace_back();
    *placement = {window, target, 0, placementState};
    return *placement;
}
