/*
 * Copies controller records into plain values that no longer depend on the record's memory. Status
 * and error records have fixed offsets, while a message packet is a chain of entries whose lengths
 * decide where the next one starts. That walk checks the bounds before each raw access and stops
 * at the first entry that does not fit.
 */
#include "VpxMain/messagearea/portable/MessageRecords.h"

#include <algorithm>
#include <cstring>

namespace {

std::string FieldText(const RecordView& r, size_t offset, size_t width) {
    char buffer[257] = {};
    size_t n = r.Text(offset, std::min<size_t>(width, 256), buffer);
    return std::string(buffer, n);
}

} // namespace

MessageInfoPacket DecodeMessageInfoPacket(const RecordView& r) {
    MessageInfoPacket packet;
    packet.period = r.U8(8);
    packet.count = r.U8(9);
    const uint8_t* raw = r.Raw();
    size_t offset = 12;
    for (uint32_t i = 0; i < packet.count && raw; ++i) {
        // The four header bytes must be inside the record before the lengths in them can be read;
        // the second check then covers the whole entry.
        if (!r.Has(offset, 4)) break;
        size_t textLength = raw[offset + 1];
        size_t dataLength = raw[offset + 2];
        size_t size = 4 + textLength + dataLength;
        if (!r.Has(offset, size)) break;
        MessageInfoEntry entry;
        entry.kind = raw[offset];
        entry.position = i;
        const char* text = reinterpret_cast<const char*>(raw + offset + 4);
        size_t used = std::min(textLength, kMessageTextLimit);
        // The text ends at its first zero byte or at the limit. The data below is still found by
        // the full textLength, not by the shortened one.
        entry.text.assign(text, strnlen(text, used));
        entry.dataLength = static_cast<uint32_t>(std::min(dataLength, kMessageDataLimit));
        std::memcpy(entry.data, raw + offset + 4 + textLength, entry.dataLength);
        packet.entries.push_back(std::move(entry));
        // Lengths 5 and 2 give a size of 11, rounded up to 12, so an entry at 12 is followed by
        // one at 24.
        offset += (size + 3) & ~size_t{3};
    }
    return packet;
}

bool IsShownMessageText(const std::string& text) { return !text.empty() && text != "!"; }

int MessageIconOfKind(uint8_t kind) {
    switch (kind) {
    case 1:
        return 502;
    case 2:
        return 501;
    case 3:
        return 500;
    default:
        return 504;
    }
}

StatusDataPacket DecodeStatusDataPacket(const RecordView& r) {
    StatusDataPacket packet;
    for (int k = 0; k < kStatusKinds; ++k) {
        // Flag and value count only together: if either lies past the data, both become 0. The 16
        // flags fill offsets 8 to 39, right before the values.
        bool present = r.Has(8 + 2 * k, 2) && r.Has(40 + 2 * k, 2);
        packet.given[k] = present ? r.U16(8 + 2 * k) : 0;
        packet.values[k] = present ? r.U16(40 + 2 * k) : 0;
    }
    return packet;
}

ErrorDialogRecord ReadErrorDialogRecord(const RecordView& r) {
    ErrorDialogRecord record;
    record.message = FieldText(r, 0x008, 256);
    record.code = FieldText(r, 0x108, 16);
    record.subCode = FieldText(r, 0x118, 8);
    record.detail = FieldText(r, 0x120, 96);
    for (size_t k = 0; k < sizeof record.marks; ++k) record.marks[k] = r.U8(0x180 + k);
    record.caption = FieldText(r, 0x1E0, 16);
    record.type = r.U8(0x1F0);
    return record;
}

int ErrorDialogIconOfType(uint8_t type) { return type == 1 ? 137 : 504; }

bool ErrorDialogEndCloses(const RecordView& r) { return r.U16(8) == 0; }
