#include "broadcast/running_broadcast.h"

#include "keyboard/key_map_rule.h"

#include <memory>

namespace {
std::unique_ptr<RunningBroadcast> broadcast;
}  // namespace

RunningBroadcast& beginBroadcast() {
    broadcast = std::make_unique<RunningBroadcast>();
    // Input from before the start is no sign of a lost hook.
    broadcast->lastHookEventTick = platform::tickCount();
    // A modifier held since before the hooks went in sends no key-down they could see.
    broadcast->keyboard.heldModifiers = readModifierKeys();
    return *broadcast;
}

void endBroadcast() { broadcast.reset(); }

RunningBroadcast* runningBroadcast() { return broadcast.get(); }

bool isBroadcastPaused() { return broadcast && broadcast->keyboard.broadcastPaused; }

void setBroadcastPaused(bool paused) {
    if (!broadcast) return;
    broadcast->keyboard.broadcastPaused = paused;
    if (paused) releaseMappedKeys(broadcast->keyboard.keyMaps);
}
