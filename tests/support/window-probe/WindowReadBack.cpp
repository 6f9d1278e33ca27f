// Reads a window's pixels back from inside the process that owns it: what the window drew, as its own
// device context holds it, whatever the display shows. A window whose device context cannot be read (under
// Wine, one docked into another process's window) draws its tree into the picture instead. The window probe
// hooks the window's thread with ReadBackHook (Windows, and Wine, load this library into that process for it)
// and posts the request message to the window with its own process id; the hook finds the file to write in
// the probe's named mapping, writes the window's rectangle as a 24-bit bitmap file and sets the probe's named
// event.
#include <windows.h>

#include "classlib/WindowPicture.h"
#include "tests/support/BitmapFile.h"

#include <cwchar>
#include <string>

namespace {

std::wstring Named(const wchar_t* what, DWORD pid) { return std::wstring(what) + std::to_wstring(pid); }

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
        ::SelectObject(memory, old);
        // The section's bits stay until it is deleted.
        ok = ok && bitmap_file::Write(path, width, height, bits);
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
