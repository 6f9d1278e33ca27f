#include "VpxMain/transfer/portable/RequestHeader.h"

namespace {
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
} // namespace

void EncodeRequestHeader(const RequestHeader& h, uint8_t out[kRequestHeaderSize]) {
    Put16(out, h.code);
    Put16(out + 2, h.subCode);
    Put16(out + 4, h.sequence);
    out[6] = h.replyWanted;
    out[7] = h.mark;
    out[8] = 0;
    out[9] = 0;
    Put16(out + 10, h.length);
}

bool DecodeRequestHeader(const uint8_t* d, size_t size, RequestHeader& h) {
    if (size < kRequestHeaderSize) return false;
    h.code = Get16(d);
    h.subCode = Get16(d + 2);
    h.sequence = Get16(d + 4);
    h.replyWanted = d[6];
    h.mark = d[7];
    h.length = Get16(d + 10);
    return true;
}

uint16_t NextRequestSequence(uint16_t sequence) {
    return sequence == 0xFFFF ? 1 : static_cast<uint16_t>(sequence + 1);
}
