#include "broadcast/hook_watch.h"

namespace {

// Tick counts wrap after 49.7 days: compare by their distance.
bool later(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) > 0; }
std::uint32_t latest(std::uint32_t a, std::uint32_t b) { return later(a, b) ? a : b; }

}  // namespace

bool hooksNeedReinstalling(HookWatch& watch, const HookWatchReading& reading) {
    // The input that leaves a window out of reach (the click or the Alt+Tab
    // into another one) happens before the first look that finds the new
    // window in front: it is excused too.
    if (reading.foregroundOutOfReach || watch.foregroundWasOutOfReach) watch.excusedUntil = reading.lastInput;
    watch.foregroundWasOutOfReach = reading.foregroundOutOfReach;

    if (watch.reinstalledAt && !later(*watch.reinstalledAt, reading.lastHookEvent)) {
        watch.reinstalledAt.reset();
        watch.backedOff = false;
    }

    std::uint32_t accountedFor = reading.lastHookEvent;
    if (watch.excusedUntil) accountedFor = latest(accountedFor, *watch.excusedUntil);
    if (watch.reinstalledAt) accountedFor = latest(accountedFor, *watch.reinstalledAt);
    const std::uint32_t unseenAfter = accountedFor + unseenInputMarginMs;

    if (!later(reading.lastInput, unseenAfter)) {
        watch.suspectedInput.reset();
        return false;
    }
    if (!watch.suspectedInput || !later(*watch.suspectedInput, unseenAfter)) {
        watch.suspectedInput = reading.lastInput;
        return false;
    }
    // Still unseen a whole look later.
    if (watch.reinstalledAt) {
        watch.backedOff = true;
        return false;
    }
    watch.suspectedInput.reset();
    watch.reinstalledAt = reading.now;
    ++watch.reinstallCount;
    return true;
}
