// The pendant asks Windows to keep its 1 ms timer resolution while its windows are hidden: the call is
// recorded through the seam, and refused as every system before Windows 11 refuses it.
#include "VpxMain/app/TimerResolution.h"

#include <gtest/gtest.h>

namespace {

struct Asked {
    int calls = 0;
    HANDLE process = nullptr;
    PROCESS_INFORMATION_CLASS what = ProcessMemoryPriority;
    DWORD size = 0;
    PROCESS_POWER_THROTTLING_STATE state{};
} g_asked;

BOOL WINAPI RecordAndRefuse(HANDLE process, PROCESS_INFORMATION_CLASS what, LPVOID information, DWORD size) {
    ++g_asked.calls;
    g_asked.process = process;
    g_asked.what = what;
    g_asked.size = size;
    if (what == ProcessPowerThrottling && size == sizeof g_asked.state)
        g_asked.state = *static_cast<const PROCESS_POWER_THROTTLING_STATE*>(information);
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

TEST(TimerResolution, TheProcessAsksToKeepItWhileHidden) {
    SetProcessInformationCall before = SetProcessInformationSeam(&RecordAndRefuse);
    BeginTimerResolution();
    EndTimerResolution();
    SetProcessInformationSeam(before);
    ASSERT_EQ(g_asked.calls, 1);
    EXPECT_EQ(g_asked.process, ::GetCurrentProcess());
    EXPECT_EQ(g_asked.what, ProcessPowerThrottling);
    EXPECT_EQ(g_asked.size, sizeof(PROCESS_POWER_THROTTLING_STATE));
    EXPECT_EQ(g_asked.state.Version, static_cast<ULONG>(PROCESS_POWER_THROTTLING_CURRENT_VERSION));
    EXPECT_EQ(g_asked.state.ControlMask,
              static_cast<ULONG>(PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION));
    EXPECT_EQ(g_asked.state.StateMask, 0u) << "a set state bit would ask Windows to ignore the resolution";
}

} // namespace
