// The ladder editor's menus driven from outside, as a user's clicks and keys reach them, with the stand-in
// host: starts the editor undocked in the compact layout at level 3, loads the example ladder, then prints
// what it sees, one fact a line, for the editor's menu scenario to judge:
//   top <item> <shown> <caption>       the main menu's top items (again after entering edit state)
//   mainmenu <x> <shown>                the main menu's place in the editor's client area
//   esc <sub-menu shown> <records sent> <focused window's text>
//                                       Esc, as the keyboard sends it, on an open sub-menu
//   tab <item>                          the top item focused by Tab
//   ran <way> <item>\t<line>\t<section>\t<mode>\t<dialog>\t<codes>
//                                       a preview command run by keys or clicks: the status texts after
//                                       it, the title of a dialog it opened, the host's notifications
//   save <h0> <h1> <h2> <h3> <same>     the block's header at a save request, the image unchanged or not
//   alert <text> / mode <text>          the alert after the host's answer, the mode text after it
//   saves <count>                       save requests so far (at the end: during the level-1 refusals)
//   pulldown <shown> <entries>          the palette bar after Space on a user line
//   title <text>\t<icon shown>          the title after the palette's TMR item, then its Delete part item
//   inactive <menu|bar> <opened> <shown> a main-menu sub-menu, then a palette drop-down, opened and the
//                                       editor made inactive by the host: whether it is still shown
//   confirm <text> / applied <bar shown> the apply question answered Overwrite, the bar after it
//   edited <h0> <h1> <h2> <h3>          the block's header at the write after the edit (image to
//                                       WORK_FOLDER\menus-edited.bin)
//   left <bar shown> <mode>             after the palette's "leave edit state" item (levels 3 and 1)
//   refused <bar|palette|menu> <text>   a bar entry, a palette item and a main-menu command at level 1
//   broken <section> [<saves>]          a ladder whose system section does not compile, before and after
//   compile <text>                      its write at level 1: the control's report, then the editor's
// and "notify <code> <value>" / "copydata <code> <length>" for all the host received, and "exit <code>".
//   LadderHostMenus EDITOR RQD32_DLL LADDER_PRINT EXAMPLE_TEXT WORK_FOLDER
#include "tests/support/ladder-host/LadderHostStandIn.h"
#include "tests/support/ladder-host/WindowProbe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ladder_host;

constexpr int kModeText = 1000, kSectionText = 1001, kLineText = 1004, kTitleText = 1005, kTitleIcon = 1019,
              kAlertText = 1021, kConfirmOverwrite = 1013;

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

// The window holding the editor's keyboard focus: where a stroke of the real keyboard goes.
HWND Focused(DWORD thread) {
    GUITHREADINFO info{sizeof info};
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// Returns once the editor waits for messages again (it takes a sent message only then), so that what it
// does after a dialog closes is done.
void Settle(HWND hwnd) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
}

// A key stroke as the keyboard delivers it: the press and the release each to the window focused then.
void Stroke(StandIn& host, DWORD thread, UINT key) {
    ::PostMessageW(Focused(thread), WM_KEYDOWN, key, 1);
    EditorCaughtUp(host);
    ::PostMessageW(Focused(thread), WM_KEYUP, key, 0xC0000001);
    EditorCaughtUp(host);
}

// The preview's top column and the sub-menus' items in the order shown (by item id), as a user moving
// with the arrows meets them.
constexpr int kTopOrder[] = {100, 200, 400, 500, 600};
struct SubOrder {
    int top;
    std::vector<int> items;
};
const SubOrder kSubOrders[] = {
    {200, {201, 203, 204, 207, 208, 209, 210}},
    {400, {402, 403, 411, 412, 413, 424, 425, 426}},
    {600, {502}},
};

// The shorter way round a column of n from one place to another: positive down, negative up.
int Steps(int from, int to, int n) {
    const int down = ((to - from) % n + n) % n;
    return down <= n - down ? down : down - n;
}

int IndexIn(const int* begin, const int* end, int value) {
    for (const int* p = begin; p != end; ++p)
        if (*p == value) return static_cast<int>(p - begin);
    return -1;
}

// Runs a main-menu command by keys alone: Tab when the keyboard is elsewhere, the arrows to the top item,
// Space, the arrows to the item in its sub-menu and Space. Each stroke waits for the focus it moves, so
// that the next goes where the keyboard would send it. `subFocus` follows each sub-menu's focus, which
// stays on the item last run.
void RunByKeys(StandIn& host, DWORD thread, int top, int item, std::vector<std::pair<int, int>>& subFocus) {
    const int n = static_cast<int>(std::size(kTopOrder));
    auto focusedTop = [&] {
        return IndexIn(std::begin(kTopOrder), std::end(kTopOrder), ::GetDlgCtrlID(Focused(thread)));
    };
    if (focusedTop() < 0) {
        Stroke(host, thread, VK_TAB);
        PumpPlainUntil([&] { return focusedTop() >= 0; }, 2000);
        std::printf("tab %d\n", ::GetDlgCtrlID(Focused(thread)));
    }
    int at = focusedTop();
    if (at < 0) return;
    const int topIndex = IndexIn(std::begin(kTopOrder), std::end(kTopOrder), top);
    for (int steps = Steps(at, topIndex, n); steps != 0; steps += steps > 0 ? -1 : 1) {
        Stroke(host, thread, steps > 0 ? VK_DOWN : VK_UP);
        at = (at + (steps > 0 ? 1 : n - 1)) % n;
        PumpPlainUntil([&] { return focusedTop() == at; }, 2000);
    }
    Stroke(host, thread, VK_SPACE);
    if (item < 0) return;
    PumpPlainUntil([&] { return Text(Focused(thread)) == L"MainMenu SubMenu"; }, 2000);
    for (const SubOrder& order : kSubOrders) {
        if (order.top != top) continue;
        auto known = std::find_if(subFocus.begin(), subFocus.end(), [&](auto& f) { return f.first == top; });
        if (known == subFocus.end()) known = subFocus.insert(subFocus.end(), {top, 0});
        const int count = static_cast<int>(order.items.size());
        const int target = IndexIn(order.items.data(), order.items.data() + count, item);
        for (int steps = Steps(known->second, target, count); steps != 0; steps += steps > 0 ? -1 : 1)
            Stroke(host, thread, steps > 0 ? VK_DOWN : VK_UP);
        known->second = target;
        Stroke(host, thread, VK_SPACE);
    }
}

// Closes a dialog with its button (OK when it has no such button), as a click on it does.
void PressDialogButton(HWND dialog, int button) {
    HWND press = ::GetDlgItem(dialog, button);
    ::PostMessageW(press ? press : ::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}

// Runs a main-menu command by clicks: a press on the top button, then on the item in its sub-menu.
void RunByClicks(StandIn& host, int top, int item) {
    HWND panel = FindChild(host.Editor(), L"MainMenu", false);
    PostClick(::GetDlgItem(panel, top), 5, 5);
    if (item < 0) return;
    HWND sub = nullptr;
    if (!PumpPlainUntil(
            [&] { return (sub = FindChild(host.Editor(), L"MainMenu SubMenu", true)) != nullptr; }))
        return;
    ::PostMessageW(sub, kButtonClick, 0, item + 1);
}

// What a command changed: the line, section and mode texts, the title of a dialog it opened (closed
// again with its own button), and the host's notifications in the meantime.
void PrintOutcome(StandIn& host, DWORD thread, HWND view, const char* way, int item,
                  const std::function<void()>& run) {
    auto texts = [&] {
        return Text(::GetDlgItem(view, kLineText)) + L"\t" + Text(::GetDlgItem(view, kSectionText)) + L"\t" +
               Text(::GetDlgItem(view, kModeText));
    };
    const std::wstring before = texts();
    const size_t logged = host.Log().size();
    run();
    HWND dialog = nullptr;
    PumpPlainUntil([&] { return (dialog = FindAlert(thread)) != nullptr || texts() != before; }, 3000);
    std::wstring title;
    if (dialog) {
        title = Text(dialog);
        PressDialogButton(dialog, IDCANCEL);
        PumpPlainUntil([&] { return FindAlert(thread) == nullptr; });
    }
    EditorCaughtUp(host);
    Settle(view);
    std::string notified;
    for (size_t i = logged; i < host.Log().size(); ++i)
        if (host.Log()[i].message == kNotify)
            notified += (notified.empty() ? "" : ",") + std::to_string(host.Log()[i].code);
    std::printf("ran %s %d\t%ls\t%ls\t%s\n", way, item, texts().c_str(), title.c_str(), notified.c_str());
}

void PrintTop(HWND panel) {
    for (HWND b : DirectChildren(panel))
        std::printf("top %d %d %ls\n", ::GetDlgCtrlID(b), Shown(b) ? 1 : 0, Text(b).c_str());
}

// The edit group's write item, clicked; true when the host got a save request.
bool ClickWrite(StandIn& host, HWND topPanel) {
    ::PostMessageW(topPanel, kButtonClick, 100, 0);
    HWND sub = nullptr;
    if (!PumpPlainUntil(
            [&] { return (sub = FindChild(host.Editor(), L"MainMenu SubMenu", true)) != nullptr; }))
        return false;
    const size_t before = host.Count(kNotify, kSave);
    ::PostMessageW(sub, kButtonClick, 0, 111 + 1);
    return PumpPlainUntil([&] { return host.Count(kNotify, kSave) > before; }, 20000);
}

void AnswerAndClose(StandIn& host, DWORD thread, HWND view, int32_t answer, const std::wstring& file) {
    host.AnswerSave(file, answer);
    HWND alert = nullptr;
    PumpPlainUntil([&] { return (alert = FindAlert(thread)) != nullptr; });
    std::printf("alert %ls\n", alert ? Text(::GetDlgItem(alert, kAlertText)).c_str() : L"");
    if (alert) ::PostMessageW(alert, WM_COMMAND, IDOK, 0);
    PumpPlainUntil([&] { return FindAlert(thread) == nullptr; });
    Settle(view);
    std::printf("mode %ls\n", Text(::GetDlgItem(view, kModeText)).c_str());
}

// Space on the current line in preview state enters edit state.
void EnterEdit(StandIn& host, HWND view) {
    HWND bar = nullptr;
    for (int tries = 0; tries < 3 && !bar; ++tries) {
        ::PostMessageW(view, WM_KEYDOWN, VK_SPACE, 1);
        ::PostMessageW(view, WM_KEYUP, VK_SPACE, 0xC0000001);
        PumpPlainUntil([&] { return (bar = FindChild(host.Editor(), L"PullDownMenu", true)) != nullptr; },
                       2000);
    }
    Settle(view);
}

// Space in edit state: the control makes the palette's edit at its cursor.
void EditAtCursor(StandIn& host, HWND view) {
    ::PostMessageW(view, WM_KEYDOWN, VK_SPACE, 1);
    ::PostMessageW(view, WM_KEYUP, VK_SPACE, 0xC0000001);
    EditorCaughtUp(host);
    Settle(view);
}

// A panel's shown buttons: the bar's from left to right, a drop-down's in the order of their ids.
std::vector<HWND> ShownByPlace(HWND panel) {
    std::vector<HWND> shown;
    for (HWND c : DirectChildren(panel))
        if (Shown(c)) shown.push_back(c);
    std::sort(shown.begin(), shown.end(), [](HWND a, HWND b) {
        RECT ra, rb;
        ::GetWindowRect(a, &ra);
        ::GetWindowRect(b, &rb);
        return ra.left != rb.left ? ra.left < rb.left : ::GetDlgCtrlID(a) < ::GetDlgCtrlID(b);
    });
    return shown;
}

std::vector<HWND> ShownById(HWND panel) {
    std::vector<HWND> shown;
    for (HWND c : DirectChildren(panel))
        if (Shown(c)) shown.push_back(c);
    std::sort(shown.begin(), shown.end(),
              [](HWND a, HWND b) { return ::GetDlgCtrlID(a) < ::GetDlgCtrlID(b); });
    return shown;
}

// Opens the bar's entry (from 1) and presses the item at `index` of its drop-down.
void PressPaletteItem(StandIn& host, HWND bar, int entry, int index) {
    const std::vector<HWND> entries = ShownByPlace(bar);
    if (entry < 1 || entry > static_cast<int>(entries.size())) return;
    PostClick(entries[entry - 1], 5, 5);
    HWND drop = nullptr;
    if (!PumpPlainUntil(
            [&] { return (drop = FindChild(host.Editor(), L"PullDownMenu SubMenu", true)) != nullptr; }))
        return;
    const std::vector<HWND> items = ShownById(drop);
    if (index < static_cast<int>(items.size())) PostClick(items[index], 5, 5);
    EditorCaughtUp(host);
}

// Waits for a dialog of the editor, reads its message (or its title) and closes it with the button.
std::wstring CloseDialog(StandIn& host, DWORD thread, HWND view, int button) {
    HWND dialog = nullptr;
    if (!PumpPlainUntil([&] { return (dialog = FindAlert(thread)) != nullptr; })) return L"";
    HWND message = ::GetDlgItem(dialog, kAlertText);
    std::wstring text;
    // A line break of the message printed as "\n", one fact a line.
    for (const wchar_t c : message ? Text(message) : Text(dialog))
        text += c == L'\n' ? std::wstring(L"\\n") : std::wstring(1, c);
    PressDialogButton(dialog, button);
    PumpPlainUntil([&] { return FindAlert(thread) == nullptr; });
    Settle(view);
    return text;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6) return 2;
    if (!RegisterLadderControl(argv[2])) return 3;
    const std::wstring work = argv[5];
    const BuiltImage built = BuildImage(argv[3], argv[4], work + L"\\menus-fixture.bin");
    if (!built.failure.empty()) {
        std::fprintf(stderr, "%s\n", built.failure.c_str());
        return 4;
    }
    const std::vector<uint8_t>& image = built.bytes;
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
    EditorCaughtUp(host);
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
    PumpPlainUntil([&] { return (sub = FindChild(host.Editor(), L"MainMenu SubMenu", true)) != nullptr; });
    const size_t logged = host.Log().size();
    if (sub) {
        // The sub-menu takes the focus after it shows.
        PumpPlainUntil([&] { return Focused(thread) == sub; }, 2000);
        Stroke(host, thread, VK_ESCAPE);
        PumpPlainUntil([&] { return !Shown(sub); }, 2000);
        EditorCaughtUp(host);
    }
    std::printf("esc %d %u %ls\n", Shown(sub) ? 1 : 0, static_cast<unsigned>(host.Log().size() - logged),
                Text(Focused(thread)).c_str());

    // The preview's commands by keys alone, then by clicks: the monitor goes off and on again on the way.
    struct Command {
        int top, item; // item -1: the top item is the command
    };
    const Command commands[] = {{200, 209}, {200, 208}, {400, 402}, {400, 403},
                                {200, 207}, {600, 502}, {500, -1}};
    std::vector<std::pair<int, int>> subFocus;
    for (const Command& c : commands)
        PrintOutcome(host, thread, view, "keys", c.item < 0 ? c.top : c.item,
                     [&] { RunByKeys(host, thread, c.top, c.item, subFocus); });
    for (const Command& c : commands)
        PrintOutcome(host, thread, view, "clicks", c.item < 0 ? c.top : c.item,
                     [&] { RunByClicks(host, c.top, c.item); });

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
    EnterEdit(host, view);
    HWND bar = FindChild(host.Editor(), L"PullDownMenu", true);
    std::printf("pulldown %d %d\n", bar ? 1 : 0, static_cast<int>(ShownByPlace(bar).size()));
    PrintTop(topPanel);

    // The palette's TMR item (entry 1) and a mode without a part (entry 8's Delete part): the title's text
    // and icon.
    for (const auto [entry, index] : {std::pair{1, 3}, std::pair{8, 2}}) {
        const std::wstring before = Text(::GetDlgItem(view, kTitleText));
        PressPaletteItem(host, bar, entry, index);
        PumpPlainUntil([&] { return Text(::GetDlgItem(view, kTitleText)) != before; }, 5000);
        EditorCaughtUp(host);
        std::printf("title %ls\t%d\n", Text(::GetDlgItem(view, kTitleText)).c_str(),
                    Shown(::GetDlgItem(view, kTitleIcon)) ? 1 : 0);
    }

    // Another area made active by the host while a main-menu sub-menu, then a palette drop-down, is open:
    // each closes.
    const auto inactive = [&](const char* which, const std::function<HWND()>& open) {
        HWND panel = nullptr;
        PumpPlainUntil([&] { return (panel = open()) != nullptr; });
        host.SendWord(kActive, 0);
        if (panel) PumpPlainUntil([&] { return !Shown(panel); }, 2000);
        EditorCaughtUp(host);
        std::printf("inactive %s %d %d\n", which, panel ? 1 : 0, Shown(panel) ? 1 : 0);
        host.SendWord(kActive, 3);
        EditorCaughtUp(host);
    };
    inactive("menu", [&] {
        ::PostMessageW(topPanel, kButtonClick, 100, 0);
        HWND shown = nullptr;
        PumpPlainUntil(
            [&] { return (shown = FindChild(host.Editor(), L"MainMenu SubMenu", true)) != nullptr; });
        return shown;
    });
    inactive("bar", [&] {
        const std::vector<HWND> barEntries = ShownByPlace(bar);
        if (barEntries.empty()) return HWND{};
        PostClick(barEntries[0], 5, 5);
        HWND shown = nullptr;
        PumpPlainUntil(
            [&] { return (shown = FindChild(host.Editor(), L"PullDownMenu SubMenu", true)) != nullptr; });
        return shown;
    });

    // The part at the cursor deleted with Space and the line applied (entry 9's first item, Overwrite),
    // then written: the host's copy goes to its own file for the scenario to decode.
    EditAtCursor(host, view);
    PressPaletteItem(host, bar, 9, 0);
    std::printf("confirm %ls\n", CloseDialog(host, thread, view, kConfirmOverwrite).c_str());
    std::printf("applied %d\n", Shown(bar) ? 1 : 0);
    if (ClickWrite(host, topPanel)) {
        const uint32_t* h = host.Header();
        std::printf("edited %u %u %u %u\n", h[0], h[1], h[2], h[3]);
        AnswerAndClose(host, thread, view, 0, work + L"\\menus-edited.bin");
    }

    // Leaving edit state (entry 9's second item).
    EnterEdit(host, view);
    PressPaletteItem(host, bar, 9, 1);
    PumpPlainUntil([&] { return !Shown(bar); }, 2000);
    Settle(view);
    std::printf("left %d %ls\n", Shown(bar) ? 1 : 0, Text(::GetDlgItem(view, kModeText)).c_str());

    // Level 1 in edit state: a bar entry, a palette command and a main-menu command are refused, leaving
    // edit state is not.
    EnterEdit(host, view);
    host.SendWord(kUserLevel, 1);
    EditorCaughtUp(host);
    size_t saves = host.Count(kNotify, kSave);
    const std::vector<HWND> entries = ShownByPlace(bar);
    if (entries.size() > 1) {
        PostClick(entries[1], 5, 5);
        std::printf("refused bar %ls\n", CloseDialog(host, thread, view, IDOK).c_str());
    }
    PressPaletteItem(host, bar, 9, 2);
    std::printf("refused palette %ls\n", CloseDialog(host, thread, view, IDOK).c_str());
    ::PostMessageW(topPanel, kButtonClick, 100, 0);
    if (PumpPlainUntil(
            [&] { return (sub = FindChild(host.Editor(), L"MainMenu SubMenu", true)) != nullptr; })) {
        ::PostMessageW(sub, kButtonClick, 0, 101 + 1);
        std::printf("refused menu %ls\n", CloseDialog(host, thread, view, IDOK).c_str());
    }
    PressPaletteItem(host, bar, 9, 1);
    PumpPlainUntil([&] { return !Shown(bar); }, 2000);
    std::printf("left %d %ls\n", Shown(bar) ? 1 : 0, Text(::GetDlgItem(view, kModeText)).c_str());
    std::printf("saves %u\n", static_cast<unsigned>(host.Count(kNotify, kSave) - saves));

    // A ladder whose system section does not compile, written at level 1: the fixed text tells the error,
    // and the user section stays shown.
    const std::wstring brokenText = work + L"\\menus-broken.txt";
    if (FILE* f = _wfopen(brokenText.c_str(), L"w")) {
        std::fputs("PART 1\nSTR #00010\nOUT #00020\nSTR #00011\nOUT #00020\nPART 2\nSTR #00012\nOUT #00021\n",
                   f);
        std::fclose(f);
    }
    const BuiltImage broken = BuildImage(argv[3], brokenText, work + L"\\menus-broken.bin");
    if (!broken.failure.empty()) std::fprintf(stderr, "%s\n", broken.failure.c_str());
    const size_t loads = host.Count(kNotify, kLoad);
    host.SendWord(kSharedMemory, 0);
    if (broken.failure.empty() && PumpPlainUntil([&] { return host.Count(kNotify, kLoad) > loads; })) {
        host.AnswerLoad(broken.bytes);
        EditorCaughtUp(host);
        Settle(view);
        std::printf("broken %ls\n", Text(::GetDlgItem(view, kSectionText)).c_str());
        saves = host.Count(kNotify, kSave);
        ::PostMessageW(topPanel, kButtonClick, 100, 0);
        if (PumpPlainUntil(
                [&] { return (sub = FindChild(host.Editor(), L"MainMenu SubMenu", true)) != nullptr; })) {
            ::PostMessageW(sub, kButtonClick, 0, 111 + 1);
            // The control's own report of the error comes first.
            for (int i = 0; i < 2; ++i)
                std::printf("compile %ls\n", CloseDialog(host, thread, view, IDOK).c_str());
        }
        std::printf("broken %ls %u\n", Text(::GetDlgItem(view, kSectionText)).c_str(),
                    static_cast<unsigned>(host.Count(kNotify, kSave) - saves));
    }

    CloseAndPrintLog(host);
    return 0;
}
