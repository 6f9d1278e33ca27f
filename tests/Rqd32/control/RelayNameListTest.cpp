// The relay name list in-process over a core of its own, with the control module's templates: no member of
// the control opens it for relays.
#include "Rqd32/control/CDlgRelayNameList.h"
#include "Rqd32/control/CRqd32AlertDlg.h"
#include "Rqd32/control/CRqd32App.h"
#include "Rqd32/model/CLadderCore.h"
#include "classlib/AfxResource.h"
#include "classlib/ModalHook.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

// The module's own objects, which live in the control module: no language texts here, one alert.
CRqd32App* Rqd32App() { return nullptr; }
CRqd32AlertDlg theAlertDlg;

namespace {

std::wstring Cell(HWND list, int row, int column) {
    wchar_t text[128] = {};
    LVITEMW it{};
    it.iSubItem = column;
    it.pszText = text;
    it.cchTextMax = 128;
    ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&it));
    return text;
}

TEST(RelayNameList, RowsFollowTheValidRelaysFromTheFirstToTheLastArea) {
    std::wstring dll = L"Z:";
    for (char c : std::string(RQD32_BIN_DIR)) dll += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    HMODULE module = ::LoadLibraryExW((dll + L"\\Rqd32.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(module);
    AfxSetResourceHandle(module);
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);

    CLadderCore core;
    ASSERT_EQ(core.SetRelayShortName(10010, u"START", kKindRelay), 0);
    ASSERT_EQ(core.SetRelayShortName(87010, u"LAMP", kKindRelay), 0);
    CDlgRelayNameList dialog(core, nullptr, 1);
    EXPECT_EQ(dialog.SetListType(5), -1);
    ASSERT_EQ(dialog.SetListType(kKindRelay), 0);
    std::wstring caption, firstRows, lastRow, area1, upper;
    AfxAnswerNextModal(AfxModalKey(118), IDOK, [&](HWND d) {
        wchar_t text[64] = {};
        ::GetWindowTextW(d, text, 64);
        caption = text;
        HWND list = ::GetDlgItem(d, 1043);
        for (int r = 0; r < 9; ++r) firstRows += Cell(list, r, 0) + L" ";
        const int rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        lastRow = Cell(list, rows - 1, 0);
        LVFINDINFOW find{LVFI_STRING, L"#10010"};
        const int at =
            static_cast<int>(::SendMessageW(list, LVM_FINDITEMW, -1, reinterpret_cast<LPARAM>(&find)));
        area1 = Cell(list, at - 1, 0) + L" " + Cell(list, at, 0) + L" " + Cell(list, at, 1);
        find.psz = L"#87010";
        const int lamp =
            static_cast<int>(::SendMessageW(list, LVM_FINDITEMW, -1, reinterpret_cast<LPARAM>(&find)));
        upper = lamp < 0 ? L"<none>" : Cell(list, lamp, 1);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    AfxSetResourceHandle(nullptr);
    ::FreeLibrary(module);
    EXPECT_EQ(caption, L"ﾘﾚｰ名称一覧");
    EXPECT_EQ(firstRows, L"#00010 #00011 #00012 #00013 #00014 #00015 #00016 #00017 #00020 ");
    EXPECT_EQ(area1, L"#05127 #10010 START");
    EXPECT_EQ(upper, L"LAMP") << "87010-87207 have rows";
    EXPECT_EQ(lastRow, L"#90327");
}

} // namespace
