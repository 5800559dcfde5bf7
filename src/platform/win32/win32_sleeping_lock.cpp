// The send queue's lock and the worker's sleep: a slim reader/writer lock and
// a condition variable from kernel32. Under Wine both wait on a futex in the
// process itself rather than on a wineserver object.
#include "platform/win32/win32_windows.h"

namespace platform {

struct SleepingLock {
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE condition = CONDITION_VARIABLE_INIT;
};

SleepingLock& newSleepingLock() { return *new SleepingLock; }

void deleteSleepingLock(SleepingLock& lock) { delete &lock; }

void acquire(SleepingLock& lock) { AcquireSRWLockExclusive(&lock.lock); }

void release(SleepingLock& lock) { ReleaseSRWLockExclusive(&lock.lock); }

void sleepReleased(SleepingLock& lock) { SleepConditionVariableSRW(&lock.condition, &lock.lock, INFINITE, 0); }

void wakeOneSleeper(SleepingLock& lock) { WakeConditionVariable(&lock.condition); }

}  // namespace platform
