// Button panels: the displayed list, page queries on windows, paging buttons and their groove, the
// pop-up face composed from a colour-coded frame image, and the windowless panels' hit test, keys and
// looks.
#include "VpxMain/app/CVpxMainApp.h"
#include "tests/support/MessagePump.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/widgets/CQvBlowOffButtonPanel.h"
#include "ui/widgets/CVpxBlowOffPanel.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/WidgetResources.h"

#include <memory>

namespace {

class PanelButton : public CQvButton {
public:
    void DrawItem(DRAWITEMSTRUCT*) override {}
};

// The derived menus fill the buttons list; so does this panel.
class TestPanel : public CQvButtonsPanel {
public:
    ~TestPanel() override { DestroyAllButtons(); }
    PanelButton* Add(int itemId) {
        auto* b = new PanelButton;
        b->SetItemId(itemId);
        b->SetCaption(L"Item", 0);
        m_buttons.Add(b);
        return b;
    }
};

bool HasUpdate(CWnd& wnd) { return ::GetUpdateRect(wnd, nullptr, FALSE) != 0; }

struct PanelFixture : ::testing::Test {
    HostWindow host;
    Recording<TestPanel> panel;
    void SetUp() override {
        panel.SetLeft(0);
        panel.SetTop(0);
        panel.SetWidth(400);
        panel.SetHeight(300);
        ASSERT_TRUE(
            panel.CreateEx(0, nullptr, L"Panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1));
        panel.SetButtonWidth(100);
        panel.SetButtonHeight(40);
        panel.SetVerticalGap(4);
        panel.SetHorizontalGap(6);
        for (int i = 0; i < 7; ++i) {
            PanelButton* b = panel.Add(500 + i);
            ASSERT_EQ(panel.AddButtonWindow(b, 100 + i), 1);
            panel.PlaceButton(b, 0, i); // the derived menus move the windows after placing
            b->MoveWindow(CRect(b->GetPos(), b->GetSize()));
        }
        panel.GetButton(3)->SetUsed(0);
        panel.RebuildDisplayed();
    }
    void Validate() {
        for (int i = 0; i < panel.GetButtonCount(); ++i) ::ValidateRect(*panel.GetButton(i), nullptr);
    }
};

TEST_F(PanelFixture, OnlyUsedButtonsAreDisplayed) {
    EXPECT_EQ(panel.GetButtonCount(), 7);
    EXPECT_EQ(panel.GetDisplayedCount(), 6);
    EXPECT_EQ(panel.CountUsedButtons(), 6);
    EXPECT_FALSE(panel.GetButton(3)->IsWindowVisible());
    EXPECT_FALSE(panel.GetButton(3)->IsWindowEnabled());
    EXPECT_TRUE(panel.GetButton(4)->IsWindowVisible());
    EXPECT_EQ(panel.GetDisplayed(3), panel.GetButton(4));
    EXPECT_EQ(panel.FindDisplayedByItemId(505), panel.GetButton(5));
    EXPECT_EQ(panel.FindDisplayedByItemId(503), nullptr);
    EXPECT_EQ(panel.GetButton(2)->GetControlId(), 102);
    EXPECT_EQ(panel.FindButtonByWindow(*panel.GetButton(6)), 1);
    EXPECT_EQ(panel.GetFocusedIndex(), 6);
    EXPECT_EQ(panel.FindButtonByWindow(panel), 0);
    EXPECT_EQ(panel.GetButton(2)->GetPos(), CPoint(0, 2 * 44));

    panel.ClearDisplayed();
    EXPECT_EQ(panel.GetDisplayedCount(), 0);
    EXPECT_EQ(panel.CountUsedButtons(), 0);
}

TEST_F(PanelFixture, RowsPerPage) {
    EXPECT_EQ(panel.ComputeRowsPerPage(100), 1);
    EXPECT_EQ(panel.GetRowsPerPage(), 2);
    EXPECT_EQ(panel.ComputeRowsPerPage(43), 0);
    EXPECT_EQ(panel.GetRowsPerPage(), 0);
}

TEST_F(PanelFixture, PageQueriesAndLooks) {
    panel.ComputeRowsPerPage(3 * 44);
    panel.SetCurrentPage(1); // display indexes 3, 4, 5
    PumpPlain();
    Validate();
    // Nothing selected on the page: its first button is marked, without a repaint.
    EXPECT_EQ(panel.GetSelectedOnPage(), 3);
    EXPECT_EQ(panel.GetDisplayed(3)->GetSelected(), 1);
    EXPECT_FALSE(HasUpdate(*panel.GetDisplayed(3)));
    EXPECT_EQ(panel.GetPressedOnPage(), -1);

    EXPECT_EQ(panel.SelectIndex(4, 1), panel.GetDisplayed(4));
    EXPECT_TRUE(HasUpdate(*panel.GetDisplayed(4)));
    EXPECT_EQ(panel.GetPressedOnPage(), 4);
    EXPECT_EQ(panel.SelectButton(panel.GetDisplayed(4), 1), 0); // no change, no repaint
    EXPECT_EQ(panel.SelectIndex(6, 1), nullptr);                // outside the displayed list

    panel.SetCurrentPage(9); // past the end: the last display index
    EXPECT_EQ(panel.GetSelectedOnPage(), 5);

    // The focus look without the focus, then with it.
    panel.SetFocusIndex(5, 0);
    EXPECT_EQ(panel.GetDisplayed(5)->GetFocusLook(), 0);
    EXPECT_NE(::GetFocus(), panel.GetDisplayed(5)->m_hWnd);
    panel.SetFocusIndex(5, 1);
    EXPECT_EQ(panel.GetDisplayed(5)->GetFocusLook(), 1);
    EXPECT_EQ(::GetFocus(), panel.GetDisplayed(5)->m_hWnd);

    panel.SetCurrentPage(1);
    panel.ReleasePressedOnPage(); // the page's selected button (3) loses pressed and focus looks
    EXPECT_EQ(panel.GetDisplayed(3)->GetPressed(), 0);
    EXPECT_EQ(panel.ResetIndex(4), panel.GetDisplayed(4));
    EXPECT_EQ(panel.GetDisplayed(4)->GetSelected(), 0);
}

TEST_F(PanelFixture, PagingButtonsAtTheTopRightWithTheirGroove) {
    panel.m_pagingIcon2001 = IDI_PAGE_UP;
    panel.m_pagingIcon2002 = IDI_PAGE_DOWN;
    panel.m_firstVisible = 4;
    panel.ShowPagingButtons(L"Down", L"Up", 1);
    EXPECT_EQ(panel.m_firstVisible, 0);
    CQvScrollButton* up = panel.GetPagingButton(kPagingUpId);
    CQvScrollButton* down = panel.GetPagingButton(kPagingDownId);
    ASSERT_TRUE(up && down && up->GetSafeHwnd() && down->GetSafeHwnd());
    CRect r;
    down->GetWindowRect(&r);
    panel.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(400 - 46, 6, 400 - 6, 46)); // square of the button height, one gap in
    up->GetWindowRect(&r);
    panel.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(400 - 92, 6, 400 - 52, 46));
    EXPECT_EQ(up->GetIcon(), IDI_PAGE_UP);

    up->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    up->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    PumpPlain();
    ASSERT_FALSE(panel.seen.empty());
    EXPECT_EQ(panel.seen.front(), (PostedMessage{WM_PP_BUTTON_CLICK, kPagingUpId, kPagingUpId}));

    // The groove fills the 6-pixel gap between them: lit bars above and below a central cut.
    MemoryCanvas canvas(400, 600, 0x010203);
    panel.DrawPagingGroove(canvas.dc(), 0, 1);
    EXPECT_EQ(canvas.At(350, 10), 0x010203u); // paging off: nothing
    panel.SetPagingOn(1);
    panel.DrawPagingGroove(canvas.dc(), 0, 1);
    EXPECT_EQ(canvas.At(350, 10), 0xB44632u);
    EXPECT_EQ(canvas.At(350, 40), 0xB44632u);
    EXPECT_EQ(canvas.At(347, 10), 0x010203u); // the buttons' sides, outside the gap 348..353
    EXPECT_EQ(canvas.At(354, 10), 0x010203u);
    panel.DrawPagingGroove(canvas.dc(), 1, 0);
    EXPECT_EQ(canvas.At(350, 10), 0xA0A0A0u); // unlit: the frame colour
    panel.DrawPagingGroove(canvas.dc(), 1, 1);
    EXPECT_EQ(canvas.At(350, 310), 0xB44632u); // the lower of two stacked images

    panel.ShowPagingButtons(L"", L"", 0);
    EXPECT_FALSE(up->IsWindowVisible());
    EXPECT_FALSE(down->IsWindowVisible());
}

// A frame image whose every pixel tells where it came from: red x, green y mod 256, blue y / 256.
void PaintCoordinates(MemoryCanvas& c) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) c.dc()->SetPixel(x, y, RGB(x, y % 256, y / 256));
}

CPoint SourceOf(COLORREF c) { return {GetRValue(c), GetGValue(c) + 256 * GetBValue(c)}; }

TEST(ComposePopup, CopiesTabBodyTilesEdgesAndJointFromTheSelectedImage) {
    HostWindow host;
    CQvBlowOffButtonPanel popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, L"Popup", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), &host, 1));
    popup.CreateMemDC(300, 100);
    MemoryCanvas source(160, 240);
    PaintCoordinates(source);
    popup.SetTabTop(20);
    popup.SetTabHeight(30);
    popup.SetTabWidth(12);

    popup.ComposePopup(source.dc(), 160, 120); // not pending: nothing
    EXPECT_EQ(popup.GetMemDC()->GetPixel(50, 40), 0u);

    popup.MarkComposePending();
    popup.ComposePopup(source.dc(), 160, 120);
    EXPECT_EQ(popup.IsComposePending(), 0);
    // Destination -> source, from the composing rules with W 160, H 120, tab 12 wide at 20..50.
    struct {
        CPoint at, from;
    } cases[] = {
        {{5, 25}, {5, 125}},     // the tab
        {{5, 48}, {5, 238}},     // the tab's bottom edge
        {{50, 40}, {38, 160}},   // first body part, from x 12
        {{50, 97}, {38, 237}},   // its bottom edge
        {{200, 40}, {35, 160}},  // a tile from x 168, taken from column 3 on
        {{298, 40}, {158, 160}}, // the right edge
        {{299, 99}, {159, 239}}, // the corner
        {{13, 30}, {4, 132}},    // the joint over the body's left bevel
    };
    for (const auto& c : cases)
        EXPECT_EQ(SourceOf(popup.GetMemDC()->GetPixel(c.at.x, c.at.y)), c.from) << c.at.x << "," << c.at.y;

    popup.SetPopupDirection(1); // tab at the right
    popup.MarkComposePending();
    popup.ComposePopup(source.dc(), 160, 120);
    EXPECT_EQ(SourceOf(popup.GetMemDC()->GetPixel(295, 25)), CPoint(155, 125));
    EXPECT_EQ(SourceOf(popup.GetMemDC()->GetPixel(10, 40)), CPoint(10, 160));
}

struct VpxPanelFixture : ::testing::Test {
    HostWindow host;
    Recording<CVpxBlowOffPanel> panel;
    void SetUp() override {
        panel.SetWidth(300);
        panel.SetHeight(200);
        ASSERT_TRUE(
            panel.CreateEx(0, nullptr, L"Panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
        struct {
            int x, y, id;
            bool used;
        } layout[] = {{10, 10, 11, true}, {110, 10, 12, true}, {10, 60, 13, false}, {10, 60, 14, true}};
        for (const auto& l : layout) {
            auto* b = new CVpxButton;
            b->SetPos(l.x, l.y);
            b->SetSize(100, 40);
            b->SetId(l.id);
            b->SetUsed(l.used);
            panel.AddButton(b);
        }
        panel.AddButton(nullptr);
        VpxApp().SetKeyHeld(0x9D, 0);
    }
    void TearDown() override { VpxApp().SetKeyHeld(0x9D, 0); }
    std::vector<PostedMessage> Press(int x, int y) {
        panel.seen.clear();
        panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PumpPlain();
        return panel.seen;
    }
    std::vector<PostedMessage> Key(UINT key, LPARAM flags = 1) {
        panel.seen.clear();
        panel.SendMessage(WM_KEYDOWN, key, flags);
        PumpPlain();
        return panel.seen;
    }
};

TEST_F(VpxPanelFixture, APressPostsTheIdOfTheButtonHit) {
    auto click = [](int id) { return std::vector<PostedMessage>{{WM_PP_BUTTON_CLICK, 0, id}}; };
    EXPECT_EQ(Press(10, 10), click(11));
    EXPECT_EQ(Press(110, 50), click(11)); // both edges belong to the first button
    EXPECT_EQ(Press(111, 50), click(12));
    EXPECT_EQ(Press(50, 5), click(-1));  // above every button
    EXPECT_EQ(Press(50, 70), click(14)); // the unused button underneath is skipped
    panel.SetFirstVisible(1);
    EXPECT_EQ(Press(50, 20), click(-1));
}

TEST_F(VpxPanelFixture, KeysPostedToThePanelItself) {
    auto key = [](UINT k) { return std::vector<PostedMessage>{{WM_PP_BUTTON_KEY, k, 0}}; };
    EXPECT_EQ(Key(VK_RETURN), key(VK_RETURN));
    EXPECT_TRUE(Key(VK_RETURN, 0x40000001).empty()); // held down: the repeats are dropped
    EXPECT_TRUE(Key(VK_SPACE, 0x40000001).empty());
    EXPECT_EQ(Key(VK_ESCAPE, 0x40000001), key(VK_ESCAPE));
    EXPECT_EQ(Key(VK_LEFT), key(VK_LEFT));
    EXPECT_EQ(Key(VK_DOWN), key(VK_DOWN));
    EXPECT_TRUE(Key('A').empty());
    VpxApp().SetKeyHeld(0x9D, 1);
    EXPECT_TRUE(Key(VK_UP).empty());
    EXPECT_EQ(Key(VK_RIGHT), key(VK_RIGHT));
}

TEST_F(VpxPanelFixture, LooksRedrawOnlyWhatChanged) {
    CClientDC client(&panel);
    CDC strip;
    CBitmap bitmap, previous;
    CVpxButton* first = panel.GetButton(0);
    first->CreateImageDC(&client, strip, bitmap, previous);
    panel.SetImageDC(&strip);
    panel.RebuildDisplayed();
    EXPECT_EQ(panel.GetDisplayedCount(), 3);

    MemoryCanvas canvas(300, 200, 0x010203);
    EXPECT_EQ(panel.SelectIndex(canvas.dc(), 0), first);
    EXPECT_EQ(canvas.At(60, 16), 0xB44632u); // the selected look
    canvas.dc()->FillSolidRect(CRect(0, 0, 300, 200), 0x010203);
    panel.SelectIndex(canvas.dc(), 0); // unchanged: not drawn again
    EXPECT_EQ(canvas.At(60, 16), 0x010203u);
    panel.PressIndex(canvas.dc(), 0, 1);
    EXPECT_EQ(canvas.At(10, 30), 0x000000u); // pressed: sunken, dark outer line at the left
    panel.ResetIndex(canvas.dc(), 0);
    EXPECT_EQ(canvas.At(60, 16), 0xA0A0A0u);
    EXPECT_EQ(panel.ResetIndex(canvas.dc(), 3), nullptr);
    ReleaseImageSurface(strip, bitmap, previous);
}

TEST(VpxButton, DrawsItsSecondIconWhenTheFirstIsZero) {
    HostWindow host;
    CClientDC client(&host);
    CVpxButton button;
    button.SetSize(100, 40);
    button.SetIconMode(2);
    button.SetIcon(0);
    button.SetIcon2(IDI_PAGE_UP_DISABLED);
    button.SetIconLeft(4);
    button.SetIconWidth(32);
    button.SetIconHeight(32);
    CDC strip;
    CBitmap bitmap, previous;
    button.CreateImageDC(&client, strip, bitmap, previous);
    MemoryCanvas canvas(100, 40);
    button.Draw(canvas.dc(), &strip);
    EXPECT_EQ(canvas.At(4 + 16, 4 + 20), RGB(128, 128, 128));
    button.SetIcon(IDI_PAGE_UP);
    button.Draw(canvas.dc(), &strip);
    EXPECT_EQ(canvas.At(4 + 16, 4 + 20), RGB(24, 34, 78));
    ReleaseImageSurface(strip, bitmap, previous);
}

TEST(VpxBlowOffPanel, FramesFromTheSharedImage) {
    HostWindow host;
    CQvPanel painter;
    painter.SetFrameColor(0xA0A0A0);
    painter.SetFaceColor(0xB44632);
    MemoryCanvas image(640, 960);
    painter.PaintFrameImages(image.dc(), 640, 480);

    CVpxBlowOffPanel popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, L"Popup", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 120), &host, 1));
    popup.SetBackgroundSource(image.dc(), 640, 480);
    popup.SetTabTop(10);
    popup.SetTabHeight(40);
    popup.SetTabWidth(20);

    MemoryCanvas whole(200, 120, 0x010203), box(200, 120, 0x010203);
    popup.DrawFrame(whole.dc(), 0, 1); // no tab: the body over the whole client area
    popup.DrawBackground(box.dc(), CRect(0, 0, 200, 120), 1);
    EXPECT_EQ(whole.Pixels(CRect(0, 0, 200, 120)), box.Pixels(CRect(0, 0, 200, 120)));

    MemoryCanvas left(200, 120, 0x010203);
    popup.DrawFrame(left.dc(), CVpxBlowOffPanel::kTabLeft, 1);
    EXPECT_EQ(left.At(10, 30), 0xB44632u);        // the tab
    EXPECT_EQ(left.At(10, 80), 0x010203u);        // below the tab: nothing
    EXPECT_EQ(left.At(21, 30), 0xB44632u);        // the joint: no bevel between tab and body
    EXPECT_EQ(left.At(20, 80), RGB(71, 99, 255)); // the body's own left edge below the tab

    MemoryCanvas right(200, 120, 0x010203);
    popup.DrawFrame(right.dc(), CVpxBlowOffPanel::kTabRight, 1);
    EXPECT_EQ(right.At(190, 30), 0xB44632u);
    EXPECT_EQ(right.At(190, 80), 0x010203u);
    EXPECT_EQ(right.At(199, 30), 0x000000u); // the tab's right edge
}

} // namespace
