// The one owner of what the running hooks share: their handles, the keyboard
// rules' state (broadcastPaused, keysDownSent, followLatched), the mouse
// rules' state (lastMouseEvents, moveCount, upKeyHeld, forwardedButtons) and
// what the hook watchdog needs to notice a lost hook. startBroadcasting
// creates it before installing the hooks and removeHooks ends it after taking
// them out; the hook procedures reach it through runningBroadcast().
//
// Everything here belongs to the GUI thread: Windows calls both low-level
// hooks on the thread that installed them, from its message loop, and the
// window reads the paused state from its timer on the same thread. The worker
// and the sequencer threads never touch it.
#pragma once

#include "broadcast/hook_watch.h"
#include "keyboard/keyboard_rules.h"
#include "layout/swap_key_rule.h"
#include "mouse/mouse_state.h"
#include "platform/platform.h"

#include <cstdint>

struct RunningBroadcast {
    platform::HookHandle keyboardHookHandle = nullptr;
    platform::HookHandle mouseHookHandle = nullptr;
    KeyboardState keyboard;
    MouseState mouse;
    // The swap key the player pressed, until the window takes the request.
    SwapKeyState swapKeys;
    // tickCount() when either hook last saw an event; starts at the beginning.
    std::uint32_t lastHookEventTick = 0;
    HookWatch hookWatch;
};

// A fresh broadcast state, replacing any earlier one (tests start each case
// with one); returned so the caller can store the hook handles in it.
RunningBroadcast& beginBroadcast();
// Forgets the state; the hook procedures pass every event on untouched until
// the next beginBroadcast.
void endBroadcast();
// Null outside beginBroadcast ... endBroadcast.
RunningBroadcast* runningBroadcast();

// Toggled by the pause key; read by the mouse hook and the pause overlay.
// False while no broadcast runs.
bool isBroadcastPaused();
// A pause state from a paired PC (GUI thread): nothing while no broadcast
// runs. Not a toggle of this PC's own, so it is not announced further.
void setBroadcastPaused(bool paused);
