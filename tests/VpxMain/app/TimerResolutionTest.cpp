// The pendant asks Windows to keep its 1 ms timer resolution and its full execution speed while its
// windows are hidden: the calls are recorded through the seam, each answered as a system of that age
// answers it.
#include "VpxMain/app/TimerResolution.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Asked {
    HANDLE process;
    PROCESS_INFORMATION_CLASS what;
    DWORD size;
    PROCESS_POWER_THROTTLING_STATE state;
};
std::vector<Asked> g_asked;
ULONG g_known = 0; // the policies the system knows; a call naming another one is refused

BOOL WINAPI RecordAndAnswer(HANDLE process, PROCESS_INFORMATION_CLASS what, LPVOID information, DWORD size) {
    Asked asked{process, what, size, {}};
    if (what == ProcessPowerThrottling && size == sizeof asked.state)
        asked.state = *static_cast<const PROCESS_POWER_THROTTLING_STATE*>(information);
    g_asked.push_back(asked);
    if (asked.state.ControlMask & ~g_known) {
        ::SetLastError(g_known ? ERROR_INVALID_PARAMETER : ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    return TRUE;
}

TEST(TimerResolution, TheProcessAsksToKeepItAndItsSpeedWhileHidden) {
    constexpr ULONG kSpeed = PROCESS_POWER_THROTTLING_EXECUTION_SPEED;
    constexpr ULONG kTimer = PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;
    struct Case {
        const char* name;
        ULONG known;
        std::vector<ULONG> controlMasks; // of each call, in order
    } cases[] = {
        {"Windows 11: both policies in one call", kSpeed | kTimer, {kSpeed | kTimer}},
        {"Windows 10 since 1709: the speed policy alone", kSpeed, {kSpeed | kTimer, kSpeed}},
        {"no such policies (older systems, Wine)", 0, {kSpeed | kTimer, kSpeed}},
    };
    for (const Case& c : cases) {
        g_asked.clear();
        g_known = c.known;
        SetProcessInformationCall before = SetProcessInformationSeam(&RecordAndAnswer);
        BeginTimerResolution();
        EndTimerResolution();
        SetProcessInformationSeam(before);
        ASSERT_EQ(g_asked.size(), c.controlMasks.size()) << c.name;
        for (size_t i = 0; i < g_asked.size(); ++i) {
            const Asked& asked = g_asked[i];
            EXPECT_EQ(asked.process, ::GetCurrentProcess()) << c.name;
            EXPECT_EQ(asked.what, ProcessPowerThrottling) << c.name;
            EXPECT_EQ(asked.size, sizeof(PROCESS_POWER_THROTTLING_STATE)) << c.name;
            EXPECT_EQ(asked.state.Version, static_cast<ULONG>(PROCESS_POWER_THROTTLING_CURRENT_VERSION))
                << c.name;
            EXPECT_EQ(asked.state.ControlMask, c.controlMasks[i]) << c.name << ", call " << i;
            EXPECT_EQ(asked.state.StateMask, 0u)
                << c.name << ": a set state bit would ask Windows to throttle the process";
        }
    }
}

} // namespace
