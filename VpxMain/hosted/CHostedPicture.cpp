#include "VpxMain/hosted/CHostedPicture.h"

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
    // A picture the program began to overwrite while we copied is left; its next one follows.
    std::vector<uint8_t> copy(picture->pixels,
                              picture->pixels + size_t{picture->width} * picture->height * 4);
    if (!HostedPictureUnchanged(m_view, m_viewBytes, picture->sequence)) return HasPicture();
    const int width = static_cast<int>(picture->width), height = static_cast<int>(picture->height);
    if ((width != m_picture.Width() || height != m_picture.Height()) && !m_picture.Make(width, height))
        return false;
    ::GdiFlush();
    std::memcpy(m_picture.Bits(), copy.data(), copy.size());
    return true;
}

void CHostedPicture::Paint(HWND slot, HWND program) const {
    if (!HasPicture() || !slot || !program || !::IsWindowVisible(program)) return;
    POINT origin{0, 0};
    ::ClientToScreen(program, &origin);
    ::ScreenToClient(slot, &origin);
    RECT client{};
    ::GetClientRect(program, &client);
    const int width = std::min(m_picture.Width(), static_cast<int>(client.right));
    const int height = std::min(m_picture.Height(), static_cast<int>(client.bottom));
    if (width <= 0 || height <= 0) return;
    HDC dc = ::GetDCEx(slot, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!dc) return;
    ::BitBlt(dc, origin.x, origin.y, width, height, m_picture.Dc(), 0, 0, SRCCOPY);
    ::ReleaseDC(slot, dc);
}

void CHostedPicture::Forget() {
    m_picture.Free();
    if (m_view) ::UnmapViewOfFile(m_view);
    if (m_block) ::CloseHandle(m_block);
    m_view = nullptr;
    m_block = nullptr;
    m_viewBytes = 0;
    m_processId = 0;
}
