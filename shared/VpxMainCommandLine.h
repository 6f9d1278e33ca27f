// The command line the launcher hands to the main program, and what the main program reports back to
// the launcher's frame window with WM_COPYDATA.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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

// What the launcher writes: window, pendant kind, controller, pendant, retry (also alone, the command
// line of the upgrade programs); then /N with the name and /M, /L, /CT each with a blank and a decimal
// value.
struct Start {
    uint32_t launcherWindow = 0;
    uint8_t pendantKind = 'S';
    std::string controller; // dotted IPv4 texts
    std::string pendant;
    uint8_t retry = 0;
    std::string controllerName; // the model name the controller reported
    uint8_t controllerStatus = 0;
    uint8_t controllerMode = 0;
    uint8_t controllerType = 0;
};

inline std::u16string Widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

inline std::u16string Number(unsigned n) {
    std::string digits = std::to_string(n);
    return Widen(digits);
}

inline std::u16string HostArgs(const Start& s) {
    return u" /H " + Number(s.launcherWindow) + u" /P " + Number(s.pendantKind) + u" /D " +
           Widen(s.controller) + u" /S " + Widen(s.pendant) + u" /R " + Number(s.retry);
}

// The name as /N carries it: network text with no quoting and switches read at their first
// occurrence, so only a name of letters, digits, "-", "_" and "." is written; any other (or an empty
// one) becomes "TELARIX".
inline std::u16string ControllerName(std::string_view name) {
    auto plain = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.';
    };
    for (char c : name)
        if (!plain(c)) return u"TELARIX";
    return name.empty() ? u"TELARIX" : Widen(name);
}

inline std::u16string Write(const Start& s) {
    constexpr uint8_t kAlarmBit = 0x80;
    return HostArgs(s) + u" /N" + ControllerName(s.controllerName) + u" /M " +
           Number(s.controllerStatus & ~kAlarmBit & 0xFF) + u" /L " + Number(s.controllerMode) + u" /CT " +
           Number(s.controllerType);
}

inline constexpr char kDefaultController[] = "10.0.0.2";
inline constexpr char kDefaultPendant[] = "10.0.0.4";
} // namespace VpxMainCommandLine

// WM_COPYDATA codes (dwData) from the main program to the launcher's frame window.
enum : uint32_t {
    VPX2LAUNCHER_HWND_CMD = 0,  // 4 bytes: the main dialog's window handle
    VPX2LAUNCHER_CLOSE_CMD = 1, // no data: the main program is closing
    VPX2LAUNCHER_END_CMD = 2,   // 8 bytes: ParentRequest
    VPX2LAUNCHER_WATCH_CMD = 3, // 4 bytes: the watchdog is on (1) or off (0)
};

// WM_COPYDATA codes of the other programs the launcher starts or serves, and its answers to them.
enum : uint32_t {
    EXE2LAUNCHER_UPGRADE_CMD = 16, // 4 bytes, the reporter's window: automatic upgrade done (17 failed)
    EXE2LAUNCHER_UPGRADE_FAILED = 17,
    EXE2LAUNCHER_UPGRADE_ANSWER = 18,
    EXE2LAUNCHER_3DMODEL_CMD = 32, // the same for the 3D-model upgrade
    EXE2LAUNCHER_3DMODEL_FAILED = 33,
    EXE2LAUNCHER_3DMODEL_ANSWER = 34,
    EXE2LAUNCHER_SHOW_CMD = 48, // no data: hide the launcher (49 show it)
    EXE2LAUNCHER_SHOW_SHOW = 49,
    EXE2LAUNCHER_BITMAP_CMD = 64, // the same for the bitmap upgrade
    EXE2LAUNCHER_BITMAP_FAILED = 65,
    EXE2LAUNCHER_BITMAP_ANSWER = 66,
};

// Payload of VPX2LAUNCHER_END_CMD: the end code (0x1004 normal end, 0x1001-0x1008 communication errors,
// 0x2001-0x2008 lost link, 0x4001/0x4002 program error) and the current language number.
struct ParentRequest {
    int32_t request;
    int32_t language;
};
static_assert(sizeof(ParentRequest) == 8);
