// What crosses between the main program and the ladder editor: the editor's notification message and the
// TELA_ codes (notifications and WM_COPYDATA), the shared ladder block with its header and mutex, and the
// editor's command line. Portable: no Windows header, so that the editor's cores and tests use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shared/LadderImageLayout.h"

// WM_APP + 0x201: wParam a TELA_ code, lParam its value. The editor sends it to its host window, the host
// posts code 21 back to the editor's frame.
inline constexpr uint32_t WM_TELA_NOTIFY = 0x8000 + 0x201;

// The codes of WM_TELA_NOTIFY and of the WM_COPYDATA records in both directions.
enum : uint32_t {
    TELA_STARTUP = 0,
    TELA_ACTIVE = 5,
    TELA_SHARED_MEMORY = 6,
    TELA_LOCALE = 7,
    TELA_WINDOW = 8,
    TELA_EXIT = 9,
    TELA_LAYOUT = 14,
    TELA_MONITOR_START = 17,
    TELA_MONITOR_STOP = 18,
    TELA_MONITOR_LINE = 19,
    TELA_USER_LEVEL = 20,
    TELA_LOAD_MIDCODE = 21,
    TELA_SAVE_MIDCODE = 22,
    TELA_SAVE_STORE = 23, // header code of a save that the host also stores in the controller
    TELA_SAVE_RESULT = 24,
    TELA_MONITOR_DATA = 25,
    TELA_RELAY_NAME = 27,
    TELA_COLOR_STATE = 28,
    TELA_CLOSE = 29,
    TELA_MESSAGE_FLAG = 30,
    // Host to editor, ours beyond the codes above: the block for the docked editor's picture
    // (HostedPicture.h), its 12-byte record, once after the window is docked.
    TELA_PICTURE_BLOCK = 0x100,
};

// Bits of the TELA_ACTIVE and TELA_COLOR_STATE words.
inline constexpr uint32_t kTelaFocusBit = 0x1;      // the editor has the focus
inline constexpr uint32_t kTelaActiveAreaBit = 0x2; // the editor's slot is the active one

// Bit 31 of a TELA_MONITOR_LINE value: the line is not in the system ladder.
inline constexpr uint32_t kMonitorLineUserBit = 0x80000000u;

// The monitor record of TELA_MONITOR_DATA: the 16-bit monitor id, then 15 rows of 10 cell-state bytes.
inline constexpr std::size_t kMonitorDataBytes = 152;
// The relay-name text of TELA_RELAY_NAME: up to 8 UTF-16 characters, zero-padded, no terminator at 8.
inline constexpr std::size_t kRelayNameBytes = 16;
inline constexpr std::size_t kRelayNameChars = kRelayNameBytes / 2;

// The shared block: the header, then the ladder image (ladder_image::kImageBytes).
inline constexpr char16_t kLadderMapName[] = u"LadderMapFile";
inline constexpr char16_t kLadderMutexName[] = u"Kelvadra";

// {busy0, busy1}: {0, 0} free, {0, 1} a side fills the block, {1, 0} ready for the other side.
struct LadderMapHeader {
    uint32_t busy0;
    uint32_t busy1;
    uint32_t size; // of the image in a request or a load answer
    uint32_t code; // TELA_LOAD_MIDCODE (image loaded) or TELA_SAVE_STORE (save request)
};
static_assert(sizeof(LadderMapHeader) == ladder_image::kMapHeaderBytes);

// The editor's window title, which the host looks for when it must close an editor it does not know.
inline constexpr char16_t kLadderEditorTitle[] = u"KelvadraCE";

// The editor's command line: " /L<language> /H<host window> /S<access level> /P<layout>", decimal values;
// layout 2 is the compact layout.
namespace KelvadraCommandLine {
inline std::u16string Write(int32_t language, uint32_t hostWindow, int32_t level, int32_t layout = 1) {
    const auto number = [](long long n) {
        const std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    };
    return u" /L" + number(language) + u" /H" + number(hostWindow) + u" /S" + number(level) + u" /P" +
           number(layout);
}
} // namespace KelvadraCommandLine
