// Timing of the software keyboard inside one process under Wine. Prints one line per figure: the runs,
// the median and the 99th percentile in milliseconds.
//  - a text request's dialog opened (made, set up as the pane does for the English group, created) until
//    the keyboard window's WM_PAINT has returned, then closed;
//  - every page picture of one group drawn from an empty picture cache.
//
//   KeyboardTiming.exe [runs]
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/input/CKBDLG.h"
#include "VpxMain/input/KeyboardPictures.h"
#include "VpxMain/input/KeyboardWnd.h"
#include "VpxMain/input/portable/KeyboardPages.h"
#include "VpxMain/res/InputResource.h"
#include "classlib/Afx.h"
#include "classlib/MessagePump.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

bool g_painted = false;

LRESULT CALLBACK AfterCall(int code, WPARAM wParam, LPARAM lParam) {
    auto* call = reinterpret_cast<CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_PAINT) {
        wchar_t name[64] = {};
        ::GetClassNameW(call->hwnd, name, 64);
        if (std::wcscmp(name, kKeyboardClassName) == 0) g_painted = true;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

double Now() {
    LARGE_INTEGER count, frequency;
    ::QueryPerformanceCounter(&count);
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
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

void Report(const char* label, std::vector<double> times) {
    if (times.empty()) {
        std::printf("%-42s no run finished\n", label);
        return;
    }
    std::sort(times.begin(), times.end());
    auto at = [&](double p) {
        return times[std::min(times.size() - 1, static_cast<size_t>(p * (times.size() - 1) + 0.5))];
    };
    std::printf("%-42s n=%zu median %.2f ms  p99 %.2f ms  max %.2f ms\n", label, times.size(), at(0.5),
                at(0.99), times.back());
}

// The result answers are dropped.
class Owner : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PP_INPUT_RESULT) return 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::vector<double> OpenTimes(Owner& owner, int runs) {
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, AfterCall, nullptr, ::GetCurrentThreadId());
    std::vector<double> times;
    bool never = false;
    for (int i = 0; i < runs; ++i) {
        g_painted = false;
        const double start = Now();
        auto dialog = std::make_unique<CKBDLG>(&owner, owner.m_hWnd);
        dialog->SetInputAttributes(0x800, 0, 1);
        dialog->SetKeyboardLanguage(1);
        dialog->SetText(L"1.00");
        dialog->SetMaxLength(20);
        dialog->SetInputMode(0);
        dialog->SetOptionFlag(0);
        dialog->SetLayoutWindow(owner.m_hWnd);
        if (dialog->Create(IDD_KBDLG, &owner)) PumpUntil(g_painted, start + 2000);
        if (g_painted) times.push_back(Now() - start);
        dialog->CloseKeyboard(0);
        dialog.reset();
        PumpUntil(never, Now() + 5);
    }
    ::UnhookWindowsHookEx(hook);
    return times;
}

std::vector<double> GroupPictureTimes(HDC reference, int group, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        FreeKeyboardPictures();
        const double start = Now();
        int drawn = 0;
        for (int page = 1; page <= 12; ++page)
            for (int subPage = 0; subPage < 4; ++subPage)
                if (const auto choice = SelectKeyRows(group, page, subPage, 0, 0))
                    drawn += KeyboardPagePicture(reference, group, *choice, 613, 197) != nullptr;
        if (drawn) times.push_back(Now() - start);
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
    Report("text request's keyboard -> keys painted", OpenTimes(owner, runs));
    HDC screen = ::GetDC(owner.m_hWnd);
    HDC reference = ::CreateCompatibleDC(screen);
    Report("English group's pictures drawn", GroupPictureTimes(reference, 1, runs));
    Report("Japanese group's pictures drawn", GroupPictureTimes(reference, 0, runs));
    ::DeleteDC(reference);
    ::ReleaseDC(owner.m_hWnd, screen);
    owner.DestroyWindow();
    return 0;
}
