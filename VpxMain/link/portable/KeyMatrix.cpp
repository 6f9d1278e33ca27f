#include "VpxMain/link/portable/KeyMatrix.h"

namespace {
// 0 marks a place without a key.
constexpr uint32_t kPlaces[kKeyRows][kKeyColumns] = {
    {0x25, 0x27, 0x26, 0x28, 0x99, 0x8004, 0x9A, 0x09},
    {0x9D, 0x9C, 0x8005, 0x1B, 0x801A, 0x801D, 0x801B, 0x801E},
    {0x801C, 0x801F, 0x8023, 0x8024, 0x8006, 0x8007, 0x8009, 0x8008},
    {0x8020, 0x8027, 0x8021, 0x8028, 0x8022, 0x8029, 0x8025, 0x8026},
    {0xA0, 0x98, 0x37, 0x38, 0x39, 0x800A, 0xA1, 0x800B},
    {0x800C, 0x34, 0x35, 0x36, 0x800D, 0x800E, 0x800F, 0x8010},
    {0x31, 0x32, 0x33, 0x8011, 0x8012, 0x802A, 0x8013, 0x30},
    {0xBE, 0xBD, 0x8014, 0x0D, 0x20, 0, 0, 0},
    {0x802B, 0x802C, 0x802D, 0x802E, 0x802F, 0x8030, 0x8031, 0},
};
} // namespace

// The matrix places of rows 0-7 without 0xA1, 0x8023, 0x8024, 0x8025 and 0x8026, with 0x9C and 0x9D a
// second time and 0x9E and 0x9F in their stead; ascending by byte and bit.
const RemoteKeyPlace kRemoteKeyTable[kRemoteKeyCount] = {
    {0x25, 0, 0},   {0x27, 0, 1},   {0x26, 0, 2},   {0x28, 0, 3},   {0x99, 0, 4},   {0x8004, 0, 5},
    {0x9A, 0, 6},   {0x09, 0, 7},   {0x9D, 1, 0},   {0x9C, 1, 1},   {0x8005, 1, 2}, {0x1B, 1, 3},
    {0x801A, 1, 4}, {0x801D, 1, 5}, {0x801B, 1, 6}, {0x801E, 1, 7}, {0x801C, 2, 0}, {0x801F, 2, 1},
    {0x9C, 2, 2},   {0x9D, 2, 3},   {0x8006, 2, 4}, {0x8007, 2, 5}, {0x8009, 2, 6}, {0x8008, 2, 7},
    {0x8020, 3, 0}, {0x8027, 3, 1}, {0x8021, 3, 2}, {0x8028, 3, 3}, {0x8022, 3, 4}, {0x8029, 3, 5},
    {0x9E, 3, 6},   {0x9F, 3, 7},   {0xA0, 4, 0},   {0x98, 4, 1},   {0x37, 4, 2},   {0x38, 4, 3},
    {0x39, 4, 4},   {0x800A, 4, 5}, {0x800B, 4, 7}, {0x800C, 5, 0}, {0x34, 5, 1},   {0x35, 5, 2},
    {0x36, 5, 3},   {0x800D, 5, 4}, {0x800E, 5, 5}, {0x800F, 5, 6}, {0x8010, 5, 7}, {0x31, 6, 0},
    {0x32, 6, 1},   {0x33, 6, 2},   {0x8011, 6, 3}, {0x8012, 6, 4}, {0x802A, 6, 5}, {0x8013, 6, 6},
    {0x30, 6, 7},   {0xBE, 7, 0},   {0xBD, 7, 1},   {0x8014, 7, 2}, {0x0D, 7, 3},   {0x20, 7, 4},
};

bool LocateKey(uint32_t code, int& row, int& bit) {
    if (code == 0) return false;
    for (int r = 0; r < kKeyRows; ++r)
        for (int b = 0; b < kKeyColumns; ++b)
            if (kPlaces[r][b] == code) {
                row = r;
                bit = b;
                return true;
            }
    return false;
}

void KeyMatrix::Clear() {
    for (auto& row : m_entries)
        for (auto& entry : row) entry.store(0, std::memory_order_relaxed);
}

void KeyMatrix::Set(uint32_t code, uint16_t value) {
    int row, bit;
    if (!LocateKey(code, row, bit)) return;
    auto& entry = m_entries[row][bit];
    if (value == kKeyReleased) {
        entry.store(0, std::memory_order_relaxed);
        for (auto& r : m_entries)
            for (auto& e : r)
                if (e.load(std::memory_order_relaxed) == kKeyLatched) e.store(0, std::memory_order_relaxed);
        return;
    }
    uint16_t old = entry.load(std::memory_order_relaxed);
    if (old == 0)
        entry.store(value, std::memory_order_relaxed);
    else if ((old & kKeyToggled) == kKeyToggled)
        entry.store(0, std::memory_order_relaxed);
    else
        entry.store(static_cast<uint16_t>(old | value), std::memory_order_relaxed);
}

uint16_t KeyMatrix::Get(uint32_t code) const {
    int row, bit;
    if (!LocateKey(code, row, bit)) return 0;
    return At(row, bit);
}

void KeyMatrix::Pack(uint8_t out[kKeyRows]) const {
    for (int r = 0; r < kKeyRows; ++r) {
        uint8_t byte = 0;
        for (int b = 0; b < kKeyColumns; ++b)
            if (At(r, b)) byte = static_cast<uint8_t>(byte | (1u << b));
        out[r] = byte;
    }
}
