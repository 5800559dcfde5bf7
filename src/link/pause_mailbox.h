// The pause state a paired PC sent last, for the GUI thread to take. However
// many pause records arrive, one call at most waits on the GUI thread, and it
// takes the newest state.
#pragma once

#include <atomic>
#include <optional>

struct PauseMailbox {
    // -1: nothing new; 0: broadcasting; 1: paused.
    std::atomic<int> state{-1};
    std::atomic<bool> takeQueued{false};
};

// Keeps the state; true when the caller must queue a call of takePauseState
// (none is waiting yet).
bool putPauseState(PauseMailbox& mailbox, bool paused);
// The newest state, if one came since the last take; the next put queues again.
std::optional<bool> takePauseState(PauseMailbox& mailbox);
