// A picture loaded from a file (JPEG, PNG, BMP) through GDI+'s flat API and kept as a DIB, drawn
// stretched with half-tone filtering. GDI+ starts with the first load and stays up for the process.
#pragma once
#include "classlib/AfxWin.h"

class CImage {
public:
    CImage() = default;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;
    ~CImage() { Destroy(); }

    // S_OK, or a failure HRESULT (the image is then empty).
    HRESULT Load(const wchar_t* path);
    void Destroy();
    bool IsNull() const { return m_bitmap == nullptr; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Stretches the whole picture over the destination rectangle (HALFTONE, SRCCOPY).
    bool Draw(HDC dc, const RECT& destination) const;

private:
    HBITMAP m_bitmap = nullptr;
    int m_width = 0;
    int m_height = 0;
};
