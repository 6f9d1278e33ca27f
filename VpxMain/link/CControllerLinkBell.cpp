// The controller link's buzzer: the three beep switches of [Settings] in "VpxMain.ini", the system beep,
// and the bell thread that plays the patterns the controller orders with BELL_PAT_CMD.
#include "VpxMain/link/CControllerLink.h"

#include "VpxMain/base/PendantTrace.h"

namespace {
// What a bell thread is started with.
struct BellStart {
    CControllerLink* link;
    int pattern;
};
} // namespace

void CControllerLink::PlayBell(int pattern) {
    BeepStep steps[21];
    size_t n = BellSteps(pattern, m_beepRegInst, m_beepAlarm, m_beepError, steps);
    for (size_t i = 0; i < n; ++i) {
        if (steps[i].beepMs) PendantBeep(steps[i].beepMs);
        Sleep(steps[i].pauseMs); // the bell thread: the pauses of the pattern
    }
}

DWORD WINAPI CControllerLink::BellThreadEntry(void* parameter) {
    const BellStart start = *static_cast<BellStart*>(parameter);
    delete static_cast<BellStart*>(parameter);
    CControllerLink& link = *start.link;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    link.PlayBell(start.pattern);
    link.m_bell.AfterPlay();
    while (link.m_bell.Repeating()) {
        link.PlayBell(0);
        // The bell thread: a second between repeats, cut short when the repetition ends.
        for (int i = 0; i < 10 && link.m_bell.Repeating(); ++i) Sleep(100);
    }
    link.m_bell.EndPlay();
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
    if (m_bell.Decide(pattern) != CBellControl::kStart) return;
    if (m_bell.Running() && m_bell.Pattern() == 4)
        // The dispatcher's thread waits, bounded, for the bell thread to end the pattern it plays.
        for (int check = 0; check < 11 && m_bell.Running(); ++check) Sleep(50);
    if (m_bellThread) CloseHandle(m_bellThread);
    // Marked running before the thread starts, so that the same pattern ordered again meanwhile is
    // recognised as playing.
    m_bell.BeginPlay(pattern);
    auto* start = new BellStart{this, pattern};
    m_bellThread = CreateThread(nullptr, 0, BellThreadEntry, start, 0, nullptr);
    if (!m_bellThread) {
        delete start;
        m_bell.EndPlay();
    }
}
