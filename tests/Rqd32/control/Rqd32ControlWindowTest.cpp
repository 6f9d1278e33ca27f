// The control's window: the alert's layout, the preview and the editing grid as pixels, mouse and keys on
// the grid, the cursors and labels of the module and the property pages.
#include "tests/Rqd32/control/Rqd32ControlHarness.h"

#include "Rqd32/model/CLadderCore.h"
#include "Rqd32/model/PartLabelIds.h"
#include "Rqd32/model/PartsTable.h"
#include "shared/LadderImageLayout.h"
#include "shared/LanguageTextFile.h"
#include "tests/Rqd32/model/LadderFixtures.h"

using namespace rqd32_test;

namespace {

// The alert's layout, read while it is open from a timer of the thread.
struct AlertProbe {
    static inline bool seen = false;
    static inline RECT dialog, message, first, second;
    static inline bool secondVisible = true;
    static inline std::wstring firstLabel, secondLabel;
    static inline long widestLine = 0;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND alert = ::FindWindowW(L"#32770", L"Rqd32 Control");
        if (!alert) return;
        ::KillTimer(nullptr, id);
        seen = true;
        ::GetClientRect(alert, &dialog);
        auto place = [&](int item, RECT& r) {
            ::GetWindowRect(::GetDlgItem(alert, item), &r);
            ::MapWindowPoints(nullptr, alert, reinterpret_cast<POINT*>(&r), 2);
        };
        place(1097, message);
        place(IDOK, first);
        place(IDCANCEL, second);
        secondVisible = ::IsWindowVisible(::GetDlgItem(alert, IDCANCEL)) != FALSE;
        wchar_t label[64] = {};
        ::GetDlgItemTextW(alert, IDOK, label, 64);
        firstLabel = label;
        ::GetDlgItemTextW(alert, IDCANCEL, label, 64);
        secondLabel = label;
        // The widest line of the message in the message's own font.
        HWND item = ::GetDlgItem(alert, 1097);
        wchar_t text[1024] = {};
        ::GetWindowTextW(item, text, 1024);
        HDC dc = ::GetDC(item);
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(item, WM_GETFONT, 0, 0)));
        widestLine = 0;
        std::wstring all = text;
        for (size_t start = 0;;) {
            size_t end = all.find(L'\n', start);
            std::wstring line = all.substr(start, end == std::wstring::npos ? end : end - start);
            SIZE size{};
            ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
            widestLine = std::max<long>(widestLine, size.cx);
            if (end == std::wstring::npos) break;
            start = end + 1;
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(item, dc);
        // Esc: the press alone leaves the alert open, the release ends it.
        ::PostMessageW(::GetDlgItem(alert, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
        ::PostMessageW(::GetDlgItem(alert, IDOK), WM_KEYUP, VK_ESCAPE, 0);
    }
};

// A ladder whose compile fails (one coil twice) in a control with these text slots loaded (slot, language
// number), the last one chosen: Compile2 asks whether to jump to the error while the alert probe looks at
// the box. Slot 0 is chosen again afterwards for the tests that follow.
void AskWhetherToJump(const wchar_t* blockName, std::initializer_list<std::pair<long, long>> languages,
                      VARIANT_BOOL& jump) {
    std::vector<uint8_t> image = fx::ImageOfSections(
        fx::List(), fx::List().Append(fx::SimpleLine(10, 20)).Append(fx::SimpleLine(11, 20)));
    image.resize(ladder_image::kImageBytes, 0);
    SharedBlock block(blockName, ladder_image::kMapFileBytes, image);
    Control control(true);
    Text name(blockName), file(L"x");
    ASSERT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
    ASSERT_EQ(control.Long(27, {file.v}), 0);
    for (const auto& [slot, language] : languages) {
        control.Call(223, {I4(slot), I4(language)});
        control.Call(220, {I4(slot)});
    }
    AlertProbe::seen = false;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &AlertProbe::Tick);
    VARIANT ref;
    ref.vt = VT_BOOL | VT_BYREF;
    ref.pboolVal = &jump;
    EXPECT_EQ(control.Long(204, {ref}), -1);
    ::KillTimer(nullptr, timer);
    control.Call(220, {I4(0)});
}

TEST_F(Rqd32ControlTest, AlertWithOneButtonCentresItAndEndsOnEscRelease) {
    Control control(true);
    AlertProbe::seen = false;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &AlertProbe::Tick);
    EXPECT_EQ(control.Long(40, {I2(0)}), -1);
    ::KillTimer(nullptr, timer);
    ASSERT_TRUE(AlertProbe::seen);
    EXPECT_FALSE(AlertProbe::secondVisible);
    const long centre = (AlertProbe::dialog.left + AlertProbe::dialog.right) / 2;
    EXPECT_LE(std::labs((AlertProbe::first.left + AlertProbe::first.right) / 2 - centre), 1);
    EXPECT_EQ(AlertProbe::first.right - AlertProbe::first.left, 100);
    EXPECT_EQ(AlertProbe::message.left, 50);
    EXPECT_EQ(AlertProbe::message.top, 10);
    EXPECT_EQ(AlertProbe::first.top, AlertProbe::message.bottom + 10);
    EXPECT_GE(AlertProbe::message.right - AlertProbe::message.left, 209) << "the minimum width";
}

TEST_F(Rqd32ControlTest, AlertWithTwoButtonsTakesTheLanguageLabelsAndIsAsWideAsItsLongestLine) {
    // Language 0xFFFF (no language) reads the English file.
    VARIANT_BOOL jump = VARIANT_TRUE;
    AskWhetherToJump(L"LadderMapFileTwice", {{0, 0xFFFF}}, jump);
    ASSERT_TRUE(AlertProbe::seen);
    EXPECT_EQ(jump, VARIANT_FALSE) << "Esc answers No";
    EXPECT_TRUE(AlertProbe::secondVisible);
    EXPECT_EQ(AlertProbe::firstLabel, L"Yes");
    EXPECT_EQ(AlertProbe::secondLabel, L"No");
    EXPECT_EQ(AlertProbe::second.left - AlertProbe::first.left, 150);
    const long centre = (AlertProbe::dialog.left + AlertProbe::dialog.right) / 2;
    EXPECT_LE(std::labs((AlertProbe::first.left + AlertProbe::second.right) / 2 - centre), 1);
    const long width = AlertProbe::message.right - AlertProbe::message.left;
    const long expected = AlertProbe::widestLine < 350 ? 356 + 3 : std::min(AlertProbe::widestLine, 560L) + 3;
    EXPECT_EQ(width, expected) << "widest line " << AlertProbe::widestLine;
}

// A text of the control's Japanese language file as Windows decodes code page 932.
std::wstring JapaneseText(uint16_t id) {
    std::wstring path = DllPath();
    path.resize(path.find_last_of(L'.'));
    path += L"_JP.lng";
    HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return L"<no " + path + L">";
    std::string bytes(1 << 16, '\0');
    DWORD got = 0;
    ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    ::CloseHandle(file);
    bytes.resize(got);
    for (const auto& e : language_text::ParseFile(bytes, [](std::string_view line) {
             std::u16string text(line.size(), u'\0');
             const int n = ::MultiByteToWideChar(932, 0, line.data(), static_cast<int>(line.size()),
                                                 reinterpret_cast<wchar_t*>(text.data()),
                                                 static_cast<int>(text.size()));
             text.resize(n > 0 ? n : 0);
             return text;
         }))
        if (e.id == id) return std::wstring(e.text.begin(), e.text.end());
    return L"<no text " + std::to_wstring(id) + L">";
}

} // namespace

// The Japanese file is read in code page 932 whatever the system's ANSI code page (the test prefix's is
// not 932): the alert's buttons say what the file says.
TEST_F(Rqd32ControlTest, JapaneseTextsAreReadInTheirOwnCodePage) {
    // English in text slot 0 (as the other tests have it), Japanese merged in as slot 1 and chosen.
    VARIANT_BOOL jump = VARIANT_TRUE;
    AskWhetherToJump(L"LadderMapFileJapanese", {{0, 1}, {1, 0}}, jump);
    ASSERT_TRUE(AlertProbe::seen);
    EXPECT_EQ(AlertProbe::firstLabel, JapaneseText(1017));
    EXPECT_EQ(AlertProbe::secondLabel, JapaneseText(1018));
    EXPECT_EQ(AlertProbe::firstLabel, L"\x306F\x3044") << "the file's Yes";
}

TEST_F(Rqd32ControlTest, GridMovesAndClicksReachTheEditLayerThroughTheWindow) {
    SharedBlock block(L"LadderMapFileGrid", ladder_image::kMapFileBytes, FixtureImage());
    Control control(true);
    Text name(L"LadderMapFileGrid"), file(L"ladder.bin");
    ASSERT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
    ASSERT_EQ(control.Long(27, {file.v}), 0);
    HWND w = control.Window();
    control.Put(15, I2(1)); // AccessLevel
    control.Call(216);      // ChangeEditMode
    control.Call(226);      // SetMatrixSize, as the editor calls it after a mode change
    RECT client{};
    ::GetClientRect(w, &client);
    // Edit margins 28 and 20, ten columns over the width less the margin and 16 pixels, rows of 32.
    const int cellWidth = (client.right - 28 - 16) / 10;
    ASSERT_GT(cellWidth, 0);
    const auto centre = [&](int col, int row) {
        return MAKELPARAM(28 + cellWidth * col + cellWidth / 2, 20 + 32 * row + 16);
    };
    const auto index = [&](LPARAM p) {
        return control.Long(228, {I2(static_cast<short>(LOWORD(p))), I2(static_cast<short>(HIWORD(p)))});
    };
    EXPECT_EQ(index(centre(4, 6)), (6L << 16) | 4);
    EXPECT_EQ(index(MAKELPARAM(5, 5)), -1);
    EXPECT_EQ(control.Long(49), 0);

    // A release before any move after the edit-mode member is ignored; a move reports the cell.
    control.Call(85); // SetStrParts
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, centre(4, 6));
    ::SendMessageW(w, WM_LBUTTONUP, 0, centre(4, 6));
    EXPECT_EQ(control.Long(49), 0);
    control.events.clear();
    ::SendMessageW(w, WM_MOUSEMOVE, 0, centre(4, 6));
    ASSERT_FALSE(control.events.empty());
    bool reported = false;
    for (const Event& e : control.events) reported |= e.id == 4 && e.args == std::vector<long>{4, 6};
    EXPECT_TRUE(reported) << "MouseMoveOnMatrix (4, 6)";
    // Then a click places the contact.
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, centre(4, 6));
    ::SendMessageW(w, WM_LBUTTONUP, 0, centre(4, 6));
    EXPECT_EQ(control.Long(49), -1);
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, centre(7, 6));
    ::SendMessageW(w, WM_LBUTTONUP, 0, centre(7, 6));

    // A drag from one contact to the other lays the connection between them. The paint lays the cells out
    // over the whole width, which leaves these cells where they were.
    const auto inkBetween = [&]() {
        WindowPixels p(w);
        const int paintedWidth = (client.right - 28) / 10;
        return p.Count(0x000000, 28 + 5 * paintedWidth, 20 + 6 * 32 + 2, 28 + 7 * paintedWidth - 2,
                       20 + 7 * 32 - 2);
    };
    EXPECT_EQ(inkBetween(), 0);
    EXPECT_EQ(index(centre(7, 6)), (6L << 16) | 7);
    const LPARAM from = centre(4, 6), to = centre(7, 6);
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, from);
    ::SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(LOWORD(from) + 30, HIWORD(from)));
    ::SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, to);
    ::SendMessageW(w, WM_LBUTTONUP, 0, to);
    EXPECT_GT(inkBetween(), 40) << "a wire through columns 5 and 6";
    // Undo takes the connection away again, and the contacts stay.
    EXPECT_EQ(control.Long(167), 0);
    EXPECT_EQ(inkBetween(), 0);
}

TEST_F(Rqd32ControlTest, PreviewPaintsEachLineAsABandWithItsNumberBoxAndTheMonitorOverlay) {
    LoadedControl loaded(L"LadderMapFilePaint", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    ASSERT_EQ(control.Long(45), 6); // six one-row lines: bands 0-191, the rest of the window is filled
    HWND w = control.Window();
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    {
        WindowPixels p(w);
        // Number boxes: the cursor line (0) selected, the others in the window colour.
        EXPECT_EQ(p.At(4, 4), 0xFFCCCCu);
        for (int line = 1; line < 6; ++line) EXPECT_EQ(p.At(4, 32 * line + 4), window) << "line " << line;
        // Each band has its rung in black; none is red without the monitor.
        for (int line = 0; line < 6; ++line)
            EXPECT_GT(p.Count(kBlackPixel, 40, 32 * line + 2, 600, 32 * line + 30), 100) << "line " << line;
        EXPECT_EQ(p.Count(kRedPixel, 0, 0, 600, 192), 0);
        EXPECT_EQ(p.At(300, 250), 0xCCCCCCu) << "below the last line";
    }
    // The selection marks every selected line's box; a move repaints the old cursor line.
    control.events.clear();
    ::SendMessageW(w, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(w, WM_KEYUP, VK_DOWN, 0);
    {
        WindowPixels p(w);
        EXPECT_EQ(p.At(4, 4), window);
        EXPECT_EQ(p.At(4, 36), 0xFFCCCCu);
    }

    // The monitor draws a record for the first shown line of the user ladder; another line's record nothing.
    std::vector<uint8_t> record(152, 0);
    for (int column = 0; column < 10; ++column) record[2 + column] = 0x0F; // row 0: line 0
    VARIANT data;
    data.vt = VT_I4 | VT_BYREF;
    data.plVal = reinterpret_cast<LONG*>(record.data());
    control.Call(218, {Bool(true)}); // SetMonitoring
    const uint16_t ids[] = {0x8000, 0x8001, 0x0000};
    for (uint16_t id : ids) {
        record[0] = static_cast<uint8_t>(id);
        record[1] = static_cast<uint8_t>(id >> 8);
        control.Call(219, {data}); // Monitor
        WindowPixels p(w);
        if (id == 0x8000) {
            EXPECT_GT(p.Count(kRedPixel, 40, 2, 600, 30), 50) << "line 0 powered";
            EXPECT_EQ(p.Count(kRedPixel, 40, 34, 600, 192), 0) << "other lines unpowered";
        } else {
            EXPECT_EQ(p.Count(kRedPixel, 0, 0, 600, 192), 0) << std::hex << id;
        }
    }
}

TEST_F(Rqd32ControlTest, LinesAreFoundInTheStoreAsEditedAfterAPreviewPaint) {
    // Sixteen lines, every fourth with an OR branch (two words longer): a preview of twelve of them.
    const auto lines = [](int skipped) {
        fx::List user;
        for (int line = 0; line < 16; ++line) {
            if (line == skipped) continue;
            fx::List l;
            l.Str(10 + line);
            if (line % 4 == 3) l.Or(100 + line);
            user.Append(l.Out(70010 + 10 * line));
        }
        return ImageOf(fx::List(), user);
    };
    long expected = 0;
    {
        LoadedControl edited(L"LadderMapFileEdited", 480, lines(3));
        ASSERT_TRUE(edited.ok);
        ASSERT_EQ(edited.control.Long(69, {I2(12)}), 0); // FindFirstLine
        expected = edited.control.Long(44);              // GetCurrentStepNo
    }
    LoadedControl loaded(L"LadderMapFileBands", 480, lines(-1));
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    { WindowPixels painted(control.Window()); }
    // Deleting line 3 moves every later line: line 12 is then where the edited ladder has it, not where the
    // paint found it.
    control.Put(15, I2(1)); // AccessLevel
    ASSERT_EQ(control.Long(69, {I2(3)}), 0);
    ASSERT_EQ(control.Long(94), 0); // DelLine
    ASSERT_EQ(control.Long(45), 15);
    ASSERT_EQ(control.Long(69, {I2(12)}), 0);
    EXPECT_EQ(control.Long(44), expected);
}

// The display properties repaint the window at once; an editing colour waits for the next paint.
TEST_F(Rqd32ControlTest, OnlyTheDisplayPropertiesRepaintAtOnce) {
    LoadedControl loaded(L"LadderMapFileRepaint", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    HWND w = control.Window();
    struct Case {
        DISPID id;
        VARIANT value;
        bool repaints;
    };
    std::vector<Case> cases = {
        {1, Bool(false), true},  {14, Bool(false), true},   {21, Bool(true), true},
        {23, Bool(false), true}, {24, I4(0x00A000), false},
    };
    for (DISPID colour = 2; colour <= 13; ++colour) cases.push_back({colour, I4(0x123456), false});
    for (const auto& c : cases) {
        ::UpdateWindow(w);
        ASSERT_FALSE(::GetUpdateRect(w, nullptr, FALSE));
        control.Put(c.id, c.value);
        EXPECT_EQ(::GetUpdateRect(w, nullptr, FALSE) != FALSE, c.repaints) << "DISPID " << c.id;
    }
}

TEST_F(Rqd32ControlTest, EditingPaintsTheGridInTheControlsOwnFrameColour) {
    LoadedControl loaded(L"LadderMapFileEditPaint", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    HWND w = control.Window();
    WindowPixels preview(w);        // the drawability check reads the ladder as the preview last painted it
    EXPECT_EQ(control.Long(72), 0); // TopLine: line 0 into the grid
    control.Call(216);              // ChangeEditMode
    // Every row line of the eight rows is drawn, in the colour of MatrixFrameColor, changed or not.
    for (long colour : {0xFF0000L, 0x00A000L}) {
        control.Put(13, I4(colour));
        EXPECT_EQ(control.Get(13), colour);
        WindowPixels p(w);
        for (int row = 0; row <= 8; ++row)
            EXPECT_EQ(p.At(28 + 5, 20 + 32 * row), static_cast<COLORREF>(colour)) << "row line " << row;
        // The contact of the line in the first cell is black.
        EXPECT_GT(p.Count(kBlackPixel, 29, 21, 28 + 40, 20 + 31), 5);
    }
    // No frame: the grid starts at the corner.
    control.Put(14, Bool(false));
    WindowPixels p(w);
    EXPECT_EQ(p.Count(0x00A000, 0, 0, p.Width() - 20, 290), 0);
}

TEST_F(Rqd32ControlTest, EditingKeysMoveTheGridCursorAndSpaceActsAtIt) {
    LoadedControl loaded(L"LadderMapFileKeys", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    HWND w = control.Window();
    WindowPixels preview(w);
    control.Put(15, I2(1)); // AccessLevel
    EXPECT_EQ(control.Long(72), 0);
    control.Call(216); // ChangeEditMode
    control.Call(85);  // SetStrParts: the cursor highlight in InsPartsColor at (0, 0)
    const COLORREF highlight = static_cast<COLORREF>(control.Get(3));
    RECT client{};
    ::GetClientRect(w, &client);
    const int cellWidth = (client.right - 28) / 10;
    const auto centre = [&](const WindowPixels& p, int col, int row) {
        return p.At(28 + cellWidth * col + cellWidth / 2, 20 + 32 * row + 28);
    };
    const auto inkIn = [&](const WindowPixels& p, int col, int row) {
        const int left = 28 + cellWidth * col, top = 20 + 32 * row;
        return p.Count(kBlackPixel, left + 3, top + 3, left + cellWidth - 3, top + 29);
    };
    const auto key = [&](UINT vk) {
        control.events.clear();
        ::SendMessageW(w, WM_KEYDOWN, vk, 0);
        ::SendMessageW(w, WM_KEYUP, vk, 0);
        ASSERT_FALSE(control.events.empty());
        EXPECT_EQ(control.events.back().id, kChangeCurrentLine);
    };
    for (UINT vk : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_DOWN, VK_DOWN, VK_DOWN, VK_UP})
        key(vk);
    {
        WindowPixels p(w);
        EXPECT_EQ(centre(p, 3, 2), highlight);
        EXPECT_NE(centre(p, 0, 0), highlight);
        EXPECT_EQ(inkIn(p, 3, 2), 0);
    }
    EXPECT_EQ(control.Long(49), 0);
    key(VK_SPACE);
    EXPECT_EQ(control.Long(49), -1) << "the line is changed";
    control.Call(85); // a fresh mode change moves the highlight back to the corner
    {
        WindowPixels p(w);
        EXPECT_GT(inkIn(p, 3, 2), 5) << "a contact at (3, 2)";
    }

    // Back to the preview (the edit is dropped) and into editing again: the cursor starts at the corner.
    control.Call(217); // ChangePreviewMode
    control.Call(216); // ChangeEditMode
    control.Call(85);
    key(VK_DOWN);
    key(VK_SPACE);
    {
        WindowPixels p(w);
        EXPECT_GT(inkIn(p, 0, 1), 5) << "a contact at (0, 1)";
        EXPECT_EQ(inkIn(p, 3, 3), 0);
    }

    // After SetModeInsParts a part member chooses the part but places nothing; the line still counts as
    // edited.
    control.Call(217);
    control.Call(216);
    EXPECT_EQ(control.Long(49), 0);
    control.Call(77); // SetModeInsParts
    control.Call(85);
    EXPECT_EQ(control.Long(63), -1) << "IsPartsSTR";
    key(VK_DOWN);
    const auto inkInGrid = [&] {
        WindowPixels p(w);
        int ink = 0;
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 10; ++col) ink += inkIn(p, col, row);
        return ink;
    };
    const int before = inkInGrid();
    key(VK_SPACE);
    EXPECT_EQ(inkInGrid(), before) << "nothing placed";
    EXPECT_EQ(control.Long(49), -1) << "the line is changed";
}

TEST_F(Rqd32ControlTest, EveryCursorThePartsAskForAndThePartLabelsAreResourcesOfTheModule) {
    std::vector<int> ids{kCursorConnect};
    for (const PartsTableRow& row : PartsTable())
        if (row.cursorId >= 0) ids.push_back(row.cursorId);
    for (int id : ids) {
        HANDLE cursor = ::LoadImageW(Library(), MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE);
        EXPECT_TRUE(cursor) << "cursor " << id;
        if (cursor) ::DestroyCursor(static_cast<HCURSOR>(cursor));
    }
    const struct {
        UINT id;
        const wchar_t* text;
    } labels[] = {{IDS_LABEL_CNT, L"CNT"}, {IDS_LABEL_GRP, L"GRP"}, {IDS_LABEL_TMR, L"TMR"}};
    for (const auto& l : labels) {
        wchar_t text[16] = {};
        ::LoadStringW(Library(), l.id, text, 16);
        EXPECT_STREQ(text, l.text) << l.id;
    }
}

TEST_F(Rqd32ControlTest, PropertyPagesAreTheOwnTwoThenTheStockFontAndColourPages) {
    Control control(false);
    ISpecifyPropertyPages* specify = nullptr;
    ASSERT_EQ(
        control.Dispatch()->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&specify)),
        S_OK);
    CAUUID pages{};
    EXPECT_EQ(specify->GetPages(&pages), S_OK);
    specify->Release();
    const GUID expected[] = {{0x3D5D4EA6, 0x299E, 0x4E55, {0x97, 0x0C, 0xD0, 0xA7, 0x09, 0x0E, 0xCA, 0xB1}},
                             {0xA4CFD604, 0x00D2, 0x11D2, {0x94, 0xF1, 0x00, 0xC0, 0x4F, 0xCD, 0x10, 0x64}},
                             {0x0BE35200, 0x8F91, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}},
                             {0x0BE35201, 0x8F91, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}}};
    ASSERT_EQ(pages.cElems, 4u);
    for (ULONG i = 0; i < 4; ++i) {
        EXPECT_TRUE(pages.pElems[i] == expected[i]) << "page " << i;
        // The own pages are registered classes of the module; the stock pages are the system's.
        if (i < 2) {
            IUnknown* page = nullptr;
            EXPECT_EQ(::CoCreateInstance(pages.pElems[i], nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                                         reinterpret_cast<void**>(&page)),
                      S_OK)
                << "page " << i;
            if (page) page->Release();
        }
    }
    ::CoTaskMemFree(pages.pElems);
}
