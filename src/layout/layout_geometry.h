// Where the game windows go: the pure arithmetic of the layouts. A layout
// gives one place per slot, slot 1 (the main place) first; positions are
// physical pixels of the virtual screen, like everything the platform layer
// reports.
#pragma once

#include "platform/platform.h"

#include <vector>

enum class LayoutKind {
    bottomStrip,  // the main large, the others in a row along the bottom
    rightStrip,   // the main large, the others in a column along the right
    grid,         // every window the same size, rows filled left to right
    saved,        // the player's own rectangles (not computed here)
};

// A strip always has room for this many tiles, so with few windows the main
// keeps three quarters of the monitor and each tile keeps its proportions.
inline constexpr int minimumStripTiles = 4;

// The places of slotCount windows inside area, slot 1 first. Neighbouring
// places share their edges exactly, without gaps or overlaps. Empty for the
// saved layout and for no windows.
std::vector<platform::Rect> layoutPlaces(LayoutKind kind, const platform::Rect& area, int slotCount);
