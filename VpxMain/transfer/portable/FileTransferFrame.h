// FileTransferFrame: the datagram of the file-transfer protocol, its checksum, the command letters and
// the error table of the ERR reply.
//
// Layout (16-bit fields little-endian): 0x02, u16 sequence, u16 L (data length + 3), three command
// letters, L - 3 data bytes, u16 checksum. The 16-bit sum of every byte after the 0x02 up to the end of
// the data, plus the checksum, is 0. A frame is L + 7 bytes long.
#pragma once
#include <cstddef>
#include <cstdint>

// The server's numbers of the commands; a received command that is not in the table is 0.
enum FileTransferCommand : uint8_t {
    FTC_NONE = 0,
    FTC_EOT = 1,
    FTC_ACK = 2,
    FTC_NAK = 3,
    FTC_EOF = 4,
    FTC_ENQ = 5,
    FTC_ERR = 6,
    FTC_FRD = 7,
    FTC_FWT = 8,
    FTC_LST = 9,
    FTC_DSZ = 10,
    FTC_FSZ = 11,
    FTC_DEL = 12,
    FTC_REN = 13,
    FTC_CAN = 14,
    FTC_FMT = 15,
    FTC_RDR = 16,
    FTC_MDR = 17,
    FTC_CDR = 18,
    FTC_DDR = 19,
    FTC_LFP = 20,
};

inline constexpr uint8_t kFrameStart = 0x02;
// Data of a received frame: L may be at most 285.
inline constexpr size_t kMaxFrameData = 282;
inline constexpr uint16_t kMaxFrameLength = kMaxFrameData + 3;
// Datagrams are read up to this size.
inline constexpr size_t kMaxDatagram = 512;
// Bytes a frame adds around its data: start, sequence, length, letters, checksum.
inline constexpr size_t kFrameOverhead = 10;

// Results of the frame check, as the receive step reports them.
inline constexpr int kFrameBadLength = 24;
inline constexpr int kFrameBadChecksum = 23;

struct FileTransferFrame {
    uint16_t sequence = 0;
    uint8_t command = FTC_NONE; // FileTransferCommand
    char letters[3] = {};
    uint16_t dataLength = 0;
    uint8_t data[kMaxFrameData + 1] = {}; // followed by a zero
};

// The three letters of a command number, or nullptr for 0 and numbers outside the table.
const char* FileTransferLetters(int command);
// The number of three command letters; 0 when they are not in the table.
uint8_t FileTransferCommandNumber(const char letters[3]);

// The checksum over `bytes`: the 16-bit two's complement of their 16-bit byte sum.
uint16_t FileTransferChecksum(const uint8_t* bytes, size_t count);

// Builds a frame into `out`; the frame's length, or 0 when it does not fit in `capacity` or the data
// is longer than a 16-bit L can describe.
size_t EncodeFileTransferFrame(uint16_t sequence, const char letters[3], const uint8_t* data, size_t length,
                               uint8_t* out, size_t capacity);

// Checks and decodes one datagram. Bytes before the first 0x02 are skipped. 0 for a valid frame;
// kFrameBadLength when there is no start byte, L is below 3 or above 285, or the datagram is shorter
// than the frame; kFrameBadChecksum when the sum is not 0. On an error `out` is cleared.
int DecodeFileTransferFrame(const uint8_t* datagram, size_t size, FileTransferFrame& out);

// The ERR number for a failure key (a Windows error's low 8 bits or the server's own codes 2, 3, 4, 18,
// 31); 0 when no row of the error table matches.
int FileTransferErrorNumber(int key);
