// Timing of a drop-down packet's work inside one process under Wine: the steps the layout window takes for
// a 0xCE of ten items under the second bar item (reset, fill, lay out, open) until the drop-down's
// WM_PAINT has returned, split by step. Prints the runs, the median and the 99th percentile per step in
// milliseconds.
//
//   DropDownTiming.exe [runs]
#include "bench/TimingReport.h"
#include "classlib/Afx.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/CPullDownMenu.h"
#include "ui/widgets/CQvPanel.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

// The run sets the window before it opens the drop-down and the hook reads it; both work on the
// same thread, so no locking is needed.
HWND g_watched = nullptr;
bool g_painted = false;

LRESULT CALLBACK AfterCall(int code, WPARAM wParam, LPARAM lParam) {
    auto* call = reinterpret_cast<CWPRETSTRUCT*>(lParam);
    // This hook runs after the window procedure has returned from a sent message, so the flag
    // marks finished painting, not its start.
    if (code == HC_ACTION && call->hwnd == g_watched && call->message == WM_PAINT) g_painted = true;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The layout window's part: the focus is granted and the events are dropped.
class Owner : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PP_PULLDOWN) {
            // The records that come with the other events belong to the receiver and would leak
            // here if they were not deleted.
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

// Sleeps about 1 ms at most when the queue is empty, so the flag and the deadline are looked at
// again even if no message comes.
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
    owner.CreateEx(0, nullptr, L"Drop-down Timing", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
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

    auto menu = std::make_unique<CPullDownMenu>(&owner, 640, 480, kPendantMenus);
    menu->SetBackgroundSource(&frames, 640, 480);
    menu->InitProperties();
    menu->SetFontName(L"MS Gothic");
    for (int i = 1; i <= 4; ++i) {
        menu->SetTopItem(i, L"ITEM");
        menu->SetSubItem(i, 1, 999, CString());
    }
    menu->Refresh();
    menu->Show(1);
    menu->Activate(1);

    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, AfterCall, nullptr, ::GetCurrentThreadId());
    std::vector<double> reset, fill, layout, open, total;
    for (int i = 0; i < runs; ++i) {
        g_painted = false;
        double t0 = Now();
        menu->ResetSubItems();
        double t1 = Now();
        for (int k = 1; k <= 10; ++k) menu->SetSubItem(2, k, 999, L"SUB ITEM");
        double t2 = Now();
        menu->LayoutSubMenus();
        double t3 = Now();
        // Read after the layout and before the opening, since a paint may be sent inside
        // OpenSubMenu and would be missed if the window were not yet watched.
        g_watched = menu->SubMenu(2)->GetSafeHwnd();
        menu->OpenSubMenu(2);
        double t4 = Now();
        PumpUntil(g_painted, t0 + 2000);
        double t5 = Now();
        reset.push_back(t1 - t0);
        fill.push_back(t2 - t1);
        layout.push_back(t3 - t2);
        open.push_back(t4 - t3);
        // A run that timed out is left out here but stays in the step lists, so n in the last
        // report line can be lower than in the others.
        if (g_painted) total.push_back(t5 - t0);
        // A flag that stays false turns the wait into a plain 10 ms of pumping, which handles
        // leftover messages before the next run.
        bool never = false;
        PumpUntil(never, Now() + 10);
    }
    ::UnhookWindowsHookEx(hook);
    // The menu goes first, while the owner window and the background DC it was given still exist.
    menu.reset();
    frames.SelectObject(old);
    ReportTimes("reset", reset);
    ReportTimes("fill", fill);
    ReportTimes("lay out", layout);
    ReportTimes("open", open);
    ReportTimes("packet work -> drop-down painted", total);
    // Zero runs, such as from an argument that is not a number, also end with 1.
    return total.empty() ? 1 : 0;
}
