// Where the pendant's and the ladder editor's widgets differ: every case names what a widget made with
// each profile must do, and runs against both profiles, so that one table covers both.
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

// The value a widget of each profile must show.
template <class T> struct Both { T pendant, editor; };

struct Profile {
    const char* name;
    const WidgetProfile* widgets;
    bool editor;
};
const Profile kProfiles[] = {{"Pendant", &kPendantWidgets, false}, {"Editor", &kEditorWidgets, true}};

class TestButton : public CQvButton {
public:
    explicit TestButton(const WidgetProfile& profile) : CQvButton(profile) {}
    CDC imageDC;
    CBitmap bitmap, previous;
    ~TestButton() override { ReleaseImageSurface(imageDC, bitmap, previous); }
    void DrawItem(DRAWITEMSTRUCT* item) override { DrawButton(item, &imageDC); }
};

struct ProfileFixture : ::testing::TestWithParam<Profile> {
    const WidgetProfile& profile = *GetParam().widgets;
    const bool kEditor = GetParam().editor;
    HostWindow host;
    Recording<CWnd> panel;
    TestButton button{profile};
    template <class T> T For(const Both<T>& both) const { return kEditor ? both.editor : both.pendant; }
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

TEST_P(ProfileFixture, KeyMessagesAndHeldKeys) {
    const UINT key = For(Both<UINT>{0x8113, 0x8112}), keyUp = For(Both<UINT>{0x8114, 0x8113});
    // The panel reads the profile's numbers as the key messages, and the other profile's as none.
    EXPECT_EQ(ButtonKeyMessage(profile, key), WM_PP_BUTTON_KEY);
    EXPECT_EQ(ButtonKeyMessage(profile, keyUp), WM_PP_BUTTON_KEYUP);
    const UINT other = kEditor ? 0x8114 : 0x8112;
    EXPECT_EQ(ButtonKeyMessage(profile, other), kEditor ? 0u : other);
    EXPECT_EQ(ButtonKeyMessage(profile, WM_PP_BUTTON_CLICK), WM_PP_BUTTON_CLICK);
    // A held Left: the first press, then two auto-repeats (bit 30 of lParam: the key was down).
    button.SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    button.SendMessage(WM_KEYDOWN, VK_LEFT, 0x40000001);
    button.SendMessage(WM_KEYDOWN, VK_LEFT, 0x40000001);
    const PostedMessage left{key, VK_LEFT, 0};
    const Both<std::vector<PostedMessage>> held{{left, left, left}, {left}};
    EXPECT_EQ(Seen(), For(held));
    button.SendMessage(WM_KEYUP, VK_DOWN, 0xC0000001);
    EXPECT_EQ(Seen(), (std::vector<PostedMessage>{{keyUp, VK_DOWN, 1}}));
}

TEST_P(ProfileFixture, PressesOnButtonsAndPagingButtons) {
    PagingLook look{0xA0A0A0, 0, 0xA0A0A0, profile.pageUpIcon, profile.pageUpDisabledIcon, 0, 0};
    std::unique_ptr<CQvScrollButton> paging(
        CQvScrollButton::CreateFor(&panel, kPagingUpId, L"", look, CRect(200, 4, 240, 44), profile));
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
        EXPECT_EQ(::GetCapture() == c.target->m_hWnd, For(c.captured));
        EXPECT_EQ(Seen(), For(c.before));
        if (kEditor) {
            EXPECT_NE(::GetFocus(), c.target->m_hWnd) << "a press takes no focus";
        }
        c.target->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        Seen();
    }
}

// Owner-draw requests other than "draw the whole item".
TEST_P(ProfileFixture, DrawRequestsForSelectionAndFocus) {
    button.SetFrameColor(0xA0A0A0);
    button.SetFaceColor(0xB44632);
    button.CreateImageDC(button.imageDC, button.bitmap, button.previous);
    button.DrawBody(&button.imageDC, 0);
    PagingLook look{0xA0A0A0, 0, 0xA0A0A0, profile.pageUpIcon, profile.pageUpDisabledIcon, 0, 0};
    std::unique_ptr<CQvScrollButton> paging(
        CQvScrollButton::CreateFor(&panel, kPagingUpId, L"", look, CRect(200, 4, 240, 44), profile));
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
        EXPECT_EQ(canvas.At(c.probe.x, c.probe.y), For(c.colour));
    }
}

// A caption far too long for two lines: the pendant shortens it on one line, the editor keeps the break.
TEST_P(ProfileFixture, ALongCaptionKeepsItsBreakInTheEditor) {
    CClientDC dc(&button);
    button.SetCaption(std::wstring(40, L'W').c_str(), 0);
    button.LayoutCaption(&dc);
    const CString shown = button.GetDisplayCaption();
    EXPECT_EQ(shown.Find(L'\n') >= 0, kEditor);
    EXPECT_EQ(shown[shown.GetLength() - 1], L'\u2026');
}

// A pop-up panel places a button that shows the blank icon without its picture, its caption at the edge.
TEST_P(ProfileFixture, PopupPlacementOfTheBlankIcon) {
    CQvBlowOffButtonPanel popup(profile);
    popup.m_textMargin = 12;
    struct Case {
        int icon;
        Both<int> mode, captionLeft;
    };
    const Case cases[] = {
        {profile.blankIcon, {1, 0}, {12, 5}}, // the pendant has no blank icon (0)
        {profile.pageUpIcon, {1, 2}, {12, 35}},
    };
    CClientDC dc(&button);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        button.SetIconMode(1);
        button.SetIcon(c.icon);
        popup.PlaceButton(&button, 0, 0);
        EXPECT_EQ(button.GetIconMode(), For(c.mode));
        button.SetCaption(L"TMR", 0);
        button.LayoutCaption(&dc);
        EXPECT_EQ(button.GetTextRect().left, For(c.captionLeft));
    }
}

// The font a panel hands its buttons: the pendant's panels measure with it, the editor's with the DC's own.
TEST_P(ProfileFixture, PanelsMeasureTextWithTheirFontOnlyInThePendant) {
    CQvPanel plain(profile);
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
TEST_P(ProfileFixture, WindowlessButtonColoursBeforePlacement) {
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
        CVpxButton item(profile);
        item.SetSize(60, 30);
        item.SetSelected(c.selected);
        item.SetPressed(c.pressed);
        MemoryCanvas canvas(60, 30, 0x123456);
        item.Draw(canvas.dc(), nullptr);
        EXPECT_EQ(item.GetCurrentTextColor(), For(c.text));
        EXPECT_EQ(item.GetCurrentBackColor(), For(c.back));
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProfileFixture, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
