// The window-free rules of the external application beside the pendant screen and of the manual viewer: the
// status mask, the ACTIVE report's value, the viewer's command line, when a send to the program waits and
// for how long, the time-out report that names a program which stopped answering, and the names the error
// dialog shows for the codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace external {

inline constexpr std::size_t kStatusItems = 16;

// VPX2EXE_STATUS_CMD goes out only when some item has its flag 1 and its bit set in the program's mask.
bool StatusWanted(const std::array<uint16_t, kStatusItems>& flags, uint32_t mask);

// EXE2VPX_ACTIVE_CMD: bit 1 of the value as 0 or 1 (0 without data).
uint32_t ActiveReportValue(const uint8_t* data, std::size_t length);

// "/L<lang> /H<host> /N"<name>"": the name is quoted so that a blank in it cannot add an argument.
std::u16string ViewerCommandLine(int language, uint64_t hostWindow, std::u16string_view name);

// A send to the program: whether it goes, and how long it may wait for the program's answer. Only the reply
// time-out the controller sets (in 100 ms) says that the program does not answer, not Windows' verdict
// (kNotRespondingMs, HostedResponseState.h): a busy program answers late, and is waited for. A setting of 0
// would wait for a hung program for ever: the hosted programs' bound applies instead. Once a send has
// timed out the program is being ended, and no later send waits for it again (a queue of status records
// would otherwise hold the screen for one whole bound each).
struct ReplyWait {
    bool send;
    uint32_t boundMs;
};
inline constexpr uint32_t kUnsetReplyBoundMs = 2000;
ReplyWait ReplyWaitFor(uint16_t timeoutSetting, bool timedOutBefore);

// The report a manager posts when its program timed out (528 bytes: the window that shows it, the code
// that timed out, the program text cut to 259 characters and zero-terminated).
struct TimeoutReport {
    uint32_t window = 0;
    uint32_t code = 0;
    char16_t program[260] = {};
};
static_assert(sizeof(TimeoutReport) == 528);
void SetReportProgram(TimeoutReport& report, std::u16string_view program);

// The name of a VPX2EXE_ code for the error dialog; empty for any other code.
std::u16string_view Vpx2ExeCodeName(uint32_t code);

// WM_PP_EXTAPP's code for a report that the program did not answer.
inline constexpr uint32_t kExtAppTimeoutReport = 0x11002;
// The program number REQ_EXTAPP_ENDED names for the manual viewer.
inline constexpr int kManualViewerProgram = 135;

} // namespace external
