// A window of another process docked in a slot, as the pendant docks the ladder editor: the slot's process
// asks the docked window (the editor's size, with 16 labelled faces) for a new colour and waits until the
// slot has painted the docked window's picture in that colour (CDockedPicture in the docked process,
// CHostedPicture in the slot's). Without arguments it is the slot's side and starts itself as the docked
// side; under Wine only (on Windows no picture is made).
//
//   DockedPictureTiming.exe [runs]
#include "bench/TimingReport.h"
#include "KelvadraCE/CDockedPicture.h"
#include "VpxMain/hosted/CHostedPicture.h"
#include "classlib/Afx.h"
#include "shared/HostedPicture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

CWinApp g_app(L"DockedPictureTiming");

constexpr UINT WM_DOCK_ME = WM_APP + 1;    // docked side -> slot: wParam the window to dock
constexpr UINT WM_NEW_COLOUR = WM_APP + 2; // slot -> docked side: wParam the colour's number
constexpr int kWidth = 510, kHeight = 339; // the editor's window
constexpr int kFaces = 16;

COLORREF Colour(int n) { return RGB(40 + (n * 37) % 200, 30 + (n * 91) % 200, 20 + (n * 53) % 200); }

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / frequency;
}

// A labelled button face of the docked window's, as the editor's menus and palette have them.
class Face : public CWnd {
protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, RGB(216, 216, 216));
        ::DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
        wchar_t text[16];
        ::GetWindowTextW(m_hWnd, text, 16);
        ::SetBkMode(dc, TRANSPARENT);
        ::DrawTextW(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
};

// The docked side: paints its client area in the colour it was last asked for, with a column of faces at
// its right as the editor's menu has.
class DockedWindow : public CWnd {
public:
    int colour = 0;
    HWND slot = nullptr;
    CDockedPicture picture;

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, Colour(colour));
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NEW_COLOUR) {
            colour = static_cast<int>(wParam);
            Invalidate(FALSE);
            return 0;
        }
        if (message == WM_COPYDATA) { // the slot's picture block, as the pendant hands it to the editor
            const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            if (const auto block =
                    ReadHostedPictureBlockRecord(static_cast<const uint8_t*>(copy->lpData), copy->cbData))
                picture.Start(m_hWnd, slot, *block);
            return TRUE;
        }
        if (message == WM_DESTROY) {
            picture.Stop();
            ::PostQuitMessage(0);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

int Docked(HWND slot) {
    DockedWindow window;
    if (!window.CreateEx(WS_EX_TOOLWINDOW, nullptr, L"Docked", WS_POPUP | WS_CLIPCHILDREN,
                         CRect(0, 0, kWidth, kHeight), nullptr, 0))
        return 1;
    Face faces[kFaces];
    for (int i = 0; i < kFaces; ++i) {
        const std::wstring text = L"Item " + std::to_wstring(i + 1);
        const int column = i / 8, row = i % 8;
        faces[i].CreateEx(0, nullptr, text.c_str(), WS_CHILD | WS_VISIBLE,
                          CRect(kWidth - 64 * (column + 1), row * 42, kWidth - 64 * column, row * 42 + 40),
                          &window, 100 + i);
    }
    window.slot = slot;
    ::PostMessageW(slot, WM_DOCK_ME, reinterpret_cast<WPARAM>(window.m_hWnd), 0);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}

// The slot's side: docks the window it is told of, paints its pictures and notes when the one asked for is
// painted.
class Slot : public CWnd {
public:
    HANDLE process = nullptr;
    HWND docked = nullptr;
    int awaited = -1;
    bool shown = false;
    CHostedPicture picture;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DOCK_ME && !docked) {
            docked = reinterpret_cast<HWND>(wParam);
            ::SetWindowLongPtrW(docked, GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
            ::SetParent(docked, m_hWnd);
            ::SetWindowPos(docked, HWND_TOP, 0, 0, kWidth, kHeight, SWP_SHOWWINDOW | SWP_NOACTIVATE);
            if (const auto block = picture.Offer(process, kWidth, kHeight)) {
                auto record = HostedPictureBlockRecord(*block);
                COPYDATASTRUCT copy{0, static_cast<DWORD>(record.size()), record.data()};
                DWORD_PTR answer = 0;
                ::SendMessageTimeoutW(docked, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd),
                                      reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG, 5000, &answer);
            }
            return 0;
        }
        if (message == WM_HOSTED_PICTURE) {
            if (docked && picture.Take(docked) == HostedPictureCopy::Whole) {
                picture.Paint(m_hWnd, docked);
                if (awaited >= 0) {
                    HDC dc = ::GetDCEx(m_hWnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
                    shown = ::GetPixel(dc, kWidth / 4, kHeight / 2) == Colour(awaited);
                    ::ReleaseDC(m_hWnd, dc);
                }
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Handles messages until done() or the time runs out; false on time-out.
template <class Done> bool Pump(Done done, double timeoutMs) {
    const double deadline = Now() + timeoutMs;
    while (!done()) {
        if (Now() > deadline) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return true;
}

int SlotSide(int runs) {
    CWnd top;
    Slot slot;
    if (!top.CreateEx(0, nullptr, L"Slot host", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth + 40, kHeight + 40),
                      nullptr, 0) ||
        !slot.CreateEx(0, nullptr, L"Slot", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                       CRect(20, 20, 20 + kWidth, 20 + kHeight), &top, 1))
        return 1;
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" docked " +
                        std::to_wstring(reinterpret_cast<uintptr_t>(slot.m_hWnd));
    STARTUPINFOW start{sizeof start};
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                          &process)) {
        std::printf("the docked side did not start\n");
        return 1;
    }
    slot.process = process.hProcess;
    if (!Pump([&] { return slot.docked && slot.picture.HasPicture(); }, 30000)) {
        std::printf("the docked window gave no picture within 30 s\n");
        ::TerminateProcess(process.hProcess, 1);
        return 1;
    }
    std::vector<double> times;
    int lost = 0;
    for (int i = 1; i <= runs; ++i) {
        slot.awaited = i;
        slot.shown = false;
        const double started = Now();
        ::PostMessageW(slot.docked, WM_NEW_COLOUR, static_cast<WPARAM>(i), 0);
        if (Pump([&] { return slot.shown; }, 1000))
            times.push_back(Now() - started);
        else
            ++lost;
        // The next colour once the docked side is quiet again, as an operator's next key.
        Pump([] { return false; }, 20);
    }
    ReportTimes("paint -> the slot painted the picture", times);
    std::printf("lost %d of %d\n", lost, runs);
    ::PostMessageW(slot.docked, WM_CLOSE, 0, 0);
    top.DestroyWindow();
    ::WaitForSingleObject(process.hProcess, 5000);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 3 && std::wstring(argv[1]) == L"docked")
        return Docked(reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(argv[2], nullptr, 10))));
    return SlotSide(argc >= 2 ? std::max(1, _wtoi(argv[1])) : 50);
}
