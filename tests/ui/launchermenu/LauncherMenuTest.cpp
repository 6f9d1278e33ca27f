// The launcher bar in a host window that records WM_PP_LAUNCHER: its panel and buttons, their looks by
// state and blinking (pixels), the press and release reports, and the mouse capture after each.
#include "tests/support/MessagePump.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/launchermenu/CLauncherMenu.h"

#include <chrono>
#include <memory>

namespace {

class Notify : public HostWindow {
public:
    std::vector<PostedMessage> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PP_LAUNCHER) {
            seen.push_back({message, wParam, lParam});
            return 0;
        }
        return HostWindow::WindowProc(message, wParam, lParam);
    }
};

class LauncherMenuTest : public ::testing::Test {
protected:
    std::unique_ptr<CLauncherMenu> Make(int type, int panelId = 800) {
        auto menu = std::make_unique<CLauncherMenu>(&host, &host, panelId, 0);
        menu->SetFont(-1, nullptr, 0);
        menu->SetType(type);
        return menu;
    }
    CRect In(HWND window, HWND parent) {
        CRect r;
        ::GetWindowRect(window, &r);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The colour inside a button, away from its bevel and caption.
    COLORREF Inside(CMenuButton* button) {
        button->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        MemoryCanvas canvas(120, 42);
        CClientDC dc(button);
        canvas.dc()->BitBlt(0, 0, 120, 42, dc.GetSafeHdc(), 0, 0, SRCCOPY);
        return canvas.At(5, 5);
    }
    void Click(HWND button, bool release = true) {
        ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        if (release) ::SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        PumpPlain();
    }

    Notify host;
};

TEST_F(LauncherMenuTest, TheBarHoldsMainAndSimpleMenuInTheirLooks) {
    auto menu = Make(1);
    menu->Layout(CRect(0, 438, 240, 480));
    menu->Show();
    HWND panel = menu->Panel()->GetSafeHwnd();
    wchar_t title[32] = {};
    ::GetWindowTextW(panel, title, 32);
    EXPECT_STREQ(title, L"Launcher Panel");
    EXPECT_EQ(::GetDlgCtrlID(panel), 800);
    EXPECT_EQ(In(panel, host.m_hWnd), CRect(0, 438, 240, 480));
    struct Expect {
        int id;
        CRect place;
        const wchar_t* text;
        COLORREF inside;
    } expected[] = {
        {1, CRect(0, 0, 120, 42), L"Main Menu", 0xB44632},     // state 1: the face colour
        {2, CRect(120, 0, 240, 42), L"Simple Menu", 0xA0A0A0}, // state 0: the frame colour
    };
    for (const Expect& e : expected) {
        CMenuButton* button = menu->Button(e.id);
        ASSERT_TRUE(button) << e.id;
        EXPECT_EQ(In(button->GetSafeHwnd(), panel), e.place) << e.id;
        CString text;
        button->GetWindowText(text);
        EXPECT_EQ(text, CString(e.text)) << e.id;
        EXPECT_EQ(Inside(button), e.inside) << e.id;
    }
    EXPECT_FALSE(::IsWindowVisible(menu->Button(3)->GetSafeHwnd()));
    menu->SetItemState(2, 1, 1);
    EXPECT_EQ(Inside(menu->Button(2)), 0xD2805Au);

    // With "I/F Panel" three buttons share the bar.
    menu->SetItemVisible(3, 1);
    menu->Layout(CRect(0, 438, 240, 480));
    EXPECT_EQ(In(menu->Button(3)->GetSafeHwnd(), panel), CRect(160, 0, 240, 42));
    EXPECT_EQ(menu->IsMenuWindow(menu->Button(3)->GetSafeHwnd()), 1);
    EXPECT_EQ(menu->IsMenuWindow(host.m_hWnd), 0);
}

TEST_F(LauncherMenuTest, PressAndReleaseAreReportedAndTheMouseIsLetGo) {
    auto menu = Make(1);
    menu->Layout(CRect(0, 438, 240, 480));
    menu->Show();
    HWND simple = menu->Button(2)->GetSafeHwnd();
    Click(simple);
    EXPECT_EQ(host.seen, (std::vector<PostedMessage>{{WM_PP_LAUNCHER, WM_PP_BUTTON_CLICK, 2},
                                                     {WM_PP_LAUNCHER, WM_PP_BUTTON_UP, 2}}));
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(::SendMessageW(simple, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);

    // A pressed button that is disabled, hidden or destroyed gives the mouse back.
    struct Case {
        const char* name;
        void (*act)(CLauncherMenu&);
    } cases[] = {
        {"disabled", [](CLauncherMenu& m) { m.EnableItem(2, 0); }},
        {"hidden", [](CLauncherMenu& m) { m.Panel()->ShowWindow(SW_HIDE); }},
        {"destroyed", [](CLauncherMenu& m) { m.Button(2)->DestroyWindow(); }},
    };
    for (const Case& c : cases) {
        menu->EnableItem(2, 1);
        menu->Show();
        Click(simple, false);
        ASSERT_EQ(::GetCapture(), simple) << c.name;
        c.act(*menu);
        EXPECT_EQ(::GetCapture(), nullptr) << c.name;
    }
}

TEST_F(LauncherMenuTest, PressModeTwoKeepsTheSelectedLook) {
    auto menu = Make(4, 802);
    menu->SetButtonMode(2);
    menu->ShowAt(100, 300);
    menu->Show();
    CMenuButton* copy = menu->Button(5);
    Click(copy->GetSafeHwnd());
    EXPECT_EQ(copy->GetState(), 1);
    EXPECT_EQ(host.seen, (std::vector<PostedMessage>{{WM_PP_LAUNCHER, WM_PP_BUTTON_UP, 5}}));
    // Five cells of 80 centred on x = 100 would pass the host's left edge: moved right to it.
    EXPECT_EQ(In(menu->Panel()->GetSafeHwnd(), host.m_hWnd), CRect(0, 258, 400, 300));
}

TEST_F(LauncherMenuTest, TablesWithoutShownButtonsOrUnknownTypesLayNothingOut) {
    auto second = Make(2, 801);
    second->Layout(CRect(0, 0, 100, 42));
    EXPECT_EQ(In(second->Panel()->GetSafeHwnd(), host.m_hWnd).Width(), 0);
    auto unknown = Make(9);
    EXPECT_EQ(unknown->ButtonCount(), 0);
    unknown->SetItemState(1, 1, 1); // no such button: nothing happens
    EXPECT_EQ(unknown->GetItemState(1), 0);
}

TEST_F(LauncherMenuTest, ABlinkingButtonAlternatesItsLooksEvery700Ms) {
    auto menu = Make(1);
    menu->Layout(CRect(0, 438, 240, 480));
    menu->Show();
    CMenuButton* simple = menu->Button(2);
    menu->SetItemBlink(2, 1);
    EXPECT_EQ(simple->IsBlinking(), 1);
    std::vector<COLORREF> seen;
    // Two and a half periods of the blink timer, looked at every 20 ms.
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start <
           std::chrono::milliseconds(CMenuButton::kBlinkMs * 5 / 2)) {
        PumpPlainFor(20);
        COLORREF c = Inside(simple);
        if (seen.empty() || seen.back() != c) seen.push_back(c);
    }
    EXPECT_EQ(seen, (std::vector<COLORREF>{0xA0A0A0, 0xD2805A, 0xA0A0A0}));
    menu->SetItemBlink(2, 0);
    EXPECT_EQ(simple->IsBlinking(), 0);
    EXPECT_EQ(Inside(simple), 0xA0A0A0u);
}

} // namespace
