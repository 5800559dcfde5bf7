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

struct WakeableSleep {
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE condition = CONDITION_VARIABLE_INIT;
    bool woken = false;
};

WakeableSleep& newWakeableSleep() { return *new WakeableSleep; }

void deleteWakeableSleep(WakeableSleep& sleep) { delete &sleep; }

bool sleepUnlessWoken(WakeableSleep& sleep, std::uint32_t milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    AcquireSRWLockExclusive(&sleep.lock);
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (sleep.woken || now >= end) break;
        SleepConditionVariableSRW(&sleep.condition, &sleep.lock, static_cast<DWORD>(end - now), 0);
    }
    const bool woken = sleep.woken;
    sleep.woken = false;
    ReleaseSRWLockExclusive(&sleep.lock);
    return !woken;
}

void wakeSleeper(WakeableSleep& sleep) {
    AcquireSRWLockExclusive(&sleep.lock);
    sleep.woken = true;
    ReleaseSRWLockExclusive(&sleep.lock);
    WakeConditionVariable(&sleep.condition);
}

}  // namespace platform
