#include "link/pause_mailbox.h"

bool putPauseState(PauseMailbox& mailbox, bool paused) {
    mailbox.state = paused ? 1 : 0;
    return !mailbox.takeQueued.exchange(true);
}

std::optional<bool> takePauseState(PauseMailbox& mailbox) {
    // Cleared first: a state put after this is either taken now or queues a
    // call of its own.
    mailbox.takeQueued = false;
    const int state = mailbox.state.exchange(-1);
    if (state < 0) return std::nullopt;
    return state == 1;
}
