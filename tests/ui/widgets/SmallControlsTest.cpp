// The small controls: component fonts, the caret rectangle, the selection marker and its handles, and
// the bitmap, flat and edit controls.
#include "tests/support/MessagePump.h"
#include "tests/support/ScreenDpi.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/base/CQvMatrix.h"
#include "ui/widgets/CBmpButton.h"
#include "ui/widgets/CCaret.h"
#include "ui/widgets/CComponentFont.h"
#include "ui/widgets/CCustomCursor.h"
#include "ui/widgets/CEditEx.h"
#include "ui/widgets/CFlatButton.h"
#include "ui/widgets/WidgetResources.h"

namespace {

// The points of the size table at 96 per inch, at every DPI of the screen.
TEST(ComponentFont, FontsOfTheComponentsSizeTable) {
    ASSERT_EQ(ScreenLogPixelsY(), RunScreenDpi()) << "the screen is not at the DPI the run was started for";
    CComponentFont fonts(kComponentPullDown);
    EXPECT_EQ(fonts.GetFont(0, 0), nullptr); // before CreateFonts
    fonts.CreateFonts(L"MS Gothic");
    for (int index = 0; index < 4; ++index) {
        for (int bold = 0; bold < 2; ++bold) {
            CFont* font = fonts.GetFont(index, bold);
            ASSERT_NE(font, nullptr);
            LOGFONTW lf{};
            ASSERT_TRUE(font->GetLogFont(&lf));
            int points = ComponentFontPoints(kComponentPullDown, index, bold != 0);
            EXPECT_EQ(lf.lfHeight, -MulDiv(points * 10, kFontPixelsPerInch, 720)) << index << " " << bold;
            EXPECT_EQ(lf.lfWeight, bold ? 700 : 400);
            EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
            EXPECT_STREQ(lf.lfFaceName, L"MS Gothic");
        }
    }
    EXPECT_EQ(fonts.GetFont(4, 0), nullptr);
    EXPECT_EQ(fonts.GetFont(-1, 1), nullptr);

    fonts.CreateFonts(L"A face name far too long for a LOGFONT field");
    LOGFONTW lf{};
    fonts.GetFont(1, 1)->GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, L"MS Gothic");

    CComponentFont unknown(9); // no row: nothing is made
    unknown.CreateFonts(L"MS Gothic");
    EXPECT_EQ(unknown.GetFont(0, 0), nullptr);
}

TEST(Caret, RectangleOnTheCellGridWithTheKindsMargins) {
    HostWindow host;
    CClientDC dc(&host);
    CCaret caret(4); // margins 5 and 8
    caret.SetCaret(1, 2, 3, 2, 2);
    CQvMatrix grid(&dc, 0);
    RECT plain{}, grown{}, bar{};
    caret.GetCaretRect(&dc, caret.GetPos(), nullptr, &plain, 0, 0);
    EXPECT_EQ(plain.left, grid.ColumnToX(3) + 5);
    EXPECT_EQ(plain.right, plain.left + 2 * grid.m_cellWidth);
    EXPECT_EQ(plain.top, grid.RowToY(2) + 8);
    EXPECT_EQ(plain.bottom, plain.top + grid.m_cellHeight);
    caret.GetCaretRect(&dc, caret.GetPos(), nullptr, &grown, 0, 1);
    EXPECT_EQ(CRect(grown), CRect(plain.left - 3, plain.top - 3, plain.right + 3, plain.bottom + 2));

    CaretPosition zero{3, 2, 0};
    caret.GetCaretRect(&dc, &zero, nullptr, &bar, 1, 1); // a bar: only top and bottom move
    EXPECT_EQ(CRect(bar), CRect(plain.left, plain.top - 1, plain.left, plain.bottom));
}

struct CursorFixture : ::testing::Test {
    HostWindow host;
    Recording<CWnd> target;
    std::unique_ptr<CCustomCursor> cursor;
    void SetUp() override {
        ASSERT_TRUE(
            target.CreateEx(0, nullptr, L"Target", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), &host, 1));
        cursor = std::make_unique<CCustomCursor>(&target, &target);
        cursor->Create();
    }
    HICON Icon(int id) { return AfxGetApp()->LoadIcon(static_cast<UINT>(id)); }
};

TEST_F(CursorFixture, NarrowSelectionsShowOneHandleForBothEnds) {
    cursor->Move(100, 50, 108, 72); // 8 wide
    EXPECT_EQ(cursor->IsEndHandleVisible(), 0);
    EXPECT_EQ(cursor->GetStartHandle()->GetDrawnIcon(), Icon(4546));
    cursor->Move(100, 50, 120, 72); // 20 wide: the 10-pixel picture
    EXPECT_EQ(cursor->GetStartHandle()->GetDrawnIcon(), Icon(4547));

    cursor->Move(100, 50, 135, 72); // 35 wide: two handles
    EXPECT_EQ(cursor->IsEndHandleVisible(), 1);
    EXPECT_EQ(cursor->GetStartHandle()->GetDrawnIcon(), Icon(IDI_CURSOR_START));
    EXPECT_EQ(cursor->GetEndHandle()->GetDrawnIcon(), Icon(IDI_CURSOR_END));

    RECT highlight, start, end, parent;
    host.GetWindowRect(&parent);
    cursor->GetHighlightRect(&highlight);
    cursor->GetStartHandleRect(&start);
    cursor->GetEndHandleRect(&end);
    CRect h(highlight);
    h.OffsetRect(-parent.left, -parent.top);
    EXPECT_EQ(h, CRect(98, 52, 98 + 35, 52 + 24)); // 2 left of and 2 below the selection's top
    EXPECT_EQ(start.left - parent.left, 95);       // 5 left of the selection
    EXPECT_EQ(start.top - parent.top, 69);         // 3 above its bottom
    EXPECT_EQ(end.right - parent.left, 135);       // ends at its right edge

    cursor->Hide();
    EXPECT_EQ(cursor->IsEndHandleVisible(), 0);
    cursor->Show();
    EXPECT_EQ(cursor->IsEndHandleVisible(), 1);
}

// Records mouse messages made with the left button held. Wine posts its own button-less
// WM_MOUSEMOVE to freshly made windows when the pointer state changes; those are not ours.
class MouseTarget : public CWnd {
public:
    std::vector<PostedMessage> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if ((message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE) && (wParam & MK_LBUTTON))
            seen.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(IconDraw, ForwardsPressesAndMovesInTheTargetsCoordinates) {
    HostWindow host;
    MouseTarget target;
    ASSERT_TRUE(
        target.CreateEx(0, nullptr, L"Target", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1));
    CIconDraw handle(&target);
    ASSERT_TRUE(
        handle.Create(L"CursorStart", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(50, 60, 82, 92), &target, 5));
    handle.SetIcon(AfxGetApp()->LoadIcon(IDI_CURSOR_START));
    target.seen.clear();
    handle.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
    handle.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 1));
    PumpPlain();
    EXPECT_EQ(target.seen, (std::vector<PostedMessage>{{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(53, 64)},
                                                       {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(56, 61)}}));
}

TEST(BmpButton, LoadsItsLooksOnceAndDrawsTheLookOfTheState) {
    HostWindow host;
    CBmpButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 100, 30), &host, 9));
    button.SetImages(0, IDB_BMPBUTTON_FOCUSED, IDB_BMPBUTTON_PRESSED, 0, 0, 0); // an id of 0: nothing
    EXPECT_EQ(button.GetLoadCount(), 0);
    button.SetImages(IDB_BMPBUTTON_NORMAL, IDB_BMPBUTTON_FOCUSED, IDB_BMPBUTTON_PRESSED, 0, 0, 0);
    button.SetImages(IDB_BMPBUTTON_NORMAL, IDB_BMPBUTTON_FOCUSED, IDB_BMPBUTTON_PRESSED, 0, 0, 0);
    EXPECT_EQ(button.GetLoadCount(), 1);
    button.SetImages(IDB_BMPBUTTON_FOCUSED, IDB_BMPBUTTON_FOCUSED, IDB_BMPBUTTON_PRESSED, 0, 0, 0);
    EXPECT_EQ(button.GetLoadCount(), 2);
    button.SetImages(IDB_BMPBUTTON_NORMAL, IDB_BMPBUTTON_FOCUSED, IDB_BMPBUTTON_PRESSED, 0, 0, 0);

    auto centre = [&](UINT state) {
        MemoryCanvas canvas(100, 30);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hwndItem = button;
        item.hDC = *canvas.dc();
        item.rcItem = {0, 0, 100, 30};
        button.DrawItem(&item);
        return canvas.At(50, 15);
    };
    COLORREF normal = centre(0), focused = centre(ODS_FOCUS), pressed = centre(ODS_SELECTED | ODS_FOCUS);
    // Normal is a light face, focused and pressed are blue faces of their own.
    EXPECT_GT(GetRValue(normal), 150);
    EXPECT_GT(GetBValue(focused), GetRValue(focused) + 60);
    EXPECT_GT(GetBValue(pressed), GetRValue(pressed) + 60);
    EXPECT_NE(focused, pressed);
}

FlatColours Triple(CFlatButton& b, UINT state) { return b.ColoursFor(state); }
bool Same(FlatColours a, FlatColours b) { return a.back == b.back && a.text == b.text && a.frame == b.frame; }

TEST(FlatButton, TriplesByStateAndToggles) {
    HostWindow host;
    CFlatButton push, toggle;
    ASSERT_TRUE(push.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 80, 30), &host, 1));
    ASSERT_TRUE(toggle.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 40, 80, 70), &host, 2));
    push.SetCaptionText(L"OK", DT_CENTER, 0);
    toggle.SetCaptionText(L"ON", DT_CENTER, CFlatButton::kToggle);
    FlatColours normal{0xF2F2F2, 0x1D1D1D, 0x999999}, pressed{0xB95600, 0xF2F2F2, 0x999999},
        focus{0x0000FF, 0xFFFFFF, 0x00FF00};

    push.SetCheck(1); // not a toggle: stays unchecked
    EXPECT_EQ(push.GetCheck(), 0);
    toggle.SetCheck(1);
    EXPECT_EQ(toggle.GetCheck(), 1);

    EXPECT_TRUE(Same(Triple(push, ODS_SELECTED), pressed)); // held, no focus colouring
    push.SetFocusColors(focus.back, focus.text, focus.frame);
    toggle.SetFocusColors(focus.back, focus.text, focus.frame);
    EXPECT_TRUE(Same(Triple(push, ODS_SELECTED | ODS_FOCUS), normal)); // held with focus colouring
    EXPECT_TRUE(Same(Triple(toggle, ODS_SELECTED | ODS_FOCUS), pressed));
    EXPECT_TRUE(Same(Triple(push, ODS_FOCUS), focus));
    EXPECT_TRUE(Same(Triple(toggle, 0), pressed));

    // Drawn: filled with the back colour, framed in the frame colour.
    MemoryCanvas canvas(80, 30);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ODS_FOCUS;
    item.hwndItem = push;
    item.hDC = *canvas.dc();
    item.rcItem = {0, 0, 80, 30};
    push.DrawItem(&item);
    EXPECT_EQ(canvas.At(0, 15), focus.frame);
    EXPECT_EQ(canvas.At(3, 3), focus.back);
    toggle.SetCaptionText(L"ON", DT_CENTER, CFlatButton::kToggle); // a new caption clears the check
    EXPECT_EQ(toggle.GetCheck(), 0);
}

TEST(EditEx, ShowsNoContextMenu) {
    HostWindow host;
    CEditEx edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 24), &host, 3));
    // The edit control's own handler would open a menu and wait in its loop; here it returns at once.
    EXPECT_EQ(edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.m_hWnd), MAKELPARAM(10, 10)), 0);
}

} // namespace
