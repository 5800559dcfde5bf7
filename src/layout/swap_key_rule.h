// What the keyboard hook does with a swap key: it records which slot the
// player asked for and keeps the key from the broadcast rules, so no minion
// ever receives it. The moving itself is the window's work, on the GUI thread,
// right after the hook returns (swapIntoMainPlace).
#pragma once

#include "keys/key_code_index.h"
#include "platform/platform.h"

#include <bitset>
#include <cstdint>

struct SwapKeyState {
    // The slot whose swap key was pressed last and not yet taken; 0: none.
    int requestedSlot = 0;
    // Swap keys held down: their auto-repeats ask for nothing more, or the
    // repeats reaching the new main would swap straight back.
    std::bitset<256> held;
    // The window in front when the swap key went down (the old main), and
    // the keys whose release it is owed: the swap key and the modifiers held
    // with it. The swap moves the foreground before they come up, so Windows
    // hands their key-ups to the new main.
    platform::WindowId pressedIn = 0;
    std::bitset<256> releaseOwed;
};

// For every key-down, before the broadcast rules, with the code's entry of
// the index. True for a swap key's key-down and its auto-repeats while a game
// window is in front: the event goes to no rule.
bool takeSwapKey(const platform::KeyboardEvent& event, bool wowWindowInFront, const KeyCodeEntry& entry,
                 SwapKeyState& state);
// A key-down that takes the player's window away before its key-up (a swap
// key, a key map's focus key): the window in front is owed the release of
// the key and of the modifiers held with it.
void oweReleasesToWindowInFront(const platform::KeyboardEvent& event, SwapKeyState& state);
// For every key-up: the key is no longer held. Key-ups always go on to the
// rules, so a key whose key-down the minions did receive is released there
// as usual.
void forgetHeldSwapKey(const platform::KeyboardEvent& event, SwapKeyState& state);

// For every key-up, before the broadcast rules: a key whose release the old
// main is owed gets it posted there, unless the swap left that window in
// front or the release reaches it anyway as one of the minions
// (`reachesMinions`). The event itself still goes on to the window in front:
// a key-up kept from Windows would leave the key down for the whole system.
void releaseWhereSwapKeyWasPressed(std::uint32_t message, const platform::KeyboardEvent& event,
                                   bool reachesMinions, SwapKeyState& state);

// The slot asked for since the last call (0: none), for the window.
int takeSwapRequest(SwapKeyState& state);
