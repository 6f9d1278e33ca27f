/*
 * Creates DIB sections for off-screen drawing, either attached to a caller's bitmap or held by a
 * MemoryPicture, which keeps its section selected in its own DC so that GDI calls and the bits
 * pointer reach the same pixels.
 */
#include "shared/DibBitmap.h"

int CreateDibBitmap(CDC* dc, CBitmap* bitmap, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(dc->GetDeviceCaps(BITSPIXEL));
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP made = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!made) return 0;
    bitmap->Attach(made);
    return 1;
}

bool MemoryPicture::Make(int width, int height) {
    // The old picture goes first, even if the new one then fails; handles and pointers taken from
    // it earlier are no longer valid.
    Free();
    if (width <= 0 || height <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_dc = ::CreateCompatibleDC(nullptr);
    m_bitmap = m_dc ? ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!m_bitmap || !bits) {
        // Also releases a DC whose bitmap could not be made.
        Free();
        return false;
    }
    m_previous = ::SelectObject(m_dc, m_bitmap);
    m_bits = static_cast<uint8_t*>(bits);
    m_width = width;
    m_height = height;
    return true;
}

void MemoryPicture::Free() {
    if (m_dc) {
        // GDI does not delete a bitmap still selected in a DC, so the previous one goes back
        // first.
        if (m_previous) ::SelectObject(m_dc, m_previous);
        ::DeleteDC(m_dc);
    }
    if (m_bitmap) ::DeleteObject(m_bitmap);
    // Cleared members make a repeated Free, such as the destructor's, do nothing.
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_previous = nullptr;
    m_bits = nullptr;
    m_width = m_height = 0;
}
