#include "VpxMain/link/portable/CExDataAssembler.h"

#include "VpxMain/link/portable/LinkMailbox.h"
#include "VpxMain/link/portable/LinkMessage.h"

#include <cstring>

namespace {
constexpr size_t kPartHeaderSize = 8;  // inner length, code, part number, part count
constexpr size_t kInnerHeaderSize = 6; // what the inner length counts besides the data
} // namespace

CExDataAssembler::Slot* CExDataAssembler::FindSlot(uint16_t code) {
    for (auto& slot : m_slots)
        if (slot.buffer && slot.code == code) return &slot;
    return nullptr;
}

void CExDataAssembler::Release(Slot& slot) {
    slot.buffer.reset();
    slot.collected = 0;
    slot.code = 0;
}

void CExDataAssembler::Clear() {
    for (auto& slot : m_slots) Release(slot);
}

int CExDataAssembler::BusySlots() const {
    int n = 0;
    for (const auto& slot : m_slots) n += slot.buffer ? 1 : 0;
    return n;
}

int CExDataAssembler::Add(const uint8_t* data, size_t size, uint8_t* record) {
    if (size < kPartHeaderSize) return kDropped;
    uint16_t inner = ReadU16(data);
    uint16_t code = ReadU16(data + 2);
    uint16_t part = ReadU16(data + 4);
    uint16_t count = ReadU16(data + 6);
    // The part must lie inside the message; a broken length would read past it.
    bool lengthOk = inner >= kInnerHeaderSize && inner + kLinkHeaderSize <= size;
    if (!lengthOk) {
        if (part > 1)
            if (Slot* slot = FindSlot(code)) Release(*slot);
        return kDropped;
    }
    if (part == 0 || count == 0 || part > count) return kDropped;
    size_t partData = inner - kInnerHeaderSize;

    if (part == 1 && count == 1) {
        std::memset(record, 0, kMailboxRecordSize);
        std::memcpy(record, data, inner + kLinkHeaderSize);
        return kComplete;
    }

    if (part == 1) {
        // A first part whose code already has a slot starts that message again: its earlier last
        // part never came, and keeping the slot would leak it.
        Slot* slot = FindSlot(code);
        if (!slot) {
            for (auto& candidate : m_slots)
                if (!candidate.buffer) {
                    slot = &candidate;
                    break;
                }
        }
        if (!slot) return kDropped;
        slot->buffer = std::make_unique<uint8_t[]>(kMailboxRecordSize); // value-initialised: cleared
        std::memcpy(slot->buffer.get(), data, inner + kLinkHeaderSize);
        slot->collected = static_cast<uint16_t>(partData);
        slot->code = code;
        return kPending;
    }

    Slot* slot = FindSlot(code);
    if (!slot) return kDropped;
    if (slot->collected + partData > kMailboxDataSize) {
        Release(*slot);
        return kDropped;
    }
    std::memcpy(slot->buffer.get() + kMailboxHeaderSize + slot->collected, data + kPartHeaderSize, partData);
    slot->collected = static_cast<uint16_t>(slot->collected + partData);
    if (part != count) return kPending;

    std::memset(record, 0, kMailboxRecordSize);
    std::memcpy(record, slot->buffer.get(), kMailboxHeaderSize + slot->collected);
    Release(*slot);
    return kComplete;
}
