/*
 * Feeds each low-level mouse event into the one process-wide MouseState. While a game window is in
 * front and broadcasting is not paused, it goes through translateClick and recordMouseEvent;
 * otherwise through translateClickWhileInactive. Every event then goes on to the next hook.
 */
#include "mouse/mouse_hook.h"

#include "delivery/game_windows.h"
#include "keyboard/keyboard_hook.h"
#include "mouse/click_rules.h"
#include "mouse/click_tracking.h"

platform::HookHandle mouseHookHandle = nullptr;

namespace {
// Touched only on the thread that installed the hook (the GUI thread).
MouseState mouseState;
}  // namespace

void resetMouseHookState() { mouseState = MouseState{}; }

std::intptr_t mouseHookProc(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    // A negative code must go to the next hook untouched, so only then is lParam read.
    if (code >= 0) {
        const platform::MouseEvent event = *reinterpret_cast<const platform::MouseEvent*>(lParam);
        if (foregroundIsGxWindow() && !isBroadcastPaused()) {
            translateClick(wParam, event, mouseState);
            recordMouseEvent(mouseState, wParam, event.pt);
        } else {
            translateClickWhileInactive(wParam, mouseState);
        }
    }
    return platform::callNextHook(mouseHookHandle, code, wParam, lParam);
}
