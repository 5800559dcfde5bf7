#include "keyboard/keyboard_rules.h"

#include "app/broadcast_settings.h"
#include "delivery/delivery.h"
#include "delivery/send_queue.h"
#include "keys/key_matching.h"

using namespace platform;

namespace {

bool wasSentDown(const KeyboardState& state, std::uint32_t vk) { return vk < 256 && state.keysDownSent.test(vk); }

void markSentDown(KeyboardState& state, std::uint32_t vk) {
    if (vk < 256) state.keysDownSent.set(vk);
}

// The latch ends with any release of the forward key, wherever it happens, so
// the next press sends the follow macro again.
void releaseFollowLatch(std::uint32_t vk, KeyboardState& state) {
    if (state.followLatched && static_cast<std::int32_t>(vk) == copyProgramOptions().forwardKey.keyCode)
        state.followLatched = false;
}

bool isAltTab(std::uint32_t vk) { return vk == VK_TAB && isKeyDown(VK_MENU); }

void processKeyDown(std::uint32_t message, const KeyboardEvent& event, KeyboardState& state) {
    const std::uint32_t vk = event.vkCode;
    const auto code = static_cast<std::int32_t>(vk);
    if (isAltTab(vk)) return;
    if (keySpecMatches(code, copyPauseKey())) {
        // Every key-down toggles, auto-repeat included.
        state.broadcastPaused = !state.broadcastPaused;
        return;
    }
    if (state.broadcastPaused) return;
    if (!state.followLatched && copyFeatureSwitches().emitFollow &&
        keySpecMatches(code, copyProgramOptions().forwardKey)) {
        state.followLatched = true;
        tapKeyOnMinions(VK_F8);
        return;
    }
    if (keyListBlocks(code)) return;
    markSentDown(state, vk);
    pushSendRequest({message, vk, keyMessageLParam(event.flags), 1, -1});
}

}  // namespace

void processKeyEvent(std::uint32_t message, const KeyboardEvent& event, KeyboardState& state) {
    if (isKeyDownMessage(message)) {
        processKeyDown(message, event, state);
        return;
    }
    const std::uint32_t vk = event.vkCode;
    releaseFollowLatch(vk, state);
    // A key whose key-down the minions received is always released on them,
    // also while paused, during Alt+Tab or when it is the pause key, so no
    // minion walks on with a key held. The list is not consulted for key-ups.
    if (!wasSentDown(state, vk)) return;
    state.keysDownSent.reset(vk);
    pushSendRequest({message, vk, keyMessageLParam(event.flags), 1, -1});
}

void processKeyEventOutsideGame(std::uint32_t message, const KeyboardEvent& event, KeyboardState& state) {
    if (isKeyDownMessage(message)) return;
    const std::uint32_t vk = event.vkCode;
    releaseFollowLatch(vk, state);
    // Modifier releases (the player let go after Alt+Tab) and releases of keys
    // the minions hold go to every game window, the main one included.
    if (!isModifierKey(vk) && !wasSentDown(state, vk)) return;
    if (vk < 256) state.keysDownSent.reset(vk);
    pushSendRequest({message, vk, keyMessageLParam(event.flags), 0, 0});
}
