#include "classlib/LayoutScale.h"

#include <algorithm>

int ScreenDpi() {
    static const int dpi = [] {
        HDC screen = ::GetDC(nullptr);
        const int value = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : kLayoutDpi;
        if (screen) ::ReleaseDC(nullptr, screen);
        return value > 0 ? value : kLayoutDpi;
    }();
    return dpi;
}

int LayoutFontHeight(int pointTenths) { return ::MulDiv(pointTenths, kLayoutDpi, 720); }

namespace {

using MetricForDpi = int(WINAPI*)(int, UINT);

// A system metric at a DPI, as the system gives it (GetSystemMetricsForDpi, Windows 10 1607 and later);
// before that, the screen's scaled.
int MetricAt(int index, int dpi) {
    if (dpi == ScreenDpi()) return ::GetSystemMetrics(index);
    static const auto forDpi = reinterpret_cast<MetricForDpi>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    if (forDpi)
        if (const int value = forDpi(index, static_cast<UINT>(dpi)); value > 0) return value;
    return ::MulDiv(::GetSystemMetrics(index), dpi, ScreenDpi());
}

} // namespace

int LayoutMetric(int index) { return MetricAt(index, kLayoutDpi); }

int SystemPartGrowth(int index) { return std::max(0, ::GetSystemMetrics(index) - LayoutMetric(index)); }

int CheckMarkSize(int dpi) {
    constexpr int kClassicMark = 13;
    return std::max(MetricAt(SM_CYMENUCHECK, dpi), ::MulDiv(kClassicMark, dpi, kLayoutDpi) + 1);
}

namespace {

using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// The frame the window's styles give around an empty client area at the origin: at the display's DPI, or at
// the layout's.
RECT Frame(HWND window, bool atLayoutDpi) {
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongW(window, GWL_EXSTYLE));
    const BOOL menu = !(style & WS_CHILD) && ::GetMenu(window) != nullptr;
    RECT frame{};
    ::AdjustWindowRectEx(&frame, style, menu, exStyle);
    if (!atLayoutDpi || ScreenDpi() == kLayoutDpi) return frame;
    static const auto adjust = reinterpret_cast<AdjustForDpi>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    RECT at96{};
    if (adjust && adjust(&at96, style, menu, exStyle, kLayoutDpi)) return at96;
    const int dpi = ScreenDpi();
    return {::MulDiv(frame.left, kLayoutDpi, dpi), ::MulDiv(frame.top, kLayoutDpi, dpi),
            ::MulDiv(frame.right, kLayoutDpi, dpi), ::MulDiv(frame.bottom, kLayoutDpi, dpi)};
}

} // namespace

void MoveFramedWindow(HWND window, int x, int y, int width, int height, bool repaint) {
    const RECT now = Frame(window, false), at96 = Frame(window, true);
    const int growX = (now.right - now.left) - (at96.right - at96.left);
    const int growY = (now.bottom - now.top) - (at96.bottom - at96.top);
    ::MoveWindow(window, x, y, width + growX, height + growY, repaint);
}

POINT LayoutFrameOrigin(HWND window) {
    RECT outer{};
    ::GetWindowRect(window, &outer);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&outer), 2);
    const RECT now = Frame(window, false), at96 = Frame(window, true);
    return {outer.left + at96.left - now.left, outer.top + at96.top - now.top};
}
