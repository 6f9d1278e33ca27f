#include "classlib/CImage.h"

namespace {

// The few entry points of gdiplus.dll's flat API this class uses.
struct GdiplusStartupInput {
    UINT32 version = 1;
    void* debugEventCallback = nullptr;
    BOOL suppressBackgroundThread = FALSE;
    BOOL suppressExternalCodecs = FALSE;
};
using GpStatus = int;
struct GpBitmap;

extern "C" {
GpStatus WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
GpStatus WINAPI GdipCreateBitmapFromFile(const wchar_t* file, GpBitmap** bitmap);
GpStatus WINAPI GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* result, DWORD background);
GpStatus WINAPI GdipGetImageWidth(GpBitmap* image, UINT* width);
GpStatus WINAPI GdipGetImageHeight(GpBitmap* image, UINT* height);
GpStatus WINAPI GdipDisposeImage(GpBitmap* image);
}

bool StartGdiplus() {
    static const bool started = [] {
        ULONG_PTR token = 0;
        GdiplusStartupInput input;
        return GdiplusStartup(&token, &input, nullptr) == 0;
    }();
    return started;
}

} // namespace

HRESULT CImage::Load(const wchar_t* path) {
    Destroy();
    if (!path || !StartGdiplus()) return E_FAIL;
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromFile(path, &bitmap) != 0 || !bitmap) return E_FAIL;
    UINT width = 0, height = 0;
    HBITMAP dib = nullptr;
    bool ok = GdipGetImageWidth(bitmap, &width) == 0 && GdipGetImageHeight(bitmap, &height) == 0 && width &&
              height && GdipCreateHBITMAPFromBitmap(bitmap, &dib, 0xFF000000) == 0 && dib;
    GdipDisposeImage(bitmap);
    if (!ok) {
        if (dib) ::DeleteObject(dib);
        return E_FAIL;
    }
    m_bitmap = dib;
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    return S_OK;
}

void CImage::Destroy() {
    if (m_bitmap) ::DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_width = m_height = 0;
}

bool CImage::Draw(HDC dc, const RECT& destination) const {
    if (!m_bitmap || !dc) return false;
    HDC source = ::CreateCompatibleDC(dc);
    if (!source) return false;
    HGDIOBJ old = ::SelectObject(source, m_bitmap);
    int oldMode = ::SetStretchBltMode(dc, HALFTONE);
    POINT origin;
    ::SetBrushOrgEx(dc, 0, 0, &origin);
    bool ok =
        ::StretchBlt(dc, destination.left, destination.top, destination.right - destination.left,
                     destination.bottom - destination.top, source, 0, 0, m_width, m_height, SRCCOPY) != 0;
    ::SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
    ::SetStretchBltMode(dc, oldMode);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    return ok;
}
