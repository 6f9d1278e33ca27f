// A window of another process docked into a slot, painting itself red, in each of the ways tried to have
// it seen under Wine's X11 driver (run_trials.sh counts the red pixels that reach the X screen):
//   plain               the slot and the docked window as the pendant and the editor make them
//   slot-pixel-format   the slot with a pixel format set, which gives it an X window of its own
//   both-pixel-format   the slot and the docked window each with a pixel format
//   picture             the docked window draws its picture for the slot (CDockedPicture), which paints it
//                       over the docked window (CHostedPicture), as the pendant shows the ladder editor
//
//   DockingTrial.exe host <way> [seconds]   the slot's side; it starts the docked side itself, prints the
//                                           slot's screen rectangle, then "ready" once the docked window has
//                                           painted, and ends after the seconds (default 5)
#include "KelvadraCE/CDockedPicture.h"
#include "VpxMain/hosted/CHostedPicture.h"
#include "shared/HostedPicture.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT WM_DOCK_ME = WM_APP + 1; // docked side -> slot: wParam the window to dock
constexpr UINT_PTR kRepaintTimer = 1;

std::wstring g_way;
HWND g_docked = nullptr;
HWND g_slot = nullptr;            // the docked side's host
HANDLE g_dockedProcess = nullptr; // the slot's side's docked process
CHostedPicture g_picture;
CDockedPicture g_dockedPicture;

void SetPixelFormatOf(HWND window) {
    PIXELFORMATDESCRIPTOR format{sizeof format, 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
                                 PFD_TYPE_RGBA, 24};
    HDC dc = ::GetDC(window);
    const int chosen = ::ChoosePixelFormat(dc, &format);
    std::printf("pixel format %d set: %d\n", chosen, chosen && ::SetPixelFormat(dc, chosen, &format) ? 1 : 0);
    ::ReleaseDC(window, dc);
}

// Wine's X11 driver names the X drawable of a DC through its escape; 0 when it does not.
uint64_t XDrawable(HWND window) {
    constexpr int kX11DriverEscape = 6789, kGetDrawable = 1;
    HDC dc = ::GetDC(window);
    const int code = kGetDrawable;
    uint8_t out[64] = {};
    const int got = ::ExtEscape(dc, kX11DriverEscape, sizeof code, reinterpret_cast<LPCSTR>(&code),
                                sizeof out, reinterpret_cast<LPSTR>(out));
    ::ReleaseDC(window, dc);
    uint64_t drawable = 0;
    if (got > 0) std::memcpy(&drawable, out + 8, sizeof drawable);
    return drawable;
}

void PaintRed(HWND window, HDC dc) {
    HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    RECT client;
    ::GetClientRect(window, &client);
    ::FillRect(dc, &client, red);
    ::DeleteObject(red);
}

LRESULT CALLBACK DockedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        PaintRed(window, ::BeginPaint(window, &ps));
        ::EndPaint(window, &ps);
        return 0;
    }
    case WM_COPYDATA: { // the slot's picture block, as the pendant hands it to the editor
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const auto block =
            ReadHostedPictureBlockRecord(static_cast<const uint8_t*>(copy->lpData), copy->cbData);
        if (block && g_way == L"picture") g_dockedPicture.Start(window, g_slot, *block);
        return TRUE;
    }
    case WM_PRINTCLIENT: // the picture's drawing
        PaintRed(window, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_TIMER:
        ::InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_DESTROY:
        g_dockedPicture.Stop();
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK SlotProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DOCK_ME:
        if (!g_docked) {
            g_docked = reinterpret_cast<HWND>(wParam);
            ::SetWindowLongPtrW(g_docked, GWL_STYLE,
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
            ::SetParent(g_docked, window);
            RECT client;
            ::GetClientRect(window, &client);
            ::SetWindowPos(g_docked, HWND_TOP, 0, 0, client.right, client.bottom,
                           SWP_SHOWWINDOW | SWP_NOACTIVATE);
            if (const auto block = g_picture.Offer(g_dockedProcess, client.right, client.bottom)) {
                auto record = HostedPictureBlockRecord(*block);
                COPYDATASTRUCT copy{0, static_cast<DWORD>(record.size()), record.data()};
                DWORD_PTR answer = 0;
                ::SendMessageTimeoutW(g_docked, WM_COPYDATA, reinterpret_cast<WPARAM>(window),
                                      reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG, 5000, &answer);
            }
        }
        return 0;
    case WM_HOSTED_PICTURE:
        if (g_docked && g_picture.Take(g_docked) == HostedPictureCopy::Whole)
            g_picture.Paint(window, g_docked);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(window, &ps);
        ::FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
        ::EndPaint(window, &ps);
        if (g_docked) g_picture.Paint(window, g_docked);
        return 0;
    }
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND Make(const wchar_t* name, WNDPROC proc, DWORD style, RECT r, HWND parent) {
    WNDCLASSW cls{};
    cls.lpfnWndProc = proc;
    cls.hInstance = ::GetModuleHandleW(nullptr);
    cls.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    cls.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    cls.lpszClassName = name;
    ::RegisterClassW(&cls);
    return ::CreateWindowExW(0, name, name, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                             nullptr, cls.hInstance, nullptr);
}

void Loop(DWORD untilTick) {
    MSG msg;
    while (!untilTick || ::GetTickCount() < untilTick) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

int Docked(HWND slot) {
    g_slot = slot;
    HWND window = Make(L"DockingTrialDocked", DockedProc, WS_POPUP, RECT{0, 0, 300, 200}, nullptr);
    if (!window) return 1;
    if (g_way == L"both-pixel-format") SetPixelFormatOf(window);
    ::SetTimer(window, kRepaintTimer, 500, nullptr);
    ::PostMessageW(slot, WM_DOCK_ME, reinterpret_cast<WPARAM>(window), 0);
    // Once docked, the X drawable the driver gives the window's DC.
    for (int i = 0; i < 100 && ::GetParent(window) != slot; ++i) Loop(::GetTickCount() + 20);
    std::printf("docked window's X drawable: 0x%llx\n", static_cast<unsigned long long>(XDrawable(window)));
    std::fflush(stdout);
    Loop(0);
    return 0;
}

int Host(int seconds) {
    HWND top =
        Make(L"DockingTrialTop", ::DefWindowProcW, WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400}, nullptr);
    HWND slot = Make(L"DockingTrialSlot", SlotProc, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                     RECT{50, 50, 350, 250}, top);
    if (!top || !slot) return 1;
    if (g_way == L"slot-pixel-format" || g_way == L"both-pixel-format") SetPixelFormatOf(slot);
    std::printf("slot's X drawable: 0x%llx\n", static_cast<unsigned long long>(XDrawable(slot)));
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" docked " +
                        std::to_wstring(reinterpret_cast<uintptr_t>(slot)) + L" " + g_way;
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    std::fflush(stdout);
    if (!::CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) {
        std::printf("the docked side did not start\n");
        return 1;
    }
    g_dockedProcess = process.hProcess;
    for (int i = 0; i < 500 && !g_docked; ++i) Loop(::GetTickCount() + 20);
    // Two of the docked window's repaints.
    Loop(::GetTickCount() + 1200);
    RECT r;
    ::GetWindowRect(slot, &r);
    std::printf("slot %ld %ld %ld %ld\nready\n", r.left, r.top, r.right, r.bottom);
    std::fflush(stdout);
    Loop(::GetTickCount() + 1000u * seconds);
    ::PostMessageW(g_docked, WM_CLOSE, 0, 0);
    ::WaitForSingleObject(process.hProcess, 5000);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 3 && std::wstring(argv[1]) == L"host") {
        g_way = argv[2];
        return Host(argc >= 4 ? _wtoi(argv[3]) : 5);
    }
    if (argc >= 4 && std::wstring(argv[1]) == L"docked") {
        g_way = argv[3];
        return Docked(reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(argv[2], nullptr, 10))));
    }
    std::fprintf(
        stderr, "usage: DockingTrial.exe host plain|slot-pixel-format|both-pixel-format|picture [seconds]\n");
    return 2;
}
