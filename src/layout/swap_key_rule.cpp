#include "layout/swap_key_rule.h"

#include "delivery/game_windows.h"
#include "layout/swap_keys.h"
#include "platform/window_messages.h"

bool takeSwapKey(std::uint32_t message, const platform::KeyboardEvent& event, bool wowWindowInFront,
                 SwapKeyState& state) {
    const std::uint32_t vk = event.vkCode;
    if (vk >= state.held.size()) return false;
    if (!platform::isKeyDownMessage(message)) {
        state.held.reset(vk);
        return false;
    }
    if (state.held.test(vk)) return true;
    if (!anySwapKeys()) return false;
    const SwapKeysSnapshot table = copySwapKeys();
    ModifierReading reading;
    const int slot = swapSlotForKey(static_cast<std::int32_t>(vk), *table, reading);
    if (slot == 0) return false;
    // Any game client in front counts: a swap may have brought a "triuiScreen"
    // window forward, and the player must be able to swap away from it.
    if (!wowWindowInFront && !foregroundIsGameWindow()) return false;
    state.held.set(vk);
    state.requestedSlot = slot;
    return true;
}

int takeSwapRequest(SwapKeyState& state) {
    const int slot = state.requestedSlot;
    state.requestedSlot = 0;
    return slot;
}
