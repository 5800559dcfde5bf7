// Arranging the game windows and swapping them, on the GUI thread: the
// window's timers and buttons call these with the player's current options.
// Nothing here waits for a client: moves are requests, checked on the next
// tick (placements.h).
#pragma once

#include "layout/layout_options.h"
#include "platform/platform.h"

#include <vector>

enum class ArrangeReason {
    playerAsked,  // "Apply now": every window goes to its place
    newWindow,    // a game window appeared: windows moved by hand stay put
};

// The places for slotCount slots under these options, slot 1 first: the
// layout's on the chosen monitor's work area, or the player's saved ones
// (as many as were saved).
std::vector<platform::Rect> placesFor(const LayoutOptions& options, int slotCount);

// Brings the slots up to date, then sends every game window to its slot's
// place, taking frames off or putting them back as the options say.
// Minimised windows stay minimised, and so do windows the player moved by
// hand unless the player asked or the options say to pull them back.
void arrangeWindows(const LayoutOptions& options, ArrangeReason reason);

// Every tick of the window's timer: checks the placements, gives new game
// windows their slots and, when the options say so, arranges them.
void watchGameWindows(const LayoutOptions& options);

// The swap key of `slot` was pressed: that slot's window comes to the front
// and into the main place, and the old main goes into the freed slot. Slot 1
// only brings the main to the front. A slot without a window, or a window
// that closes on the way, is told in the notice and changes nothing else.
void swapIntoMainPlace(int slot, const LayoutOptions& options);

// The same for a window, by the slot it has; a game window without a slot
// (not a game window) only comes to the front.
void swapWindowIntoMainPlace(platform::WindowId window, const LayoutOptions& options);

// The rectangles of the windows in slot order, as they stand now (for
// saving them as the player's own layout); a free slot saves no place and
// ends the list.
std::vector<platform::Rect> currentPlaces();

// The layouts are turned off or Herdcaller closes: frames go back on, and
// everything about the windows is forgotten. The windows stay where they are.
void stopArranging();
