// The bounded queue between the link thread, which receives records from the
// leading PC, and the thread that delivers them here. A paired PC that floods
// the link cannot grow it: past its capacity a record is dropped and counted,
// and a release (key-up, button-up) is never the one dropped while anything
// else is there to make room, so nothing stays held on a game window.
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

struct ReceivedRecords {
    ReceivedRecords() = default;
    ReceivedRecords(const ReceivedRecords&) = delete;
    ReceivedRecords& operator=(const ReceivedRecords&) = delete;
    ~ReceivedRecords() { platform::deleteSleepingLock(lock); }

    // Guards everything below; the delivery thread sleeps on it.
    platform::SleepingLock& lock = platform::newSleepingLock();
    std::deque<LinkRecord> records;
    std::size_t capacity = 1024;
    std::uint64_t dropped = 0;
    bool closed = false;
};

bool isReleaseRecord(const LinkRecord& record);
// False when the record (or, for a release, an older non-release record) was
// dropped to keep within the capacity.
bool pushReceivedRecord(ReceivedRecords& queue, const LinkRecord& record);
// The front record, if one waits.
std::optional<LinkRecord> tryTakeReceivedRecord(ReceivedRecords& queue);
// The front record; sleeps until one comes. Nothing once the queue is closed
// and empty.
std::optional<LinkRecord> takeReceivedRecord(ReceivedRecords& queue);
void closeReceivedRecords(ReceivedRecords& queue);
std::uint64_t droppedReceivedRecords(ReceivedRecords& queue);
