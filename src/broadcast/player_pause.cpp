#include "broadcast/player_pause.h"

#include "broadcast/pause_announcement.h"
#include "broadcast/running_broadcast.h"
#include "keyboard/key_map_rule.h"

void setBroadcastPausedByPlayer(bool paused) {
    RunningBroadcast* broadcast = runningBroadcast();
    if (!broadcast || broadcast->keyboard.broadcastPaused == paused) return;
    broadcast->keyboard.broadcastPaused = paused;
    if (paused) releaseMappedKeys(broadcast->keyboard.keyMaps);
    announcePauseToggle(paused);
}
