// The command line the launcher hands to the main program, and what the main program reports back to
// the launcher's frame window with WM_COPYDATA.
#pragma once
#include <cstdint>

// Switches of the main program's command line. Every switch but /N is followed by a blank and its
// value; /N is followed at once by the controller name.
namespace VpxMainCommandLine {
inline constexpr char16_t kLauncherWindow[] = u"/H"; // decimal window handle of the launcher's frame
inline constexpr char16_t kPendantKind[] = u"/P";    // 83 ('S') or 82 ('R')
inline constexpr char16_t kController[] = u"/D";     // controller IPv4 address, dotted
inline constexpr char16_t kPendant[] = u"/S";        // pendant's own IPv4 address, dotted
inline constexpr char16_t kRetry[] = u"/R";          // 1 = request channel retries without limit
inline constexpr char16_t kStatus[] = u"/M";  // controller status; /M0 and /M1 as tokens: on-line, offline
inline constexpr char16_t kModeKey[] = u"/L"; // start position of the mode key: 2 teach, 3 play, else remote
inline constexpr char16_t kControllerType[] = u"/CT"; // 1 selects the KTR5000 folder of the ladder editor
inline constexpr char16_t kName[] = u"/N";            // controller name, no blank after the switch

// What the launcher writes (wide printf form): window, pendant kind, controller, pendant, retry; then
// /N with the name and /M, /L, /CT each with a blank and a decimal value.
inline constexpr wchar_t kFormat[] = L" /H %d /P %d /D %S /S %S /R %d";

inline constexpr char kDefaultController[] = "10.0.0.2";
inline constexpr char kDefaultPendant[] = "10.0.0.4";
} // namespace VpxMainCommandLine

// WM_COPYDATA codes (dwData) from the main program to the launcher's frame window.
enum : uint32_t {
    VPX2LAUNCHER_HWND_CMD = 0,     // 4 bytes: the main dialog's window handle
    VPX2LAUNCHER_CLOSE_CMD = 1,    // no data: the main program is closing
    VPX2LAUNCHER_END_CMD = 2,      // 8 bytes: ParentRequest
    VPX2LAUNCHER_WATCHDOG_CMD = 3, // 4 bytes: the watchdog is on (1) or off (0)
};

// Payload of VPX2LAUNCHER_END_CMD: the end code (0x1004 normal end, 0x1001-0x1008 communication errors,
// 0x2001-0x2008 lost link, 0x4001/0x4002 program error) and the current language number.
struct ParentRequest {
    int32_t request;
    int32_t language;
};
static_assert(sizeof(ParentRequest) == 8);
