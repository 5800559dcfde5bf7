// The one process-wide FIFO between the input rules (which must return at
// once) and the delivery worker (which waits as each record asks).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct SendRequest {
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::uint64_t lParam = 0;
    std::uint8_t skipForeground = 0;  // 1: minions only
    // 0: at once; -1: at once with Alt-Tab pacing; positive: wait that long first.
    std::int32_t delayMs = 0;
    // Who receives it. 0: every game window skipForeground allows, here and on
    // every paired PC: the broadcast as it has always been. Otherwise only the
    // windows of these members (bit n-1: member n), still less the window in
    // front when skipForeground is set; a key map fills it.
    std::uint32_t members = 0;
    // 0: this PC (and, for a record with no members, every paired PC too).
    // n: only the paired PC the published key maps number n, whose members
    // `members` names; this PC delivers none of it.
    std::uint8_t pc = 0;
    friend bool operator==(const SendRequest&, const SendRequest&) = default;
};

// When a record is delivered: at once, at once with the Alt-Tab pacing (when
// that option is on), or after a wait counted from the previous delivery.
namespace timing {
inline constexpr std::int32_t atOnce = 0;
inline constexpr std::int32_t paced = -1;
constexpr std::int32_t after(std::int32_t milliseconds) { return milliseconds; }
}  // namespace timing

// A record for the minions only (the window in front is left out).
constexpr SendRequest toMinions(std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam,
                                std::int32_t delayMs) {
    return {.message = message, .wParam = wParam, .lParam = lParam, .skipForeground = 1, .delayMs = delayMs};
}
// A record for every game window, the one in front included.
constexpr SendRequest toEveryGameWindow(std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam,
                                        std::int32_t delayMs) {
    return {.message = message, .wParam = wParam, .lParam = lParam, .skipForeground = 0, .delayMs = delayMs};
}

// "{WM_KEYDOWN, 0x7B, 0x0, 1, 500}", for test failure messages.
std::string describeSendRequest(const SendRequest& request);

// Appends and wakes the worker; never waits for delivery. A mouse move merges
// into a mouse move that waits at the back of the queue for the same windows
// and delay: Windows itself reports only the latest position to a window that
// has not read its moves, and a fast mouse would otherwise fill the queue
// faster than a slow delivery empties it. Nothing else is merged or dropped.
void pushSendRequest(const SendRequest& request);
// A key-down whose key the minions already hold (the keyboard's auto-repeat):
// queued as pushSendRequest does, unless an earlier key-down of the same key
// still waits in the queue or is being delivered. With the Alt-Tab imitation
// each key-down takes seconds to deliver, and a held key would queue minutes
// of repeats that the minions go on typing after its release. True when it
// was queued.
bool pushRepeatedKeyDown(const SendRequest& request);
// A key press for the minions: the key-down with the given delay, then the
// key-up with delay 0, as two independent pushes.
void pushKeyTap(std::uint32_t virtualKey, std::int32_t delayMs);

// Blocks until a record is queued, then takes it from the front.
SendRequest waitForSendRequest();
// Takes the front record if there is one.
// Both count the record taken before by the caller as delivered: the one
// worker comes back for the next record only when it is done with the last.
std::optional<SendRequest> tryTakeSendRequest();
// The worker's record in hand is a key-down queued by pushRepeatedKeyDown.
bool recordInHandIsRepeat();
// While the worker delivers a repeat (`repeat`, its record in hand): the
// release of the same key, paced like it and for the same recipients, if
// that is the front record. Taken then, it becomes the record in hand.
// Nothing is ever taken past another record, so the order holds.
std::optional<SendRequest> takeReleaseOfRepeatInHand(const SendRequest& repeat);
// How many records wait now.
std::size_t queuedSendRequests();
// How many threads wait in waitForSendRequest now: a test hands a record to a
// worker that is known to be idle.
int sendQueueWaiters();
// Nothing is queued and a worker waits for the next record: everything queued
// so far has been delivered (with the one worker the program runs).
bool sendQueueIdle();
