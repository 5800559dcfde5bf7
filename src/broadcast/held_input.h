// What the minions hold down because of Herdcaller: every key whose key-down
// they got and whose key-up they did not (keysDownSent), the 'UP' key of the
// both-buttons rule (upKeyHeld), and forwarded middle and X buttons. When
// Herdcaller stops, or its hooks were lost and the releases with them, nobody
// else will let go of these: a minion would walk on.
#pragma once

#include "broadcast/running_broadcast.h"
#include "delivery/send_queue.h"

#include <cstddef>
#include <vector>

// A release record for each, for the minions only and at once: the keys in
// ascending order, then 'UP', then the buttons (middle, X1, X2).
std::vector<SendRequest> releasesOfHeldInput(const RunningBroadcast& broadcast);
// Queues those releases, and those of the mapped keys held (on their own
// recipients), and forgets what they let go of; how many it queued.
std::size_t releaseHeldInput(RunningBroadcast& broadcast);
