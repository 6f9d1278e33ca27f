// The instruction-list menu under Wine, configured as the general area does: item order and reuse,
// right anchoring, sub-menus opening to the left and paging, and the events of keys and clicks.
#include "tests/support/MessagePump.h"
#include "shared/PostedItems.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/CLayoutHeapCount.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/CInstMenu.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One message from the menu, flattened to plain numbers so that a test can compare a whole
// sequence with one EXPECT_EQ, order and count included. For the events that carry only a number,
// item holds that number and sub and data stay 0.
struct InstEvent {
    WPARAM event;
    int32_t item, sub, data;
    friend bool operator==(const InstEvent& a, const InstEvent& b) {
        return a.event == b.event && a.item == b.item && a.sub == b.sub && a.data == b.data;
    }
    // gtest uses this to print a failed comparison. The event goes out in hex, and std::dec must
    // follow it or the ids would print in hex too.
    friend std::ostream& operator<<(std::ostream& os, const InstEvent& e) {
        return os << "{0x" << std::hex << e.event << std::dec << ", " << e.item << ", " << e.sub << ", "
                  << e.data << "}";
    }
};

// FakeLamp gets nothing but a lamp number, so its answer has to live outside the fixture. SetUp
// clears it, or a lamp left lit by one test would swallow Esc in the next.
int g_lamp3 = 0;
int FakeLamp(int number) { return number == 3 ? g_lamp3 : 0; }

// The general area's part: answers a focus request by activating the menu, records every event.
class Notify : public HostWindow {
public:
    CInstMenu* menu = nullptr;
    std::vector<InstEvent> events;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_PP_INST_MENU) return HostWindow::WindowProc(message, wParam, lParam);
        // These three carry a plain number in lParam; the others carry the handle of a posted
        // CMenuData. They have to be sorted out before Take below, which would otherwise look the
        // number up as a posted item.
        if (wParam == PP_CMD_FOCUS || wParam == PP_CMD_RESUME_MENU || wParam == PP_CMD_INST_CANCEL) {
            events.push_back({wParam, static_cast<int32_t>(lParam), 0, 0});
            // The request is recorded before it is answered, so PP_CMD_FOCUS stands ahead of
            // whatever Activate causes.
            if (wParam == PP_CMD_FOCUS && menu) menu->Activate(1);
            return 0;
        }
        // Take hands the record over to this pointer, which frees it on return; only its three
        // numbers are kept.
        std::unique_ptr<CMenuData> data = PostedItems<CMenuData>::Take(lParam);
        events.push_back({wParam, data->m_item, data->m_subItem, data->m_data});
        return 0;
    }
};

class InstMenu : public ::testing::Test {
protected:
    void SetUp() override {
        g_lamp3 = 0;
        menu = std::make_unique<CInstMenu>(&host);
        host.menu = menu.get();
        CInstMenu& m = *menu;
        m.SetPopupDirection(1);
        m.SetEnterHandling(1);
        m.SetLampQuery(FakeLamp);
        m.SetFontName(L"MS Gothic");
        m.SetFontSize(2, 0);
        m.SetFaceColor(0xB44632);
        m.SetFrameColor(0xA0A0A0);
        m.SetBackColor(0xA0A0A0);
        m.m_buttonTextColor = 0xFFFFFF;
        m.m_buttonTextColor2 = 0;
        m.m_buttonFaceColor = 0xB44632;
        m.m_buttonFrameColor = 0xA0A0A0;
        m.SetMenuTop(4);
        m.SetMenuLeft(4);
        m.SetMargins(5, 5);
        m.SetButtonGaps(3, 3);
        m.SetSubMenuGaps(3, 3);
        m.SetSubIconLeft(0);
        m.SetSubIconWidth(0);
        m.SetSubIconHeight(0);
        m.SetSubTextMargin(10);
        m.SetSubColumnOffset(5);
        m.SetSubTopOffset(5);
        m.SetParentWidth(640);
        m.SetMenuHeight(400);
        m.SetButtonWidth(90);
        m.SetButtonHeight(40);
        m.SetSubMenuButtonHeight(40);
    }
    // The order matters: the window goes first, then the object, then the messages still queued
    // are delivered, and only then are the live records counted. Counting earlier would include
    // records that were merely waiting to be released.
    void TearDown() override {
        menu->Destroy();
        menu.reset();
        PumpPlain();
        EXPECT_EQ(LiveLayoutHeapRecords(), 0);
    }
    // Seven top items 1..7; item k has k + 1 sub items (ids 100 k + j), item 7 none, item 6 twenty.
    void Fill() {
        for (int k = 1; k <= 7; ++k) ASSERT_EQ(menu->SetItem(k, 999, 999, L"Top", 0), 1);
        // Item 2, for example, gets 200, 201 and 202. Item 6 is left to the next loop because it
        // needs enough sub items to page.
        for (int k = 1; k <= 5; ++k)
            for (int j = 0; j <= k; ++j) ASSERT_EQ(menu->SetSubItem(k, 100 * k + j, 999, L"Sub", 0), 1);
        for (int j = 0; j < 20; ++j) menu->SetSubItem(6, 600 + j, 999, L"Wide sub item", 0);
        menu->SetSubMenuChars(6, 32);
        menu->Show(1);
        PumpPlain();
    }
    void Key(UINT vk) {
        // The key goes to whichever window has the focus, so a test also proves that the focus
        // moved where it should. The handle is read once: key-up reaches the window that got
        // key-down even if the key moved the focus.
        HWND focus = ::GetFocus();
        ASSERT_TRUE(focus);
        ::SendMessageW(focus, WM_KEYDOWN, vk, 1);
        PumpPlain();
        ::SendMessageW(focus, WM_KEYUP, vk, 0xC0000001);
        PumpPlain();
    }
    // Pumps first so that posted events have arrived, then empties the list, so an expectation
    // sees just what happened since the previous call.
    std::vector<InstEvent> Take() {
        PumpPlain();
        auto e = host.events;
        host.events.clear();
        return e;
    }
    CQvInstMenuSubPanel* Sub(int id) { return menu->FindSubMenu(id); }
    // False both for an item without a sub-menu panel and for a panel that exists but is hidden.
    bool Open(int id) { return Sub(id) && Sub(id)->IsWindowVisible(); }

    // Declared before menu because members are destroyed in reverse order: the window the menu was
    // built on must outlive it.
    Notify host;
    std::unique_ptr<CInstMenu> menu;
};

TEST_F(InstMenu, ItemsSortReuseAndAnchorRight) {
    // Added out of order on purpose, to show that display follows the id and not the order of
    // insertion.
    for (int id : {7, 3, 5}) ASSERT_EQ(menu->SetItem(id, 999, 999, L"Item", 0), 1);
    // A known id changes the existing item: the button count below stays 3 and the caption becomes
    // the new one.
    ASSERT_EQ(menu->SetItem(5, 999, 999, L"Again", 0), 1);
    EXPECT_EQ(menu->SetSubItem(4, 1, 999, L"x", 0), 0); // no such top item
    ASSERT_EQ(menu->SetSubItem(3, 20, 999, L"b", 0), 1);
    ASSERT_EQ(menu->SetSubItem(3, 10, 999, L"a", 0), 1);
    menu->Show(1);
    ASSERT_EQ(menu->GetButtonCount(), 3);
    ASSERT_EQ(menu->GetDisplayedCount(), 3);
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) order.push_back(menu->GetDisplayed(i)->GetItemId());
    EXPECT_EQ(order, (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(menu->GetDisplayed(1)->GetCaption(0), CString(L"Again"));
    // Sub ids take control ids from 6000 in the order they were made, and display by id.
    CQvInstMenuSubPanel* sub = Sub(3);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->GetButton(0)->GetItemData(), 10);
    EXPECT_EQ(sub->GetButton(0)->GetControlId(), 6001);
    EXPECT_EQ(sub->GetButton(1)->GetControlId(), 6000);
    CRect r;
    menu->GetWindowRect(&r);
    host.ScreenToClient(&r);
    // With popup direction 1 the menu's left setting of 4 is a distance from the parent's right
    // edge, so the panel spans 536 to 636.
    EXPECT_EQ(r.right, 640 - 4);
    EXPECT_EQ(r.Width(), 90 + 2 * 5);

    // Cleared items keep their buttons and come back by id.
    menu->ClearItems();
    menu->SetItem(5, 999, 999, L"Back", 0);
    menu->Show(1);
    // The buttons of 3 and 7 are still counted, though only 5 was set again and is displayed.
    EXPECT_EQ(menu->GetButtonCount(), 3);
    EXPECT_EQ(menu->GetDisplayedCount(), 1);
}

TEST_F(InstMenu, KeysOpenExecuteAndCancel) {
    Fill();
    menu->Activate(0);
    EXPECT_EQ(Take(), (std::vector<InstEvent>{{PP_CMD_ITEM_FOCUSED, 1, -1, 0}}));
    Key(VK_DOWN);
    EXPECT_EQ(Take(), (std::vector<InstEvent>{{PP_CMD_ITEM_FOCUSED, 2, -1, 0}}));
    // Space opens item 2's sub-menu to the left, its tab level with the item.
    Key(VK_SPACE);
    EXPECT_EQ(Take(), (std::vector<InstEvent>{{PP_CMD_SUBITEM_FOCUSED, 2, 200, 0}}));
    ASSERT_TRUE(Open(2));
    CRect top, sub;
    menu->GetDisplayed(1)->GetWindowRect(&top);
    Sub(2)->GetWindowRect(&sub);
    // Measured against the button and not the menu panel, so the sub-menu also covers the panel's
    // side margin.
    EXPECT_EQ(sub.right, top.left);
    EXPECT_LE(sub.top, top.top);
    Key(VK_DOWN);
    EXPECT_EQ(Take(), (std::vector<InstEvent>{{PP_CMD_SUBITEM_FOCUSED, 2, 201, 0}}));
    // Enter only reports the sub item and leaves the sub-menu open; Space, further down, executes
    // it and closes the sub-menu.
    Key(VK_RETURN);
    EXPECT_EQ(Take(), (std::vector<InstEvent>{{PP_CMD_SUBITEM_ENTERED, 2, 201, 0}}));
    EXPECT_TRUE(Open(2));
    Key(VK_SPACE);
    EXPECT_EQ(Take(), (std::vector<InstEvent>{{PP_CMD_ITEM_EXECUTED, 2, 201, 201}}));
    EXPECT_FALSE(Open(2));

    // Esc with lamp 3 lit posts nothing; without it cancels.
    g_lamp3 = 1;
    Key(VK_ESCAPE);
    EXPECT_TRUE(Take().empty());
    g_lamp3 = 0;
    Key(VK_ESCAPE);
    // The 1 is the message's own lParam, not the id of a top item.
    EXPECT_EQ(Take(), (std::vector<InstEvent>{{PP_CMD_INST_CANCEL, 1, 0, 0}}));

    // An item whose sub-menu is empty (7 has none) executes at once.
    menu->ChooseItem(7, 0);
    // The sub field is 0xFFFF here, whereas a focused top item reports -1.
    EXPECT_EQ(Take(), (std::vector<InstEvent>{{PP_CMD_TOP_ITEM_EXECUTED, 7, 0xFFFF, 0}}));

    // Keep-open: the choice is reported and the sub-menu stays.
    menu->SetKeepOpen(1);
    menu->ChooseItem(3, 0);
    // Drops the events of opening, so that the next expectation sees the choice alone.
    Take();
    ASSERT_TRUE(Open(3));
    ::SendMessageW(::GetFocus(), WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_EQ(Take(), (std::vector<InstEvent>{{PP_CMD_SUBITEM_CHOSEN, 3, 300, 300}}));
    EXPECT_TRUE(Open(3));
    // Choosing the open item again closes its sub-menu.
    menu->ChooseItem(3, 0);
    EXPECT_FALSE(Open(3));
    EXPECT_EQ(Take(),
              (std::vector<InstEvent>{{PP_CMD_ITEM_FOCUSED, 3, -1, 0}, {PP_CMD_ITEM_FOCUSED, 3, -1, 0}}));
}

// The click itself only asks for the focus. The host answers from its window procedure with
// Activate(1), and that carries out the pending choice: item 4 opens and its first sub item, 400,
// takes the focus. Just the first and last events are fixed; those between are left open.
TEST_F(InstMenu, AClickAsksForTheFocusAndChoosesOnActivation) {
    Fill();
    CQvButton* item4 = menu->GetDisplayed(3);
    ::SendMessageW(item4->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ::SendMessageW(item4->GetSafeHwnd(), WM_LBUTTONUP, 0, 0);
    std::vector<InstEvent> events = Take();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), (InstEvent{PP_CMD_FOCUS, 0, 0, 0}));
    EXPECT_EQ(events.back(), (InstEvent{PP_CMD_SUBITEM_FOCUSED, 4, 400, 0}));
    EXPECT_TRUE(Open(4));
    EXPECT_TRUE(menu->IsEngaged());
}

TEST_F(InstMenu, AWideSubMenuPages) {
    Fill();
    menu->Activate(0);
    menu->ChooseItem(6, 0);
    ASSERT_TRUE(Open(6));
    CQvInstMenuSubPanel* sub = Sub(6);
    // A reference into the panel, so it is usable only while the panel exists.
    const InstSubLayout& l = sub->GetLayout();
    ASSERT_TRUE(l.paging);
    EXPECT_EQ(sub->GetFirstVisible(), 0);
    for (int id : {kPagingUpId, kPagingDownId}) {
        CQvScrollButton* b = sub->GetPagingButton(id);
        ASSERT_TRUE(b && b->IsWindowVisible());
        CRect r;
        b->GetClientRect(&r);
        EXPECT_EQ(r.Width(), r.Height()) << id;
    }
    Take();
    // From index 0, perPage - 1 steps reach the last item of the first page, which must not scroll
    // yet.
    for (int i = 1; i < l.perPage; ++i) Key(VK_DOWN);
    EXPECT_EQ(sub->GetFirstVisible(), 0);
    Key(VK_DOWN);
    EXPECT_EQ(sub->GetCurrentIndex(), l.perPage);
    // One step further scrolls by a single column, not by a page: the first visible index grows by
    // rows, so item 0 is hidden while the new current item comes into view.
    EXPECT_EQ(sub->GetFirstVisible(), l.rows);
    EXPECT_TRUE(sub->GetDisplayed(l.perPage)->IsWindowVisible());
    EXPECT_FALSE(sub->GetDisplayed(0)->IsWindowVisible());
}

} // namespace
