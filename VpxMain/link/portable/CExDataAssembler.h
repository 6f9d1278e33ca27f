// Reassembly of multi-part EXDATA_CMD messages into one mailbox record.
//
// The data of an EXDATA_CMD message is an ExDataPart: u16 inner length (the bytes after this field:
// 6 + inner data), u16 inner code, u16 part number (1 = first), u16 part count, inner data. A message
// in several parts is collected in one of 8 slots, keyed by its inner code, until its last part.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

class CExDataAssembler {
public:
    static constexpr int kSlots = 8;

    enum Result {
        kDropped = -1, // malformed, no slot free, no slot for a later part, or too much data
        kPending = 0,  // kept; more parts to come
        kComplete = 1, // record holds the whole message
    };

    // Takes the data of one EXDATA_CMD message (the message's L - 2 bytes). On kComplete, `record`
    // (8192 bytes) holds the first part's header followed by the data of all parts, the rest zero.
    int Add(const uint8_t* data, size_t size, uint8_t* record);

    void Clear();
    int BusySlots() const;

private:
    struct Slot {
        std::unique_ptr<uint8_t[]> buffer; // null while the slot is free
        uint16_t collected = 0;            // inner data bytes collected so far
        uint16_t code = 0;                 // inner code
    };

    Slot* FindSlot(uint16_t code);
    static void Release(Slot& slot);

    Slot m_slots[kSlots];
};
