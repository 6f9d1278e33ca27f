// A 24-bit bitmap file for the test tools' pictures: bottom-up rows of BGR pixels, each row padded to four
// bytes, as GetDIBits and a 24-bit DIB section hold them.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace bitmap_file {

inline size_t Stride(int width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }

// Writes `height` rows of Stride(width) bytes from `rows`; false when the file could not be written whole.
inline bool Write(const wchar_t* path, int width, int height, const void* rows) {
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const size_t size = Stride(width) * static_cast<size_t>(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(size);
    FILE* f = _wfopen(path, L"wb");
    if (!f) return false;
    const bool ok = std::fwrite(&file, sizeof file, 1, f) == 1 &&
                    std::fwrite(&info, sizeof info, 1, f) == 1 &&
                    (size == 0 || std::fwrite(rows, size, 1, f) == 1);
    return std::fclose(f) == 0 && ok;
}

// The bitmap's pixels, read as 24-bit rows through `dc`, written as above.
inline bool WriteFrom(const wchar_t* path, HDC dc, HBITMAP bitmap, int width, int height) {
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::vector<uint8_t> rows(Stride(width) * static_cast<size_t>(height));
    if (!::GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), rows.data(),
                     reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS))
        return false;
    return Write(path, width, height, rows.data());
}

} // namespace bitmap_file
