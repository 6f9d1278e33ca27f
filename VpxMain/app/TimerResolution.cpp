#include "VpxMain/app/TimerResolution.h"

#include <mmsystem.h>

namespace {
SetProcessInformationCall SystemCall() {
    static const auto call = reinterpret_cast<SetProcessInformationCall>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetProcessInformation")));
    return call;
}

SetProcessInformationCall g_call = nullptr; // nullptr: the system's

// Windows 11 honours the resolution of a hidden process only when it says so: the control bit names the
// policy, a clear state bit turns the ignoring off.
void KeepResolutionWhenHidden() {
    SetProcessInformationCall call = g_call ? g_call : SystemCall();
    if (!call) return;
    PROCESS_POWER_THROTTLING_STATE state{};
    state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
    state.ControlMask = PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;
    state.StateMask = 0;
    // Refused where the system does not know the policy (before Windows 11, Wine): nothing to do then.
    call(::GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof state);
}
} // namespace

void BeginTimerResolution() {
    timeBeginPeriod(1);
    KeepResolutionWhenHidden();
}

void EndTimerResolution() { timeEndPeriod(1); }

SetProcessInformationCall SetProcessInformationSeam(SetProcessInformationCall call) {
    SetProcessInformationCall before = g_call;
    g_call = call;
    return before;
}
