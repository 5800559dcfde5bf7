// Which game window is in which slot. Slot 1 is the main place; the others
// are the tiles, in the layout's order. A window keeps its slot for as long
// as it lives, so the same character is always in the same tile and behind
// the same swap key; a window that closes leaves its slot free for the next
// client that starts. With a team, a slot is also its member's place: a
// member's window that closes leaves the slot to that member's next client,
// and a member seen for the first time goes among the others by number.
#pragma once

#include "platform/platform.h"

#include <vector>

struct WindowSlots {
    // windows[0] is slot 1; 0 marks a free slot. Never ends with a free slot.
    std::vector<platform::WindowId> windows;
    // The 1-based slot each member (by number, from 1) last held; 0 none.
    // Empty without a team.
    std::vector<int> memberSlots;
    friend bool operator==(const WindowSlots&, const WindowSlots&) = default;
};

struct SeenWindow {
    platform::WindowId id = 0;
    platform::Rect rect;
    int member = 0;  // the team member's number; 0 for a window no member has
};

// Brings the slots up to date with the game windows running now (`running`,
// as enumerated: the team's members in member order, then ascending by
// handle): a window that is gone frees its slot;
// a new one takes, in this order of preference, a free slot whose remembered
// place (`places`, by slot) it stands on exactly (a client that restarted
// where it was, or windows arranged before Herdcaller started); slot 1 if it
// is free and the window is the player's main (`main`: in front, or last
// in front while Herdcaller's own window is); the first
// free slot; a new slot at the end. With members among the windows (a team):
// a member takes back the slot it last held if that is free (a relaunched
// client); else its member place, before the first slot from 2 on that holds
// a higher member, a window no member has, or the free place of a higher
// member, the slots from there on moving down one when that slot is taken;
// a window no member has never takes a free slot kept for a member. Returns
// the windows that got a slot.
std::vector<platform::WindowId> updateSlots(WindowSlots& slots, const std::vector<SeenWindow>& running,
                                            const std::vector<platform::Rect>& places,
                                            platform::WindowId main);

// 1-based; 0 when the window has no slot.
int slotOf(const WindowSlots& slots, platform::WindowId window);
// The window in a 1-based slot; 0 for a free or missing slot.
platform::WindowId windowInSlot(const WindowSlots& slots, int slot);
// Exchanges the windows of two 1-based slots (either may be free), and the
// members' places with them; a slot beyond the end is added.
void exchangeSlots(WindowSlots& slots, int first, int second);
// The 1-based slot becomes free (its window closed).
void freeSlot(WindowSlots& slots, int slot);
// Moves the windows after each free slot up, keeping their order; the free
// places kept for members are given up.
void closeGaps(WindowSlots& slots);
