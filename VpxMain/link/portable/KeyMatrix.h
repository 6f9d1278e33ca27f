// KeyMatrix: the state of every pendant key and emulated switch, 9 rows of 8 entries. Row r column b
// stands for bit b of KeyBitmap byte r (rows 0-7); row 8 holds the emulated switches, which reach the
// controller only through the switch bytes.
//
// Entry values: 0 released, 0x8000 pressed, 0x8100 held by software (latched by the key sheet, released
// by the next release of any key), 0x8200 toggled (a second press clears it).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

inline constexpr int kKeyRows = 9;
inline constexpr int kKeyColumns = 8;

enum : uint16_t {
    kKeyReleased = 0,
    kKeyPressed = 0x8000,
    kKeyLatched = 0x8100,
    kKeyToggled = 0x8200,
};

// The place of a key code in the matrix: false for codes outside the table.
bool LocateKey(uint32_t code, int& row, int& bit);

// One row of the remote key table: the place of a code that the remote-operation server sends.
struct RemoteKeyPlace {
    uint32_t code;
    uint32_t byte;
    uint32_t bit;
};
inline constexpr size_t kRemoteKeyCount = 60;
extern const RemoteKeyPlace kRemoteKeyTable[kRemoteKeyCount];

class KeyMatrix {
public:
    void Clear();
    // Algorithm of the setter: 0 releases the key and every latched key; another value sets a released
    // entry, clears a toggled one and is ORed into any other. Codes outside the table are ignored.
    void Set(uint32_t code, uint16_t value);
    // 0 for codes outside the table.
    uint16_t Get(uint32_t code) const;
    uint16_t At(int row, int bit) const { return m_entries[row][bit].load(std::memory_order_relaxed); }
    // Byte r gets bit b set for every entry (r, b) that is not 0 (9 bytes: the 8 key rows and the
    // switch row).
    void Pack(uint8_t out[kKeyRows]) const;

private:
    // Written by the user-interface thread, read by link thread 1: one 16-bit store per entry.
    std::atomic<uint16_t> m_entries[kKeyRows][kKeyColumns] = {};
};
