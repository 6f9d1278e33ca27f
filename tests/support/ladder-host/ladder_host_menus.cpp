// The ladder editor's menus driven from outside, as a user's clicks and keys reach them, with the stand-in
// host: starts the editor undocked in the compact layout at level 3, loads the example ladder, then prints
// what it sees, one fact a line, for the editor's menu scenario to judge:
//   top <item> <shown> <caption>       the main menu's top items (again after entering edit state)
//   mainmenu <x> <shown>                the main menu's place in the editor's client area
//   esc <sub-menu shown> <records sent> Esc on an open sub-menu
//   save <h0> <h1> <h2> <h3> <same>     the block's header at a save request, the image unchanged or not
//   alert <text> / mode <text>          the alert after the host's answer, the mode text after it
//   saves <count>                       save requests so far
//   pulldown <shown> <entries>          the palette bar after Space on a user line
//   title <text>                        the title after the palette's TMR item
//   refused <text>                      a main-menu command at level 1 in edit state
// and "notify <code> <value>" / "copydata <code> <length>" for all the host received, and "exit <code>".
//   LadderHostMenus EDITOR RQD32_DLL LADDER_PRINT EXAMPLE_TEXT WORK_FOLDER
#include "tests/support/ladder-host/LadderHostStandIn.h"
#include "tests/support/ladder-host/WindowProbe.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace ladder_host;

constexpr int kModeText = 1000, kTitleText = 1005, kAlertText = 1021;

HWND FindAlert(DWORD thread) {
    HWND found = nullptr;
    ::EnumThreadWindows(
        thread,
        [](HWND hwnd, LPARAM param) -> BOOL {
            wchar_t cls[16] = L"";
            ::GetClassNameW(hwnd, cls, 16);
            if (std::wcscmp(cls, L"#32770") != 0 || !Shown(hwnd)) return TRUE;
            *reinterpret_cast<HWND*>(param) = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void PrintTop(HWND panel) {
    for (HWND b : DirectChildren(panel))
        std::printf("top %d %d %ls\n", ::GetDlgCtrlID(b), Shown(b) ? 1 : 0, Text(b).c_str());
}

// The edit group's write item, clicked; true when the host got a save request.
bool ClickWrite(StandIn& host, HWND topPanel) {
    ::PostMessageW(topPanel, kButtonClick, 100, 0);
    HWND sub = nullptr;
    if (!PumpUntil(host,
                   [&] { return (sub = FindChild(host.Editor(), L"MainMenu SubMenu", true)) != nullptr; }))
        return false;
    const size_t before = host.Count(kNotify, kSave);
    ::PostMessageW(sub, kButtonClick, 0, 111 + 1);
    return PumpUntil(
        host, [&] { return host.Count(kNotify, kSave) > before; }, 20000);
}

void AnswerAndClose(StandIn& host, DWORD thread, HWND view, int32_t answer, const std::wstring& file) {
    host.AnswerSave(file, answer);
    HWND alert = nullptr;
    PumpUntil(host, [&] { return (alert = FindAlert(thread)) != nullptr; });
    std::printf("alert %ls\n", alert ? Text(::GetDlgItem(alert, kAlertText)).c_str() : L"");
    if (alert) ::PostMessageW(alert, WM_COMMAND, IDOK, 0);
    PumpUntil(host, [&] { return FindAlert(thread) == nullptr; });
    // The editor sets the mode text once the alert's loop has ended, after the alert is gone.
    host.Pump(300);
    std::printf("mode %ls\n", Text(::GetDlgItem(view, kModeText)).c_str());
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6) return 2;
    if (!RegisterLadderControl(argv[2])) return 3;
    const std::wstring work = argv[5];
    const auto image = BuildImage(argv[3], argv[4], work + L"\\menus-fixture.bin");
    if (image.empty()) return 4;
    StandIn host;
    if (!host.Start(argv[1], 1, 3, 2)) return 5;
    if (!host.WaitFor(kNotify, kWindow, 15000)) return 6;
    // The menus act only while shown.
    host.PlaceUndocked(0, 0, 640 + 2 * ::GetSystemMetrics(SM_CXBORDER),
                       400 + 2 * ::GetSystemMetrics(SM_CYBORDER));
    host.SendWord(kSharedMemory, 0);
    if (!host.WaitFor(kNotify, kLoad, 10000)) return 7;
    host.AnswerLoad(image);
    host.WaitFor(kNotify, kMonitorStart, 10000);
    host.SendWord(kActive, 3);
    host.Pump(300);
    const DWORD thread = ::GetWindowThreadProcessId(host.Editor(), nullptr);
    HWND view = ::GetDlgItem(host.Editor(), kViewId);
    HWND topPanel = FindChild(host.Editor(), L"MainMenu", false);
    if (!view || !topPanel) return 8;

    RECT r;
    ::GetWindowRect(topPanel, &r);
    ::MapWindowPoints(nullptr, view, reinterpret_cast<POINT*>(&r), 2);
    std::printf("mainmenu %ld %d\n", r.left, Shown(topPanel) ? 1 : 0);
    PrintTop(topPanel);

    // Esc on an open sub-menu.
    ::PostMessageW(topPanel, kButtonClick, 100, 0);
    HWND sub = nullptr;
    PumpUntil(host, [&] { return (sub = FindChild(host.Editor(), L"MainMenu SubMenu", true)) != nullptr; });
    const size_t logged = host.Log().size();
    if (sub) {
        // Keys reach the menu through its focused top button.
        HWND edit = FindChild(topPanel, L"Edit", true);
        ::PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 1);
        ::PostMessageW(edit, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        PumpUntil(
            host, [&] { return !Shown(sub); }, 2000);
        host.Pump(200);
    }
    std::printf("esc %d %u\n", Shown(sub) ? 1 : 0, static_cast<unsigned>(host.Log().size() - logged));
    // The writes below open the sub-menu with a click, which closes one left open.
    if (Shown(sub)) {
        ::PostMessageW(topPanel, kButtonClick, 100, 0);
        PumpUntil(
            host, [&] { return !Shown(sub); }, 2000);
    }

    // Writes: answered 0, then -1, then written again.
    const std::vector<uint8_t> loaded(host.Image(), host.Image() + kImageBytes);
    for (const int32_t answer : {0, -1, 0}) {
        if (!ClickWrite(host, topPanel)) {
            std::printf("saves %u\n", static_cast<unsigned>(host.Count(kNotify, kSave)));
            continue;
        }
        const uint32_t* h = host.Header();
        std::printf("save %u %u %u %u %d\n", h[0], h[1], h[2], h[3],
                    std::memcmp(host.Image(), loaded.data(), kImageBytes) == 0 ? 1 : 0);
        AnswerAndClose(host, thread, view, answer, work + L"\\menus-written.bin");
        std::printf("saves %u\n", static_cast<unsigned>(host.Count(kNotify, kSave)));
    }

    // Space on a user line: edit state with the palette bar.
    ::PostMessageW(view, WM_KEYDOWN, VK_SPACE, 1);
    ::PostMessageW(view, WM_KEYUP, VK_SPACE, 0xC0000001);
    HWND bar = nullptr;
    PumpUntil(host, [&] { return (bar = FindChild(host.Editor(), L"PullDownMenu", true)) != nullptr; });
    int entries = 0;
    if (bar)
        for (HWND b : DirectChildren(bar)) entries += Shown(b) ? 1 : 0;
    std::printf("pulldown %d %d\n", bar ? 1 : 0, entries);
    PrintTop(topPanel);

    // The bar's first entry opened and its TMR item clicked, as the mouse does.
    if (bar && ::GetWindow(bar, GW_CHILD)) {
        HWND entry = ::GetWindow(bar, GW_CHILD);
        ::PostMessageW(entry, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::PostMessageW(entry, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        HWND item = nullptr;
        if (PumpUntil(host, [&] { return (item = FindChild(host.Editor(), L"TMR", true)) != nullptr; })) {
            ::PostMessageW(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            ::PostMessageW(item, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            host.Pump(500);
        }
        std::printf("title %ls\n", Text(::GetDlgItem(view, kTitleText)).c_str());
    }

    // Level 1 in edit state: the edit group's first item (undo) is refused.
    host.SendWord(kUserLevel, 1);
    host.Pump(200);
    const size_t saves = host.Count(kNotify, kSave);
    ::PostMessageW(topPanel, kButtonClick, 100, 0);
    if (PumpUntil(host,
                  [&] { return (sub = FindChild(host.Editor(), L"MainMenu SubMenu", true)) != nullptr; })) {
        ::PostMessageW(sub, kButtonClick, 0, 101 + 1);
        HWND alert = nullptr;
        PumpUntil(host, [&] { return (alert = FindAlert(thread)) != nullptr; });
        std::printf("refused %ls\n", alert ? Text(::GetDlgItem(alert, kAlertText)).c_str() : L"");
        if (alert) ::PostMessageW(alert, WM_COMMAND, IDOK, 0);
        PumpUntil(host, [&] { return FindAlert(thread) == nullptr; });
    }
    std::printf("saves %u\n", static_cast<unsigned>(host.Count(kNotify, kSave)));

    CloseAndPrintLog(host);
    return 0;
}
