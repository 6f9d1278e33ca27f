#include "VpxMain/link/portable/LinkMailbox.h"

#include "VpxMain/link/portable/LinkMessage.h"

#include <cstring>

namespace {
bool InRange(int slot) { return slot >= 0 && slot < kMailboxSlots; }
} // namespace

int CLinkMailbox::Store(const uint8_t* record) {
    for (int slot = 0; slot < kMailboxSlots; ++slot) {
        if (m_busy[slot].load(std::memory_order_acquire)) continue;
        std::memcpy(m_records[slot], record, kMailboxRecordSize);
        m_busy[slot].store(1, std::memory_order_release);
        return slot;
    }
    return -1;
}

const uint8_t* CLinkMailbox::Get(int slot) const {
    if (!InRange(slot) || !m_busy[slot].load(std::memory_order_acquire)) return nullptr;
    return m_records[slot];
}

void CLinkMailbox::Free(int slot) {
    if (!InRange(slot) || !m_busy[slot].load(std::memory_order_acquire)) return;
    std::memset(m_records[slot], 0, kMailboxRecordSize);
    m_busy[slot].store(0, std::memory_order_release);
}

void CLinkMailbox::Clear() {
    for (int slot = 0; slot < kMailboxSlots; ++slot) {
        std::memset(m_records[slot], 0, kMailboxRecordSize);
        m_busy[slot].store(0, std::memory_order_release);
    }
}

int CLinkMailbox::CountBusy() const {
    int n = 0;
    for (const auto& busy : m_busy) n += busy.load(std::memory_order_acquire) ? 1 : 0;
    return n;
}

void MakeLinkRecord(uint8_t record[kMailboxRecordSize], uint16_t length, uint16_t code, const uint8_t* data) {
    std::memset(record, 0, kMailboxRecordSize);
    WriteU16(record, length);
    WriteU16(record + 2, code);
    WriteU16(record + 4, 1);
    WriteU16(record + 6, 1);
    size_t n = length >= kLinkMinLength ? length - kLinkMinLength : 0;
    if (n > kMailboxDataSize) n = kMailboxDataSize;
    if (n) std::memcpy(record + kMailboxHeaderSize, data, n);
}
