#include "layout/swap_key_rule.h"

#include "delivery/game_windows.h"
#include "keys/key_matching.h"
#include "platform/window_messages.h"

bool takeSwapKey(const platform::KeyboardEvent& event, bool wowWindowInFront, const KeyCodeEntry& entry,
                 SwapKeyState& state) {
    const std::uint32_t vk = event.vkCode;
    if (vk >= state.held.size()) return false;
    if (state.held.test(vk)) return true;
    if (entry.swapSlots == 0) return false;
    ModifierReading reading;
    const int slot = swapSlotOf(entry, reading);
    if (slot == 0) return false;
    // Any game client in front counts: a swap may have brought a "triuiScreen"
    // window forward, and the player must be able to swap away from it.
    if (!wowWindowInFront && !foregroundIsGameWindow()) return false;
    state.held.set(vk);
    state.requestedSlot = slot;
    oweReleasesToWindowInFront(event, state);
    return true;
}

void oweReleasesToWindowInFront(const platform::KeyboardEvent& event, SwapKeyState& state) {
    if (event.vkCode >= state.releaseOwed.size()) return;
    // The modifiers held now were pressed in the same window as the key.
    state.pressedIn = platform::foregroundWindow();
    state.releaseOwed.reset();
    state.releaseOwed.set(event.vkCode);
    for (const std::uint32_t modifier : modifierKeys)
        if (platform::keyState(static_cast<int>(modifier)) < 0) state.releaseOwed.set(modifier);
}

void forgetHeldSwapKey(const platform::KeyboardEvent& event, SwapKeyState& state) {
    if (event.vkCode < state.held.size()) state.held.reset(event.vkCode);
}

void releaseWhereSwapKeyWasPressed(std::uint32_t message, const platform::KeyboardEvent& event,
                                   bool reachesMinions, SwapKeyState& state) {
    const std::uint32_t vk = event.vkCode;
    if (vk >= state.releaseOwed.size() || !state.releaseOwed.test(vk)) return;
    state.releaseOwed.reset(vk);
    const platform::WindowId pressedIn = state.pressedIn;
    if (state.releaseOwed.none()) state.pressedIn = 0;
    if (reachesMinions || !pressedIn || platform::foregroundWindow() == pressedIn) return;
    // Bits 24 to 31 of a key message's lParam are the hook's flags, as the
    // broadcast rules build them.
    platform::postMessage(pressedIn, message, vk, static_cast<std::uint32_t>(event.flags << 24));
}

int takeSwapRequest(SwapKeyState& state) {
    const int slot = state.requestedSlot;
    state.requestedSlot = 0;
    return slot;
}
