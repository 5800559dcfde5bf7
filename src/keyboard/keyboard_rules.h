// Which of the player's keystrokes the minions receive.
#pragma once

#include "keyboard/key_map_state.h"
#include "keys/tracked_modifiers.h"
#include "platform/platform.h"
#include "settings/broadcast_settings.h"

#include <bitset>
#include <cstdint>

struct KeyboardState {
    bool broadcastPaused = false;
    // Codes whose key-down reached the minions and whose key-up has not yet:
    // what makes every broadcast key-down get its key-up.
    std::bitset<256> keysDownSent;
    // Set by the forward key's key-down that sent the follow macro, so holding
    // the key does not send it again; cleared by the release of that same key
    // (followLatchKey), even when the forward key was edited meanwhile.
    bool followLatched = false;
    std::uint32_t followLatchKey = 0;
    // Mapped keys held, round-robin turns, a focus key for the window.
    KeyMapState keyMaps;
    // The modifiers held, kept by the hook from the events it sees (read from
    // the keyboard state where the broadcast begins): what the key maps match
    // their triggers and reset keys against.
    TrackedModifiers heldModifiers;
};

// The rules while a WoW window is in front, over one settings snapshot taken
// for the event.
void processKeyEvent(std::uint32_t message, const platform::KeyboardEvent& event, const SettingsSnapshot& settings,
                     KeyboardState& state);
// A key-up while a WoW window is in front: processKeyEvent's release step,
// which reads no settings (the follow latch remembers its own key), so the
// hook takes no snapshot for it.
void processKeyRelease(std::uint32_t message, const platform::KeyboardEvent& event, KeyboardState& state);
// The rules while any other window is in front; they read no settings either.
void processKeyEventOutsideGame(std::uint32_t message, const platform::KeyboardEvent& event, KeyboardState& state);

// A key message's lParam rebuilt from the hook flags: extended on bit 24,
// injected on bit 28, alt down on bit 29, key up on bit 31.
inline std::uint64_t keyMessageLParam(std::uint32_t flags) { return static_cast<std::uint32_t>(flags << 24); }
