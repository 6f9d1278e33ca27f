// Which window the remote client's click would reach: the pendant's own windows (its main window, their
// children, the windows it owns) count; a window of another program lying over the pendant does not.
#include "VpxMain/remote/PendantInputScreen.h"

#include <gtest/gtest.h>

namespace {

// A plain window class: a static control answers hit tests with HTTRANSPARENT and is looked through.
const wchar_t* PlainClass() {
    static const wchar_t* name = [] {
        WNDCLASSW cls{};
        cls.lpfnWndProc = DefWindowProcW;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.lpszClassName = L"PendantInputScreenTest";
        RegisterClassW(&cls);
        return cls.lpszClassName;
    }();
    return name;
}

HWND Popup(HWND owner, int x, int y, int size) {
    return CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, PlainClass(), L"", WS_POPUP | WS_VISIBLE, x, y,
                           size, size, owner, nullptr, nullptr, nullptr);
}

TEST(PendantInputScreen, WindowUnderThePointFollowedToItsRootOwner) {
    // Topmost, so that windows of tests running beside this one do not lie over these.
    HWND pendant = Popup(nullptr, 300, 300, 200);
    HWND child = CreateWindowW(PlainClass(), L"", WS_CHILD | WS_VISIBLE, 100, 100, 50, 50, pendant, nullptr,
                               nullptr, nullptr);
    HWND owned = Popup(pendant, 320, 320, 40);
    HWND stranger = Popup(nullptr, 450, 450, 100);
    ASSERT_TRUE(pendant && child && owned && stranger);
    PendantInputScreen screen(pendant);
    PendantInputScreen fromChild(child);
    struct Case {
        const char* name;
        int x, y;
        bool pendants;
    } cases[] = {
        {"the main window", 310, 480, true},  {"its child", 410, 410, true},
        {"a window it owns", 330, 330, true}, {"another window over it", 470, 470, false},
        {"beside it", 290, 290, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pendants, screen.PendantAt(c.x, c.y)) << c.name;
        EXPECT_EQ(c.pendants, fromChild.PendantAt(c.x, c.y)) << c.name << " (asked by the child)";
    }
    DestroyWindow(stranger);
    DestroyWindow(pendant);
}

} // namespace
