// Reads a window's pixels back from inside the process that owns it: what the window drew, as its own
// device context holds it, whatever the display shows. A window whose device context cannot be read (under
// Wine, one docked into another process's window) draws its tree into the picture instead. The window probe
// hooks the window's thread with ReadBackHook (Windows, and Wine, load this library into that process for it)
// and posts the request message to the window with its own process id; the hook finds the file to write in
// the probe's named mapping, writes the window's rectangle as a 24-bit bitmap file and sets the probe's named
// event.
#include <windows.h>

#include "classlib/WindowPicture.h"

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::wstring Named(const wchar_t* what, DWORD pid) { return std::wstring(what) + std::to_wstring(pid); }

bool WriteBitmap(const wchar_t* path, int width, int height, const std::vector<uint8_t>& rows) {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height; // bottom-up, as the rows were read
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = static_cast<DWORD>(file.bfOffBits + rows.size());
    HANDLE out =
        ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = ::WriteFile(out, &file, sizeof file, &written, nullptr) &&
              ::WriteFile(out, &info, sizeof info, &written, nullptr) &&
              ::WriteFile(out, rows.data(), static_cast<DWORD>(rows.size()), &written, nullptr);
    ::CloseHandle(out);
    return ok;
}

bool ReadBack(HWND window, const wchar_t* path) {
    RECT rect{};
    if (!::GetWindowRect(window, &rect)) return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    HDC source = ::GetWindowDC(window);
    if (!source) return false;
    HDC memory = ::CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (bitmap && bits) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ok = ::BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY) != 0 ||
             DrawWindowTree(window, memory);
        ::GdiFlush();
        const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
        const auto* first = static_cast<const uint8_t*>(bits);
        std::vector<uint8_t> rows(first, first + stride * height);
        ::SelectObject(memory, old);
        ok = ok && WriteBitmap(path, width, height, rows);
    }
    if (bitmap) ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(window, source);
    return ok;
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ReadBackHook(int code, WPARAM removal, LPARAM message) {
    static const UINT request = ::RegisterWindowMessageW(L"WindowProbe.ReadBack");
    const auto* msg = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removal == PM_REMOVE && msg && msg->message == request && msg->hwnd) {
        const DWORD caller = static_cast<DWORD>(msg->lParam);
        HANDLE mapping =
            ::OpenFileMappingW(FILE_MAP_READ, FALSE, Named(L"WindowProbe.ReadBack.", caller).c_str());
        HANDLE done =
            ::OpenEventW(EVENT_MODIFY_STATE, FALSE, Named(L"WindowProbe.ReadBackDone.", caller).c_str());
        if (mapping && done) {
            if (auto* view = static_cast<const wchar_t*>(::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0))) {
                // The probe wrote a path of at most MAX_PATH characters, ended by a null.
                wchar_t path[MAX_PATH + 1] = {};
                std::wcsncpy(path, view, MAX_PATH);
                ::UnmapViewOfFile(view);
                if (ReadBack(msg->hwnd, path)) ::SetEvent(done);
            }
        }
        if (mapping) ::CloseHandle(mapping);
        if (done) ::CloseHandle(done);
    }
    return ::CallNextHookEx(nullptr, code, removal, message);
}
