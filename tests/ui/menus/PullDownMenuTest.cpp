// The pull-down bar and its drop-downs against a recording owner window: places and buttons, what clicks
// and keys post or send (every record freed, sent ones too), the focus answer, and the mouse capture.
#include "tests/support/MessagePump.h"
#include "tests/ui/MenuEventOwner.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/CPullDownMenu.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Event = MenuEvent;

class Owner : public MenuEventOwner {
public:
    Owner() : MenuEventOwner(WM_PP_PULLDOWN) {}
};

class PullDownMenuTest : public ::testing::Test {
protected:
    // Reset stands between the empty captions and the real ones, the order in which a new bar
    // arrives. Refresh follows once all four captions are set, and the pump lets the windows
    // settle before a test measures them.
    void SetUp() override {
        frames.dc()->FillSolidRect(CRect(0, 0, 640, 480), 0xA0A0A0);
        frames.dc()->FillSolidRect(CRect(0, 480, 640, 960), 0xB44632);
        menu = std::make_unique<CPullDownMenu>(&owner, 640, 480, kPendantMenus);
        menu->SetBackgroundSource(frames.dc(), 640, 480);
        menu->InitProperties();
        menu->SetFontName(L"MS Gothic");
        for (int i = 1; i <= 4; ++i) menu->SetTopItem(i, CString());
        menu->Reset();
        const wchar_t* captions[] = {L"FILE", L"EDIT", L"VIEW", L"TOOL"};
        for (int i = 1; i <= 4; ++i) menu->SetTopItem(i, captions[i - 1]);
        menu->Refresh();
        menu->Show(1);
        PumpPlain();
    }
    // A record still in the queue is freed only when its message reaches the owner, so the pump
    // has to come before the count. The check runs after each test of this fixture and of the one
    // derived from it.
    void TearDown() override {
        menu.reset();
        PumpPlain();
        EXPECT_EQ(LiveLayoutHeapRecords(), 0);
    }
    HWND Bar() { return menu->Bar().GetSafeHwnd(); }
    // The message itself is sent, so the bar has handled it on return; the pump is for what the
    // bar posts to the owner in turn.
    void Post(UINT message, WPARAM w) {
        ::SendMessageW(Bar(), message, w, 0);
        PumpPlain();
    }
    // Gives the window's rectangle in the parent's client coordinates, both corners mapped from
    // the screen.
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
    // The bar keeps one pixel free at each end: (338 - 2) / 4 = 84 per button, and the fourth ends
    // at 1 + 4 * 84 = 337.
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
    // Any click first asks the owner. The answer 1 leaves the current item at 1 and executes
    // nothing; 0 lets the same click through.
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
    // Bar items count from 1, so Left on item 1 goes round to 4 and Right on 4 back to 1. Moving
    // changes the current item without an event to the owner.
    Post(WM_PP_BUTTON_KEY, VK_LEFT);
    EXPECT_EQ(menu->Bar().CurrentIndex(), 4);
    Post(WM_PP_BUTTON_KEY, VK_RIGHT);
    EXPECT_EQ(menu->Bar().CurrentIndex(), 1);
    EXPECT_TRUE(owner.events.empty());
    // Space arrives as the key message and Down as the key-up message; each executes the current
    // item once, which gives the two equal events.
    Post(WM_PP_BUTTON_KEY, VK_SPACE);
    Post(WM_PP_BUTTON_KEYUP, VK_DOWN);
    EXPECT_EQ(owner.events,
              (std::vector<Event>{{PP_CMD_TOP_ITEM_EXECUTED, 1, 0, 0}, {PP_CMD_TOP_ITEM_EXECUTED, 1, 0, 0}}));

    // Losing the focus closes the current item's sub-menu (sent, its record freed by the owner).
    menu->Deactivate();
    EXPECT_FALSE(menu->Bar().HasFocusMark());
    // There is no pump after Deactivate: the closing event is sent, so it must be recorded already
    // when the call returns.
    ASSERT_EQ(owner.events.size(), 3u);
    EXPECT_EQ(owner.events[2], (Event{PP_CMD_SUBMENU_CLOSED, 1, 0, 1}));
}

TEST_F(PullDownMenuTest, AReleasedOrHiddenButtonKeepsNoCapture) {
    // The mouse messages go to the button's own window here, not to the bar, because taking and
    // releasing the capture is the button's part.
    HWND button = menu->Bar().Item(3)->GetSafeHwnd();
    owner.focusAnswer = 0;
    ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PumpPlain();
    ::SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    PumpPlain();
    EXPECT_EQ(::GetCapture(), nullptr);
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0], (Event{PP_CMD_TOP_ITEM_EXECUTED, 3, 0, 0}));

    ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The button is still down and no button-up follows. A capture kept now would go on drawing
    // all mouse input to a button that has lost the focus.
    menu->Deactivate();
    EXPECT_EQ(::GetCapture(), nullptr);
    PumpPlain();
}

TEST_F(PullDownMenuTest, ANarrowBarPagesItsButtonsWithTheScrollButtons) {
    // 150 pixels leave 37 per button, too narrow for "－...": the bar pages.
    menu->SetProperty(105, 150);
    menu->ApplyButtonSize();
    PumpPlain();
    // Collects the visible items by their numbers, counted from 1, so the first element is the
    // item at which the shown page starts.
    auto shown = [this] {
        std::vector<int> out;
        for (int i = 1; i <= 4; ++i)
            if (::IsWindowVisible(menu->Bar().Item(i)->GetSafeHwnd())) out.push_back(i);
        return out;
    };
    // How many buttons fit depends on the measured text, so the test asks for some but not all,
    // and later compares with this list instead of fixed numbers.
    std::vector<int> first = shown();
    ASSERT_FALSE(first.empty());
    ASSERT_LT(first.size(), 4u);
    EXPECT_EQ(first.front(), 1);
    HWND up = ::GetDlgItem(Bar(), kPagingUpId), down = ::GetDlgItem(Bar(), kPagingDownId);
    ASSERT_TRUE(up && down);
    EXPECT_TRUE(::IsWindowVisible(up) && ::IsWindowVisible(down));
    wchar_t text[8] = {};
    ::GetWindowTextW(down, text, 8);
    EXPECT_STREQ(text, L">>");
    // The right scroll button ends at the bar's one-pixel margin: 150 - 1 = 149.
    EXPECT_EQ(In(down, Bar()).right, 149);

    // ">>" moves the shown buttons on by one, "<<" back; neither sends anything.
    ::SendMessageW(down, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ::SendMessageW(down, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    PumpPlain();
    EXPECT_EQ(::GetCapture(), nullptr);
    // One step moves the start from item 1 to item 2 and keeps the number of shown buttons.
    EXPECT_EQ(shown().front(), 2);
    EXPECT_EQ(shown().size(), first.size());
    // The way back goes through the bar's click message with the scroll button's id, so both ways
    // of paging are covered. The empty events and the focus count of 0 below hold for both.
    Post(WM_PP_BUTTON_CLICK, kPagingUpId);
    EXPECT_EQ(shown(), first);
    EXPECT_TRUE(owner.events.empty());
    EXPECT_EQ(owner.focusAsked, 0);
}

// The drop-down of a bar item with count items "ITEM 1"... as the layout window fills and opens it
// while the area has the focus.
class DropDownTest : public PullDownMenuTest {
protected:
    // Runs the steps in the order they depend on: activate, drop the old sub-items, fill, lay out,
    // open. Items are numbered from 1 here, while the panel's Item() counts from 0, so item k is
    // Item(k - 1). The menu owns the returned panel and uses it again at the next Open for the
    // same bar item.
    CQvPullDownSubPanel* Open(int top, int count) {
        menu->Activate(1);
        menu->ResetSubItems();
        for (int k = 1; k <= count; ++k)
            menu->SetSubItem(top, k, 999, CString(L"ITEM ") + CString(std::to_wstring(k).c_str()));
        menu->LayoutSubMenus();
        menu->OpenSubMenu(top);
        PumpPlain();
        return menu->SubMenu(top);
    }
    void Key(CQvPullDownSubPanel* sub, UINT key) {
        ::SendMessageW(sub->GetSafeHwnd(), WM_PP_BUTTON_KEY, key, 0);
        PumpPlain();
    }
};

TEST_F(DropDownTest, TenItemsHangInTwoColumnsUnderTheirBarButton) {
    CQvPullDownSubPanel* sub = Open(2, 10);
    ASSERT_TRUE(sub);
    HWND window = sub->GetSafeHwnd();
    EXPECT_TRUE(::IsWindowVisible(window));
    wchar_t title[64] = {};
    ::GetWindowTextW(window, title, 64);
    EXPECT_STREQ(title, L"PullDownMenu SubMenu");
    EXPECT_EQ(::GetDlgCtrlID(window), 2);
    // The left edge is the second bar button's 85 less the margin of 4, the top is that button's
    // lower edge. Two columns make 4 + 120 + 3 + 120 + 4 = 251; eight rows make 5 + 8 + 8 * 45 + 7
    // * 3 = 394.
    EXPECT_EQ(In(window, owner.m_hWnd), CRect(81, 41, 81 + 251, 41 + 394));
    // Column by column, eight rows; the window text is the caption.
    for (int j : {0, 7, 8, 9}) {
        HWND item = sub->Item(j)->GetSafeHwnd();
        // The pitch is item plus gap, 123 across and 48 down. Item 9 is column 1, row 1, so it
        // stands at x 127 and y 57.
        int x = 4 + (j / 8) * 123, y = 5 + 4 + (j % 8) * 48;
        EXPECT_EQ(In(item, window), CRect(x, y, x + 120, y + 45)) << j;
        EXPECT_EQ(::GetDlgCtrlID(item), 7000 + j) << j;
        wchar_t text[32] = {};
        ::GetWindowTextW(item, text, 32);
        EXPECT_EQ(CString(text), CString(L"ITEM ") + CString(std::to_wstring(j + 1).c_str())) << j;
    }
    // The strip continues the bar button (x 4 to 88 of the window), the body starts below it.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(window, region), ERROR);
    EXPECT_TRUE(::PtInRegion(region, 4, 0));
    // Right and bottom edges are exclusive: 87 is the strip's last column, 4 its last row, and
    // (250, 393) the last pixel of the whole window.
    EXPECT_TRUE(::PtInRegion(region, 87, 4));
    EXPECT_FALSE(::PtInRegion(region, 88, 0));
    EXPECT_FALSE(::PtInRegion(region, 2, 2));
    EXPECT_TRUE(::PtInRegion(region, 250, 393));
    ::DeleteObject(region);
    EXPECT_TRUE(menu->Bar().Item(2)->GetPressed());
    // Opening puts the focus on the first item and shows it there, so a key works at once.
    EXPECT_EQ(sub->GetFocusIndex(), 0);
    EXPECT_TRUE(sub->Item(0)->GetFocusLook());

    // A second packet for the same item keeps the windows and shows only what it carries.
    Open(2, 3);
    EXPECT_EQ(In(window, owner.m_hWnd).Height(), 5 + 8 + 3 * 45 + 2 * 3);
    EXPECT_EQ(sub->GetDisplayedCount(), 3);
    // The fourth button outlives the shorter packet and is only hidden. GetButton reaches it
    // although just three items are displayed.
    EXPECT_FALSE(::IsWindowVisible(sub->GetButton(3)->GetSafeHwnd()));
}

// Opening draws the items together with the drop-down, in one pass: what it shows must be what the items
// draw when each paints itself.
TEST_F(DropDownTest, AnOpenedDropDownShowsWhatItsItemsPaintThemselves) {
    struct Case {
        const char* name;
        int screenWidth;
        int count;
    };
    // The cases share one menu, so the order counts: the third follows a paged and longer
    // drop-down, and nothing of its buttons may be left in the picture.
    const Case cases[] = {
        {"two columns", 640, 10}, {"paged by columns", 300, 10}, {"again, shorter", 640, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps of Open() are repeated here without its pump. Pumping would let the items
        // paint themselves before the first picture is taken, and the comparison would prove
        // nothing.
        menu->SetProperty(112, c.screenWidth);
        menu->Activate(1);
        menu->ResetSubItems();
        for (int k = 1; k <= c.count; ++k)
            menu->SetSubItem(2, k, 999, CString(L"ITEM ") + CString(std::to_wstring(k).c_str()));
        menu->LayoutSubMenus();
        menu->OpenSubMenu(2);
        CQvPullDownSubPanel* sub = menu->SubMenu(2);
        ASSERT_TRUE(sub && ::IsWindowVisible(sub->GetSafeHwnd()));
        CRect area = In(sub->GetSafeHwnd(), owner.m_hWnd);
        CRect all(0, 0, area.Width(), area.Height());
        MemoryCanvas opened(area.Width(), area.Height()), repainted(area.Width(), area.Height());
        // Copies the place of the drop-down from the owner's window, so both pictures hold what is
        // on the screen there. The area is in client coordinates while a window DC starts at the
        // window's corner; the two agree only for an owner without frame or caption.
        auto read = [&](MemoryCanvas& into) {
            HDC window = ::GetWindowDC(owner.m_hWnd);
            ::BitBlt(into.dc()->GetSafeHdc(), 0, 0, area.Width(), area.Height(), window, area.left, area.top,
                     SRCCOPY);
            ::ReleaseDC(owner.m_hWnd, window);
        };
        read(opened);
        ::RedrawWindow(sub->GetSafeHwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // The redraw before this paints the panel and its children at once, so the second picture
        // can be taken without a pump.
        read(repainted);
        std::vector<COLORREF> shown = opened.Pixels(all), drawn = repainted.Pixels(all);
        // Index of the first differing pixel, or the full size when the pictures are equal. Pixels
        // run row by row: with a width of 251, index 600 is x 98, y 2.
        auto differ = std::mismatch(shown.begin(), shown.end(), drawn.begin()).first - shown.begin();
        EXPECT_EQ(differ, static_cast<ptrdiff_t>(shown.size()))
            << "first different pixel at x " << differ % area.Width() << ", y " << differ / area.Width();
        PumpPlain();
    }
}

TEST_F(DropDownTest, AClickedItemIsExecutedOnceAndItsDropDownHides) {
    CQvPullDownSubPanel* sub = Open(2, 10);
    HWND item = sub->Item(2)->GetSafeHwnd();
    ::SendMessageW(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PumpPlain();
    EXPECT_EQ(::GetCapture(), nullptr); // hidden while pressed: the capture goes with it
    ::SendMessageW(item, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    PumpPlain();
    // Pressing and releasing give one event together, although the release still reaches the
    // hidden item. Item(2) is reported under its number 3.
    EXPECT_EQ(owner.events, (std::vector<Event>{{PP_CMD_ITEM_EXECUTED, 2, 3, 0}}));
    EXPECT_FALSE(::IsWindowVisible(sub->GetSafeHwnd()));
    // The bar button comes up again, but the bar keeps the focus mark, so the keys go on working
    // there.
    EXPECT_FALSE(menu->Bar().Item(2)->GetPressed());
    EXPECT_TRUE(menu->Bar().HasFocusMark());
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(DropDownTest, KeysMoveInsideOrLeaveToTheNeighbouringBarItem) {
    struct Step {
        const char* name;
        UINT key;
        int focus;                 // the focus index afterwards
        std::vector<Event> events; // what the step posted
        int barCurrent;
    };
    // The steps run one after the other on the same drop-down, each from the focus the last one
    // left: 0, 9, 0, 8, 0. Right adds the eight rows of a column. Esc posts the closing event, but
    // the panel stays visible until the owner answers.
    const Step steps[] = {
        {"Up wraps to the last item", VK_UP, 9, {}, 2},
        {"Down wraps to the first", VK_DOWN, 0, {}, 2},
        {"Right goes one column on", VK_RIGHT, 8, {}, 2},
        {"Left comes back", VK_LEFT, 0, {}, 2},
        {"Esc asks to close and stays", VK_ESCAPE, 0, {{PP_CMD_SUBMENU_CLOSED, 2, 0, 1}}, 2},
    };
    CQvPullDownSubPanel* sub = Open(2, 10);
    for (const Step& step : steps) {
        // Cleared for each step, so the comparison holds that step's events alone.
        owner.events.clear();
        Key(sub, step.key);
        EXPECT_EQ(sub->GetFocusIndex(), step.focus) << step.name;
        EXPECT_EQ(owner.events, step.events) << step.name;
        EXPECT_EQ(menu->Bar().CurrentIndex(), step.barCurrent) << step.name;
        EXPECT_TRUE(::IsWindowVisible(sub->GetSafeHwnd())) << step.name;
    }
    // Esc gave the bar button its focus look back.
    EXPECT_FALSE(menu->Bar().Item(2)->GetPressed());

    // In one column Left and Right leave: the drop-down asks to close and the bar moves.
    owner.events.clear();
    // Two items fill one column, so there is no column to move to. Right from bar item 3 reaches
    // 4; Left from item 1 further down wraps to 4 as well. The drop-down asks to close in both
    // cases.
    sub = Open(3, 2);
    Key(sub, VK_RIGHT);
    EXPECT_EQ(owner.events, (std::vector<Event>{{PP_CMD_SUBMENU_CLOSED, 3, 0, 1}}));
    EXPECT_EQ(menu->Bar().CurrentIndex(), 4);
    owner.events.clear();
    sub = Open(1, 2);
    Key(sub, VK_LEFT);
    EXPECT_EQ(owner.events, (std::vector<Event>{{PP_CMD_SUBMENU_CLOSED, 1, 0, 1}}));
    EXPECT_EQ(menu->Bar().CurrentIndex(), 4);

    // Space executes the focused item.
    owner.events.clear();
    sub = Open(2, 10);
    Key(sub, VK_DOWN);
    Key(sub, VK_SPACE);
    // Down moved the focus from index 0 to 1, which is item number 2.
    EXPECT_EQ(owner.events, (std::vector<Event>{{PP_CMD_ITEM_EXECUTED, 2, 2, 0}}));
    EXPECT_FALSE(::IsWindowVisible(sub->GetSafeHwnd()));
}

TEST_F(DropDownTest, TheEndRecordAndANewBarCloseTheOpenDropDown) {
    // Esc leaves the drop-down shown until the controller answers: its end record (Reset), or a new bar
    // of captions (Reset before the captions), closes it and clears what it showed.
    const char* cases[] = {"end record", "new bar"};
    for (const char* name : cases) {
        CQvPullDownSubPanel* sub = Open(2, 4);
        Key(sub, VK_ESCAPE);
        ASSERT_TRUE(::IsWindowVisible(sub->GetSafeHwnd())) << name;
        menu->Reset();
        // Compares pointers, not text. That works because name is a copy of the array's own
        // element; a literal in its place need not have the same address.
        if (name == cases[1]) {
            menu->SetTopItem(1, L"SAVE");
            menu->Refresh();
        }
        PumpPlain();
        EXPECT_FALSE(::IsWindowVisible(sub->GetSafeHwnd())) << name;
        // Count and focus index are back to nothing shown, and the next round opens the same bar
        // item again from that state.
        EXPECT_EQ(sub->GetDisplayedCount(), 0) << name;
        EXPECT_EQ(sub->GetFocusIndex(), 0) << name;
        EXPECT_FALSE(menu->Bar().Item(2)->GetPressed()) << name;
    }
}

TEST_F(DropDownTest, SpaceOnTheOpenBarItemClosesItAndExecutesNothing) {
    Open(2, 4);
    owner.events.clear();
    ::SendMessageW(menu->Bar().GetSafeHwnd(), WM_PP_BUTTON_KEY, VK_SPACE, 0);
    PumpPlain();
    // With the drop-down open, Space on the bar is a request to close; no executed event may
    // follow for item 2.
    EXPECT_EQ(owner.events, (std::vector<Event>{{PP_CMD_SUBMENU_CLOSED, 2, 0, 1}}));
    EXPECT_FALSE(menu->Bar().Item(2)->GetPressed());

    // A click on another bar item closes the open one first.
    Open(2, 4);
    owner.events.clear();
    ::SendMessageW(menu->Bar().GetSafeHwnd(), WM_PP_BUTTON_CLICK, 3, 0);
    PumpPlain();
    // The order matters to the owner: item 2 is closed before item 3 is executed.
    EXPECT_EQ(owner.events,
              (std::vector<Event>{{PP_CMD_SUBMENU_CLOSED, 2, 0, 1}, {PP_CMD_TOP_ITEM_EXECUTED, 3, 0, 0}}));
}

TEST_F(DropDownTest, ANarrowScreenPagesByColumns) {
    // 85 + two columns (251) pass a 300-pixel screen: one column of 7 with the scroll row below.
    menu->SetProperty(112, 300);
    CQvPullDownSubPanel* sub = Open(2, 10);
    EXPECT_TRUE(sub->GetLayout().paging);
    EXPECT_EQ(sub->GetLayout().rows, 7);
    EXPECT_EQ(In(sub->GetSafeHwnd(), owner.m_hWnd), CRect(81, 41, 81 + 128, 41 + 394));
    CQvScrollButton* up = sub->GetPagingButton(kPagingUpId);
    CQvScrollButton* down = sub->GetPagingButton(kPagingDownId);
    ASSERT_TRUE(up && down);
    // The button ends with the column, 4 + 120 - 45 = 79, and stands below seven rows: 5 + 4 + 7 *
    // 48 = 345.
    EXPECT_EQ(In(down->GetSafeHwnd(), sub->GetSafeHwnd()), CRect(79, 345, 124, 390));
    EXPECT_FALSE(up->IsPageEnabled());
    EXPECT_TRUE(::IsWindowVisible(sub->Item(6)->GetSafeHwnd()));
    EXPECT_FALSE(::IsWindowVisible(sub->Item(7)->GetSafeHwnd()));

    ::SendMessageW(sub->GetSafeHwnd(), WM_PP_BUTTON_CLICK, kPagingDownId, kPagingDownId);
    PumpPlain();
    // Paging goes by a whole column of seven. Item 7 takes the first place, the focus moves along
    // with the view, and items 7 to 9 are the last, so paging down is disabled.
    EXPECT_EQ(sub->GetFirstVisibleIndex(), 7);
    EXPECT_EQ(In(sub->Item(7)->GetSafeHwnd(), sub->GetSafeHwnd()).TopLeft(), CPoint(4, 9));
    EXPECT_FALSE(::IsWindowVisible(sub->Item(0)->GetSafeHwnd()));
    EXPECT_TRUE(up->IsPageEnabled());
    EXPECT_FALSE(down->IsPageEnabled());
    EXPECT_EQ(sub->GetFocusIndex(), 7);
    EXPECT_TRUE(owner.events.empty());

    // Up from the view's first item scrolls back with it.
    Key(sub, VK_UP);
    EXPECT_EQ(sub->GetFocusIndex(), 6);
    EXPECT_EQ(sub->GetFirstVisibleIndex(), 0);
}

} // namespace
