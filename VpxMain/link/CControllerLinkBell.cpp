// The controller link's buzzer: the three beep switches of [Settings] in "VpxMain.ini", the system beep,
// and the bell thread that plays the patterns the controller orders with BELL_PAT_CMD.
#include "VpxMain/link/CControllerLink.h"

#include "VpxMain/base/PendantTrace.h"

// A pattern plays to its end unless the link stops; one step is at most a beep of a second.
void CControllerLink::PlayBell(int pattern) {
    BeepStep steps[21];
    size_t n = BellSteps(pattern, m_beepRegInst, m_beepAlarm, m_beepError, steps);
    for (size_t i = 0; i < n && !m_bellStop; ++i) {
        if (steps[i].beepMs) PendantBeep(steps[i].beepMs);
        Sleep(steps[i].pauseMs); // the bell thread: the pauses of the pattern
    }
}

DWORD WINAPI CControllerLink::BellThreadEntry(void* link) {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    return static_cast<CControllerLink*>(link)->RunBell();
}

// The patterns handed over, one after the other; between them, while pattern 4 repeats, the short double
// beep about once a second. The thread ends when nothing is left to play.
DWORD CControllerLink::RunBell() {
    int pattern;
    while (!m_bellStop && m_bell.TakeNext(pattern)) {
        PlayBell(pattern);
        m_bell.AfterPlay();
        while (!m_bellStop && m_bell.Repeating() && !m_bell.HasNext()) {
            PlayBell(0);
            // A second between repeats, cut short by the end of the repetition, the next pattern or the
            // stop; other orders that wake the thread leave the second as it is.
            const ULONGLONG end = GetTickCount64() + 1000;
            for (ULONGLONG now;
                 !m_bellStop && m_bell.Repeating() && !m_bell.HasNext() && (now = GetTickCount64()) < end;)
                m_bellWake.Wait(static_cast<DWORD>(end - now));
        }
    }
    if (m_bellStop) m_bell.Abandon();
    return 0;
}

void CControllerLink::SetBeepSettings(int regInst, int alarm, int error) {
    m_beepRegInst = regInst;
    m_beepAlarm = alarm;
    m_beepError = error;
}

void CControllerLink::GetBeepSettings(int& regInst, int& alarm, int& error) const {
    regInst = m_beepRegInst;
    alarm = m_beepAlarm;
    error = m_beepError;
}

int CControllerLink::PendantBeep(uint32_t milliseconds) {
    if (!m_keys.Initialised()) return 0;
    if (PendantTraceOn()) {
        // The test build's beep sink: the beep is recorded and takes its time, without a sound.
        TraceBeep(milliseconds);
        Sleep(milliseconds); // the bell thread, as Beep would hold it
        return 1;
    }
    Beep(10000, milliseconds);
    return 1;
}

void CControllerLink::PlayBellPattern(uint8_t pattern) {
    const CBellControl::Order order = m_bell.Decide(pattern);
    // A repetition waiting between its beeps sees the new state at once.
    m_bellWake.Signal();
    if (order != CBellControl::kStart || m_bell.Hand(pattern)) return;
    // No bell thread runs: the one that last ran has ended or is returning.
    if (m_bellThread) {
        WaitForSingleObject(m_bellThread, INFINITE);
        CloseHandle(m_bellThread);
    }
    m_bellThread = CreateThread(nullptr, 0, BellThreadEntry, this, 0, nullptr);
    if (!m_bellThread) m_bell.Abandon();
}
