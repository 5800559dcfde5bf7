#include "link/received_records.h"

#include "platform/window_messages.h"

#include <algorithm>

bool isReleaseRecord(const LinkRecord& record) {
    return record.message == platform::WM_KEYUP || record.message == platform::WM_SYSKEYUP ||
           platform::isButtonUpMessage(record.message);
}

namespace {

// The queue's lock for one scope.
class Held {
public:
    explicit Held(ReceivedRecords& queue) : queue(queue) { platform::acquire(queue.lock); }
    ~Held() { platform::release(queue.lock); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    ReceivedRecords& queue;
};

// Under the lock.
bool pushLocked(ReceivedRecords& queue, const LinkRecord& record, bool& kept) {
    if (queue.records.size() >= queue.capacity) {
        ++queue.dropped;
        if (!isReleaseRecord(record)) return false;
        // Room for the release: the oldest record that is not one.
        const auto victim = std::find_if(queue.records.begin(), queue.records.end(),
                                         [](const LinkRecord& r) { return !isReleaseRecord(r); });
        // A queue of nothing but releases is a flood, not a player.
        if (victim == queue.records.end()) return false;
        queue.records.erase(victim);
        kept = false;
    }
    queue.records.push_back(record);
    return true;
}

std::optional<LinkRecord> takeFrontLocked(ReceivedRecords& queue) {
    if (queue.records.empty()) return std::nullopt;
    const LinkRecord front = queue.records.front();
    queue.records.pop_front();
    return front;
}

}  // namespace

bool pushReceivedRecord(ReceivedRecords& queue, const LinkRecord& record) {
    bool kept = true;
    bool queued = false;
    {
        Held held(queue);
        queued = pushLocked(queue, record, kept);
    }
    if (!queued) return false;
    // One thread delivers.
    platform::wakeOneSleeper(queue.lock);
    return kept;
}

std::optional<LinkRecord> tryTakeReceivedRecord(ReceivedRecords& queue) {
    Held held(queue);
    return takeFrontLocked(queue);
}

std::optional<LinkRecord> takeReceivedRecord(ReceivedRecords& queue) {
    Held held(queue);
    while (queue.records.empty() && !queue.closed) platform::sleepReleased(queue.lock);
    return takeFrontLocked(queue);
}

void closeReceivedRecords(ReceivedRecords& queue) {
    {
        Held held(queue);
        queue.closed = true;
    }
    platform::wakeOneSleeper(queue.lock);
}

std::uint64_t droppedReceivedRecords(ReceivedRecords& queue) {
    Held held(queue);
    return queue.dropped;
}
