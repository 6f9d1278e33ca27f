// A lock of the process for short sections, for std::lock_guard: the system's slim reader/writer lock,
// not std::mutex. Measured under Wine with the MinGW-w64 thread library: a thread waiting for a
// std::mutex that another thread had let go of slept for good (the window map's lock, taken by a dialog's
// worker thread and the main thread at once, under load), freezing the program. The slim lock is the
// system's own and waits within the process.
#pragma once
#ifdef _WIN32
#include <windows.h>

class SlimLock {
public:
    SlimLock() = default;
    SlimLock(const SlimLock&) = delete;
    SlimLock& operator=(const SlimLock&) = delete;
    void lock() { ::AcquireSRWLockExclusive(&m_lock); }
    bool try_lock() { return ::TryAcquireSRWLockExclusive(&m_lock) != 0; }
    void unlock() { ::ReleaseSRWLockExclusive(&m_lock); }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
};
#else
#include <mutex>
using SlimLock = std::mutex;
#endif
