// The zero-point tools' posted-message protocol: what each notice from a tool does, the commands the host
// posts back, and the mailbox blocks that travel with commands 10 and 15. Portable, so that the tables and
// the readers of the controller's record are tested natively.
#pragma once

#include "VpxMain/base/portable/RecordView.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// WM_USER + 301 from the tool, WM_USER + 302 to the tool; both posted.
inline constexpr uint32_t WM_CALIBRATION_NOTIFY = 0x0400 + 301;
inline constexpr uint32_t WM_CALIBRATION_COMMAND = 0x0400 + 302;

enum ZeroingCommand : uint32_t {
    kZeroingLamp = 1,
    kZeroingActive = 5,
    kZeroingDocked = 6,
    kZeroingLanguage = 7,
    kZeroingKeyboardText = 10,
    kZeroingLayout = 14,
    kZeroingInputData = 15,
    kZeroingClose = 29,
    kZeroingMessages = 30,
};

// Mailbox commands: to the tool 10 and 15, from the tool 14.
enum : uint32_t {
    kZeroingMailKeyboardText = 10,
    kZeroingMailKeyboardRequest = 14,
    kZeroingMailInputData = 15,
};
inline constexpr std::size_t kZeroingKeyboardTextBytes = 132;
inline constexpr std::size_t kZeroingInputDataBytes = 36;
inline constexpr uint16_t kZeroingMaxInputEntries = 4;

enum class ZeroingAction {
    Ignore,
    Started,       // 0: the tool runs
    SecondKeyWord, // 2
    FirstKeyWord,  // 3: the pair goes to the layout window
    SetState8,     // 4
    FocusFrame,    // 5
    Window,        // 8: the tool's window, docked and answered with command 6
    Ended,         // 9
    MailWaiting,   // 10
    ReenterArea,   // 13
    ZeroingNotice, // 15
    Undock,        // 29: undock, then WM_CLOSE after 500 ms
};

// What a notice does. Notices other than 0 and 8 act only once the tool's window is known, so that another
// program posting to the host cannot end or undock a tool it never started.
ZeroingAction ZeroingNoticeAction(uint32_t code, bool toolWindowKnown);

// The 36-byte input data of mailbox command 15 from a file-read record: only for kind 2 at byte 268; the
// count at byte 278 clamped to 4 and to the entries the record holds; 8-byte entries from byte 280, zero
// beyond the count.
bool BuildZeroingInputData(const RecordView& record, std::array<uint8_t, kZeroingInputDataBytes>& out);

// Mailbox command 10: 66 UTF-16 characters, zero-filled (a longer text is cut).
std::array<uint8_t, kZeroingKeyboardTextBytes> ZeroingKeyboardText(const std::u16string& text);
// Mailbox command 14: the initial text up to its zero or the data's end, at most 128 characters.
std::u16string ReadZeroingKeyboardRequest(const uint8_t* data, std::size_t length);
