#include "delivery/send_queue.h"

#include "platform/platform.h"
#include "platform/window_messages.h"

#include <array>
#include <cstdio>
#include <vector>

namespace {

// A growable ring buffer: once it has grown to the busiest burst seen, pushing
// and taking never allocate.
class RequestRing {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    // The record taken next; only while not empty.
    const SendRequest& front() const { return slots_[head_]; }
    // The record last pushed; only while not empty.
    SendRequest& back() { return slots_[(head_ + count_ - 1) % slots_.size()]; }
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

// Key-downs of each key code that wait in the queue or are being delivered: a
// taken key-down counts until its taker comes back for the next record, which
// the one worker does only when it is done with the last.
struct KeyDownsInFlight {
    std::array<std::uint32_t, 256> perKey{};
    // A repeat waits: it is then the only key-down of its key in the queue.
    std::array<bool, 256> repeatWaiting{};
    bool holdingOne = false;  // the taker's last record was a counted key-down
    bool heldIsRepeat = false;
    std::uint8_t heldKey = 0;
};

bool isCountedKeyDown(const SendRequest& r) { return platform::isKeyDownMessage(r.message) && r.wParam < 256; }

// The lock is the platform's: on Windows it sleeps and wakes without the
// wineserver round trips that every record would otherwise pay under Wine,
// twice (the hook's wake-up, the worker's sleep).
struct SharedQueue {
    platform::SleepingLock& lock = platform::newSleepingLock();
    RequestRing records;
    int waiting = 0;
    KeyDownsInFlight keyDowns;
};

// Never destroyed: the worker waits on it until the process ends, and tearing
// down a condition variable that a thread still waits on blocks the exit.
SharedQueue& sendQueue = *new SharedQueue;

}  // namespace

std::string describeSendRequest(const SendRequest& r) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, ", 0x%llX, 0x%llX, %u, %d}", static_cast<unsigned long long>(r.wParam),
                  static_cast<unsigned long long>(r.lParam), static_cast<unsigned>(r.skipForeground), r.delayMs);
    std::string text = "{" + platform::messageName(r.message) + numbers;
    if (r.members != 0 || r.pc != 0) {
        char recipients[48];
        std::snprintf(recipients, sizeof recipients, " members 0x%X pc %u", static_cast<unsigned>(r.members),
                      static_cast<unsigned>(r.pc));
        text.insert(text.size() - 1, recipients);
    }
    return text;
}

namespace {

bool mergesInto(const SendRequest& waiting, const SendRequest& move) {
    return move.message == platform::WM_MOUSEMOVE && waiting.message == platform::WM_MOUSEMOVE &&
           waiting.skipForeground == move.skipForeground && waiting.delayMs == move.delayMs &&
           waiting.members == move.members && waiting.pc == move.pc;
}

// Under the queue's lock.
void append(const SendRequest& request) {
    RequestRing& records = sendQueue.records;
    if (!records.empty() && mergesInto(records.back(), request)) {
        records.back() = request;
        return;
    }
    records.push(request);
    if (isCountedKeyDown(request)) ++sendQueue.keyDowns.perKey[request.wParam];
}

// Under the queue's lock: the taker is done with its last record.
void finishRecordInHand() {
    KeyDownsInFlight& keyDowns = sendQueue.keyDowns;
    if (keyDowns.holdingOne) --keyDowns.perKey[keyDowns.heldKey];
    keyDowns.holdingOne = false;
    keyDowns.heldIsRepeat = false;
}

// Under the queue's lock.
SendRequest takeFront() {
    const SendRequest front = sendQueue.records.take();
    KeyDownsInFlight& keyDowns = sendQueue.keyDowns;
    keyDowns.holdingOne = isCountedKeyDown(front);
    if (keyDowns.holdingOne) {
        keyDowns.heldKey = static_cast<std::uint8_t>(front.wParam);
        keyDowns.heldIsRepeat = keyDowns.repeatWaiting[keyDowns.heldKey];
        keyDowns.repeatWaiting[keyDowns.heldKey] = false;
    }
    return front;
}

bool isPacedReleaseOf(const SendRequest& release, const SendRequest& keyDown) {
    return (release.message == platform::WM_KEYUP || release.message == platform::WM_SYSKEYUP) &&
           release.wParam == keyDown.wParam && release.skipForeground == keyDown.skipForeground &&
           release.members == keyDown.members && release.pc == keyDown.pc && release.delayMs == timing::paced;
}

}  // namespace

void pushSendRequest(const SendRequest& request) {
    {
        platform::HeldLock locked(sendQueue.lock);
        append(request);
    }
    platform::wakeOneSleeper(sendQueue.lock);
}

bool pushRepeatedKeyDown(const SendRequest& request) {
    {
        platform::HeldLock locked(sendQueue.lock);
        if (isCountedKeyDown(request) && sendQueue.keyDowns.perKey[request.wParam] > 0) return false;
        append(request);
        if (isCountedKeyDown(request)) sendQueue.keyDowns.repeatWaiting[request.wParam] = true;
    }
    platform::wakeOneSleeper(sendQueue.lock);
    return true;
}

void pushKeyTap(std::uint32_t virtualKey, std::int32_t delayMs) {
    pushSendRequest(toMinions(platform::WM_KEYDOWN, virtualKey, 0, delayMs));
    pushSendRequest(toMinions(platform::WM_KEYUP, virtualKey, 0, timing::atOnce));
}

SendRequest waitForSendRequest() {
    platform::HeldLock locked(sendQueue.lock);
    finishRecordInHand();
    ++sendQueue.waiting;
    while (sendQueue.records.empty()) platform::sleepReleased(sendQueue.lock);
    --sendQueue.waiting;
    return takeFront();
}

std::optional<SendRequest> tryTakeSendRequest() {
    platform::HeldLock locked(sendQueue.lock);
    finishRecordInHand();
    if (sendQueue.records.empty()) return std::nullopt;
    return takeFront();
}

bool recordInHandIsRepeat() {
    platform::HeldLock locked(sendQueue.lock);
    return sendQueue.keyDowns.holdingOne && sendQueue.keyDowns.heldIsRepeat;
}

std::optional<SendRequest> takeReleaseOfRepeatInHand(const SendRequest& repeat) {
    platform::HeldLock locked(sendQueue.lock);
    const KeyDownsInFlight& keyDowns = sendQueue.keyDowns;
    if (!keyDowns.holdingOne || !keyDowns.heldIsRepeat || sendQueue.records.empty() ||
        !isPacedReleaseOf(sendQueue.records.front(), repeat))
        return std::nullopt;
    finishRecordInHand();
    return takeFront();
}

std::size_t queuedSendRequests() {
    platform::HeldLock locked(sendQueue.lock);
    return sendQueue.records.size();
}

int sendQueueWaiters() {
    platform::HeldLock locked(sendQueue.lock);
    return sendQueue.waiting;
}

bool sendQueueIdle() {
    platform::HeldLock locked(sendQueue.lock);
    return sendQueue.records.empty() && sendQueue.waiting > 0;
}
