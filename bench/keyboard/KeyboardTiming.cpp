// Timing of the software keyboard inside one process under Wine. Prints one line per figure: the runs,
// the median and the 99th percentile in milliseconds.
//  - a text request's keyboard opened as the general-area pane opens it (its one dialog object set up for
//    the English group and run modally) until a WM_PAINT of the keyboard window has drawn its keys (the
//    first one after the show only clears the skip flag and leaves the window invalid), then closed;
//    the first opening with the dialog's window made ahead, as the pane makes it, and the later ones;
//  - every page picture of one group drawn from an empty picture cache.
//
//   KeyboardTiming.exe [runs]
#include "bench/TimingReport.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/input/CKBDLG.h"
#include "VpxMain/input/KeyboardPictures.h"
#include "VpxMain/input/KeyboardWnd.h"
#include "VpxMain/res/InputResource.h"
#include "classlib/Afx.h"
#include "classlib/MessagePump.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

double Now() {
    LARGE_INTEGER count, frequency;
    ::QueryPerformanceCounter(&count);
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The open keyboard and when its keys were first painted; the keyboard is closed then.
CKBDLG* g_open = nullptr;
double g_painted = 0;
// Posted after a queued WM_PAINT of the keyboard window, so that it is taken once that paint has run.
constexpr UINT kPaintDone = WM_APP + 0x3F0;

bool IsKeyboardWindow(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return std::wcscmp(name, kKeyboardClassName) == 0;
}

// A paint that left the keyboard window valid has drawn its keys.
void NotePaint(HWND keyboard) {
    if (!g_open || g_painted || ::GetUpdateRect(keyboard, nullptr, FALSE)) return;
    g_painted = Now();
    g_open->CloseKeyboard(0);
}

// Sent paints (updates inside the opening).
LRESULT CALLBACK AfterCall(int code, WPARAM wParam, LPARAM lParam) {
    auto* call = reinterpret_cast<CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_PAINT && IsKeyboardWindow(call->hwnd)) NotePaint(call->hwnd);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Paints from the message queue, which no call hook sees: each is followed by a check of its outcome.
LRESULT CALLBACK OnTake(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        if (msg->message == WM_PAINT && msg->hwnd && IsKeyboardWindow(msg->hwnd))
            ::PostThreadMessageW(::GetCurrentThreadId(), kPaintDone, 0, reinterpret_cast<LPARAM>(msg->hwnd));
        else if (msg->message == kPaintDone && !msg->hwnd)
            NotePaint(reinterpret_cast<HWND>(msg->lParam));
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void PumpUntil(const bool& flag, double deadline) {
    MSG msg;
    while (!flag && Now() < deadline) {
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            AfxDispatchOne(&msg);
        else
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
}

// The result answers are dropped.
class Owner : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PP_INPUT_RESULT) return 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The first opening and the later ones.
std::pair<std::vector<double>, std::vector<double>> OpenTimes(Owner& owner, int runs) {
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, AfterCall, nullptr, ::GetCurrentThreadId());
    HHOOK taken = ::SetWindowsHookExW(WH_GETMESSAGE, OnTake, nullptr, ::GetCurrentThreadId());
    std::vector<double> first, later;
    bool never = false;
    // As a pane prepares and opens it: with its slot's face, for the English group.
    const wchar_t* face = L"MS Gothic";
    CKBDLG::PrepareWindow(owner.m_hWnd, face, 1);
    PumpUntil(never, Now() + 5);
    std::unique_ptr<CKBDLG> dialog;
    for (int i = 0; i < runs; ++i) {
        g_painted = 0;
        const double start = Now();
        if (!dialog) dialog = std::make_unique<CKBDLG>(&owner, owner.m_hWnd);
        dialog->SetFontName(face);
        dialog->SetInputAttributes(0x800, 0, 1);
        dialog->SetKeyboardLanguage(1);
        dialog->SetText(L"1.00");
        dialog->SetMaxLength(20);
        dialog->SetInputMode(0);
        dialog->SetOptionFlag(0);
        dialog->SetLayoutWindow(owner.m_hWnd);
        g_open = dialog.get();
        // A keyboard that never paints is closed after 2 s rather than waited for.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 2000, [](HWND, UINT, UINT_PTR, DWORD) {
            if (g_open) g_open->CloseKeyboard(1);
        });
        dialog->DoModal();
        ::KillTimer(nullptr, timer);
        g_open = nullptr;
        if (g_painted) (i == 0 ? first : later).push_back(g_painted - start);
        PumpUntil(never, Now() + 5);
    }
    ::UnhookWindowsHookEx(taken);
    ::UnhookWindowsHookEx(hook);
    return {first, later};
}

std::vector<double> GroupPictureTimes(int group, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        FreeKeyboardPictures();
        const double start = Now();
        DrawKeyboardGroupPictures(group);
        times.push_back(Now() - start);
    }
    FreeKeyboardPictures();
    return times;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? _wtoi(argv[1]) : 200;
    Owner owner;
    owner.CreateEx(0, nullptr, L"Keyboard Timing", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
    ::SetForegroundWindow(owner.m_hWnd);
    const auto [first, later] = OpenTimes(owner, runs);
    ReportTimes("text request's keyboard -> keys painted", later);
    ReportTimes("first one, its window made ahead", first);
    ReportTimes("English group's pictures drawn", GroupPictureTimes(1, runs));
    ReportTimes("Japanese group's pictures drawn", GroupPictureTimes(0, runs));
    owner.DestroyWindow();
    return 0;
}
