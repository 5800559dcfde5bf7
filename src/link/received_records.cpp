#include "link/received_records.h"

#include "platform/window_messages.h"

#include <algorithm>

bool isReleaseRecord(const LinkRecord& record) {
    return record.message == platform::WM_KEYUP || record.message == platform::WM_SYSKEYUP ||
           platform::isButtonUpMessage(record.message);
}

bool pushReceivedRecord(ReceivedRecords& queue, const LinkRecord& record) {
    bool kept = true;
    {
        std::lock_guard lock(queue.mutex);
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
    }
    queue.notEmpty.notify_one();
    return kept;
}

std::optional<LinkRecord> takeReceivedRecord(ReceivedRecords& queue, std::chrono::milliseconds wait) {
    std::unique_lock lock(queue.mutex);
    if (!queue.notEmpty.wait_for(lock, wait, [&] { return !queue.records.empty() || queue.closed; })) return std::nullopt;
    if (queue.records.empty()) return std::nullopt;
    const LinkRecord front = queue.records.front();
    queue.records.pop_front();
    return front;
}

void closeReceivedRecords(ReceivedRecords& queue) {
    {
        std::lock_guard lock(queue.mutex);
        queue.closed = true;
    }
    queue.notEmpty.notify_all();
}

std::uint64_t droppedReceivedRecords(ReceivedRecords& queue) {
    std::lock_guard lock(queue.mutex);
    return queue.dropped;
}
