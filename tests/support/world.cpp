#include "support/world.h"

#include "settings/broadcast_settings.h"
#include "team/team_run.h"
#include "platform/sim/sim_desktop.h"

#include "broadcast/running_broadcast.h"
#include "delivery/failed_posts.h"
#include "delivery/delivery_worker.h"
#include "delivery/send_queue.h"
#include "keymaps/key_map_publish.h"
#include "layout/arrangement.h"
#include "layout/swap_keys.h"
#include "platform/platform.h"

void resetWorld() {
    sim::reset();
    storeSwitchesAndOptions({}, {});
    storeKeyList({});
    storePauseKey({});
    // The queue is process-wide too: under Wine a whole test binary is one process.
    while (tryTakeSendRequest()) {
    }
    clearFailedPostCount();
    standInWorkerView() = WorkerView{};
    beginBroadcast();
    storeSwapKeys({});
    publishKeyMaps({});
    resetArrangement();
    resetTeamRun();
}

void holdKey(int virtualKey, bool down) {
    sim::setKeyDown(virtualKey, down);
    if (RunningBroadcast* broadcast = runningBroadcast())
        trackModifierKey(broadcast->keyboard.heldModifiers, down, static_cast<std::uint32_t>(virtualKey));
    int generic = 0;
    switch (virtualKey) {
    case platform::VK_LSHIFT: case platform::VK_RSHIFT: generic = platform::VK_SHIFT; break;
    case platform::VK_LCONTROL: case platform::VK_RCONTROL: generic = platform::VK_CONTROL; break;
    case platform::VK_LMENU: case platform::VK_RMENU: generic = platform::VK_MENU; break;
    default: return;
    }
    sim::setKeyDown(generic, down);
}
