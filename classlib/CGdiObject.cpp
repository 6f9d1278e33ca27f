#include "classlib/CGdiObject.h"

#include "classlib/AfxResource.h"
#include "classlib/LayoutScale.h"

#include <cstdlib>

bool CFont::CreatePointFont(int pointTenths, const wchar_t* face, HDC) {
    LOGFONTW lf{};
    lf.lfHeight = -LayoutFontHeight(pointTenths);
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, face ? face : L"", LF_FACESIZE);
    return CreateFontIndirect(&lf);
}

bool CFont::CreatePointFontIndirect(const LOGFONTW* lf, HDC) {
    LOGFONTW scaled = *lf;
    scaled.lfHeight = -std::abs(LayoutFontHeight(lf->lfHeight));
    return CreateFontIndirect(&scaled);
}

bool CBitmap::LoadBitmap(unsigned id) {
    return Attach(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id)));
}

bool CBitmap::CreateDIBSection(HDC dc, int width, int height, int bitsPerPixel, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    void* scratch = nullptr;
    return Attach(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits ? bits : &scratch, nullptr, 0));
}
