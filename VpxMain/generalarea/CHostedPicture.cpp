#include "VpxMain/generalarea/CHostedPicture.h"

#include "shared/HostedPicture.h"

#include <algorithm>
#include <cstring>
#include <vector>

bool CHostedPicture::Open(DWORD processId) {
    if (m_view && processId == m_processId) return true;
    Forget();
    if (!processId) return false;
    const std::u16string name = HostedPictureName(processId);
    m_block = ::OpenFileMappingW(FILE_MAP_READ, FALSE, reinterpret_cast<const wchar_t*>(name.c_str()));
    if (!m_block) return false;
    m_view = static_cast<const uint8_t*>(::MapViewOfFile(m_block, FILE_MAP_READ, 0, 0, 0));
    MEMORY_BASIC_INFORMATION region{};
    if (!m_view || !::VirtualQuery(m_view, &region, sizeof region)) {
        Forget();
        return false;
    }
    m_viewBytes = region.RegionSize;
    m_processId = processId;
    return true;
}

bool CHostedPicture::Take(DWORD processId) {
    if (!Open(processId)) return HasPicture();
    const auto picture = ReadHostedPicture(m_view, m_viewBytes);
    if (!picture) return HasPicture();
    if (picture->width != m_width || picture->height != m_height || !m_bits) {
        if (m_dc) {
            ::SelectObject(m_dc, m_previous);
            ::DeleteDC(m_dc);
        }
        if (m_bitmap) ::DeleteObject(m_bitmap);
        m_dc = nullptr;
        m_bitmap = nullptr;
        m_bits = nullptr;
        m_width = m_height = 0;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = static_cast<LONG>(picture->width);
        info.bmiHeader.biHeight = -static_cast<LONG>(picture->height); // top down, as the block's rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_dc = ::CreateCompatibleDC(nullptr);
        m_bitmap = m_dc ? ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
        if (!m_bitmap || !bits) return false;
        m_previous = ::SelectObject(m_dc, m_bitmap);
        m_bits = static_cast<uint8_t*>(bits);
    }
    // A picture the program began to overwrite while we copied is left; its next one follows.
    std::vector<uint8_t> copy(picture->pixels,
                              picture->pixels + size_t{picture->width} * picture->height * 4);
    if (!HostedPictureUnchanged(m_view, m_viewBytes, picture->sequence)) return HasPicture();
    ::GdiFlush();
    std::memcpy(m_bits, copy.data(), copy.size());
    m_width = picture->width;
    m_height = picture->height;
    return true;
}

void CHostedPicture::Paint(HWND slot, HWND program) const {
    if (!HasPicture() || !slot || !program || !::IsWindowVisible(program)) return;
    POINT origin{0, 0};
    ::ClientToScreen(program, &origin);
    ::ScreenToClient(slot, &origin);
    RECT client{};
    ::GetClientRect(program, &client);
    const int width = std::min(static_cast<int>(m_width), static_cast<int>(client.right));
    const int height = std::min(static_cast<int>(m_height), static_cast<int>(client.bottom));
    if (width <= 0 || height <= 0) return;
    HDC dc = ::GetDCEx(slot, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!dc) return;
    ::BitBlt(dc, origin.x, origin.y, width, height, m_dc, 0, 0, SRCCOPY);
    ::ReleaseDC(slot, dc);
}

void CHostedPicture::Forget() {
    if (m_dc) {
        ::SelectObject(m_dc, m_previous);
        ::DeleteDC(m_dc);
    }
    if (m_bitmap) ::DeleteObject(m_bitmap);
    if (m_view) ::UnmapViewOfFile(m_view);
    if (m_block) ::CloseHandle(m_block);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_previous = nullptr;
    m_bits = nullptr;
    m_view = nullptr;
    m_block = nullptr;
    m_viewBytes = 0;
    m_processId = 0;
    m_width = m_height = 0;
}
