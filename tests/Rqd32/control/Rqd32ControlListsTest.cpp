// The control's reference lists, driven through the modal-answer hook inside their modal loops: the relay
// and register use reference, with its table, searches and used lines.
#include "tests/Rqd32/control/Rqd32ControlHarness.h"
#include "tests/support/MessagePump.h"

using namespace rqd32_test;

namespace {

constexpr DISPID kDisplayRelayList = 129, kDisplayRegisterList = 215;

// The selected column a row's data holds, or -1.
int SelectedColumnOf(uint32_t data) {
    return (data & 0x80000000u) ? static_cast<int>((data >> 27) & 0xF) : -1;
}
// The state code of a state column (from 1).
int StateOf(uint32_t data, int column) { return static_cast<int>((data >> (2 * (column - 1))) & 3); }

void Search(HWND dialog, const wchar_t* number) {
    HWND edit = ::GetDlgItem(dialog, 1013);
    ::SetFocus(edit);
    ::SetWindowTextW(edit, number);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(239, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, 239)));
}

} // namespace

TEST_F(Rqd32ControlTest, UseReferenceColoursUsedRelaysSearchesThemAndListsTheirLines) {
    // #20012 in both sections (twice in one user line), #90012 only in the system ladder.
    LoadedControl loaded(
        L"LadderMapFileReference", 300,
        ImageOf(fx::List().Append(fx::SimpleLine(20012, 30)).Append(fx::SimpleLine(90012, 31)),
                fx::List()
                    .Append(fx::List().Str(20012).Or(20012).Or(20012).Out(40))
                    .Append(fx::SimpleLine(20012, 41))));
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    control.Call(223, {I4(0), I4(1)}); // English texts
    control.Call(220, {I4(0)});
    control.Put(15, I2(2));

    struct Seen {
        std::wstring caption, headers, number;
        int items = 0, rows = 0, item = -1, column = -1, state = -1;
        std::vector<std::wstring> lines;
    };
    const auto look = [](HWND d, int row) {
        HWND table = ::GetDlgItem(d, 225);
        Seen s;
        s.caption = Caption(d);
        s.headers = ListHeaders(table);
        s.items = static_cast<int>(::SendDlgItemMessageW(d, 1093, CB_GETCOUNT, 0, 0));
        s.item = static_cast<int>(::SendDlgItemMessageW(d, 1093, CB_GETCURSEL, 0, 0));
        s.rows = static_cast<int>(::SendMessageW(table, LVM_GETITEMCOUNT, 0, 0));
        const uint32_t data = ListRowData(table, row);
        s.column = SelectedColumnOf(data);
        s.state = s.column > 0 ? StateOf(data, s.column) : -1;
        s.number = ItemText(d, 208);
        s.lines = ListBoxItems(d, 1043);
        return s;
    };
    Seen opened, found, other, accepted, last;
    std::wstring refused[2], firstRow;
    AfxAnswerNextModal(AfxModalKey(147), IDCANCEL, [&](HWND d) {
        opened = look(d, 0);
        firstRow = ListCell(::GetDlgItem(d, 225), 1, 0);
        Search(d, L"20012");
        found = look(d, 0);
        Search(d, L"27015");
        other = look(d, 0);
        Search(d, L"12345");
        accepted = look(d, 233);
        for (int i = 0; i < 2; ++i) {
            AfxAnswerNextModal(AfxModalKey(148), IDOK,
                               [&, i](HWND alert) { refused[i] = ItemText(alert, 1097); });
            Search(d, i == 0 ? L"15130" : L"20008");
        }
        // The last area has no combo item: the used lines and the number follow the area shown.
        Search(d, L"90012");
        last = look(d, 0);
    });
    EXPECT_EQ(control.Long(kDisplayRelayList), IDCANCEL);

    EXPECT_EQ(opened.caption, L"Relay use list");
    EXPECT_EQ(opened.headers, L"|7|6|5|4|3|2|1|0");
    EXPECT_EQ(opened.items, 12);
    EXPECT_EQ(opened.item, 0);
    EXPECT_EQ(opened.rows, 512) << "the first area's blocks";
    EXPECT_EQ(firstRow, L"20");
    EXPECT_EQ(opened.column, 1);
    EXPECT_EQ(opened.number, L"17");

    EXPECT_EQ(found.item, 2);
    EXPECT_EQ(found.column, 6);
    EXPECT_EQ(found.state, 3) << "used in both sections";
    EXPECT_EQ(found.number, L"20012");
    // Each line once: the contacts of line 0 (STR and two ORs) share one symbol.
    ASSERT_EQ(found.lines.size(), 3u);
    EXPECT_EQ(found.lines[0].substr(0, 8), L"S:00000 ");
    EXPECT_EQ(found.lines[1].substr(0, 8), L"U:00000 ");
    EXPECT_EQ(found.lines[2].substr(0, 8), L"U:00001 ");

    EXPECT_EQ(other.item, 10);
    EXPECT_EQ(other.column, 3);
    EXPECT_EQ(other.state, 0);
    EXPECT_TRUE(other.lines.empty());
    EXPECT_EQ(accepted.item, 1);
    EXPECT_EQ(accepted.column, 3);
    EXPECT_EQ(refused[0], L"The setting (Search No.) is not valid.");
    EXPECT_EQ(refused[1], L"The setting (Search No.) is not valid.");

    EXPECT_EQ(last.item, 0);
    EXPECT_EQ(last.rows, 32);
    EXPECT_EQ(last.column, 6);
    EXPECT_EQ(last.state, 1) << "red: the system ladder only";
    EXPECT_EQ(last.number, L"90012");
    ASSERT_EQ(last.lines.size(), 1u);
    EXPECT_EQ(last.lines[0].substr(0, 8), L"S:00001 ");

    // Registers: columns 9 to 0 and all of M000-M999 whichever hundred is chosen.
    std::wstring headers, rowText;
    int rows = 0, selectedRow = -1, selectedColumn = -1;
    AfxAnswerNextModal(AfxModalKey(147), IDCANCEL, [&](HWND d) {
        HWND table = ::GetDlgItem(d, 225);
        headers = ListHeaders(table);
        SelectComboItem(d, 1093, 5);
        rows = static_cast<int>(::SendMessageW(table, LVM_GETITEMCOUNT, 0, 0));
        rowText = ListCell(table, 99, 0);
        for (int r = 0; r < rows; ++r)
            if (SelectedColumnOf(ListRowData(table, r)) >= 0) {
                selectedRow = r;
                selectedColumn = SelectedColumnOf(ListRowData(table, r));
            }
    });
    EXPECT_EQ(control.Long(kDisplayRegisterList), IDCANCEL);
    EXPECT_EQ(headers, L"|9|8|7|6|5|4|3|2|1|0");
    EXPECT_EQ(rows, 100);
    EXPECT_EQ(rowText, L"990");
    EXPECT_EQ(selectedRow, 50);
    EXPECT_EQ(selectedColumn, 10);
}

TEST_F(Rqd32ControlTest, RegisterNameListShowsEveryRegisterAndStoresNamesWithoutCommas) {
    LoadedControl loaded(L"LadderMapFileNames", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    control.Call(223, {I4(0), I4(1)});
    control.Call(220, {I4(0)});
    control.Put(15, I2(1));
    constexpr DISPID kDisplayRegisterNameList = 200;

    int rows = 0;
    std::wstring first, last, named, refused, afterRefused, stored, selected;
    AfxAnswerNextModal(AfxModalKey(118), IDOK, [&](HWND d) {
        HWND list = ::GetDlgItem(d, 1043);
        rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        first = ListCell(list, 0, 0);
        last = ListCell(list, rows - 1, 0);
        named = ListCell(list, 12, 0);
        // Down with no row selected shows row 0.
        NMLVKEYDOWN key{{list, 1043, LVN_KEYDOWN}, VK_DOWN, 0};
        ::SendMessageW(d, WM_NOTIFY, 1043, reinterpret_cast<LPARAM>(&key));
        selected = ItemText(d, 1011);
        // A comma is refused with the message and nothing is stored.
        ::SetDlgItemTextW(d, 1011, L"7");
        ::SetDlgItemTextW(d, 1012, L"A,B");
        AfxAnswerNextModal(AfxModalKey(148), IDOK, [&](HWND alert) { refused = ItemText(alert, 1097); });
        ::SendMessageW(d, WM_COMMAND, 1000, 0);
        afterRefused = ListCell(list, 7, 1);
        ::SetDlgItemTextW(d, 1012, L"PUMP");
        ::SetDlgItemTextW(d, 1013, L"Coolant pump");
        ::SendMessageW(d, WM_COMMAND, 1000, 0);
        stored = ListCell(list, 7, 1) + L"|" + ListCell(list, 7, 2);
    });
    control.Call(kDisplayRegisterNameList);
    EXPECT_EQ(rows, 1000);
    EXPECT_EQ(first, L"M000");
    EXPECT_EQ(last, L"M999");
    EXPECT_EQ(named, L"M012");
    EXPECT_EQ(selected, L"0");
    EXPECT_EQ(refused, L"A name of 7 holds a comma (,), which names cannot hold.");
    EXPECT_EQ(afterRefused, L"");
    EXPECT_EQ(stored, L"PUMP|Coolant pump");
    EXPECT_EQ(control.Long(53), -1) << "the names changed";

    // At access level -1 the stored names can only be read.
    control.Put(15, I2(-1));
    bool editable = true;
    AfxAnswerNextModal(AfxModalKey(118), IDOK, [&](HWND d) {
        editable = false;
        for (int id : {1011, 1012, 1013, 1000, 1002})
            editable |= ::IsWindowEnabled(::GetDlgItem(d, id)) != FALSE;
        named = ListCell(::GetDlgItem(d, 1043), 7, 1);
    });
    control.Call(kDisplayRegisterNameList);
    EXPECT_FALSE(editable);
    EXPECT_EQ(named, L"PUMP");
}

TEST_F(Rqd32ControlTest, LineListShowsTheLinesOfBothSectionsByPartAndJumpsAcrossSections) {
    // #00010: system line 0, user lines 0 and 3 as a contact and user line 2 as the coil.
    LoadedControl loaded(
        L"LadderMapFileLineList", 300,
        ImageOf(fx::List().Append(fx::SimpleLine(10, 30)), fx::List()
                                                               .Append(fx::SimpleLine(10, 20))
                                                               .Append(fx::SimpleLine(11, 21))
                                                               .Append(fx::SimpleLine(12, 10))
                                                               .Append(fx::SimpleLine(10, 22))));
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    control.Call(223, {I4(0), I4(1)});
    control.Call(220, {I4(0)});
    control.Put(15, I2(1));
    constexpr DISPID kDisplayRelayUseLineList = 127, kSetSystemLadder = 131;
    ASSERT_EQ(control.Long(kSetSystemLadder), 0);

    // The cells in order, each as "text:state" (1 red, 2 blue), up to the first empty one.
    const auto cells = [](HWND table) {
        std::wstring out;
        for (int i = 0; i < 20; ++i) {
            const std::wstring text = ListCell(table, i / 5, 1 + i % 5);
            if (text.empty()) break;
            out += text + L":" + std::to_wstring((ListRowData(table, i / 5) >> (2 * (i % 5))) & 3) + L" ";
        }
        return out;
    };
    std::wstring caption, target, tree, all, coil;
    int parts = 0, rows = 0;
    AfxAnswerNextModal(AfxModalKey(207), IDOK, [&](HWND d) {
        caption = Caption(d);
        target = ListBoxItems(d, 1043).at(0);
        HWND treeView = ::GetDlgItem(d, 210);
        HTREEITEM root = reinterpret_cast<HTREEITEM>(::SendMessageW(treeView, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        wchar_t text[64] = {};
        TVITEMW item{TVIF_TEXT, root};
        item.pszText = text;
        item.cchTextMax = 64;
        ::SendMessageW(treeView, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        tree = text;
        parts = static_cast<int>(::SendMessageW(treeView, TVM_GETCOUNT, 0, 0)) - 1;
        HWND table = ::GetDlgItem(d, 225);
        rows = static_cast<int>(::SendMessageW(table, LVM_GETITEMCOUNT, 0, 0));
        all = cells(table);
        // The first palette part, the coil, restricts the table to the line where #00010 is the coil.
        HTREEITEM out = reinterpret_cast<HTREEITEM>(
            ::SendMessageW(treeView, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
        ::SendMessageW(treeView, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(out));
        coil = cells(table);
        // A double click on the blue 2 while the system ladder is current.
        control.events.clear();
        ::SendMessageW(d, WM_USER + 4, 0, 1);
    });
    EXPECT_EQ(control.Long(kDisplayRelayUseLineList, {I4(10)}), 0);
    EXPECT_EQ(caption, L"Reference lines");
    EXPECT_EQ(target, L"#00010");
    EXPECT_EQ(tree, L"all");
    EXPECT_EQ(parts, 26);
    EXPECT_EQ(rows, 200);
    EXPECT_EQ(all, L"0:1 0:2 2:2 3:2 ");
    EXPECT_EQ(coil, L"2:2 ");
    // The switch to the user ladder comes first, then the jump, posted to the control.
    PumpPlain();
    std::vector<Event> moves;
    for (const Event& e : control.events)
        if (e.id == 6 || e.id == kChangeCurrentLine) moves.push_back(e);
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves.front().id, 6) << "ChangeCurrentLadderType";
    EXPECT_EQ(moves.front().args, std::vector<long>{1});
    EXPECT_EQ(moves.back().id, kChangeCurrentLine);
    EXPECT_EQ(moves.back().args, std::vector<long>{2});
    EXPECT_EQ(control.Long(165), 1);
    EXPECT_EQ(control.Long(43), 2);

    // Without a number the number dialog asks first; Cancel opens nothing.
    AfxAnswerNextModal(AfxModalKey(221), IDCANCEL);
    EXPECT_EQ(control.Long(kDisplayRelayUseLineList, {I4(-1)}), 0);
}

TEST_F(Rqd32ControlTest, LineListAddsRowsPastTheThousandthLine) {
    fx::List user;
    for (int i = 0; i < 1003; ++i) user.Append(fx::SimpleLine(10, 20));
    LoadedControl loaded(L"LadderMapFileManyLines", 300, ImageOf(fx::List(), user));
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    ASSERT_EQ(control.Long(45), 1003);
    int rows = 0;
    std::wstring lastCells;
    AfxAnswerNextModal(AfxModalKey(207), IDOK, [&](HWND d) {
        HWND table = ::GetDlgItem(d, 225);
        rows = static_cast<int>(::SendMessageW(table, LVM_GETITEMCOUNT, 0, 0));
        for (int c = 1; c <= 5; ++c) lastCells += ListCell(table, 200, c) + L"|";
    });
    control.Long(127, {I4(10)}); // DisplayRelayUseLineList
    EXPECT_EQ(rows, 201);
    EXPECT_EQ(lastCells, L"1000|1001|1002|||");
}

// In single-line editing a double click on a used line only says so, in the control's one alert: it stands
// over the list dialog (which takes no input meanwhile) and hands the focus back to it when answered, and
// ClearDialog ends it as it ends the dialog, without its button. Both lists that jump to a line, by the
// double click each of them takes.
TEST_F(Rqd32ControlTest, TheSingleLineEditingNoticeIsTheControlsAlertOverItsList) {
    constexpr DISPID kDisplayRelayUseLineList = 127, kDisplayRelayList = 129, kChangeEditMode = 216,
                     kClearDialog = 225;
    constexpr INT_PTR kNoButton = 0x7777; // a command the alert does not know: only ClearDialog can end it
    struct Case {
        const char* name;
        UINT dialog;
        bool clear;
    };
    const Case cases[] = {
        {"use reference, answered", 147, false},
        {"use reference, cleared", 147, true},
        {"line list, answered", 207, false},
        {"line list, cleared", 207, true},
    };
    // A double click on the dialog's first used line; the window that held the focus before it.
    const auto doubleClick = [](HWND d, UINT dialog) {
        if (dialog == 147) {
            Search(d, L"20012");
            HWND lines = ::GetDlgItem(d, 1043);
            ::SendMessageW(lines, LB_SETCURSEL, 0, 0);
            ::SetFocus(lines);
            ::SendMessageW(d, WM_COMMAND, MAKEWPARAM(1043, LBN_DBLCLK), reinterpret_cast<LPARAM>(lines));
            return lines;
        }
        HWND table = ::GetDlgItem(d, 225);
        ::SetFocus(table);
        ::SendMessageW(d, WM_USER + 4, 0, 1);
        return table;
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring map = L"LadderMapFileSingleLine" + std::to_wstring(++round);
        LoadedControl loaded(map.c_str(), 300,
                             ImageOf(fx::List().Append(fx::SimpleLine(20012, 30)),
                                     fx::List().Append(fx::SimpleLine(20012, 40))));
        ASSERT_TRUE(loaded.ok);
        Control& control = loaded.control;
        control.Call(223, {I4(0), I4(1)}); // English texts
        control.Call(220, {I4(0)});
        control.Put(15, I2(2));
        control.Call(kChangeEditMode);
        std::wstring text;
        bool dialogTookInput = true, alertEnded = false;
        HWND focusBefore = nullptr, focusAfter = nullptr;
        AfxAnswerNextModal(AfxModalKey(c.dialog), IDCANCEL, [&](HWND d) {
            AfxAnswerNextModal(AfxModalKey(148), c.clear ? kNoButton : IDOK, [&, d](HWND alert) {
                text = ItemText(alert, 1097);
                dialogTookInput = ::IsWindowEnabled(d) != FALSE;
                if (c.clear) control.Call(kClearDialog);
            });
            focusBefore = doubleClick(d, c.dialog);
            alertEnded = true;
            focusAfter = ::GetFocus();
        });
        control.events.clear();
        if (c.dialog == 147)
            control.Long(kDisplayRelayList);
        else
            control.Long(kDisplayRelayUseLineList, {I4(20012)});
        EXPECT_EQ(text, L"Not available while a line is being edited.");
        EXPECT_FALSE(dialogTookInput) << "the list stayed enabled under its alert";
        EXPECT_TRUE(alertEnded);
        if (!c.clear) EXPECT_EQ(focusAfter, focusBefore) << "the focus did not come back to the list";
        PumpPlain();
        for (const Event& e : control.events) EXPECT_NE(e.id, kChangeCurrentLine) << "the notice jumped";
    }
}
