// LinkMailbox: 64 slots of 8192 bytes through which link thread 2 hands controller records to the
// user-interface thread. A slot's busy mark changes hands with the posted WM_LINK_COMMAND (which carries
// a token of the slot, LinkEvents.h): the link fills a free slot and marks it busy, the receiver reads it
// and frees it.
//
// Record layout (little-endian): u16 length, u16 code for the screen, u16 part number, u16 part count,
// then the data from offset 8.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kMailboxRecordSize = 8192;
inline constexpr size_t kMailboxHeaderSize = 8;
inline constexpr size_t kMailboxDataSize = kMailboxRecordSize - kMailboxHeaderSize; // 8184
inline constexpr int kMailboxSlots = 64;

class CLinkMailbox {
public:
    // Copies an 8192-byte record into the lowest free slot and marks it busy: the slot, or -1 when all
    // slots are busy.
    int Store(const uint8_t* record);
    // The record of a busy slot, or null for a slot out of range or not busy.
    const uint8_t* Get(int slot) const;
    // Clears a busy slot and its mark; nothing for a slot out of range or not busy.
    void Free(int slot);
    // Clears every slot and mark.
    void Clear();
    // Busy slots (for tests and diagnostics).
    int CountBusy() const;

private:
    uint8_t m_records[kMailboxSlots][kMailboxRecordSize] = {};
    // Release on the writer's side, acquire on the reader's, so the record bytes travel with the mark.
    std::atomic<uint8_t> m_busy[kMailboxSlots] = {};
};

// Fills a cleared record with a forwarded LinkMessage: its length L, the code for the screen, part 1 of
// 1 and the L - 2 data bytes.
void MakeLinkRecord(uint8_t record[kMailboxRecordSize], uint16_t length, uint16_t code, const uint8_t* data);
