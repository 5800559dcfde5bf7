// The player's layout choices as the arranging code reads them: the window
// loads them from its settings group and passes them in at every call.
#pragma once

#include "layout/layout_geometry.h"
#include "platform/platform.h"

#include <vector>

struct LayoutOptions {
    LayoutKind kind = LayoutKind::bottomStrip;
    // 1-based, in the order of orderedMonitors(); the primary monitor when
    // there is no such monitor (any more).
    int monitor = 1;
    bool removeFrames = false;
    // Windows the player moved by hand go back to their places also when a
    // new window is arranged, not only when the player asks for it.
    bool pullBackMovedWindows = false;
    bool arrangeNewWindows = true;
    // The player's own places for the saved layout, by slot.
    std::vector<platform::Rect> savedPlaces;
    friend bool operator==(const LayoutOptions&, const LayoutOptions&) = default;
};
