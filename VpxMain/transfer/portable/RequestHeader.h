// RequestHeader: the 12-byte header of every datagram of the request channel.
//
// Layout (little-endian): u16 code, u16 sub-code, u16 sequence, byte reply wanted, byte mark, 2 bytes 0,
// u16 payload length, then the payload. A request and a reply carry the mark 0x55, an acknowledgement
// the acknowledged datagram with the mark complemented (0xAA).
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr size_t kRequestHeaderSize = 12;
inline constexpr size_t kRequestDatagramSize = 1024;
inline constexpr uint8_t kRequestMark = 0x55;
inline constexpr uint8_t kAckMark = 0xAA;

struct RequestHeader {
    uint16_t code = 0;
    uint16_t subCode = 0;
    uint16_t sequence = 0;
    uint8_t replyWanted = 0;
    uint8_t mark = kRequestMark;
    uint16_t length = 0;
};

// Writes the 12 header bytes.
void EncodeRequestHeader(const RequestHeader& header, uint8_t out[kRequestHeaderSize]);
// Reads a header; false when fewer than 12 bytes are given.
bool DecodeRequestHeader(const uint8_t* datagram, size_t size, RequestHeader& header);
// The sequence after `sequence`: one more, and 1 after 65535 (0 is never used).
uint16_t NextRequestSequence(uint16_t sequence);
