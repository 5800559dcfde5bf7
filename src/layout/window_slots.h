// Which game window is in which slot. Slot 1 is the main place; the others
// are the tiles, in the layout's order. A window keeps its slot for as long
// as it lives, so the same character is always in the same tile and behind
// the same swap key; a window that closes leaves its slot free for the next
// client that starts.
#pragma once

#include "platform/platform.h"

#include <vector>

struct WindowSlots {
    // windows[0] is slot 1; 0 marks a free slot. Never ends with a free slot.
    std::vector<platform::WindowId> windows;
    friend bool operator==(const WindowSlots&, const WindowSlots&) = default;
};

struct SeenWindow {
    platform::WindowId id = 0;
    platform::Rect rect;
};

// Brings the slots up to date with the game windows running now (`running`,
// as enumerated: the team's members in member order, then ascending by
// handle): a window that is gone frees its slot;
// a new one takes, in this order of preference, a free slot whose remembered
// place (`places`, by slot) it stands on exactly (a client that restarted
// where it was, or windows arranged before Herdcaller started); slot 1 if it
// is free and the window is the player's main (`main`: in front, or last
// in front while Herdcaller's own window is); the first
// free slot; a new slot at the end. Returns the windows that got a slot.
std::vector<platform::WindowId> updateSlots(WindowSlots& slots, const std::vector<SeenWindow>& running,
                                            const std::vector<platform::Rect>& places,
                                            platform::WindowId main);

// 1-based; 0 when the window has no slot.
int slotOf(const WindowSlots& slots, platform::WindowId window);
// The window in a 1-based slot; 0 for a free or missing slot.
platform::WindowId windowInSlot(const WindowSlots& slots, int slot);
// Exchanges the windows of two 1-based slots (either may be free); a slot
// beyond the end is added.
void exchangeSlots(WindowSlots& slots, int first, int second);
// The 1-based slot becomes free (its window closed).
void freeSlot(WindowSlots& slots, int slot);
// Moves the windows after each free slot up, keeping their order.
void closeGaps(WindowSlots& slots);
