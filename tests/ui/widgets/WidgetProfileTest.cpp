// Where the pendant's and the ladder editor's builds of the widgets differ. This file is built twice, once
// against each build; every case names what each build must do, so that one table covers both.
#include "tests/support/MessagePump.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/widgets/CQvBlowOffButtonPanel.h"
#include "ui/widgets/CQvButton.h"
#include "ui/widgets/CQvScrollButton.h"
#include "ui/widgets/CVpxButton.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/WidgetResources.h"

#include <memory>
#include <string>

namespace {

CWinApp theApp; // the paging buttons load their icons through the application

#ifdef VPX_WIDGETS_EDITOR_PROFILE
constexpr bool kEditor = true;
constexpr int kBlankIcon = IDI_BLANK;
#else
constexpr bool kEditor = false;
constexpr int kBlankIcon = 0; // the pendant has no blank icon
#endif

// The value each build must show.
template <class T> struct Both {
    T pendant, editor;
    T operator()() const { return kEditor ? editor : pendant; }
};

class TestButton : public CQvButton {
public:
    CDC imageDC;
    CBitmap bitmap, previous;
    ~TestButton() override { ReleaseImageSurface(imageDC, bitmap, previous); }
    void DrawItem(DRAWITEMSTRUCT* item) override { DrawButton(item, &imageDC); }
};

struct ProfileFixture : ::testing::Test {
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
    }
    void TearDown() override {
        if (::GetCapture()) ::ReleaseCapture();
    }
    // What the panel got, without the focus reports of a paging button.
    std::vector<PostedMessage> Seen() {
        PumpPlain();
        std::vector<PostedMessage> out;
        for (const auto& m : panel.seen)
            if (m.message != WM_PP_BUTTON_FOCUS) out.push_back(m);
        panel.seen.clear();
        return out;
    }
};

TEST_F(ProfileFixture, KeyMessagesAndHeldKeys) {
    const Both<UINT> key{0x8113, 0x8112}, keyUp{0x8114, 0x8113};
    EXPECT_EQ(WM_PP_BUTTON_KEY, key());
    EXPECT_EQ(WM_PP_BUTTON_KEYUP, keyUp());
    // A held Left: the first press, then two auto-repeats (bit 30 of lParam: the key was down).
    button.SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    button.SendMessage(WM_KEYDOWN, VK_LEFT, 0x40000001);
    button.SendMessage(WM_KEYDOWN, VK_LEFT, 0x40000001);
    const PostedMessage left{key(), VK_LEFT, 0};
    const Both<std::vector<PostedMessage>> held{{left, left, left}, {left}};
    EXPECT_EQ(Seen(), held());
    button.SendMessage(WM_KEYUP, VK_DOWN, 0xC0000001);
    EXPECT_EQ(Seen(), (std::vector<PostedMessage>{{keyUp(), VK_DOWN, 1}}));
}

TEST_F(ProfileFixture, PressesOnButtonsAndPagingButtons) {
    PagingLook look{0xA0A0A0, 0, 0xA0A0A0, IDI_PAGE_UP, IDI_PAGE_UP_DISABLED, 0, 0};
    std::unique_ptr<CQvScrollButton> paging(
        CQvScrollButton::CreateFor(&panel, kPagingUpId, L"", look, CRect(200, 4, 240, 44)));
    ASSERT_TRUE(paging->GetSafeHwnd());
    const PostedMessage click{WM_PP_BUTTON_CLICK, 7, 1234};
    const PostedMessage page{WM_PP_BUTTON_CLICK, kPagingUpId, kPagingUpId};
    struct Case {
        const char* name;
        CWnd* target;
        bool enabled;
        Both<std::vector<PostedMessage>> before; // posted by the press, before any release
        Both<bool> captured;
    };
    const Case cases[] = {
        {"button", &button, true, {{}, {click}}, {true, false}},
        {"paging button", paging.get(), true, {{page}, {page}}, {true, false}},
        {"disabled paging button", paging.get(), false, {{}, {}}, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        paging->SetPageEnabled(c.enabled ? 1 : 0);
        ::SetFocus(panel.m_hWnd);
        c.target->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_EQ(::GetCapture() == c.target->m_hWnd, c.captured());
        EXPECT_EQ(Seen(), c.before());
        if (kEditor) {
            EXPECT_NE(::GetFocus(), c.target->m_hWnd) << "a press takes no focus";
        }
        c.target->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        Seen();
    }
}

// Owner-draw requests other than "draw the whole item".
TEST_F(ProfileFixture, DrawRequestsForSelectionAndFocus) {
    button.SetFrameColor(0xA0A0A0);
    button.SetFaceColor(0xB44632);
    button.CreateImageDC(button.imageDC, button.bitmap, button.previous);
    button.DrawBody(&button.imageDC, 0);
    PagingLook look{0xA0A0A0, 0, 0xA0A0A0, IDI_PAGE_UP, IDI_PAGE_UP_DISABLED, 0, 0};
    std::unique_ptr<CQvScrollButton> paging(
        CQvScrollButton::CreateFor(&panel, kPagingUpId, L"", look, CRect(200, 4, 240, 44)));
    paging->CreateImage();
    constexpr COLORREF kUntouched = 0x123456;
    struct Case {
        const char* name;
        CWnd* target;
        UINT action;
        POINT probe;
        Both<COLORREF> colour;
    };
    const Case cases[] = {
        // The pressed look while the selection changes: the face colour.
        {"button, selection", &button, ODA_SELECT, {50, 6}, {kUntouched, 0xB44632}},
        {"button, focus", &button, ODA_FOCUS, {50, 6}, {kUntouched, kUntouched}},
        // The paging button's raised frame grey at its left edge.
        {"paging button, focus", paging.get(), ODA_FOCUS, {0, 20}, {kUntouched, 0xF0F0F0}},
        {"paging button, whole", paging.get(), ODA_DRAWENTIRE, {0, 20}, {0xF0F0F0, 0xF0F0F0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas(100, 40, kUntouched);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.itemAction = c.action;
        item.hwndItem = *c.target;
        item.hDC = *canvas.dc();
        item.rcItem = {0, 0, c.target == &button ? 100 : 40, 40};
        if (c.target == &button)
            button.DrawItem(&item);
        else
            paging->DrawItem(&item);
        EXPECT_EQ(canvas.At(c.probe.x, c.probe.y), c.colour());
    }
}

// A caption far too long for two lines: the pendant shortens it on one line, the editor keeps the break.
TEST_F(ProfileFixture, ALongCaptionKeepsItsBreakInTheEditor) {
    CClientDC dc(&button);
    button.SetCaption(std::wstring(40, L'W').c_str(), 0);
    button.LayoutCaption(&dc);
    const CString shown = button.GetDisplayCaption();
    EXPECT_EQ(shown.Find(L'\n') >= 0, kEditor);
    EXPECT_EQ(shown[shown.GetLength() - 1], L'\u2026');
}

// A pop-up panel places a button that shows the blank icon without its picture, its caption at the edge.
TEST_F(ProfileFixture, PopupPlacementOfTheBlankIcon) {
    CQvBlowOffButtonPanel popup;
    popup.m_textMargin = 12;
    struct Case {
        int icon;
        Both<int> mode, captionLeft;
    };
    const Case cases[] = {
        {kBlankIcon, {1, 0}, {12, 5}},
        {IDI_PAGE_UP, {1, 2}, {12, 35}},
    };
    CClientDC dc(&button);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        button.SetIconMode(1);
        button.SetIcon(c.icon);
        popup.PlaceButton(&button, 0, 0);
        EXPECT_EQ(button.GetIconMode(), c.mode());
        button.SetCaption(L"TMR", 0);
        button.LayoutCaption(&dc);
        EXPECT_EQ(button.GetTextRect().left, c.captionLeft());
    }
}

// The font a panel hands its buttons: the pendant's panels measure with it, the editor's with the DC's own.
TEST_F(ProfileFixture, PanelsMeasureTextWithTheirFontOnlyInThePendant) {
    CQvPanel plain;
    ASSERT_TRUE(plain.CreateEx(0, nullptr, L"Plain", WS_CHILD, CRect(0, 0, 100, 40), &panel, 2));
    const CString text(L"\xFF0D...");
    const int unfonted = plain.MeasureText(text);
    CFont big;
    ASSERT_TRUE(big.CreateFont(-60, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"IPAGothic"));
    plain.SetFont(&big);
    const int fonted = plain.MeasureText(text);
    EXPECT_GT(unfonted, 0);
    if (kEditor)
        EXPECT_EQ(fonted, unfonted);
    else
        EXPECT_GT(fonted, 2 * unfonted);
    plain.DestroyWindow();
}

// A windowless button drawn before its panel placed it: the pendant's has the standard colours, the
// editor's none.
TEST_F(ProfileFixture, WindowlessButtonColoursBeforePlacement) {
    struct Case {
        const char* name;
        int selected, pressed;
        Both<COLORREF> text, back;
    };
    const Case cases[] = {
        {"normal", 0, 0, {0, 0}, {0xA0A0A0, 0}},
        {"pressed", 1, 1, {0xFFFFFF, 0}, {0xB44632, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVpxButton item;
        item.SetSize(60, 30);
        item.SetSelected(c.selected);
        item.SetPressed(c.pressed);
        MemoryCanvas canvas(60, 30, 0x123456);
        item.Draw(canvas.dc(), nullptr);
        EXPECT_EQ(item.GetCurrentTextColor(), c.text());
        EXPECT_EQ(item.GetCurrentBackColor(), c.back());
    }
}

} // namespace
