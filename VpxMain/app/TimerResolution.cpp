#include "VpxMain/app/TimerResolution.h"

#include <mmsystem.h>

namespace {
SetProcessInformationCall SystemCall() {
    static const auto call = reinterpret_cast<SetProcessInformationCall>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetProcessInformation")));
    return call;
}

SetProcessInformationCall g_call = nullptr; // nullptr: the system's

// A control bit names a policy, a clear state bit turns it off: the process keeps its timer resolution
// while hidden (Windows 11) and its full execution speed (since Windows 10 1709), whatever the system
// infers from its windows.
BOOL OptOut(SetProcessInformationCall call, ULONG policies) {
    PROCESS_POWER_THROTTLING_STATE state{};
    state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
    state.ControlMask = policies;
    state.StateMask = 0;
    return call(::GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof state);
}

void KeepResolutionAndSpeedWhenHidden() {
    SetProcessInformationCall call = g_call ? g_call : SystemCall();
    if (!call) return;
    if (OptOut(call,
               PROCESS_POWER_THROTTLING_EXECUTION_SPEED | PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION))
        return;
    // A system before Windows 11 may refuse the whole call for the timer policy, which it does not know;
    // the speed policy it knows alone. Refused again (before Windows 10 1709, Wine): nothing to do then.
    OptOut(call, PROCESS_POWER_THROTTLING_EXECUTION_SPEED);
}
} // namespace

void BeginTimerResolution() {
    timeBeginPeriod(1);
    KeepResolutionAndSpeedWhenHidden();
}

void EndTimerResolution() { timeEndPeriod(1); }

SetProcessInformationCall SetProcessInformationSeam(SetProcessInformationCall call) {
    SetProcessInformationCall before = g_call;
    g_call = call;
    return before;
}
