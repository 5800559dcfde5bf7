// The bounded queue between the link thread, which receives records from the
// leading PC, and the thread that delivers them here. A paired PC that floods
// the link cannot grow it: past its capacity a record is dropped and counted,
// and a release (key-up, button-up) is never the one dropped while anything
// else is there to make room, so nothing stays held on a game window.
#pragma once

#include "link/link_record.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

struct ReceivedRecords {
    std::mutex mutex;
    std::condition_variable notEmpty;
    std::deque<LinkRecord> records;
    std::size_t capacity = 1024;
    std::uint64_t dropped = 0;
    bool closed = false;
};

bool isReleaseRecord(const LinkRecord& record);
// False when the record (or, for a release, an older non-release record) was
// dropped to keep within the capacity.
bool pushReceivedRecord(ReceivedRecords& queue, const LinkRecord& record);
// The front record; waits up to `wait` for one. Nothing on a timeout or once
// the queue is closed and empty.
std::optional<LinkRecord> takeReceivedRecord(ReceivedRecords& queue, std::chrono::milliseconds wait);
void closeReceivedRecords(ReceivedRecords& queue);
std::uint64_t droppedReceivedRecords(ReceivedRecords& queue);
