#include "VpxMain/link/Buzzer.h"

#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/link/PendantKeys.h"
#include "VpxMain/link/portable/CBellControl.h"
#include "classlib/AfxWin.h"

#include <atomic>

namespace {
// Read by the bell thread while the user-interface thread may change them.
std::atomic<int> g_beepRegInst{1};
std::atomic<int> g_beepAlarm{1};
std::atomic<int> g_beepError{1};

CBellControl g_bell;
HANDLE g_bellThread = nullptr; // the dispatcher's thread only

void Play(int pattern) {
    BeepStep steps[21];
    size_t n = BellSteps(pattern, g_beepRegInst, g_beepAlarm, g_beepError, steps);
    for (size_t i = 0; i < n; ++i) {
        if (steps[i].beepMs) PendantBeep(steps[i].beepMs);
        Sleep(steps[i].pauseMs); // the bell thread: the pauses of the pattern
    }
}

DWORD WINAPI BellThread(void* parameter) {
    int pattern = static_cast<int>(reinterpret_cast<intptr_t>(parameter));
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    Play(pattern);
    g_bell.AfterPlay();
    while (g_bell.Repeating()) {
        Play(0);
        // The bell thread: a second between repeats, cut short when the repetition ends.
        for (int i = 0; i < 10 && g_bell.Repeating(); ++i) Sleep(100);
    }
    g_bell.EndPlay();
    return 0;
}
} // namespace

void SetBeepSettings(int regInst, int alarm, int error) {
    g_beepRegInst = regInst;
    g_beepAlarm = alarm;
    g_beepError = error;
}

void GetBeepSettings(int& regInst, int& alarm, int& error) {
    regInst = g_beepRegInst;
    alarm = g_beepAlarm;
    error = g_beepError;
}

int PendantBeep(uint32_t milliseconds) {
    if (!PendantKeyState().Initialised()) return 0;
    if (PendantTraceOn()) {
        // The test build's beep sink: the beep is recorded and takes its time, without a sound.
        TraceBeep(milliseconds);
        Sleep(milliseconds); // the bell thread, as Beep would hold it
        return 1;
    }
    Beep(10000, milliseconds);
    return 1;
}

void PlayBellPattern(uint8_t pattern) {
    if (g_bell.Decide(pattern) != CBellControl::kStart) return;
    if (g_bell.Running() && g_bell.Pattern() == 4)
        // The dispatcher's thread waits, bounded, for the bell thread to end the pattern it plays.
        for (int check = 0; check < 11 && g_bell.Running(); ++check) Sleep(50);
    if (g_bellThread) CloseHandle(g_bellThread);
    // Marked running before the thread starts, so that the same pattern ordered again meanwhile is
    // recognised as playing.
    g_bell.BeginPlay(pattern);
    g_bellThread = CreateThread(nullptr, 0, BellThread,
                                reinterpret_cast<void*>(static_cast<intptr_t>(pattern)), 0, nullptr);
    if (!g_bellThread) g_bell.EndPlay();
}

void ResetBell() { g_bell.Reset(); }
