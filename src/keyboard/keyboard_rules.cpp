#include "keyboard/keyboard_rules.h"

#include "delivery/delivery.h"
#include "delivery/send_queue.h"
#include "keyboard/key_map_rule.h"
#include "keys/key_list_index.h"
#include "keys/key_matching.h"
#include "platform/window_messages.h"

using namespace platform;

namespace {

// Virtual-key codes run from 1 to 255. An event with any other code (made up
// by the program that injected it) names no key a minion could be sent, and
// keysDownSent has no place for it.
bool isVirtualKey(std::uint32_t vk) { return vk >= 1 && vk <= 255; }

bool wasSentDown(const KeyboardState& state, std::uint32_t vk) { return state.keysDownSent.test(vk); }

// The latch ends with the release of the key that set it, wherever it happens
// and whatever the forward key is by then (the player may have edited it while
// holding the key), so the next press of the forward key sends the follow
// macro again.
void releaseFollowLatch(std::uint32_t vk, KeyboardState& state) {
    if (!state.followLatched || vk != state.followLatchKey) return;
    state.followLatched = false;
    state.followLatchKey = 0;
}

bool isAltTab(std::uint32_t vk, ModifierReading& modifiers) {
    return vk == VK_TAB && isModifierHeld(modifiers, modifierAlt);
}

void processKeyDown(std::uint32_t message, const KeyboardEvent& event, const SettingsSnapshot& settings,
                    KeyboardState& state) {
    const std::uint32_t vk = event.vkCode;
    const auto code = static_cast<std::int32_t>(vk);
    // One reading for the Alt+Tab test, the pause key, the forward key and the
    // list: the event costs at most three key-state reads.
    ModifierReading modifiers;
    if (isAltTab(vk, modifiers)) return;
    if (keySpecMatches(code, settings.pauseKey, modifiers)) {
        // Every key-down toggles, auto-repeat included.
        state.broadcastPaused = !state.broadcastPaused;
        // A pause stops the key maps too: nobody keeps a mapped key held.
        if (state.broadcastPaused) releaseMappedKeys(state.keyMaps);
        return;
    }
    if (state.broadcastPaused) return;
    if (!state.followLatched && settings.switches.emitFollow && keySpecMatches(code, settings.options.forwardKey, modifiers)) {
        state.followLatched = true;
        state.followLatchKey = vk;
        tapKeyOnMinions(VK_F8);
        return;
    }
    // The key maps before the list: the list decides only for keys no map takes.
    if (applyKeyMaps(message, event, *settings.keys, trackedModifierSet(state.heldModifiers), state.keyMaps)) return;
    if (keyListBlocks(code, *settings.keys, settings.switches.blackListMode, modifiers)) return;
    const SendRequest keyDown = toMinions(message, vk, keyMessageLParam(event.flags), timing::paced);
    // A key the minions hold already is the keyboard's auto-repeat: one repeat
    // on its way is enough, the rest would only pile up behind the pacing.
    if (wasSentDown(state, vk)) {
        pushRepeatedKeyDown(keyDown);
        return;
    }
    state.keysDownSent.set(vk);
    pushSendRequest(keyDown);
}

}  // namespace

void processKeyEvent(std::uint32_t message, const KeyboardEvent& event, const SettingsSnapshot& settings,
                     KeyboardState& state) {
    const std::uint32_t vk = event.vkCode;
    if (!isVirtualKey(vk)) return;
    if (isKeyDownMessage(message)) {
        processKeyDown(message, event, settings, state);
        return;
    }
    processKeyRelease(message, event, state);
}

void processKeyRelease(std::uint32_t message, const KeyboardEvent& event, KeyboardState& state) {
    const std::uint32_t vk = event.vkCode;
    if (!isVirtualKey(vk)) return;
    releaseFollowLatch(vk, state);
    releaseMappedKey(message, event, state.keyMaps);
    // A key whose key-down the minions received is always released on them,
    // also while paused, during Alt+Tab or when it is the pause key, so no
    // minion walks on with a key held. The list is not consulted for key-ups.
    if (!wasSentDown(state, vk)) return;
    state.keysDownSent.reset(vk);
    pushSendRequest(toMinions(message, vk, keyMessageLParam(event.flags), timing::paced));
}

void processKeyEventOutsideGame(std::uint32_t message, const KeyboardEvent& event, KeyboardState& state) {
    const std::uint32_t vk = event.vkCode;
    if (isKeyDownMessage(message) || !isVirtualKey(vk)) return;
    releaseFollowLatch(vk, state);
    // A mapped key goes up where it went down, whatever is in front now.
    releaseMappedKey(message, event, state.keyMaps);
    // Modifier releases (the player let go after Alt+Tab) and releases of keys
    // the minions hold go to every game window, the main one included.
    if (!isModifierKey(vk) && !wasSentDown(state, vk)) return;
    state.keysDownSent.reset(vk);
    pushSendRequest(toEveryGameWindow(message, vk, keyMessageLParam(event.flags), timing::atOnce));
}
