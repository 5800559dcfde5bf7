// Pausing and resuming from a menu (the tray) instead of the pause key: the
// same state, told to paired PCs the same way, so they pause with this one.
#pragma once

// GUI thread. Nothing while no broadcast runs, or when the state is already
// the one asked for (then there is no toggle to tell).
void setBroadcastPausedByPlayer(bool paused);
