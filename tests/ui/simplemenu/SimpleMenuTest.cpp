// The simple menu in a host window that records WM_PP_SIMPLE_MENU: two pages with the layout window's
// settings, their tabs and buttons, what clicks and keys post (every record freed), the lock, and the
// mouse capture.
#include "tests/support/MessagePump.h"
#include "shared/PostedItems.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/base/portable/CLayoutHeapCount.h"
#include "ui/base/portable/CSimpleMenuData.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/simplemenu/CSimpleMenu.h"

#include <memory>
#include <string>

namespace {

// Drives a real menu window from a fixture and checks what reaches its parent. SetUp builds two
// pages; the tests then send mouse and key messages straight to the buttons and pages. The menu
// answers by posting a record to the owner, so a result shows up only after the message queue has
// been pumped. The owner turns each record into one plain value in a list, which the tests compare
// as a whole, so a missing, extra or reordered post fails too.
struct Event {
    WPARAM event;
    int32_t item, subItem;
    friend bool operator==(const Event&, const Event&) = default;
};

class Owner : public HostWindow {
public:
    std::vector<Event> events;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_PP_SIMPLE_MENU) return HostWindow::WindowProc(message, wParam, lParam);
        // Take hands over ownership, so the record is freed when this handler returns. Without a
        // record the event is still listed, with 0 for both numbers.
        std::unique_ptr<CSimpleMenuData> data = PostedItems<CSimpleMenuData>::Take(lParam);
        events.push_back({wParam, data ? data->m_item : 0, data ? data->m_subItem : 0});
        return 0;
    }
};

class SimpleMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu = std::make_unique<CSimpleMenu>(&owner);
        menu->Create();
        menu->SetColors(0xFFFFFF, 0xD2805A);
        menu->SetColors2(0, 0xA0A0A0);
        menu->SetFontName(L"MS Gothic");
        menu->SetWindowRect(0, 0, 43, 244, 394);
        menu->SetFontSize(0, 1);
        menu->SetButtonWidth(0, 110);
        menu->SetTextTop(0, 7);
        menu->SetIconLeft(0, 40);
        menu->SetRowsPerColumn(4);
        // Keys 1 and 2 become panels 0 and 1. Both get ten items, but page 2 shows only items 0
        // and 1.
        for (int key : {1, 2}) {
            menu->AddTab(key, 1002, key == 1 ? L"TAB ONE" : L"", 0);
            for (int item = 0; item < 10; ++item) {
                menu->AddItem(key, item, 0, 0, CString(L"ITEM ") + CString(std::to_wstring(item).c_str()), 0);
                if (key == 1 || item < 2) menu->ShowItem(key, item);
            }
        }
        menu->Layout();
        menu->Show(1);
        // Delivers whatever set-up posted and then drops it, so each test starts from an empty
        // list.
        PumpPlain();
        owner.events.clear();
    }
    // The menu goes first while the owner still lives; the pump then lets the owner take and free
    // records still in the queue. Counting before that would report them as leaks.
    void TearDown() override {
        menu.reset();
        PumpPlain();
        EXPECT_EQ(LiveLayoutHeapRecords(), 0);
    }
    CTabPanel* Page(int i) { return menu->Menu()->Panel(i); }
    // Gives the window's rectangle in the parent's client coordinates; the two mapped points are
    // its top left and bottom right corners.
    CRect In(HWND window, HWND parent) {
        CRect r;
        ::GetWindowRect(window, &r);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Press and release are sent and act at once, but the choice is posted, hence the pump. Every
    // click also checks that the mouse capture is gone.
    void Click(CWnd* button) {
        ::SendMessageW(button->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::SendMessageW(button->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        PumpPlain();
        EXPECT_EQ(::GetCapture(), nullptr);
    }
    // Sends the page the message a button posts to its panel for a navigation key, so no button
    // needs the focus.
    void Key(CTabPanel* page, UINT key) {
        ::SendMessageW(page->GetSafeHwnd(), WM_PP_BUTTON_KEY, key, 0);
        PumpPlain();
    }

    // Must stay declared before the menu, which is given its address: members are destroyed in
    // reverse order.
    Owner owner;
    std::unique_ptr<CSimpleMenu> menu;
};

TEST_F(SimpleMenuTest, PagesTabsAndButtonsWithTheLayoutWindowsSettings) {
    HWND window = menu->Menu()->GetSafeHwnd();
    wchar_t title[32] = {};
    ::GetWindowTextW(window, title, 32);
    EXPECT_STREQ(title, L"TabMenu Window");
    // Top 43 plus height 394 gives the bottom, 437.
    EXPECT_EQ(In(window, owner.m_hWnd), CRect(0, 43, 244, 437));
    EXPECT_EQ(menu->GetTabCount(), 2);
    CTabPanel* page = Page(0);
    ::GetWindowTextW(page->GetSafeHwnd(), title, 32);
    EXPECT_STREQ(title, L"TabMenu Panel");
    // Ten items in columns of four rows.
    for (int k = 0; k < 10; ++k) {
        HWND item = page->GetDisplayed(k)->GetSafeHwnd();
        // A third column would start at 10 + 2 * 114 = 238, past the grid's right edge at 234, so
        // items 8 and 9 get no position check.
        if (k >= 8) continue;
        // Steps are size plus a gap of 4: 110 + 4 across, 63 + 4 down. Item 5 is at x 124, y 12 +
        // 67 = 79.
        int x = k < 4 ? 10 : 124, y = 12 + (k % 4) * 67;
        EXPECT_EQ(In(item, page->GetSafeHwnd()), CRect(x, y, x + 110, y + 63)) << k;
    }
    EXPECT_EQ(In(page->Register()->GetSafeHwnd(), page->GetSafeHwnd()), CRect(10, 290, 142, 344));
    EXPECT_EQ(In(page->Edit()->GetSafeHwnd(), page->GetSafeHwnd()), CRect(146, 290, 234, 344));
    // Their texts live in the caption slot and the image strip; the window text stays the class's own.
    for (int id : {1005, 1006}) {
        wchar_t text[32] = {};
        ::GetWindowTextW(::GetDlgItem(page->GetSafeHwnd(), id), text, 32);
        EXPECT_STREQ(text, L"TABMENU Button") << id;
    }
    EXPECT_EQ(page->Register()->GetCaption(0), CString(L"REGISTER"));
    EXPECT_EQ(page->Edit()->GetCaption(0), CString(L"EDIT"));
    // Each page shows its own tab: half of the bottom row each.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ::GetWindowRgn(Page(1)->GetSafeHwnd(), region);
    // Two tabs across 244 pixels are 122 wide each, so x 130 lies in the second tab and x 30 in
    // the first.
    EXPECT_TRUE(::PtInRegion(region, 130, 380));
    EXPECT_FALSE(::PtInRegion(region, 30, 380));
    ::DeleteObject(region);
    EXPECT_EQ(Page(0)->GetTabCaption(), CString(L"TAB ONE"));
    EXPECT_EQ(Page(1)->GetTabCaption(), CString(L"USER DEFINITION"));
}

TEST_F(SimpleMenuTest, ChoicesPostOneEventEachAndLeaveNoCapture) {
    CTabPanel* page = Page(0);
    Click(page->Register());
    Click(page->GetDisplayed(3));
    Click(page->Edit());
    // The first number is the page's key, 1, not its index 0; the second is the item, or -1 for
    // REGISTER and EDIT.
    EXPECT_EQ(owner.events,
              (std::vector<Event>{
                  {PP_CMD_SIMPLE_REGISTER, 1, -1}, {PP_CMD_SIMPLE_ITEM, 1, 3}, {PP_CMD_SIMPLE_EDIT, 1, -1}}));
    // Space released on an item chooses the current one.
    owner.events.clear();
    // After ten items REGISTER is index 10 and EDIT 11, so two steps up lead from 11 to 9. This
    // relies on EDIT being the last button clicked.
    Key(page, VK_UP); // from EDIT to REGISTER
    Key(page, VK_UP); // to the last item
    ::SendMessageW(page->GetSafeHwnd(), WM_PP_BUTTON_KEYUP, VK_SPACE, 9);
    PumpPlain();
    EXPECT_EQ(owner.events, (std::vector<Event>{{PP_CMD_SIMPLE_ITEM, 1, 9}}));
}

TEST_F(SimpleMenuTest, RightPastTheGridChangesTheTab) {
    CTabPanel* page = Page(0);
    Key(page, VK_RIGHT); // item 0 -> 4
    EXPECT_EQ(page->GetCurrentIndex(), 4);
    Key(page, VK_RIGHT); // 4 -> 8
    EXPECT_EQ(page->GetCurrentIndex(), 8);
    Key(page, VK_RIGHT); // 12 is not: the next tab
    EXPECT_EQ(page->GetCurrentIndex(), 8);
    EXPECT_EQ(menu->Menu()->CurrentTab(), 1);
    // The page's two items fill a single column, so Right from an item already leaves the grid.
    Key(Page(1), VK_RIGHT); // the last tab: nothing changes
    EXPECT_EQ(menu->Menu()->CurrentTab(), 1);
    Key(Page(1), VK_LEFT);
    EXPECT_EQ(menu->Menu()->CurrentTab(), 0);
}

// Tries a new key, an existing key and a clear while locked. The same clear after unlocking
// empties the page, which shows that the lock had held it back.
TEST_F(SimpleMenuTest, TheLockHoldsTheContent) {
    menu->SetLock(1);
    menu->AddTab(3, 1002, L"NEW", 0);
    menu->AddTab(1, 1002, L"RENAMED", 0);
    menu->ClearTab(1);
    EXPECT_EQ(menu->GetTabCount(), 2);
    EXPECT_EQ(Page(0)->GetTabCaption(), CString(L"TAB ONE"));
    EXPECT_EQ(Page(0)->GetDisplayedCount(), 10);
    menu->SetLock(0);
    menu->ClearTab(1);
    EXPECT_EQ(Page(0)->GetDisplayedCount(), 0);
}

TEST_F(SimpleMenuTest, AHiddenMenuKeepsNoCapture) {
    HWND item = Page(0)->GetDisplayed(0)->GetSafeHwnd();
    ::SendMessageW(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // Hides the menu between press and release, so no button up will come to end the capture. It
    // is checked before pumping: Show itself has to let go.
    menu->Show(0);
    EXPECT_EQ(::GetCapture(), nullptr);
    PumpPlain();
    EXPECT_FALSE(::IsWindowVisible(menu->Menu()->GetSafeHwnd()));
}

} // namespace
