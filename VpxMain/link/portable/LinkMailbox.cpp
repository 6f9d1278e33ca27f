#include "VpxMain/link/portable/LinkMailbox.h"

#include "VpxMain/link/portable/LinkMessage.h"

#include <atomic>
#include <cstring>

namespace {
uint8_t g_records[kMailboxSlots][kMailboxRecordSize];
// Release on the writer's side, acquire on the reader's, so the record bytes travel with the mark.
std::atomic<uint8_t> g_busy[kMailboxSlots];

bool InRange(int slot) { return slot >= 0 && slot < kMailboxSlots; }
} // namespace

int StoreLinkMailbox(const uint8_t* record) {
    for (int slot = 0; slot < kMailboxSlots; ++slot) {
        if (g_busy[slot].load(std::memory_order_acquire)) continue;
        std::memcpy(g_records[slot], record, kMailboxRecordSize);
        g_busy[slot].store(1, std::memory_order_release);
        return slot;
    }
    return -1;
}

const uint8_t* GetLinkMailbox(int slot) {
    if (!InRange(slot) || !g_busy[slot].load(std::memory_order_acquire)) return nullptr;
    return g_records[slot];
}

void FreeLinkMailbox(int slot) {
    if (!InRange(slot) || !g_busy[slot].load(std::memory_order_acquire)) return;
    std::memset(g_records[slot], 0, kMailboxRecordSize);
    g_busy[slot].store(0, std::memory_order_release);
}

void ClearLinkMailbox() {
    for (int slot = 0; slot < kMailboxSlots; ++slot) {
        std::memset(g_records[slot], 0, kMailboxRecordSize);
        g_busy[slot].store(0, std::memory_order_release);
    }
}

int CountBusyLinkMailbox() {
    int n = 0;
    for (const auto& busy : g_busy) n += busy.load(std::memory_order_acquire) ? 1 : 0;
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
