// Timing of a top button's press to its sub-menu painted, inside one process under Wine: the menu of
// the start-up scenario (six items, ten sub-items under the first), a press posted to the top button,
// and the time until the sub-menu's WM_PAINT has returned; then a second press closes it. Prints one
// line: the runs, the median and the 99th percentile in milliseconds.
//
//   MenuOpenTiming.exe [runs]
#include "classlib/Afx.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/CMainMenu.h"
#include "ui/widgets/CQvPanel.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

HWND g_watched = nullptr;
bool g_painted = false;

LRESULT CALLBACK AfterCall(int code, WPARAM wParam, LPARAM lParam) {
    auto* call = reinterpret_cast<CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->hwnd == g_watched && call->message == WM_PAINT) g_painted = true;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The layout window's part: the focus is granted and the choices are dropped.
class Owner : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PP_MAIN_MENU) {
            if (wParam != PP_CMD_FOCUS) delete reinterpret_cast<CMenuData*>(lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

double Now() {
    LARGE_INTEGER count, frequency;
    ::QueryPerformanceCounter(&count);
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void PumpUntil(const bool& flag, double deadline) {
    MSG msg;
    while (!flag && Now() < deadline) {
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    int runs = argc > 1 ? _wtoi(argv[1]) : 200;
    Owner owner;
    owner.CreateEx(0, nullptr, L"Menu Timing", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
    CClientDC client(&owner);
    CDC frames;
    CBitmap bitmap;
    frames.CreateCompatibleDC(client.GetSafeHdc());
    bitmap.CreateCompatibleBitmap(client.GetSafeHdc(), 640, 960);
    HGDIOBJ old = frames.SelectObject(&bitmap);
    CQvPanel painter;
    painter.SetFaceColor(0xB44632);
    painter.SetFrameColor(0xA0A0A0);
    painter.PaintFrameImages(&frames, 640, 480);

    auto menu = std::make_unique<CMainMenu>(&owner, kPendantMenus);
    menu->SetBackgroundSource(&frames, 640, 480);
    menu->InitProperties();
    menu->SetFontName(L"MS Gothic");
    for (int id = 1; id <= 6; ++id) menu->SetTopItem(id, 530, 530, L"ITEM", 0);
    menu->SetTopItem(1002, 524, 524, L"DISPLAY SETUP", 0);
    for (int id : {1, 2, 3, 4, 5, 6, 1002}) menu->ShowTopItem(id);
    menu->Refresh(0);
    menu->Show(&owner);
    menu->Lock(0);
    menu->Activate(1);
    for (int i = 0; i < 10; ++i) menu->SetSubItem(1, i, 1, 533, L"SUB", 0);
    for (int i = 0; i < 10; ++i) menu->ShowSubItem(1, i);
    menu->LayoutSubMenu(1);

    HWND button = menu->TopPanel().FindButton(1)->GetSafeHwnd();
    g_watched = menu->FindSubMenu(1)->GetSafeHwnd();
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, AfterCall, nullptr, ::GetCurrentThreadId());
    std::vector<double> times;
    bool never = false;
    for (int i = 0; i < runs; ++i) {
        g_painted = false;
        double start = Now();
        ::PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        ::PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        PumpUntil(g_painted, start + 2000);
        if (g_painted) times.push_back(Now() - start);
        // The second press closes the sub-menu.
        ::PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        ::PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        PumpUntil(never, Now() + 20);
    }
    ::UnhookWindowsHookEx(hook);
    menu->DestroySubMenus();
    menu.reset();
    frames.SelectObject(old);
    std::sort(times.begin(), times.end());
    if (times.empty()) {
        std::printf("top button -> sub-menu painted: no run painted\n");
        return 1;
    }
    auto at = [&](double p) {
        return times[std::min(times.size() - 1, static_cast<size_t>(p * (times.size() - 1) + 0.5))];
    };
    std::printf("top button -> sub-menu painted          n=%zu median %.2f ms  p99 %.2f ms  max %.2f ms\n",
                times.size(), at(0.5), at(0.99), times.back());
    return 0;
}
