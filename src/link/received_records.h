// The bounded queue between the link thread, which receives records from the
// leading PC, and the thread that delivers them here. A paired PC that floods
// the link cannot grow it: past its capacity a record is dropped and counted,
// and a release (key-up, button-up) is never the one dropped while anything
// else is there to make room, so nothing stays held on a game window.
//
// A record that needs no wait may skip the queue: when nothing waits in it
// and nothing is being delivered, the link thread delivers it itself, which
// saves the hand-over to the delivery thread without ever letting a record
// overtake an earlier one. Whoever delivers holds the delivery claim.
//
// It sleeps and wakes on the platform's sleeping lock, as the send queue
// does: under Wine the standard library's condition variable costs a round
// trip to the wineserver for every sleep and every wake-up.
#pragma once

#include "link/link_record.h"
#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// A record and the connection it came by (0 for a record made here).
struct QueuedLinkRecord {
    LinkRecord record;
    std::uint32_t sender = 0;
};

struct ReceivedRecords {
    ReceivedRecords() = default;
    ReceivedRecords(const ReceivedRecords&) = delete;
    ReceivedRecords& operator=(const ReceivedRecords&) = delete;
    ~ReceivedRecords() {
        platform::deleteSleepingLock(lock);
        platform::deleteWakeableSleep(delay);
    }

    // Guards everything below; the delivery thread sleeps on it.
    platform::SleepingLock& lock = platform::newSleepingLock();
    std::deque<QueuedLinkRecord> records;
    std::size_t capacity = 1024;
    std::uint64_t dropped = 0;
    bool closed = false;
    bool delivering = false;  // the delivery claim is held
    std::uint32_t deliveringSender = 0;  // whose record is under way, while delivering
    bool abandonDelivery = false;        // the record under way came by a connection that dropped
    bool abandoning = false;             // the link stops: delays are not waited for any more
    // The record under way waits its delay (and the Alt-Tab pauses) here.
    platform::WakeableSleep& delay = platform::newWakeableSleep();
};

bool isReleaseRecord(const LinkRecord& record);
// False when the record (or, for a release, an older non-release record) was
// dropped to keep within the capacity.
bool pushReceivedRecord(ReceivedRecords& queue, const LinkRecord& record, std::uint32_t sender = 0);
// A connection dropped: what it sent that still waits here goes, and the
// releases of what it held go to the front, ahead of everything else. They
// are few (one per key or button), so the capacity does not hold them back.
void putReleasesFirst(ReceivedRecords& queue, std::uint32_t sender, const std::vector<LinkRecord>& releases);
// The front record, if one waits and nobody else is delivering; with it the
// delivery claim, until finishDelivery.
std::optional<LinkRecord> tryTakeReceivedRecord(ReceivedRecords& queue);
// The same, sleeping until it can. Nothing once the queue is closed and empty.
std::optional<LinkRecord> takeReceivedRecord(ReceivedRecords& queue);
// The delivery claim for a record that did not go through the queue: only
// when nothing waits in it, nothing is being delivered and it is open.
bool claimIdleDelivery(ReceivedRecords& queue);
// Gives the claim back.
void finishDelivery(ReceivedRecords& queue);
void closeReceivedRecords(ReceivedRecords& queue);
// The link stops: a wait for a record's delay ends now, and from now on
// waiting records are carried out only if they need no wait or are releases.
void abandonDelays(ReceivedRecords& queue);
bool delaysAbandoned(ReceivedRecords& queue);
// Waits for the record under way; false when cut short because the link
// stops or the record's connection dropped.
bool waitForRecord(ReceivedRecords& queue, std::uint32_t milliseconds);
std::uint64_t droppedReceivedRecords(ReceivedRecords& queue);
