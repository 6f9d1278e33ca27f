// The ladder editor's menus in a layout and across a language switch, driven from outside with the
// stand-in host: starts the editor undocked with the given layout (/P) and client size at level 3 in
// English, loads the example ladder, and prints one fact a line for the editor's menu scenario to judge:
//   view <width> <height>                                  the view's client size
//   menu <state> <x> <y> <width> <height> <shown>          the main menu's column in the view
//   row <state> <item> <x> <y> <width> <height> <shown>    each top button in the column
//   bar <state> <x> <y> <width> <height> <shown>           the palette bar in the view
//   caption <language> top <item> <utf-8 hex>              a top button's caption
//   caption <language> entry <index> <utf-8 hex>           a bar entry's window text
// in preview, then in edit state (Space on a user line), then with the captions after switching to
// Japanese and back; "notify"/"copydata" lines for all the host received, and "exit <code>".
//   LadderHostLayouts EDITOR RQD32_DLL LADDER_PRINT EXAMPLE_TEXT WORK_FOLDER LAYOUT WIDTH HEIGHT
#include "tests/support/ladder-host/LadderHostStandIn.h"
#include "tests/support/ladder-host/WindowProbe.h"

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

using namespace ladder_host;

constexpr uint32_t kJapanese = 0, kEnglish = 1;

RECT PlaceIn(HWND hwnd, HWND parent) {
    RECT r;
    ::GetWindowRect(hwnd, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void PrintPlace(const char* kind, const char* state, HWND hwnd, HWND parent) {
    const RECT r = PlaceIn(hwnd, parent);
    std::printf("%s %s %ld %ld %ld %ld %d\n", kind, state, r.left, r.top, r.right - r.left, r.bottom - r.top,
                Shown(hwnd) ? 1 : 0);
}

void PrintRows(const char* state, HWND column) {
    for (HWND b : DirectChildren(column)) {
        const RECT r = PlaceIn(b, column);
        std::printf("row %s %d %ld %ld %ld %ld %d\n", state, ::GetDlgCtrlID(b), r.left, r.top,
                    r.right - r.left, r.bottom - r.top, Shown(b) ? 1 : 0);
    }
}

// Window texts as UTF-8 in hex: the console's code page would turn Japanese into question marks.
std::string Hex(const std::wstring& text) {
    std::string utf8(text.size() * 4 + 1, '\0');
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(),
                                        static_cast<int>(utf8.size()), nullptr, nullptr);
    std::string hex;
    char two[3];
    for (int i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(utf8[i]));
        hex += two;
    }
    return hex.empty() ? "-" : hex;
}

void PrintCaptions(uint32_t language, HWND column, HWND bar) {
    for (HWND b : DirectChildren(column))
        std::printf("caption %u top %d %s\n", language, ::GetDlgCtrlID(b), Hex(Text(b)).c_str());
    int index = 1;
    for (HWND e : DirectChildren(bar))
        std::printf("caption %u entry %d %s\n", language, index++, Hex(Text(e)).c_str());
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 9) return 2;
    if (!RegisterLadderControl(argv[2])) return 3;
    const BuiltImage built = BuildImage(argv[3], argv[4], std::wstring(argv[5]) + L"\\layouts-fixture.bin");
    if (!built.failure.empty()) {
        std::fprintf(stderr, "%s\n", built.failure.c_str());
        return 4;
    }
    const std::vector<uint8_t>& image = built.bytes;
    StandIn host;
    const int layout = std::wcstol(argv[6], nullptr, 10), width = std::wcstol(argv[7], nullptr, 10),
              height = std::wcstol(argv[8], nullptr, 10);
    if (const int failed = StartLoadedUndocked(host, argv[1], image, kEnglish, layout, width, height))
        return failed;
    EditorCaughtUp(host);
    HWND view = ::GetDlgItem(host.Editor(), kViewId);
    HWND column = FindChild(host.Editor(), L"MainMenu", false);
    HWND bar = FindChild(host.Editor(), L"PullDownMenu", false);
    if (!view || !column || !bar) return 8;
    RECT client;
    ::GetClientRect(view, &client);
    std::printf("view %ld %ld\n", client.right, client.bottom);

    PrintPlace("menu", "preview", column, view);
    PrintRows("preview", column);
    PrintPlace("bar", "preview", bar, view);

    PostKey(view, VK_SPACE);
    PumpPlainUntil([&] { return Shown(bar); });
    EditorCaughtUp(host);
    PrintPlace("menu", "edit", column, view);
    PrintRows("edit", column);
    PrintPlace("bar", "edit", bar, view);

    PrintCaptions(kEnglish, column, bar);
    for (const uint32_t language : {kJapanese, kEnglish}) {
        host.SendWord(kLocale, language);
        EditorCaughtUp(host);
        PrintCaptions(language, column, bar);
    }

    CloseAndPrintLog(host);
    return 0;
}
