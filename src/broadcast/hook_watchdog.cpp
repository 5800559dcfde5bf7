#include "broadcast/hook_watchdog.h"

#include "broadcast/held_input.h"
#include "broadcast/keyboard_hook.h"
#include "broadcast/mouse_hook.h"
#include "delivery/out_of_reach.h"
#include "platform/platform.h"

bool watchHooks() {
    RunningBroadcast* broadcast = runningBroadcast();
    if (!broadcast) return false;
    const HookWatchReading reading{
        .now = platform::tickCount(),
        .lastInput = platform::lastInputTick(),
        .lastHookEvent = broadcast->lastHookEventTick,
        .foregroundOutOfReach = windowOutOfReach(platform::foregroundWindow()),
    };
    if (!hooksNeedReinstalling(broadcast->hookWatch, reading)) return false;
    reinstallHooks(*broadcast);
    return true;
}

void reinstallHooks(RunningBroadcast& broadcast) {
    broadcast.keyboardHookHandle =
        platform::reinstallHook(broadcast.keyboardHookHandle, platform::HookKind::keyboard, keyboardHookProc);
    broadcast.mouseHookHandle =
        platform::reinstallHook(broadcast.mouseHookHandle, platform::HookKind::mouse, mouseHookProc);
    releaseHeldInput(broadcast);
    // The hooks missed events while they were out: a modifier may have gone up unseen.
    broadcast.keyboard.heldModifiers = readModifierKeys();
}
