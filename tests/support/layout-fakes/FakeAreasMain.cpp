// The main program with fake screen components, for the scenarios.
#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/input/KeyboardWnd.h"
#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/link/PendantKeys.h"
#include "shared/PostedMessage.h"
#include "tests/VpxMain/layout/FakeLayoutComponents.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/PendantMessages.h"

#include <cwchar>

namespace {

constexpr UINT kSetKey = WM_APP + 1;
// Executes a main-menu item as if the operator chose it: wparam the top item, lparam the sub-item.
constexpr UINT kExecuteMenuItem = WM_APP + 2;

// VPXMAIN_PAINT_LOG=1: a line in the test log each time a drop-down, a simple-menu page or the software
// keyboard's keys have painted, for the benchmarks that time the screen against the wire.
LRESULT CALLBACK PaintLogProc(int code, WPARAM wParam, LPARAM lParam) {
    auto* call = reinterpret_cast<CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_PAINT) {
        wchar_t title[32] = {};
        GetWindowTextW(call->hwnd, title, 32);
        if (!wcscmp(title, L"PullDownMenu SubMenu") || !wcscmp(title, L"TabMenu Panel") ||
            !wcscmp(title, kKeyboardWindowName)) {
            char narrow[32] = {};
            for (int i = 0; i < 31 && title[i]; ++i) narrow[i] = static_cast<char>(title[i]);
            WriteTraceLine("paint %s", narrow);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK TestKeysProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSetKey) {
        SetPendantKeyEntry(static_cast<uint32_t>(wParam), static_cast<uint16_t>(lParam));
        WriteTraceLine("testkey 0x%x 0x%x", static_cast<unsigned>(wParam), static_cast<unsigned>(lParam));
        return 0;
    }
    if (message == kExecuteMenuItem) {
        CWnd* main = AfxGetMainWnd();
        HWND layout = main ? FindWindowExW(main->m_hWnd, nullptr, nullptr, L"Programming Pendant") : nullptr;
        if (!layout || !PostItemInLParam(layout, WM_PP_MAIN_MENU, PP_CMD_ITEM_EXECUTED,
                                         std::make_unique<CMenuData>(static_cast<int32_t>(wParam),
                                                                     static_cast<int32_t>(lParam), 0)))
            return -1;
        WriteTraceLine("testmenu %d %d", static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

FakeLayoutComponents g_fakes;

struct Install {
    Install() {
        g_fakes.sink = [](const std::string& line) { WriteTraceLine("area %s", line.c_str()); };
        g_fakes.realMainMenu = true;
        g_fakes.realPulldown = true;
        g_fakes.realLauncher = true;
        g_fakes.realSimpleMenu = true;
        g_fakes.realMessageComponents = true;
        // VPXMAIN_REAL_GENERAL_AREA=1: the program's general area under the fake main menu.
        wchar_t real[4] = {};
        g_fakes.realGeneralArea =
            GetEnvironmentVariableW(L"VPXMAIN_REAL_GENERAL_AREA", real, 4) && real[0] == L'1';
        SetLayoutComponentFactory(&g_fakes);
        WNDCLASSW wc{};
        wc.lpfnWndProc = TestKeysProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VpxMainTestKeys";
        RegisterClassW(&wc);
        CreateWindowExW(0, wc.lpszClassName, L"VpxMain Test Keys", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                        wc.hInstance, nullptr);
        wchar_t paintLog[4] = {};
        if (GetEnvironmentVariableW(L"VPXMAIN_PAINT_LOG", paintLog, 4) && paintLog[0] == L'1')
            SetWindowsHookExW(WH_CALLWNDPROCRET, PaintLogProc, nullptr, GetCurrentThreadId());
    }
} g_install;

} // namespace

CVpxMainApp theApp;
