/*
 * Receives every low-level keyboard event and runs it through the in-game rules when a game window
 * is in front, or through the outside-game rules otherwise. One KeyboardState carries across
 * events, and every event, acted on or not, is passed on to the next hook.
 */
#include "keyboard/keyboard_hook.h"

#include "delivery/game_windows.h"
#include "keyboard/keyboard_rules.h"

platform::HookHandle keyboardHookHandle = nullptr;

namespace {
// Touched only on the thread that installed the hook (the GUI thread).
KeyboardState keyboardState;
}  // namespace

bool isBroadcastPaused() { return keyboardState.broadcastPaused; }

std::intptr_t keyboardHookProc(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    // A negative code is passed straight on without reading lParam, as the hook protocol requires.
    if (code >= 0) {
        const platform::KeyboardEvent event = *reinterpret_cast<const platform::KeyboardEvent*>(lParam);
        const auto message = static_cast<std::uint32_t>(wParam);
        if (foregroundIsGxWindow())
            processKeyEvent(message, event, keyboardState);
        else
            processKeyEventOutsideGame(message, event, keyboardState);
    }
    return platform::callNextHook(keyboardHookHandle, code, wParam, lParam);
}
