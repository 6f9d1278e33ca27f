// The main menu against a recording owner window: the column and its pages, a sub-menu's place and
// region, what a choice posts (and that every record is freed), the focus answer, and the lock.
#include "tests/support/MessagePump.h"
#include "tests/ui/MenuEventOwner.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/CMainMenu.h"

#include <memory>
#include <vector>

namespace {

using Event = MenuEvent;

// The base window does the recording; the id given here is the message on which the main menu
// reports to its owner.
class Owner : public MenuEventOwner {
public:
    Owner() : MenuEventOwner(WM_PP_MAIN_MENU) {}
};

class MainMenuTest : public ::testing::Test {
protected:
    // The two halves of the frame picture get different colours, so a pixel read from the menu
    // tells which half it was painted from. The last test relies on that: 0xA0A0A0 is the idle
    // half, 0xB44632 the active one.
    void SetUp() override {
        frames.dc()->FillSolidRect(CRect(0, 0, 640, 480), 0xA0A0A0);
        frames.dc()->FillSolidRect(CRect(0, 480, 640, 960), 0xB44632);
        menu = std::make_unique<CMainMenu>(&owner, kPendantMenus);
        menu->SetBackgroundSource(frames.dc(), 640, 480);
        menu->InitProperties();
        menu->SetFontName(L"MS Gothic");
        for (int id = 1; id <= 6; ++id) menu->SetTopItem(id, 530, 530, L"ITEM", 0);
        menu->SetTopItem(1002, 524, 524, L"DISPLAY SETUP", 0);
        // 1002 is shown last and so takes displayed index 6, the one place that does not fit on
        // the first page of six.
        for (int id : {1, 2, 3, 4, 5, 6, 1002}) menu->ShowTopItem(id);
        menu->Refresh(0);
        menu->Show(&owner);
        menu->Lock(0);
        // The third argument comes back as the last field of the executed event. Item 3 gets 5
        // instead of 0x83, so the event must carry the item's own value and not one worked out
        // from its index.
        for (int i = 0; i < 10; ++i) menu->SetSubItem(1, i, i == 3 ? 5 : 0x80 + i, 533, L"SUB", 0);
        for (int i = 0; i < 10; ++i) menu->ShowSubItem(1, i);
        menu->LayoutSubMenu(1);
        PumpPlain();
    }
    // The sub-menu windows go first, then the menu. The last pump delivers what they left in the
    // queue while the owner, a member of the fixture, still exists.
    void TearDown() override {
        menu->DestroySubMenus();
        menu.reset();
        PumpPlain();
    }
    HWND Top() { return menu->TopPanel().GetSafeHwnd(); }
    HWND Sub(int topItem) {
        CQvMainMenuSubPanel* sub = menu->FindSubMenu(topItem);
        return sub ? sub->GetSafeHwnd() : nullptr;
    }
    // Hands the panel its click message directly, without the mouse. The reports to the owner are
    // posted, so without the pump they would not have arrived when the test looks at the events.
    void Click(HWND window, WPARAM w, LPARAM l) {
        ::SendMessageW(window, WM_PP_BUTTON_CLICK, w, l);
        PumpPlain();
    }
    // The rectangle starts in screen coordinates; passing it as two points moves both corners into
    // the owner's client area.
    CRect InOwner(HWND window) {
        CRect r;
        ::GetWindowRect(window, &r);
        ::MapWindowPoints(nullptr, owner.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    MemoryCanvas frames{640, 960};
    Owner owner;
    // Declared after the frames and the owner because it is built with pointers to both: members
    // are destroyed in reverse order, so the menu goes first.
    std::unique_ptr<CMainMenu> menu;
};

TEST_F(MainMenuTest, SevenItemsPageBySixUnderTheTwoScrollButtons) {
    EXPECT_EQ(InOwner(Top()), CRect(0, 43, 122, 437));
    EXPECT_EQ(menu->GetProperty(104), 122);
    EXPECT_EQ(menu->GetProperty(120), 3);
    CQvMainMenuTopPanel& top = menu->TopPanel();
    for (int i = 0; i < 7; ++i) {
        CQvButton* b = top.GetDisplayed(i);
        CRect r;
        ::GetWindowRect(b->GetSafeHwnd(), &r);
        ::MapWindowPoints(nullptr, Top(), reinterpret_cast<POINT*>(&r), 2);
        if (i < 6) {
            // Buttons are 55 high with a gap of 2, so button 5 runs from 3 + 5 * 57 = 288 to 343.
            EXPECT_EQ(r, CRect(6, 3 + i * 57, 116, 3 + i * 57 + 55)) << i;
        }
        EXPECT_EQ(::IsWindowVisible(b->GetSafeHwnd()) != 0, i < 6) << i;
    }
    // Property 14 gives the item id at a displayed index; index 7 lies past the seventh item and
    // gives -1.
    EXPECT_EQ(menu->GetProperty(14, 6), 1002);
    EXPECT_EQ(menu->GetProperty(14, 7), -1);
    EXPECT_EQ(top.GetPagingButton(2001)->IsPageEnabled(), 0);
    EXPECT_EQ(top.GetPagingButton(2002)->IsPageEnabled(), 1);
    // Page down: 1002 alone.
    Click(Top(), 2002, 2002);
    EXPECT_TRUE(::IsWindowVisible(top.GetDisplayed(6)->GetSafeHwnd()));
    EXPECT_FALSE(::IsWindowVisible(top.GetDisplayed(0)->GetSafeHwnd()));
    CString text;
    top.GetDisplayed(6)->GetWindowText(text);
    EXPECT_EQ(text, CString(L"DISPLAY SETUP"));
}

TEST_F(MainMenuTest, ASubMenuOpensJoinedToItsButtonAndAChoicePostsOnce) {
    Click(Top(), 1, 0);
    HWND sub = Sub(1);
    ASSERT_TRUE(::IsWindowVisible(sub));
    // 116 is the right edge of the buttons in the column, so the sub-menu covers the column's last
    // 6 pixels, up to 122.
    EXPECT_EQ(InOwner(sub), CRect(116, 40, 116 + 322, 40 + 380));
    // GetWindowRgn copies into a region that must already exist, and returns ERROR when the window
    // has none.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(sub, region), ERROR);
    // Window row 10 is owner row 50, beside the first button (46 to 101); row 0 is owner row 40,
    // above it. At x 2 the window has a pixel beside the button and none above.
    EXPECT_TRUE(::PtInRegion(region, 2, 10));
    EXPECT_FALSE(::PtInRegion(region, 2, 0));
    ::DeleteObject(region);
    EXPECT_TRUE(owner.events.empty());

    // A second click on the top button closes the sub-menu and sends no choice.
    Click(Top(), 1, 0);
    EXPECT_FALSE(::IsWindowVisible(sub));
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].event, PP_CMD_SUBMENU_CLOSED);

    Click(Top(), 1, 0);
    ASSERT_TRUE(::IsWindowVisible(sub));
    Click(sub, 0, 3 + 1); // item 3: position number 4
    EXPECT_FALSE(::IsWindowVisible(sub));
    ASSERT_EQ(owner.events.size(), 2u);
    EXPECT_EQ(owner.events[1], (Event{PP_CMD_ITEM_EXECUTED, 1, 3, 5}));
    EXPECT_EQ(LiveLayoutHeapRecords(), 0);

    // A top item without sub-items is executed itself; one that once had some opens an empty pop-up.
    Click(Top(), 2, 0);
    ASSERT_EQ(owner.events.size(), 3u);
    EXPECT_EQ(owner.events[2], (Event{PP_CMD_TOP_ITEM_EXECUTED, 2, -1, -1}));
    menu->SetSubItem(3, 0, 0, 999, L"GONE", 0);
    menu->ResetSubItems(3);
    Click(Top(), 3, 0);
    EXPECT_TRUE(::IsWindowVisible(Sub(3)));
    EXPECT_EQ(owner.events.size(), 3u);
    EXPECT_EQ(LiveLayoutHeapRecords(), 0);
}

TEST_F(MainMenuTest, ARefusedFocusChangesNothing) {
    owner.focusAnswer = -1;
    Click(Top(), 1, 0);
    EXPECT_EQ(owner.focusAsked, 1);
    EXPECT_FALSE(::IsWindowVisible(Sub(1)));
    // The paging click is refused as well: button 0 would be hidden if the page had turned.
    Click(Top(), 2002, 2002);
    EXPECT_TRUE(::IsWindowVisible(menu->TopPanel().GetDisplayed(0)->GetSafeHwnd()));
    EXPECT_TRUE(owner.events.empty());
    EXPECT_EQ(menu->TopPanel().GetDisplayed(0)->GetPressed(), 0);
}

TEST_F(MainMenuTest, TheLockHidesTheOpenSubMenuAndGivesTheLooksBack) {
    menu->Activate(1);
    Click(Top(), 1, 0);
    ASSERT_TRUE(::IsWindowVisible(Sub(1)));
    // Lock returns the state just set: 1 here, 0 at the unlocking below.
    EXPECT_EQ(menu->Lock(1), 1);
    EXPECT_FALSE(::IsWindowVisible(Sub(1)));
    CQvButton* first = menu->TopPanel().GetDisplayed(0);
    EXPECT_TRUE(first->GetSelected() && first->GetFocusLook());
    // Locked: clicks and keys do nothing.
    Click(Top(), 1, 0);
    ::SendMessageW(Top(), WM_PP_BUTTON_KEY, VK_SPACE, 0);
    PumpPlain();
    EXPECT_FALSE(::IsWindowVisible(Sub(1)));
    EXPECT_EQ(menu->Lock(0), 0);
    EXPECT_TRUE(first->GetSelected() && first->GetFocusLook());
    // The same click now opens the sub-menu, so it was the lock that stopped it above.
    Click(Top(), 1, 0);
    EXPECT_TRUE(::IsWindowVisible(Sub(1)));
}

TEST_F(MainMenuTest, TheColumnShowsItsActiveBackgroundWhileActive) {
    auto sample = [&] {
        MemoryCanvas shot(122, 394);
        CClientDC dc(&menu->TopPanel());
        shot.dc()->BitBlt(0, 0, 122, 394, dc.GetSafeHdc(), 0, 0, SRCCOPY);
        // x 3 lies in the 6-pixel margin left of the buttons, so the pixel is background and does
        // not depend on a caption or a button edge.
        return shot.At(3, 200);
    };
    // Paints what is pending at once; the sample reads the screen and could otherwise see the
    // picture from before.
    menu->TopPanel().UpdateWindow();
    EXPECT_EQ(sample(), COLORREF(0xA0A0A0));
    menu->Activate(1);
    menu->TopPanel().UpdateWindow();
    EXPECT_EQ(sample(), COLORREF(0xB44632));
}

} // namespace
