// The screen's DPI in a font test. Fonts are sized at 96 per inch whatever the screen's DPI, which a run at
// 96 DPI cannot tell from the screen's rule: such tests run a second time at 144 DPI (vpx_test_at_dpi), and
// each first checks that its run's screen is at the DPI the run was started for.
#pragma once
#include <windows.h>

#include <cstdlib>

// The screen's logical pixels per inch, as a font's points would convert at the screen's rule.
inline int ScreenLogPixelsY() {
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

// The DPI the run was started for: VPX_SCREEN_DPI, else the prefix's 96.
inline int RunScreenDpi() {
    const char* value = std::getenv("VPX_SCREEN_DPI");
    return value && *value ? std::atoi(value) : 96;
}

// The pixels per inch at which the programs convert points.
inline constexpr int kFontPixelsPerInch = 96;
