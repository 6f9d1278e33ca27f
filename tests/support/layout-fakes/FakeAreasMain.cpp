// The main program with fake screen components, for the scenarios.
#include "VpxMain/core/app/CVpxMainApp.h"
#include "VpxMain/core/link/LinkTestLog.h"
#include "VpxMain/core/link/PendantKeys.h"
#include "tests/VpxMain/core/layout/FakeLayoutComponents.h"

namespace {

constexpr UINT kSetKey = WM_APP + 1;

LRESULT CALLBACK TestKeysProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSetKey) {
        SetPendantKeyEntry(static_cast<uint32_t>(wParam), static_cast<uint16_t>(lParam));
        LinkTestLog("testkey 0x%x 0x%x", static_cast<unsigned>(wParam), static_cast<unsigned>(lParam));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

FakeLayoutComponents g_fakes;

struct Install {
    Install() {
        g_fakes.sink = [](const std::string& line) { LinkTestLog("area %s", line.c_str()); };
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
    }
} g_install;

} // namespace

CVpxMainApp theApp;
