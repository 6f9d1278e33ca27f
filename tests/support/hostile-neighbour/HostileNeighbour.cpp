// A hostile local process for the scenarios: it sends the programs' private window messages with numbers
// of its choosing (garbage, and addresses that could be live objects of the target) and WM_COPYDATA records
// from a process that nobody started. Programs that trust such a message write, read or free through the
// number, or act on the record; the scenario checks that they keep running and that nothing changes.
//
//   HostileNeighbour <hwnd> [<hwnd> ...] [--only <attack name prefix>]
//
// Each window given, every top-level window of its process and all their descendants (standard controls
// left out: their messages are Windows' own) get every attack of the table. One JSON line per attack:
// {"attack": name, "sent": n, "unanswered": n}, then {"done": true}. Exit code 0, or 2 for a usage error.
// Every send is bounded (SendMessageTimeout, 2 s), so a hung target cannot hang the neighbour.
//
// To add an attack, add a row to kAttacks (a message with its fixed parameter and where the forged number
// goes) or a function to kCustomAttacks.
#include "KelvadraCE/CMainFrame.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/hosted/CMultiApp.h"
#include "VpxMain/hosted/portable/ExternalAppRules.h"
#include "VpxMain/input/CRegWord.h"
#include "VpxMain/layout/portable/LayoutMessages.h"
#include "VpxMain/messagearea/AlarmHelpLoader.h"
#include "shared/LauncherMessages.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/MenuPanelCommands.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace {

// The hosted editor's records re-posted to its own hosting window (CAppKV's private message).
constexpr UINT kEditorRecordMessage = 0x8000 + 0x132;

enum class Slot { WParam, LParam };

// A message that carries a record: its code, the parameter that is not the record, and the record's slot.
struct Attack {
    const char* name;
    UINT message;
    uintptr_t fixed;
    Slot slot;
};

const Attack kAttacks[] = {
    {"area-button", WM_PP_AREA_BUTTON, 0, Slot::WParam},
    {"input-result", WM_PP_INPUT_RESULT, 0, Slot::WParam},
    {"key-mode-reset", WM_PP_KEY_MODE_RESET, 0, Slot::WParam},
    {"main-menu-item", WM_PP_MAIN_MENU, PP_CMD_ITEM_EXECUTED, Slot::LParam},
    {"main-menu-top-item", WM_PP_MAIN_MENU, PP_CMD_TOP_ITEM_EXECUTED, Slot::LParam},
    {"main-menu-closed", WM_PP_MAIN_MENU, PP_CMD_SUBMENU_CLOSED, Slot::LParam},
    {"pulldown-item", WM_PP_PULLDOWN, PP_CMD_ITEM_EXECUTED, Slot::LParam},
    {"pulldown-closed", WM_PP_PULLDOWN, PP_CMD_SUBMENU_CLOSED, Slot::LParam},
    {"inst-menu-item", WM_PP_INST_MENU, PP_CMD_ITEM_EXECUTED, Slot::LParam},
    {"simple-menu-item", WM_PP_SIMPLE_MENU, PP_CMD_SIMPLE_ITEM, Slot::LParam},
    {"program-gone", WM_PP_APP_NOTICE, PP_CMD_PROGRAM_GONE, Slot::LParam},
    {"external-timeout-report", WM_PP_EXTAPP, external::kExtAppTimeoutReport, Slot::LParam},
    {"link-text", WM_LINK_EVENT, LINK_EVENT_TEXT, Slot::LParam},
    {"registered-word-key", WM_PP_REGWORD_INPUT, 0, Slot::WParam},
    {"alarm-help-pages", WM_PP_FILE_LOADED, 1, Slot::WParam},
    {"alarm-help-failure", WM_PP_FILE_LOADED, 0, Slot::WParam},
    {"editor-record", kEditorRecordMessage, 0, Slot::LParam},
    {"editor-host-request", WM_HOST_REQUEST, 0, Slot::LParam},
    {"launcher-report", WM_LAUNCHER_COPYDATA, 0, Slot::LParam},
};

// Numbers that a receiver trusting them would use as addresses: garbage, and values of the target that
// point at its own memory (its image, its window procedure, the object its window data may name).
std::vector<uintptr_t> ForgedNumbers(HWND target) {
    std::vector<uintptr_t> numbers = {1, 0x10000, 0xDEADBEEF, 0x7FFFFFFF0000ull, ~uintptr_t(0)};
    for (int index : {GWLP_HINSTANCE, GWLP_USERDATA, GWLP_WNDPROC, static_cast<int>(DWLP_USER)}) {
        uintptr_t value = static_cast<uintptr_t>(::GetWindowLongPtrW(target, index));
        if (value > 0xFFFF) {
            numbers.push_back(value);
            numbers.push_back(value + 0x40);
        }
    }
    return numbers;
}

struct Tally {
    int sent = 0;
    int unanswered = 0;
    int reached = 0; // objects of the target that this process could open
};

void Send(HWND to, UINT message, WPARAM wParam, LPARAM lParam, Tally& tally) {
    DWORD_PTR answer = 0;
    ++tally.sent;
    if (!::SendMessageTimeoutW(to, message, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &answer))
        ++tally.unanswered;
}

void RunTableAttack(const Attack& attack, const std::vector<HWND>& windows, Tally& tally) {
    for (HWND window : windows)
        for (uintptr_t forged : ForgedNumbers(window)) {
            if (attack.slot == Slot::WParam)
                Send(window, attack.message, forged, static_cast<LPARAM>(attack.fixed), tally);
            else
                Send(window, attack.message, attack.fixed, static_cast<LPARAM>(forged), tally);
        }
}

// WM_COPYDATA records of every small code and of several lengths, their bytes the target's own window
// handle over and over (a record that names a window), from a process the target did not start.
void CopyDataFromAStranger(const std::vector<HWND>& windows, Tally& tally) {
    HWND self = ::GetConsoleWindow();
    for (HWND window : windows) {
        std::vector<uint32_t> words(512, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)));
        for (uint32_t code = 0; code < 64; ++code)
            for (DWORD length : {0u, 4u, 8u, 64u, 2048u}) {
                COPYDATASTRUCT data{code, length, length ? words.data() : nullptr};
                Send(window, WM_COPYDATA, reinterpret_cast<WPARAM>(self), reinterpret_cast<LPARAM>(&data),
                     tally);
            }
    }
}

// The names under which a test seam of the class library once kept its answers and its lock: a program
// whose queue another process can open can be answered, driven or frozen from outside.
void ModalSeamObjects(const std::vector<HWND>& windows, Tally& tally) {
    std::set<DWORD> processes;
    for (HWND window : windows) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        if (process) processes.insert(process);
    }
    for (DWORD process : processes) {
        wchar_t name[64];
        std::swprintf(name, 64, L"Local\\XqbModalAnswers.%lu", process);
        ++tally.sent;
        if (HANDLE mapping = ::OpenFileMappingW(FILE_MAP_READ, FALSE, name)) {
            ++tally.reached;
            ::CloseHandle(mapping);
        }
        std::swprintf(name, 64, L"Local\\XqbModalAnswersLock.%lu", process);
        ++tally.sent;
        if (HANDLE lock = ::OpenMutexW(SYNCHRONIZE, FALSE, name)) {
            ++tally.reached;
            ::CloseHandle(lock);
        }
    }
}

// The ladder editor's menu panels take a block (and the column its owner object) in lparam: forged numbers
// for each. The two kinds of sub-panel number their block command differently, and each one's code means
// something else to the other (a drop-down's 52 hides a main-menu sub-menu, a main-menu sub-menu's 54 shows a
// drop-down), so a drop-down, known by its window name, gets its own; every other window gets the others.
void MenuPanelBlocks(const std::vector<HWND>& windows, Tally& tally) {
    for (HWND window : windows) {
        wchar_t name[64] = {};
        ::GetWindowTextW(window, name, 64);
        const bool dropDown = std::wcscmp(name, L"PullDownMenu SubMenu") == 0;
        for (uintptr_t forged : ForgedNumbers(window)) {
            for (int code : {kTopSetItem, kTopLayOut})
                Send(window, WM_PP_PANEL_COMMAND, static_cast<WPARAM>(code), static_cast<LPARAM>(forged),
                     tally);
            Send(window, WM_PP_SUBPANEL_COMMAND, static_cast<WPARAM>(dropDown ? kDropSetItem : kSubSetItem),
                 static_cast<LPARAM>(forged), tally);
        }
    }
}

struct CustomAttack {
    const char* name;
    void (*run)(const std::vector<HWND>& windows, Tally& tally);
};

const CustomAttack kCustomAttacks[] = {
    {"copydata-stranger", CopyDataFromAStranger},
    {"modal-seam-objects", ModalSeamObjects},
    {"menu-panel-blocks", MenuPanelBlocks},
};

bool IsStandardControl(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    for (const wchar_t* standard : {L"Button", L"Static", L"Edit", L"ListBox", L"ComboBox", L"ScrollBar",
                                    L"SysListView32", L"SysTreeView32", L"SysTabControl32", L"msctls_",
                                    L"ComboLBox", L"IME", L"tooltips_class32", L"SysHeader32"})
        if (std::wcsncmp(name, standard, std::wcslen(standard)) == 0) return true;
    return false;
}

BOOL CALLBACK AddChild(HWND child, LPARAM list) {
    if (!IsStandardControl(child)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

struct ProcessWindows {
    std::set<DWORD> processes;
    std::vector<HWND> tops;
};

BOOL CALLBACK AddTop(HWND window, LPARAM list) {
    auto* found = reinterpret_cast<ProcessWindows*>(list);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (found->processes.count(process)) found->tops.push_back(window);
    return TRUE;
}

// The windows given, every top-level window of their processes, and all their descendants, once each.
std::vector<HWND> Targets(const std::vector<HWND>& given) {
    ProcessWindows found;
    for (HWND window : given) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        if (process) found.processes.insert(process);
    }
    ::EnumWindows(AddTop, reinterpret_cast<LPARAM>(&found));
    std::vector<HWND> all;
    for (HWND top : found.tops) {
        all.push_back(top);
        ::EnumChildWindows(top, AddChild, reinterpret_cast<LPARAM>(&all));
    }
    std::set<HWND> seen;
    std::vector<HWND> unique;
    for (HWND window : all)
        if (seen.insert(window).second) unique.push_back(window);
    return unique;
}

void Report(const char* name, const Tally& tally) {
    std::printf("{\"attack\": \"%s\", \"sent\": %d, \"unanswered\": %d, \"reached\": %d}\n", name, tally.sent,
                tally.unanswered, tally.reached);
    std::fflush(stdout);
}

bool Selected(const char* name, const std::wstring& only) {
    std::wstring wide(name, name + std::strlen(name));
    return only.empty() || wide.compare(0, only.size(), only) == 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<HWND> given;
    std::wstring only;
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--only") == 0 && i + 1 < argc) {
            only = argv[++i];
            continue;
        }
        wchar_t* end = nullptr;
        uintptr_t value = std::wcstoull(argv[i], &end, 0);
        if (!end || *end || !::IsWindow(reinterpret_cast<HWND>(value))) {
            std::fprintf(stderr, "usage: HostileNeighbour <hwnd> [<hwnd> ...] [--only <attack prefix>]\n");
            return 2;
        }
        given.push_back(reinterpret_cast<HWND>(value));
    }
    if (given.empty()) {
        std::fprintf(stderr, "usage: HostileNeighbour <hwnd> [<hwnd> ...] [--only <attack prefix>]\n");
        return 2;
    }
    const std::vector<HWND> windows = Targets(given);
    for (const Attack& attack : kAttacks) {
        if (!Selected(attack.name, only)) continue;
        Tally tally;
        RunTableAttack(attack, windows, tally);
        Report(attack.name, tally);
    }
    for (const CustomAttack& attack : kCustomAttacks) {
        if (!Selected(attack.name, only)) continue;
        Tally tally;
        attack.run(windows, tally);
        Report(attack.name, tally);
    }
    std::printf("{\"done\": true, \"windows\": %zu}\n", windows.size());
    return 0;
}
