// Readers and writers of the WM_COPYDATA payloads that hosted programs exchange with the main program. A
// payload is another process's bytes: every code has its exact length, and a reader never looks past the
// bytes it was given.
#pragma once

#include "VpxMain/base/portable/RecordView.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hosted {

// Whether a user program's code comes with a length it may have; unknown codes have none.
bool IsUserProgramLength(uint32_t code, std::size_t length);
// Whether a code that the ladder editor sends by WM_COPYDATA comes with its length; other codes have none.
bool IsEditorLength(uint32_t code, std::size_t length);

// A little-endian 32-bit word at the start of the payload (the caller checked the length).
uint32_t ReadWord(const uint8_t* data);

// EXE2VPX_KEYBOARD_CMD: the maximum is clamped to 1..128 and the initial text ends at its zero, at the data's
// end or after 128 characters. Nothing when the payload is shorter than its two words.
struct KeyboardRequest {
    uint32_t layoutGroup = 0;
    uint32_t maxLength = 0;
    std::u16string text;
};
bool ReadKeyboardRequest(const uint8_t* data, std::size_t length, KeyboardRequest& out);

// VPX2EXE_KEYPADRET_CMD: the code, and the text only when it is 0 (Enter), cut at 128 characters.
std::vector<uint8_t> KeypadReturnBlock(int16_t code, const std::u16string& text);

// TELA_RELAY_NAME: 8 UTF-16 characters, ended by a zero when shorter.
std::u16string ReadRelayName(const uint8_t* data, std::size_t length);
std::array<uint8_t, 16> RelayNameBlock(const std::u16string& name);

// TELA_MONITOR_LINE: the id of the monitor records that belong to the line the editor shows.
uint16_t MonitorIdOfLine(uint32_t line);
// QV_LADDER_MON_DATA_CODE: the editor's 152-byte record (the id, then the 150 bytes after the data's first
// word) when the record carries `monitorId`; bytes the record does not hold read as zero.
bool BuildMonitorRecord(const RecordView& record, uint16_t monitorId, std::array<uint8_t, 152>& out);

// The word of TELA_ACTIVE and VPX2EXE_CONTROL_CMD: bit 1 the slot is active, bit 0 the program has the focus.
inline uint32_t ActivityFlags(bool slotActive, bool focus) {
    return (slotActive ? 2u : 0u) | (focus ? 1u : 0u);
}

} // namespace hosted
