/*
 * Builds and checks the frames of the file-transfer protocol and maps command letters and failure
 * keys to numbers. Encoding writes the fields at fixed offsets and computes the checksum last,
 * over the finished bytes. Decoding finds the start byte, checks the length, then the checksum,
 * and fills the result only after both pass. Nothing is kept between calls.
 */
#include "VpxMain/transfer/portable/FileTransferFrame.h"

#include <cstring>

namespace {
// Index = command number.
const char* const kLetters[] = {nullptr, "EOT", "ACK", "NAK", "EOF", "ENQ", "ERR", "FRD", "FWT", "LST", "DSZ",
                                "FSZ",   "DEL", "REN", "CAN", "FMT", "RDR", "MDR", "CDR", "DDR", "LFP"};
constexpr int kCommandCount = sizeof kLetters / sizeof kLetters[0];

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Write16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
} // namespace

const char* FileTransferLetters(int command) {
    return command > 0 && command < kCommandCount ? kLetters[command] : nullptr;
}

uint8_t FileTransferCommandNumber(const char letters[3]) {
    // Starts at 1 because entry 0 is a null pointer, which memcmp must not get.
    for (int i = 1; i < kCommandCount; ++i)
        if (std::memcmp(kLetters[i], letters, 3) == 0) return static_cast<uint8_t>(i);
    return FTC_NONE;
}

uint16_t FileTransferChecksum(const uint8_t* bytes, size_t count) {
    uint16_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum = static_cast<uint16_t>(sum + bytes[i]);
    // Bytes 01 02 sum to 3, so the result is 0xFFFD, and 3 + 0xFFFD wraps to 0.
    return static_cast<uint16_t>(0u - sum);
}

size_t EncodeFileTransferFrame(uint16_t sequence, const char letters[3], const uint8_t* data, size_t length,
                               uint8_t* out, size_t capacity) {
    // L holds length + 3 in 16 bits, so more than 0xFFFC data bytes are refused before the cast
    // below could cut the value.
    if (length > 0xFFFF - 3 || length + kFrameOverhead > capacity) return 0;
    out[0] = kFrameStart;
    Write16(out + 1, sequence);
    Write16(out + 3, static_cast<uint16_t>(length + 3));
    std::memcpy(out + 5, letters, 3);
    if (length) std::memcpy(out + 8, data, length);
    Write16(out + 8 + length, FileTransferChecksum(out + 1, 7 + length));
    return length + kFrameOverhead;
}

int DecodeFileTransferFrame(const uint8_t* datagram, size_t size, FileTransferFrame& out) {
    out = FileTransferFrame{};
    const void* start = size ? std::memchr(datagram, kFrameStart, size) : nullptr;
    if (!start) return kFrameBadLength;
    const uint8_t* frame = static_cast<const uint8_t*>(start);
    size_t left = size - static_cast<size_t>(frame - datagram);
    if (left < 8) return kFrameBadLength;
    uint16_t l = Read16(frame + 3);
    // L = 5 means two data bytes and needs 12 bytes from the start byte on; bytes after the
    // checksum are ignored. The upper limit also keeps the data and its closing zero inside
    // out.data.
    if (l < 3 || l > kMaxFrameLength || left < static_cast<size_t>(l) + 7) return kFrameBadLength;
    size_t dataLength = l - 3u;
    uint16_t sum = 0;
    for (size_t i = 1; i < 8 + dataLength; ++i) sum = static_cast<uint16_t>(sum + frame[i]);
    if (static_cast<uint16_t>(sum + Read16(frame + 8 + dataLength)) != 0) return kFrameBadChecksum;

    out.sequence = Read16(frame + 1);
    std::memcpy(out.letters, frame + 5, 3);
    // Unknown letters give command 0, but the frame still counts as valid and keeps its letters.
    out.command = FileTransferCommandNumber(out.letters);
    out.dataLength = static_cast<uint16_t>(dataLength);
    std::memcpy(out.data, frame + 8, dataLength);
    out.data[dataLength] = 0;
    return 0;
}

int FileTransferErrorNumber(int key) {
    switch (key) {
    case 1:
    case 6:
    case 12:
    case 13:
    case 15:
    case 17:
        return 33;
    case 2:
    case 3:
        return 11;
    case 4:
    case 5:
    case 16:
    case 18:
        return 2;
    case 19:
        return 4;
    case 35:
        return 34;
    default:
        break;
    }
    // Key 28 lies between the two ranges and gives 0.
    if ((key >= 20 && key <= 27) || (key >= 29 && key <= 34)) return 33;
    return 0;
}
