// The host's WM_COPYDATA requests as the editor accepts them: each code has an exact length, checked before
// the request is queued, and its 4-byte values are whole little-endian 32-bit words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host_requests {

// Whether a request of this code and length is taken: 4 bytes for the word codes, 16 for the layout and
// the relay name, none for the close, at most the monitor record for the monitor data. Codes the editor
// does not handle are refused too.
bool Accepts(uint32_t code, std::size_t length);

struct Request {
    uint32_t code = 0;
    uint32_t word = 0;            // the 4-byte codes' value
    std::vector<uint8_t> monitor; // TELA_MONITOR_DATA, zero-filled to the full record
    std::u16string relayName;     // TELA_RELAY_NAME: up to the first zero or 8 characters
};

// The request of an accepted code and its bytes; nothing when Accepts refuses them.
std::optional<Request> Decode(uint32_t code, const uint8_t* bytes, std::size_t length);

// The access level of a TELA_USER_LEVEL word: its low 16 bits, signed.
int16_t UserLevel(uint32_t word);
// TELA_SAVE_RESULT: only 0 is a save.
inline bool SaveSucceeded(uint32_t word) { return word == 0; }
// The host's 4-byte values count by their first byte, but for the access level (a 16-bit value, read
// whole so that a level above 255 is not taken for a lower one) and the save result (only a whole 0 is a
// save, so that no other value reads as success).
inline uint8_t FirstByte(uint32_t word) { return static_cast<uint8_t>(word & 0xFF); }
// TELA_LOCALE: the language number.
inline int32_t LanguageNumber(uint32_t word) { return FirstByte(word); }
// TELA_MESSAGE_FLAG: set by 1 only.
inline bool MessageFlag(uint32_t word) { return FirstByte(word) == 1; }

// The 16 bytes of a TELA_RELAY_NAME the editor sends: the first 8 characters, zero-padded.
std::array<uint8_t, 16> RelayNameRecord(std::u16string_view name);

} // namespace host_requests
