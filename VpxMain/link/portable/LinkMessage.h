// LinkMessage: the record both sides of the command channels exchange, the length each command code
// must have, and the walk over the messages of a packet payload.
//
// Layout (little-endian): u16 length L (the bytes after this field), byte code, byte sub-code, L - 2 data.
#pragma once
#include "VpxMain/base/portable/LinkCodes.h"
#include "VpxMain/base/portable/ScreenRoutes.h"

#include <cstddef>
#include <cstdint>

inline constexpr size_t kLinkHeaderSize = 2; // the length field
inline constexpr size_t kLinkMinLength = 2;  // code and sub-code

// What the length table says of a command code.
enum : int {
    kLinkLengthNone = -1,   // not a command
    kLinkLengthAny = -2,    // every length is accepted
    kLinkLengthExempt = -3, // EXDATA_CMD: not checked here (its parts carry their own lengths)
};

// The expected length L of a code: a fixed value, or one of the markers above.
int LinkExpectedLength(uint8_t code);

// True when a message of this code and length passes the length check of the dispatcher.
bool LinkLengthAccepted(uint8_t code, uint16_t length);

inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void WriteU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Checks that a payload of `size` bytes splits exactly into whole LinkMessage records, each with
// 2 <= L and lying inside the payload. Returns the number of messages, or -1 when it does not.
int CountLinkMessages(const uint8_t* payload, size_t size);
