// The reset of every piece of process-wide state between tests, for gtest and
// QtTest programs alike.
#pragma once

// Everything process-wide back to the start, in one call: a fresh simulated
// desktop, default (all off, empty) shared settings, an empty send queue, no
// failed posts counted and a fresh running-broadcast state (not paused,
// nothing held, no stamps, no hook reinstalled), no swap keys, no
// arranged windows, no team and the default games.
void resetWorld();

// Hold or release a side-specific modifier together with its generic key, as
// GetKeyState reports them, and as the keyboard hook keeps them from the
// key's events (the running broadcast's heldModifiers), without the event
// itself going through the rules.
void holdKey(int virtualKey, bool down = true);
