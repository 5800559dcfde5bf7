// The send queue's lock and the worker's sleep off Windows: the standard
// library's mutex and condition variable, which the thread sanitizer follows.
// The benchmarks' fast desktop uses this one too.
#include "platform/platform.h"

#include <condition_variable>
#include <mutex>

namespace platform {

struct SleepingLock {
    std::mutex mutex;
    std::condition_variable condition;
};

SleepingLock& newSleepingLock() { return *new SleepingLock; }

void deleteSleepingLock(SleepingLock& lock) { delete &lock; }

void acquire(SleepingLock& lock) { lock.mutex.lock(); }

void release(SleepingLock& lock) { lock.mutex.unlock(); }

void sleepReleased(SleepingLock& lock) {
    std::unique_lock held(lock.mutex, std::adopt_lock);
    lock.condition.wait(held);
    held.release();  // still locked: the caller releases it
}

void wakeOneSleeper(SleepingLock& lock) { lock.condition.notify_one(); }

}  // namespace platform
