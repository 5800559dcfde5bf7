#include "delivery/send_queue.h"

#include "platform/window_messages.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// A growable ring buffer: once it has grown to the busiest burst seen, pushing
// and taking never allocate.
class RequestRing {
public:
    bool empty() const { return count_ == 0; }
    void push(const SendRequest& request) {
        if (count_ == slots_.size()) grow();
        slots_[(head_ + count_) % slots_.size()] = request;
        ++count_;
    }
    SendRequest take() {
        SendRequest front = slots_[head_];
        head_ = (head_ + 1) % slots_.size();
        --count_;
        return front;
    }

private:
    void grow() {
        std::vector<SendRequest> larger(slots_.empty() ? 64 : slots_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i) larger[i] = slots_[(head_ + i) % slots_.size()];
        slots_.swap(larger);
        head_ = 0;
    }
    std::vector<SendRequest> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

struct SharedQueue {
    std::mutex mutex;
    std::condition_variable notEmpty;
    RequestRing records;
    int waiting = 0;
};

// Never destroyed: the worker waits on it until the process ends, and tearing
// down a condition variable that a thread still waits on blocks the exit.
SharedQueue& sendQueue = *new SharedQueue;

}  // namespace

std::string describeSendRequest(const SendRequest& r) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, ", 0x%llX, 0x%llX, %u, %d}", static_cast<unsigned long long>(r.wParam),
                  static_cast<unsigned long long>(r.lParam), static_cast<unsigned>(r.skipForeground), r.delayMs);
    return "{" + platform::messageName(r.message) + numbers;
}

void pushSendRequest(const SendRequest& request) {
    {
        std::lock_guard lock(sendQueue.mutex);
        sendQueue.records.push(request);
    }
    sendQueue.notEmpty.notify_one();
}

void pushKeyTap(std::uint32_t virtualKey, std::int32_t delayMs) {
    pushSendRequest(toMinions(platform::WM_KEYDOWN, virtualKey, 0, delayMs));
    pushSendRequest(toMinions(platform::WM_KEYUP, virtualKey, 0, timing::atOnce));
}

SendRequest waitForSendRequest() {
    std::unique_lock lock(sendQueue.mutex);
    ++sendQueue.waiting;
    sendQueue.notEmpty.wait(lock, [] { return !sendQueue.records.empty(); });
    --sendQueue.waiting;
    return sendQueue.records.take();
}

std::optional<SendRequest> tryTakeSendRequest() {
    std::lock_guard lock(sendQueue.mutex);
    if (sendQueue.records.empty()) return std::nullopt;
    return sendQueue.records.take();
}

int sendQueueWaiters() {
    std::lock_guard lock(sendQueue.mutex);
    return sendQueue.waiting;
}

bool sendQueueIdle() {
    std::lock_guard lock(sendQueue.mutex);
    return sendQueue.records.empty() && sendQueue.waiting > 0;
}
