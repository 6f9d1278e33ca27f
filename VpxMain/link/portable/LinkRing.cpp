/*
 * Copies length-prefixed records into and out of a circular byte buffer. The free count is kept
 * beside the two positions because write equals read both when the ring is empty and when it is
 * full.
 */
#include "VpxMain/link/portable/LinkRing.h"

#include "VpxMain/link/portable/LinkMessage.h"

#include <cstring>

void LinkRing::Clear() {
    write = 0;
    read = 0;
    freeCount = kSize;
}

bool LinkRing::Put(const uint8_t* bytes, size_t n) {
    if (n > freeCount) return false;
    // With write at 1000 and n 40, 24 bytes go to the end, 16 to the start, and write becomes 16.
    size_t first = n < kSize - write ? n : kSize - write;
    std::memcpy(data + write, bytes, first);
    std::memcpy(data, bytes + first, n - first);
    write = (write + n) % kSize;
    freeCount -= n;
    return true;
}

bool LinkRing::PutMessage(const uint8_t* message) { return Put(message, kLinkHeaderSize + ReadU16(message)); }

size_t LinkRing::TakeMessage(uint8_t* out, size_t outSize) {
    if (Empty() || outSize < kLinkHeaderSize) return 0;
    size_t used = Used();
    // The length field itself may straddle the end of the buffer, hence the wrapped second index.
    uint8_t head[2] = {data[read], data[(read + 1) % kSize]};
    size_t n = kLinkHeaderSize + ReadU16(head);
    if (n > used) n = used;
    size_t taken = n < outSize ? n : outSize;
    for (size_t i = 0; i < taken; ++i) out[i] = data[(read + i) % kSize];
    // Whatever does not fit the caller's buffer is skipped, never left behind as a broken record.
    read = (read + n) % kSize;
    freeCount += n;
    return taken;
}
