// A controller record as it lies in its 8192-byte LinkMailbox slot: u16 length, u16 code, u16 part,
// u16 part count, the data from offset 8. Offsets count from the record's start. Every count and length in
// a record is the controller's to choose, so every read is bounded by the data the header admits and by
// the slot: a field past them reads as 0, a text stops at its field's width.
#pragma once
#include <cstddef>
#include <cstdint>

class RecordView {
public:
    static constexpr size_t kSlotSize = 8192;
    static constexpr size_t kDataOffset = 8;

    // A record of kSlotSize bytes (GetLinkMailbox); null reads as an empty record.
    explicit RecordView(const uint8_t* record);

    // One past the last data byte that may be read: a record of one part has its length field's L - 2
    // data bytes (the field counts the code and sub-code before them); a record collected from several
    // parts gives only its first part's length, so the slot bounds it.
    size_t DataEnd() const { return m_end; }
    bool Has(size_t offset, size_t width) const { return offset + width <= m_end; }
    uint8_t U8(size_t offset) const;
    uint16_t U16(size_t offset) const;
    uint32_t U32(size_t offset) const;
    // A text field of `width` bytes: copied up to its first zero byte, the field's width or the data's
    // end, always zero-terminated (out holds width + 1 bytes). The bytes copied.
    size_t Text(size_t offset, size_t width, char* out) const;
    const uint8_t* Raw() const { return m_record; }

private:
    const uint8_t* m_record;
    size_t m_end;
};
