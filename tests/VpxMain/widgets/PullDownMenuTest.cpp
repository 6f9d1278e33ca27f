// The pull-down bar against a recording owner window: its place and buttons, what a click and the keys
// post or send (every record freed, sent ones too), the focus answer, and the mouse capture.
#include "VpxMain/core/base/CMenuData.h"
#include "VpxMain/core/base/PendantMessages.h"
#include "VpxMain/widgets/WidgetMessages.h"
#include "VpxMain/widgets/menus/CPullDownMenu.h"
#include "tests/VpxMain/widgets/MenuEventOwner.h"
#include "tests/VpxMain/widgets/WidgetTestSupport.h"

#include <memory>
#include <vector>

namespace {

using Event = MenuEvent;

class Owner : public MenuEventOwner {
public:
    Owner() : MenuEventOwner(WM_PP_PULLDOWN) {}
};

class PullDownMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        frames.dc()->FillSolidRect(CRect(0, 0, 640, 480), 0xA0A0A0);
        frames.dc()->FillSolidRect(CRect(0, 480, 640, 960), 0xB44632);
        menu = std::make_unique<CPullDownMenu>(&owner, 640, 480);
        menu->SetBackgroundSource(frames.dc(), 640, 480);
        menu->InitProperties();
        menu->SetFontName(L"MS Gothic");
        for (int i = 1; i <= 4; ++i) menu->SetTopItem(i, CString());
        menu->Reset();
        const wchar_t* captions[] = {L"FILE", L"EDIT", L"VIEW", L"TOOL"};
        for (int i = 1; i <= 4; ++i) menu->SetTopItem(i, captions[i - 1]);
        menu->Refresh();
        menu->Show(1);
        Pump();
    }
    void TearDown() override {
        menu.reset();
        Pump();
        EXPECT_EQ(LiveLayoutHeapRecords(), 0);
    }
    HWND Bar() { return menu->Bar().GetSafeHwnd(); }
    void Post(UINT message, WPARAM w) {
        ::SendMessageW(Bar(), message, w, 0);
        Pump();
    }
    CRect In(HWND window, HWND parent) {
        CRect r;
        ::GetWindowRect(window, &r);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    MemoryCanvas frames{640, 960};
    Owner owner;
    std::unique_ptr<CPullDownMenu> menu;
};

TEST_F(PullDownMenuTest, FourButtonsAcrossTheBarShowTheirCaptions) {
    EXPECT_EQ(In(Bar(), owner.m_hWnd), CRect(0, 0, 338, 43));
    EXPECT_EQ(::GetDlgCtrlID(Bar()), 200);
    const wchar_t* captions[] = {L"FILE", L"EDIT", L"VIEW", L"TOOL"};
    for (int i = 1; i <= 4; ++i) {
        HWND button = menu->Bar().Item(i)->GetSafeHwnd();
        EXPECT_EQ(In(button, Bar()), CRect(1 + 84 * (i - 1), 2, 1 + 84 * i, 41)) << i;
        EXPECT_TRUE(::IsWindowVisible(button)) << i;
        CString text;
        menu->Bar().Item(i)->GetWindowText(text);
        EXPECT_EQ(text, CString(captions[i - 1])) << i;
    }
    EXPECT_EQ(menu->GetProperty(120), 84);
    EXPECT_EQ(menu->GetProperty(129), 4);
    EXPECT_EQ(menu->GetProperty(111), -1);
}

TEST_F(PullDownMenuTest, AClickAsksForTheFocusAndExecutesOnlyWhenGranted) {
    owner.focusAnswer = 1;
    Post(WM_PP_BUTTON_CLICK, 2);
    EXPECT_EQ(owner.focusAsked, 1);
    EXPECT_TRUE(owner.events.empty());
    EXPECT_EQ(menu->Bar().CurrentIndex(), 1);

    owner.focusAnswer = 0;
    Post(WM_PP_BUTTON_CLICK, 2);
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0], (Event{PP_CMD_TOP_ITEM_EXECUTED, 2, 0, 0}));
    EXPECT_EQ(menu->IsActive(), 1);
    Post(WM_PP_BUTTON_CLICK, 9); // no such button
    EXPECT_EQ(owner.events.size(), 1u);
}

TEST_F(PullDownMenuTest, KeysWrapAndSpaceOrDownExecute) {
    menu->Activate(1);
    EXPECT_TRUE(menu->Bar().HasFocusMark());
    Post(WM_PP_BUTTON_KEY, VK_LEFT);
    EXPECT_EQ(menu->Bar().CurrentIndex(), 4);
    Post(WM_PP_BUTTON_KEY, VK_RIGHT);
    EXPECT_EQ(menu->Bar().CurrentIndex(), 1);
    EXPECT_TRUE(owner.events.empty());
    Post(WM_PP_BUTTON_KEY, VK_SPACE);
    Post(WM_PP_BUTTON_KEYUP, VK_DOWN);
    EXPECT_EQ(owner.events,
              (std::vector<Event>{{PP_CMD_TOP_ITEM_EXECUTED, 1, 0, 0}, {PP_CMD_TOP_ITEM_EXECUTED, 1, 0, 0}}));

    // Losing the focus closes the current item's sub-menu (sent, its record freed by the owner).
    menu->Deactivate();
    EXPECT_FALSE(menu->Bar().HasFocusMark());
    ASSERT_EQ(owner.events.size(), 3u);
    EXPECT_EQ(owner.events[2], (Event{PP_CMD_SUBMENU_CLOSED, 1, 0, 1}));
}

TEST_F(PullDownMenuTest, AReleasedOrHiddenButtonKeepsNoCapture) {
    HWND button = menu->Bar().Item(3)->GetSafeHwnd();
    owner.focusAnswer = 0;
    ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Pump();
    ::SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
    EXPECT_EQ(::GetCapture(), nullptr);
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0], (Event{PP_CMD_TOP_ITEM_EXECUTED, 3, 0, 0}));

    ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    menu->Deactivate();
    EXPECT_EQ(::GetCapture(), nullptr);
    Pump();
}

} // namespace
