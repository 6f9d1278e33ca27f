// Link thread 2's wake-up, with the behaviour of an auto-reset event: a signal given while the thread is
// busy ends its next wait at once. A slim lock and a condition variable, not an event: under Wine every
// call on an event is a round trip through the Wine server, which under machine load added milliseconds
// between a controller packet's arrival and link thread 2 taking it; these wait and wake within the
// process, as on Windows.
#pragma once
#include "classlib/AfxWin.h"

class CLinkWakeup {
public:
    CLinkWakeup() = default;
    CLinkWakeup(const CLinkWakeup&) = delete;
    CLinkWakeup& operator=(const CLinkWakeup&) = delete;

    void Signal() {
        AcquireSRWLockExclusive(&m_lock);
        m_signalled = true;
        ReleaseSRWLockExclusive(&m_lock);
        WakeConditionVariable(&m_ready);
    }
    void Wait(DWORD timeoutMs) {
        AcquireSRWLockExclusive(&m_lock);
        if (!m_signalled) SleepConditionVariableSRW(&m_ready, &m_lock, timeoutMs, 0);
        m_signalled = false;
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_ready = CONDITION_VARIABLE_INIT;
    bool m_signalled = false;
};
