// The off-screen bitmap every program's panels draw into when the device gives no compatible bitmap, and
// the pictures in memory of a docked program's window.
#pragma once
#include "classlib/CDC.h"
#include "classlib/CGdiObject.h"

#include <cstdint>

// A bottom-up DIB section of the device's colour depth attached to bitmap; 1 on success, else 0.
int CreateDibBitmap(CDC* dc, CBitmap* bitmap, int width, int height);

// A picture in memory with a DC of its own: a 32-bit DIB section, rows top down of width x 4 bytes (blue,
// green, red, unused), as the block of a docked program's picture holds them.
class MemoryPicture {
public:
    MemoryPicture() = default;
    ~MemoryPicture() { Free(); }
    MemoryPicture(const MemoryPicture&) = delete;
    MemoryPicture& operator=(const MemoryPicture&) = delete;

    // A new picture of width x height in place of the old one; false (and none) when it cannot be made.
    bool Make(int width, int height);
    void Free();
    HDC Dc() const { return m_dc; }
    uint8_t* Bits() const { return m_bits; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    uint8_t* m_bits = nullptr;
    int m_width = 0, m_height = 0;
};
