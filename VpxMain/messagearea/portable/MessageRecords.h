// The controller's message, status and error records (QV_MSG_INFO_CODE, QV_STATUS_DATA_CODE,
// VPX_ERROR_DIALOG_DATA_CODE, VPX_ERROR_DIALOG_END_DATA_CODE) read into plain values. Texts stay in the
// controller's encoding; the window side converts them for the current language.
#pragma once
#include "VpxMain/base/portable/RecordView.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kMessageTextLimit = 128;
inline constexpr size_t kMessageDataLimit = 128;

// One entry: u8 kind, u8 text length L, u8 data length D, one byte not read, L text bytes, D data bytes;
// the next entry starts 4 + L + D on, rounded up to 4.
struct MessageInfoEntry {
    uint8_t kind = 0;
    std::string text; // at most kMessageTextLimit bytes
    uint8_t data[kMessageDataLimit] = {};
    uint32_t dataLength = 0; // min(D, kMessageDataLimit): the block holds no more
    uint32_t position = 0;   // index of the entry in its packet
};

struct MessageInfoPacket {
    uint8_t period = 0;                    // rotation period in seconds
    uint8_t count = 0;                     // entries the controller announced
    std::vector<MessageInfoEntry> entries; // the whole entries within the record
};

// An entry that would end past the record's data (or the slot) ends the walk; the entries before it stay.
MessageInfoPacket DecodeMessageInfoPacket(const RecordView& record);
// "!" and empty texts are not shown and take no message key.
bool IsShownMessageText(const std::string& text);
// Icons the message line shows for a message kind; kind 1 is the one that locks the screen.
int MessageIconOfKind(uint8_t kind);
inline constexpr int kMessageLockKind = 1;
inline constexpr int kMoreMessagesIcon = 503;
inline constexpr int kMessageCommandValue = 1001;

inline constexpr int kStatusKinds = 16;
// u16 given flag at 8 + 2k, u16 value at 40 + 2k; a field past the data reads as not given.
struct StatusDataPacket {
    int32_t given[kStatusKinds] = {};
    int32_t values[kStatusKinds] = {};
};
StatusDataPacket DecodeStatusDataPacket(const RecordView& record);

// VPX_ERROR_DIALOG_DATA_CODE: texts bounded by their fields (and by the record's data).
struct ErrorDialogRecord {
    std::string message;     // 0x008, 256
    std::string code;        // 0x108, 16
    std::string subCode;     // 0x118, 8
    std::string detail;      // 0x120, 96
    uint8_t marks[128] = {}; // 0x180: byte k set = detail character k inverted
    std::string caption;     // 0x1E0, 16
    uint8_t type = 0;        // 0x1F0: 1 alarm
};
ErrorDialogRecord ReadErrorDialogRecord(const RecordView& record);
// 137 for an alarm (type 1), 504 for any other error.
int ErrorDialogIconOfType(uint8_t type);
// The end record closes the dialog only with the word 0 at offset 8.
bool ErrorDialogEndCloses(const RecordView& record);
