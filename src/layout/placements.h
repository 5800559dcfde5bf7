// Moving a window to its place and seeing that it got there. A move is only
// a request, carried out by the client's own thread; the next check reads
// the rectangle back. A window found elsewhere is asked once more: one that
// crossed onto a monitor of another scale resized itself on the way, and
// the second request, made on the new monitor, sticks. Found elsewhere after
// that, it refuses, and is not asked again until the player applies the
// layout.
#pragma once

#include "platform/platform.h"

// Restores a minimised or maximised window, then asks for the move. False
// when the request itself failed (the window is gone, or out of our reach).
bool requestPlacement(platform::WindowId window, const platform::Rect& place);

// Checks every placement once (the window's timer calls this every tick):
// moving -> placed, asked again, or refused; placed -> moved by hand when
// the player dragged it; placements of windows that are gone are dropped.
void checkPlacements();
