/*
 * A bounded queue of records received from paired PCs, guarded by queue.lock, with one record
 * handed out for delivery at a time: taking the front sets delivering, and finishDelivery clears
 * it and wakes a waiting taker. When the queue is full, a release pushes out the oldest record
 * that is not one, so held keys and buttons can still be let go. A delay between records sleeps on
 * queue.delay and is cut short by abandonDelays, or by putReleasesFirst for the sender whose
 * record is being delivered.
 */
#include "link/received_records.h"

#include "platform/window_messages.h"

#include <algorithm>
#include <chrono>

// Key-up, system-key-up and button-up messages: the ones that let go of something held.
bool isReleaseRecord(const LinkRecord& record) {
    return record.message == platform::WM_KEYUP || record.message == platform::WM_SYSKEYUP ||
           platform::isButtonUpMessage(record.message);
}

namespace {

// Under the lock.
bool pushLocked(ReceivedRecords& queue, const QueuedLinkRecord& record, bool& kept) {
    // dropped grows on every push into a full queue, even when the release then takes another
    // record's place.
    if (queue.records.size() >= queue.capacity) {
        ++queue.dropped;
        if (!isReleaseRecord(record.record)) return false;
        // Room for the release: the oldest record that is not one.
        const auto victim = std::find_if(queue.records.begin(), queue.records.end(),
                                         [](const QueuedLinkRecord& r) { return !isReleaseRecord(r.record); });
        // A queue of nothing but releases is a flood, not a player.
        if (victim == queue.records.end()) return false;
        queue.records.erase(victim);
        // kept false tells the caller that an earlier record was lost to make room.
        kept = false;
    }
    queue.records.push_back(record);
    return true;
}

std::optional<LinkRecord> takeFrontLocked(ReceivedRecords& queue) {
    // While a record is being delivered no second one is handed out, so deliveries never overlap.
    if (queue.records.empty() || queue.delivering) return std::nullopt;
    const QueuedLinkRecord front = queue.records.front();
    queue.records.pop_front();
    queue.delivering = true;
    queue.deliveringSender = front.sender;
    // Each delivery starts with no abandon left over from the one before.
    queue.abandonDelivery = false;
    return front.record;
}

}  // namespace

bool pushReceivedRecord(ReceivedRecords& queue, const LinkRecord& record, std::uint32_t sender) {
    bool kept = true;
    bool queued = false;
    {
        platform::HeldLock held(queue.lock);
        queued = pushLocked(queue, {record, sender}, kept);
    }
    // A refused record wakes nobody and the caller gets false.
    if (!queued) return false;
    // One thread delivers.
    platform::wakeOneSleeper(queue.lock);
    return kept;
}

void putReleasesFirst(ReceivedRecords& queue, std::uint32_t sender, const std::vector<LinkRecord>& releases) {
    {
        platform::HeldLock held(queue.lock);
        // Every still-queued record from that sender goes; the releases are pushed to the front
        // from the last one, so the first release ends up first. Sender 0 ties them to no paired
        // PC, so a later call for a sender never removes them.
        std::erase_if(queue.records, [&](const QueuedLinkRecord& r) { return r.sender == sender; });
        for (auto release = releases.rbegin(); release != releases.rend(); ++release)
            queue.records.push_front({*release, 0});
        // Cuts short a delay now being slept for this sender's record; sender 0, used by
        // claimIdleDelivery and by the releases, never triggers it.
        if (queue.delivering && queue.deliveringSender == sender && sender != 0) queue.abandonDelivery = true;
    }
    // Wakes a sleeping delay and one taker, since the front of the queue has changed.
    platform::wakeSleeper(queue.delay);
    platform::wakeOneSleeper(queue.lock);
}

std::optional<LinkRecord> tryTakeReceivedRecord(ReceivedRecords& queue) {
    platform::HeldLock held(queue.lock);
    return takeFrontLocked(queue);
}

std::optional<LinkRecord> takeReceivedRecord(ReceivedRecords& queue) {
    platform::HeldLock held(queue.lock);
    while ((queue.records.empty() || queue.delivering) && !queue.closed) platform::sleepReleased(queue.lock);
    return takeFrontLocked(queue);
}

bool claimIdleDelivery(ReceivedRecords& queue) {
    platform::HeldLock held(queue.lock);
    // Claims the slot only when nothing is queued or being delivered, with sender 0 so
    // putReleasesFirst never abandons it; the holder must call finishDelivery.
    if (!queue.records.empty() || queue.delivering || queue.closed) return false;
    queue.delivering = true;
    queue.deliveringSender = 0;
    return true;
}

void finishDelivery(ReceivedRecords& queue) {
    bool waiting = false;
    {
        platform::HeldLock held(queue.lock);
        queue.delivering = false;
        waiting = !queue.records.empty();
    }
    // One taker is woken, and only when records wait.
    if (waiting) platform::wakeOneSleeper(queue.lock);
}

void closeReceivedRecords(ReceivedRecords& queue) {
    {
        platform::HeldLock held(queue.lock);
        queue.closed = true;
    }
    // The woken taker sees closed and returns even with nothing queued.
    platform::wakeOneSleeper(queue.lock);
}

std::uint64_t droppedReceivedRecords(ReceivedRecords& queue) {
    platform::HeldLock held(queue.lock);
    return queue.dropped;
}

void abandonDelays(ReceivedRecords& queue) {
    {
        platform::HeldLock held(queue.lock);
        queue.abandoning = true;
    }
    platform::wakeSleeper(queue.delay);
}

bool delaysAbandoned(ReceivedRecords& queue) {
    platform::HeldLock held(queue.lock);
    return queue.abandoning;
}

bool waitForRecord(ReceivedRecords& queue, std::uint32_t milliseconds) {
    const auto cutShort = [&] {
        platform::HeldLock held(queue.lock);
        return queue.abandoning || queue.abandonDelivery;
    };
    // False means the wait was cut short; true means the whole time passed.
    if (cutShort()) return false;
    // A wake meant for an earlier record may end the sleep early: the
    // reason is looked at again and the rest of the time slept.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::uint32_t left = milliseconds;
    while (!platform::sleepUnlessWoken(queue.delay, left)) {
        if (cutShort()) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) break;
        // Rounded up, so the last sleep does not stop a fraction of a millisecond before the end.
        left = static_cast<std::uint32_t>(
            std::chrono::ceil<std::chrono::milliseconds>(end - now).count());
    }
    return true;
}
