// The repeated assist: three assist presses spread over about 0.8 s, each
// optionally followed by interact, then optionally confirm. The waits happen on
// a short-lived thread of its own, never in the hook.
#pragma once

#include "delivery/send_queue.h"

#include <cstdint>

// Queues one key press for the minions (pushKeyTap's shape).
using KeyTap = void (*)(std::uint32_t virtualKey, std::int32_t delayMs);

// The thread body: the whole sequence with its waits, on the calling thread.
// interact adds F11 after each F12, confirm ends with F10.
void MacroSequencer(bool interact, bool confirm, KeyTap tap = pushKeyTap);

// The presses the same click sends without the repeated assist: F12 once, then
// F11 and F10 as the switches say.
void pushSingleMacroPresses(bool interact, bool confirm);

using MacroStarter = void (*)(bool interact, bool confirm);

// At most this many sequences run at once. Each holds a thread for most of a
// second; a burst of quick clicks (or a program clicking for the player) must
// not pile up threads without end.
inline constexpr int maxRunningSequencers = 8;
// Starts a sequence; false when it started none.
using MacroLauncher = bool (*)(bool interact, bool confirm);
// Runs MacroSequencer on a new thread, detached at once, queuing its presses
// through tap; false, starting nothing, while maxRunningSequencers run.
bool launchDetachedMacroSequencer(bool interact, bool confirm, KeyTap tap = pushKeyTap);
// Starts a sequence through launch. A click whose sequence does not start (the
// limit, or anything thrown while starting the thread) still reaches the
// minions, as single presses, rather than ending the program from inside the
// hook.
void startMacroSequencerVia(MacroLauncher launch, bool interact, bool confirm);
// What a repeated-assist click calls: startMacroSequencerVia with a detached thread.
void startMacroSequencer(bool interact, bool confirm);
// Detached sequences not yet finished. Nobody joins them, so this is the only
// way to know that none will touch the queue any more (before the process
// tears its objects down, say).
int macroSequencersRunning();
