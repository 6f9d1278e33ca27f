// The pendant button and the paging button: keys and clicks go to the parent panel as private
// messages, the mouse capture is let go on button up, and the looks, captions and icons they draw.
#include "VpxMain/app/CVpxMainApp.h"
#include "tests/support/MessagePump.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/widgets/CQvButton.h"
#include "ui/widgets/CQvScrollButton.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/WidgetResources.h"

namespace {

// A button drawn as the menus draw theirs: DrawButton over its own image strip.
class TestButton : public CQvButton {
public:
    CDC imageDC;
    CBitmap bitmap, previous;
    ~TestButton() override { ReleaseImageSurface(imageDC, bitmap, previous); }
    void BuildImages() {
        CreateImageDC(imageDC, bitmap, previous);
        DrawBody(&imageDC, 0);
    }
    void DrawItem(DRAWITEMSTRUCT* item) override { DrawButton(item, &imageDC); }
};

// Reference colours of the pictures: the page-up sign is navy, its disabled form grey.
constexpr COLORREF kIconInk = RGB(24, 34, 78);
constexpr COLORREF kIconGreyed = RGB(128, 128, 128);

struct ButtonFixture : ::testing::Test {
    HostWindow host;
    Recording<CWnd> panel;
    TestButton button;
    void SetUp() override {
        ASSERT_TRUE(
            panel.CreateEx(0, nullptr, L"Panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
        button.SetSize(100, 40);
        button.SetControlId(7);
        button.SetItemData(1234);
        ASSERT_TRUE(button.Create(L"Item", CQvButton::kStyle, CRect(10, 10, 110, 50), &panel, 7));
        VpxApp().SetKeyHeld(0x9D, 0);
    }
    void TearDown() override {
        VpxApp().SetKeyHeld(0x9D, 0);
        if (::GetCapture()) ::ReleaseCapture();
    }
    std::vector<PostedMessage> Keys(std::initializer_list<UINT> keys, UINT message = WM_KEYDOWN) {
        panel.seen.clear();
        for (UINT key : keys) button.SendMessage(message, key, 1);
        PumpPlain();
        return panel.seen;
    }
    // Draws the button into a canvas as its parent's WM_DRAWITEM would.
    void Draw(MemoryCanvas& canvas, UINT state = 0) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hwndItem = button;
        item.hDC = *canvas.dc();
        item.rcItem = {0, 0, 100, 40};
        button.DrawItem(&item);
    }
};

TEST_F(ButtonFixture, NavigationKeysGoToThePanel) {
    EXPECT_EQ(Keys({VK_ESCAPE, VK_SPACE, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}),
              (std::vector<PostedMessage>{{WM_PP_BUTTON_KEY, VK_ESCAPE, 0},
                                          {WM_PP_BUTTON_KEY, VK_SPACE, 0},
                                          {WM_PP_BUTTON_KEY, VK_LEFT, 0},
                                          {WM_PP_BUTTON_KEY, VK_RIGHT, 0},
                                          {WM_PP_BUTTON_KEY, VK_UP, 0},
                                          {WM_PP_BUTTON_KEY, VK_DOWN, 0}}));
    EXPECT_TRUE(Keys({VK_RETURN, 'A', VK_TAB}).empty());
    EXPECT_EQ(Keys({VK_DOWN, VK_UP, VK_SPACE}, WM_KEYUP),
              (std::vector<PostedMessage>{{WM_PP_BUTTON_KEYUP, VK_DOWN, 1}}));
}

TEST_F(ButtonFixture, UpAndDownStayWithTheButtonWhilePendantKey9DIsHeld) {
    VpxApp().SetKeyHeld(0x9D, 1);
    EXPECT_EQ(Keys({VK_UP, VK_DOWN, VK_LEFT}), (std::vector<PostedMessage>{{WM_PP_BUTTON_KEY, VK_LEFT, 0}}));
}

TEST_F(ButtonFixture, DoubleClickPostsTheControlIdAndItemData) {
    button.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    PumpPlain();
    ASSERT_FALSE(panel.seen.empty());
    EXPECT_EQ(panel.seen.front(), (PostedMessage{WM_PP_BUTTON_CLICK, 7, 1234}));
}

TEST_F(ButtonFixture, ButtonUpAlwaysLetsGoOfTheMouse) {
    // The ordinary click: the control captures on the press and lets go on the release.
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(::GetCapture(), button.m_hWnd);
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(::GetCapture(), nullptr);

    // A capture the control does not count as its own press (taken by a derived button, or a press
    // whose state the panel reset) is let go on the release too.
    ::SetCapture(button);
    ASSERT_EQ(::GetCapture(), button.m_hWnd);
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(::GetCapture(), nullptr);

    // The release of a pressed button whose looks the panel changed in between.
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    button.SendMessage(BM_SETSTATE, FALSE, 0);
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ButtonFixture, DrawsTheLookOfItsFlags) {
    button.SetFrameColor(0xA0A0A0);
    button.SetFaceColor(0xB44632);
    button.BuildImages();
    struct {
        int pressed, selected;
        COLORREF face, left;
    } looks[] = {
        {0, 0, 0xA0A0A0, 0xF0F0F0},         // normal: frame colour, raised
        {0, 1, 0xB44632, RGB(71, 99, 255)}, // selected: face colour, raised
        {1, 0, 0xB44632, 0x000000},         // pressed: face colour, sunken
    };
    for (const auto& look : looks) {
        button.SetPressed(look.pressed);
        button.SetSelected(look.selected);
        MemoryCanvas canvas(100, 40);
        Draw(canvas);
        EXPECT_EQ(canvas.At(50, 6), look.face) << look.pressed << look.selected;
        EXPECT_EQ(canvas.At(0, 20), look.left) << look.pressed << look.selected;
    }
}

TEST_F(ButtonFixture, DrawsItsCaptionInTheLooksTextColour) {
    button.SetFrameColor(0xA0A0A0);
    button.SetFaceColor(0xB44632);
    button.SetTextColor(0xFFFFFF);
    button.SetTextColor2(0x000000);
    button.SetCaption(L"MENU", 0);
    button.BuildImages();
    auto count = [](const std::vector<COLORREF>& pixels, COLORREF c) {
        return std::count(pixels.begin(), pixels.end(), c);
    };
    MemoryCanvas normal(100, 40);
    Draw(normal);
    EXPECT_GT(count(normal.Pixels(button.GetTextRect()), 0x000000), 0);
    button.SetSelected(1);
    MemoryCanvas selected(100, 40);
    Draw(selected);
    EXPECT_GT(count(selected.Pixels(button.GetTextRect()), 0xFFFFFF), 0);
    EXPECT_EQ(button.GetDisplayCaption(), L"MENU");
}

TEST_F(ButtonFixture, IconModeTwoDrawsTheIconOfTheState) {
    button.SetIconMode(2);
    button.SetIcon(IDI_PAGE_UP);
    button.SetDisabledIcon(IDI_PAGE_UP_DISABLED);
    button.SetIconLeft(4);
    button.SetIconWidth(32);
    button.SetIconHeight(32);
    button.BuildImages();
    MemoryCanvas enabled(100, 40), disabled(100, 40);
    Draw(enabled);
    Draw(disabled, ODS_DISABLED);
    // The sign's body at (16, 20) of the icon, drawn at (4, (40 - 32) / 2).
    EXPECT_EQ(enabled.At(4 + 16, 4 + 20), kIconInk);
    EXPECT_EQ(disabled.At(4 + 16, 4 + 20), kIconGreyed);
}

TEST_F(ButtonFixture, LongCaptionsBreakBeforeTheBlankThatKeepsTheRestOnOneLine) {
    CClientDC dc(&button);
    const int avail = 100 - 5;
    // Two words that fit alone but not together, whatever the font's widths.
    CString word = L"W";
    while (dc.GetTextExtent(L" " + word + L"W").cx <= avail) word += L"W";
    while (word.GetLength() > 1 && dc.GetTextExtent(word + L" " + word).cx <= avail) word += L"W";
    ASSERT_LE(dc.GetTextExtent(L" " + word).cx, avail);
    button.SetCaption(word + L" " + word, 0);
    button.LayoutCaption(&dc);
    EXPECT_EQ(button.GetDisplayCaption(), word + L"\n " + word);
    EXPECT_EQ(button.GetTextRect().Height(), 2 * dc.GetTextExtent(word).cy);

    // Without a blank and with a rest that does not fit either: one line cut with the ellipsis.
    button.SetCaption(word + word + word, 0);
    button.LayoutCaption(&dc);
    CString shown = button.GetDisplayCaption();
    EXPECT_EQ(shown.Find(L'\n'), -1);
    EXPECT_EQ(shown[shown.GetLength() - 1], L'\u2026');
    EXPECT_LE(dc.GetTextExtent(shown).cx, avail);
}

struct ScrollFixture : ::testing::Test {
    HostWindow host;
    Recording<CWnd> panel;
    CQvScrollButton* up = nullptr;
    void SetUp() override {
        ASSERT_TRUE(
            panel.CreateEx(0, nullptr, L"Panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
        PagingLook look{0xA0A0A0, 0, 0xA0A0A0, IDI_PAGE_UP, IDI_PAGE_UP_DISABLED, 0, 0};
        up = CQvScrollButton::CreateFor(&panel, kPagingUpId, L"", look, CRect(200, 4, 240, 44));
        ASSERT_TRUE(up->GetSafeHwnd());
        up->SetItemData(55);
    }
    void TearDown() override {
        if (::GetCapture()) ::ReleaseCapture();
        delete up;
    }
    std::vector<PostedMessage> Send(UINT message, WPARAM wParam = 0, LPARAM lParam = MAKELPARAM(5, 5)) {
        panel.seen.clear();
        up->SendMessage(message, wParam, lParam);
        up->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        PumpPlain();
        return panel.seen;
    }
    // Only the clicks (a press also moves the focus to the button, which it reports).
    std::vector<PostedMessage> Clicks(UINT message) {
        std::vector<PostedMessage> clicks;
        for (const PostedMessage& m : Send(message, MK_LBUTTON))
            if (m.message == WM_PP_BUTTON_CLICK) clicks.push_back(m);
        return clicks;
    }
};

TEST_F(ScrollFixture, ClicksOnlyWhilePagingIsPossible) {
    PostedMessage click{WM_PP_BUTTON_CLICK, kPagingUpId, kPagingUpId};
    EXPECT_EQ(Clicks(WM_LBUTTONDOWN), (std::vector<PostedMessage>{click}));
    EXPECT_EQ(Clicks(WM_LBUTTONDBLCLK), (std::vector<PostedMessage>{click}));
    up->SetPageEnabled(0);
    EXPECT_TRUE(Send(WM_LBUTTONDOWN, MK_LBUTTON).empty());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(Send(WM_LBUTTONDBLCLK, MK_LBUTTON).empty());
}

TEST_F(ScrollFixture, HoverAndFocusReports) {
    EXPECT_EQ(Send(WM_MOUSEMOVE), (std::vector<PostedMessage>{{WM_PP_BUTTON_HOVER, 55, kPagingUpId}}));
    up->SetSelected(1);
    EXPECT_TRUE(Send(WM_MOUSEMOVE).empty());

    EXPECT_EQ(Send(WM_SETFOCUS, reinterpret_cast<WPARAM>(panel.m_hWnd), 0),
              (std::vector<PostedMessage>{{WM_PP_BUTTON_FOCUS, reinterpret_cast<WPARAM>(panel.m_hWnd),
                                           reinterpret_cast<LPARAM>(up->m_hWnd)}}));
    EXPECT_EQ(Send(WM_SETFOCUS, 0, 0), (std::vector<PostedMessage>{{WM_PP_BUTTON_FOCUS, 0, 0}}));
    up->SetPageEnabled(0);
    EXPECT_TRUE(Send(WM_SETFOCUS, 0, 0).empty());
}

TEST_F(ScrollFixture, ShowsItsDisabledIconWhilePagingIsNotPossible) {
    up->CreateImage();
    auto draw = [&](MemoryCanvas& canvas) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = *up;
        item.hDC = *canvas.dc();
        item.rcItem = {0, 0, 40, 40};
        up->DrawItem(&item);
    };
    MemoryCanvas enabled(40, 40), disabled(40, 40);
    draw(enabled);
    up->SetPageEnabled(0);
    draw(disabled);
    // The icon is centred: (40 - 32) / 2 = 4.
    EXPECT_EQ(enabled.At(4 + 16, 4 + 20), kIconInk);
    EXPECT_EQ(disabled.At(4 + 16, 4 + 20), kIconGreyed);
    EXPECT_EQ(enabled.At(0, 20), 0xF0F0F0u); // its own normal look, raised in the frame grey
}

} // namespace
