// The ladder editor as its host shows it, for screenshots and the editor's scenario: starts the editor with
// the stand-in host, places it undocked at the top left (640 by 400, the compact layout), loads the example
// ladder and makes it the active area, optionally opens a menu, keeps it on screen for a while, closes it,
// and prints what the host received, one line each ("notify <code> <value>", "copydata <code> <length>",
// "key <message> <key>") and "exit <code>".
//   LadderHostShot EDITOR RQD32_DLL LADDER_PRINT EXAMPLE_TEXT WORK_FOLDER [seconds [scene]]
// Scenes: "preview" (default), "menu" (the main menu's edit group open), "edit" (edit state with the
// palette bar's first drop-down open).
#include "tests/support/ladder-host/LadderHostStandIn.h"
#include "tests/support/ladder-host/WindowProbe.h"

#include <cstdio>
#include <cwchar>

namespace {

using namespace ladder_host;

void OpenMainMenuGroup(StandIn& host) {
    HWND panel = FindChild(host.Editor(), L"MainMenu", true);
    if (!panel) return;
    ::PostMessageW(panel, kButtonClick, 100, 0);
    PumpPlainUntil([&] { return FindChild(host.Editor(), L"MainMenu SubMenu", true) != nullptr; });
}

void OpenPalette(StandIn& host) {
    PostKey(::GetDlgItem(host.Editor(), kViewId), VK_SPACE);
    HWND bar = nullptr;
    if (!PumpPlainUntil([&] { return (bar = FindChild(host.Editor(), L"PullDownMenu", true)) != nullptr; }))
        return;
    HWND entry = ::GetWindow(bar, GW_CHILD);
    if (!entry) return;
    PostClick(entry, 5, 5);
    PumpPlainUntil([&] { return FindChild(host.Editor(), L"TMR", true) != nullptr; });
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6) return 2;
    if (!RegisterLadderControl(argv[2])) return 3;
    const BuiltImage built = BuildImage(argv[3], argv[4], std::wstring(argv[5]) + L"\\shot-fixture.bin");
    if (!built.failure.empty()) {
        std::fprintf(stderr, "%s\n", built.failure.c_str());
        return 4;
    }
    const std::vector<uint8_t>& image = built.bytes;
    StandIn host;
    if (const int failed = StartLoadedUndocked(host, argv[1], image, 1, 2, 640, 400)) return failed;
    const std::wstring scene = argc > 7 ? argv[7] : L"preview";
    if (scene == L"menu") {
        EditorCaughtUp(host);
        OpenMainMenuGroup(host);
    } else if (scene == L"edit") {
        EditorCaughtUp(host);
        OpenPalette(host);
    }
    // The editor stays up for the screenshots.
    PumpPlainFor(static_cast<DWORD>(argc > 6 ? std::wcstol(argv[6], nullptr, 10) : 8) * 1000);
    CloseAndPrintLog(host);
    return 0;
}
