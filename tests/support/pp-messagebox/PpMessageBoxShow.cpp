// Shows the pendant message box in one mode, for screenshots: it stays until it is closed as its mode
// allows, or until the process is ended.
//
//   PpMessageBoxShow <mode> [language number]     (mode in decimal or 0x hexadecimal)
#include "VpxMain/base/CQvPpMessageBox.h"
#include "classlib/CWinApp.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/LanguageText.h"

#include <shellapi.h>

#include <cwchar>

namespace {
CWinApp g_app(L"PpMessageBoxShow");
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 2;
    int mode = static_cast<int>(wcstol(argv[1], nullptr, 0));
    int language = argc > 2 ? static_cast<int>(wcstol(argv[2], nullptr, 0)) : 0;
    CQvLanguage text;
    text.SetLanguageId(language);
    if (const LanguageRow* row = FindLanguageRow(language)) {
        text.SetFontName(CString::FromUtf16(row->font));
        text.SetCharBytes(row->charBytes);
    }
    CQvPpMessageBox box;
    box.SetMode(mode);
    LocalFree(argv);
    return static_cast<int>(box.DoModal());
}
