#include "VpxMain/hosted/CHostedPicture.h"

#include <algorithm>

std::optional<HostedPictureBlock> CHostedPicture::Offer(HANDLE program, int width, int height) {
    Forget();
    if (!program || width <= 0 || height <= 0) return std::nullopt;
    const uint32_t w = std::min(static_cast<uint32_t>(width), kHostedPictureMaxSide);
    const uint32_t h = std::min(static_cast<uint32_t>(height), kHostedPictureMaxSide);
    const size_t bytes = HostedPictureBytes(w, h);
    // No name that another process could take first; SEC_COMMIT: every page of it can be read.
    m_block =
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_COMMIT,
                             static_cast<DWORD>(uint64_t{bytes} >> 32), static_cast<DWORD>(bytes), nullptr);
    if (!m_block) return std::nullopt;
    m_view = static_cast<uint8_t*>(::MapViewOfFile(m_block, FILE_MAP_WRITE, 0, 0, bytes));
    HANDLE given = nullptr;
    if (!m_view || !::DuplicateHandle(::GetCurrentProcess(), m_block, program, &given,
                                      FILE_MAP_READ | FILE_MAP_WRITE, FALSE, 0)) {
        Forget();
        return std::nullopt;
    }
    MarkHostedPictureBlock(m_view, w, h);
    m_viewBytes = bytes;
    m_blockWidth = w;
    m_blockHeight = h;
    return HostedPictureBlock{::HandleToULong(given), w, h};
}

HostedPictureCopy CHostedPicture::Take(HWND program) {
    RECT client{};
    if (!m_view || !::GetClientRect(program, &client)) return HostedPictureCopy::None;
    MemoryPicture& copy = m_pictures[1 - m_kept];
    if (!copy.Bits() && !copy.Make(static_cast<int>(m_blockWidth), static_cast<int>(m_blockHeight)))
        return HostedPictureCopy::None;
    ::GdiFlush();
    const size_t stride = size_t{m_blockWidth} * 4;
    const HostedPictureCopied copied = CopyHostedPicture(
        m_view, m_viewBytes, static_cast<uint32_t>(std::max(0L, client.right)),
        static_cast<uint32_t>(std::max(0L, client.bottom)), copy.Bits(), stride * m_blockHeight, stride);
    // A picture the program began to overwrite while we copied holds parts of both: it is copied beside
    // the kept one, which a repaint of the slot goes on showing; the program posts its next one when it is
    // whole.
    if (copied.result != HostedPictureCopy::Whole) return copied.result;
    m_kept = 1 - m_kept;
    m_width = static_cast<int>(copied.width);
    m_height = static_cast<int>(copied.height);
    return HostedPictureCopy::Whole;
}

void CHostedPicture::Paint(HWND slot, HWND program) const {
    if (!HasPicture() || !slot || !program || !::IsWindowVisible(program)) return;
    POINT origin{0, 0};
    ::ClientToScreen(program, &origin);
    ::ScreenToClient(slot, &origin);
    RECT client{};
    ::GetClientRect(program, &client);
    const int width = std::min(m_width, static_cast<int>(client.right));
    const int height = std::min(m_height, static_cast<int>(client.bottom));
    if (width <= 0 || height <= 0) return;
    HDC dc = ::GetDCEx(slot, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!dc) return;
    ::BitBlt(dc, origin.x, origin.y, width, height, m_pictures[m_kept].Dc(), 0, 0, SRCCOPY);
    ::ReleaseDC(slot, dc);
}

void CHostedPicture::Forget() {
    for (MemoryPicture& picture : m_pictures) picture.Free();
    m_kept = 0;
    if (m_view) ::UnmapViewOfFile(m_view);
    if (m_block) ::CloseHandle(m_block);
    m_view = nullptr;
    m_block = nullptr;
    m_viewBytes = 0;
    m_blockWidth = m_blockHeight = 0;
    m_width = m_height = 0;
}
