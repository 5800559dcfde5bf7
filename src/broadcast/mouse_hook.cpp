#include "broadcast/mouse_hook.h"

#include "broadcast/running_broadcast.h"
#include "delivery/game_windows.h"
#include "mouse/click_rules.h"
#include "mouse/click_tracking.h"

std::intptr_t mouseHookProc(int code, std::uintptr_t wParam, std::intptr_t lParam) {
    RunningBroadcast* broadcast = runningBroadcast();
    if (code >= 0 && broadcast) {
        broadcast->lastHookEventTick = platform::tickCount();
        const platform::MouseEvent event = *reinterpret_cast<const platform::MouseEvent*>(lParam);
        if (foregroundIsGxWindow() && !broadcast->keyboard.broadcastPaused) {
            translateClick(wParam, event, takeSettingsSnapshot(), broadcast->mouse);
            recordMouseEvent(broadcast->mouse, wParam, event.pt);
        } else {
            translateClickWhileInactive(wParam, broadcast->mouse);
        }
    }
    return platform::callNextHook(broadcast ? broadcast->mouseHookHandle : nullptr, code, wParam, lParam);
}
