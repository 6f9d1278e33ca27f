// The menu facades made with the ladder editor's profile, against a recording owner: which events are
// sent or posted with which records, the focus question's plain value, sub-menus hiding one another, and
// every record freed once, also those still queued when the facades go.
#include "tests/support/MessagePump.h"
#include "shared/PostedItems.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/base/CMainMenuData.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/CMainMenu.h"
#include "ui/menus/CPullDownMenu.h"
#include "ui/menus/MenuPanelCommands.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <memory>
#include <vector>

namespace {

CWinApp theApp;

struct Event {
    UINT message;
    WPARAM event;
    int32_t first, second, third;
    bool mainMenuRecord;
    friend bool operator==(const Event&, const Event&) = default;
};

std::ostream& operator<<(std::ostream& os, const Event& e) {
    return os << std::hex << e.message << "/" << e.event << std::dec << " {" << e.first << ", " << e.second
              << ", " << e.third << "}" << (e.mainMenuRecord ? " main" : "");
}

// The view's part: answers the focus question and frees every record it is handed, the pull-down's
// focus record too; the main menu's focus question carries a value that must never be freed.
class Owner : public HostWindow {
public:
    LRESULT focusAnswer = 0;
    std::vector<LPARAM> mainMenuFocus;
    std::vector<Event> events;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_PP_MAIN_MENU && message != WM_PP_PULLDOWN)
            return HostWindow::WindowProc(message, wParam, lParam);
        if (message == WM_PP_MAIN_MENU && wParam == PP_CMD_FOCUS) {
            mainMenuFocus.push_back(lParam);
            return focusAnswer;
        }
        std::unique_ptr<CMenuData> data = PostedItems<CMenuData>::Take(lParam);
        if (data)
            events.push_back({message, wParam, data->m_item, data->m_subItem, data->m_data,
                              dynamic_cast<CMainMenuData*>(data.get()) != nullptr});
        else
            events.push_back({message, wParam, 0, 0, 0, false});
        return wParam == PP_CMD_FOCUS ? focusAnswer : 0;
    }
};

Event Main(WPARAM event, int32_t top, int32_t item, int32_t data) {
    return {WM_PP_MAIN_MENU, event, top, item, data, true};
}
Event Pull(WPARAM event, int32_t kind, int32_t index, int32_t data) {
    return {WM_PP_PULLDOWN, event, kind, index, data, false};
}

class EditorFacades : public ::testing::Test {
protected:
    void SetUp() override {
        frames.dc()->FillSolidRect(CRect(0, 0, 640, 480), 0xA0A0A0);
        frames.dc()->FillSolidRect(CRect(0, 480, 640, 960), 0xB44632);
        font.CreatePointFont(90, L"MS Gothic");

        // The compact layout's column at x 578, filled between the locks as the view does.
        main = std::make_unique<CMainMenu>(&owner, kEditorMenus);
        main->SetBackgroundSource(frames.dc(), 640, 480);
        const std::pair<int, int> top[] = {{101, 0},  {102, 0},  {103, 640}, {105, 259}, {111, 1},
                                           {117, 34}, {118, 3},  {119, 3},   {120, 56},  {121, 45},
                                           {123, 3},  {128, 47}, {124, 6},   {125, 4}};
        for (auto [id, value] : top) main->SetProperty(id, value);
        const std::pair<int, int> sub[] = {{201, 5},  {221, 2},        {222, 150},      {223, 45},
                                           {224, 2},  {226, 6},        {227, 6},        {228, 7},
                                           {229, 36}, {230, 5},        {231, 3},        {232, 24},
                                           {233, 24}, {213, 0xFFFFFF}, {215, 0xB44632}, {216, 0xA0A0A0}};
        for (auto [id, value] : sub) main->SetSubMenuProperty(id, value);
        main->Lock(1);
        main->SetFont(&font);
        for (int id : {100, 200, 400}) main->SetTopItem(id, 0, 0, L"TOP", 0);
        for (int i = 0; i < 3; ++i) {
            main->SetSubItem(100, 101 + i, 10 + i, 0, L"SUB", 0);
            main->SetSubItem(200, 201 + i, 20 + i, 0, L"SUB", 0);
        }
        main->ResetTopItems();
        for (int id : {100, 200, 400}) main->ShowTopItem(id);
        main->Refresh(0);
        for (int topItem : {100, 200}) {
            main->ResetSubItems(topItem);
            for (int i = 1; i <= 3; ++i) main->ShowSubItem(topItem, topItem + i);
            main->LayoutSubMenu(topItem);
        }
        main->Show(1);
        main->Lock(0);

        pull = std::make_unique<CPullDownMenu>(&owner, 640, 394, kEditorMenus);
        pull->SetBackgroundSource(frames.dc(), 640, 480);
        for (auto [id, value] :
             {std::pair{105, 578}, std::pair{106, 34}, std::pair{122, 2}, std::pair{123, 2}})
            pull->SetProperty(id, value);
        const std::pair<int, int> drop[] = {
            {204, 5},        {222, 120}, {223, 45}, {225, 3}, {226, 3}, {227, 0xFFFFFF}, {229, 0xB44632},
            {230, 0xA0A0A0}, {231, 32},  {232, 32}, {237, 4}, {251, 4}, {252, 4}};
        for (auto [id, value] : drop) pull->SetSubMenuProperty(id, value);
        pull->SetFont(&font);
        for (int i = 1; i <= 4; ++i) pull->SetTopItem(i, L"EDIT");
        for (int i = 1; i <= 3; ++i) {
            pull->SetSubItem(1, 2000 + i, 0, L"PART");
            pull->SetSubItem(2, 2100 + i, 0, L"MODE");
        }
        pull->Refresh();
        pull->LayoutSubMenus();
        pull->Show(1);
        PumpPlain();
    }
    void TearDown() override {
        if (main) main->DestroySubMenus();
        main.reset();
        pull.reset();
        PumpPlain();
        EXPECT_EQ(LiveLayoutHeapRecords(), 0);
    }
    HWND Top() { return main->TopPanel().GetSafeHwnd(); }
    HWND Sub(int topItem) { return main->FindSubMenu(topItem)->GetSafeHwnd(); }
    HWND Drop(int index) { return pull->SubMenu(index)->GetSafeHwnd(); }
    static void Send(HWND window, UINT message, WPARAM w, LPARAM l) {
        ::SendMessageW(window, message, w, l);
        PumpPlain();
    }

    MemoryCanvas frames{640, 960};
    CFont font;
    Owner owner;
    std::unique_ptr<CMainMenu> main;
    std::unique_ptr<CPullDownMenu> pull;
};

TEST_F(EditorFacades, MainMenuChoicesAndClosing) {
    main->Activate(1);
    Send(Top(), WM_PP_BUTTON_CLICK, 100, 0);
    ASSERT_TRUE(::IsWindowVisible(Sub(100)));

    // Esc closes the sub-menu, gives its top button the focus look back and tells the view nothing.
    Send(Sub(100), kEditorWidgets.buttonKeyMessage, VK_ESCAPE, 0);
    EXPECT_FALSE(::IsWindowVisible(Sub(100)));
    EXPECT_TRUE(main->TopPanel().FindButton(100)->GetFocusLook());
    EXPECT_TRUE(owner.events.empty());

    // A chosen item is posted as a main-menu record and its sub-menu hides; a top item without
    // sub-items is executed itself.
    Send(Top(), WM_PP_BUTTON_CLICK, 100, 0);
    Send(Sub(100), WM_PP_BUTTON_CLICK, 0, main->FindSubMenu(100)->GetDisplayed(1)->GetId());
    EXPECT_FALSE(::IsWindowVisible(Sub(100)));
    Send(Top(), WM_PP_BUTTON_CLICK, 400, 0);
    EXPECT_EQ(owner.events, (std::vector<Event>{Main(PP_CMD_ITEM_EXECUTED, 100, 102, 11),
                                                Main(PP_CMD_TOP_ITEM_EXECUTED, 400, -1, -1)}));
    EXPECT_TRUE(owner.mainMenuFocus.empty());
}

TEST_F(EditorFacades, MainMenuFocusQuestionCarriesAPlainValue) {
    // Without the focus mark a press on a top button asks with 1; a non-zero answer cancels it.
    owner.focusAnswer = 1;
    Send(Top(), WM_PP_BUTTON_CLICK, 100, 0);
    EXPECT_FALSE(::IsWindowVisible(Sub(100)));
    owner.focusAnswer = 0;
    Send(Top(), WM_PP_BUTTON_CLICK, 100, 0);
    EXPECT_TRUE(::IsWindowVisible(Sub(100)));
    EXPECT_EQ(owner.mainMenuFocus, (std::vector<LPARAM>{1, 1}));
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(EditorFacades, PullDownRecordsLeadWithTheirKind) {
    pull->Activate(1);
    pull->OpenSubMenu(1);
    ASSERT_TRUE(::IsWindowVisible(Drop(1)));
    // Opening another drop-down hides the first; it hangs 3 pixels left of its entry, where it stays.
    pull->OpenSubMenu(2);
    EXPECT_FALSE(::IsWindowVisible(Drop(1)));
    EXPECT_TRUE(::IsWindowVisible(Drop(2)));
    auto left = [this](HWND window) {
        CRect r;
        ::GetWindowRect(window, &r);
        ::MapWindowPoints(nullptr, owner.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r.left;
    };
    EXPECT_EQ(left(Drop(2)), left(pull->Bar().Item(2)->GetSafeHwnd()) - 3);

    // Esc in the drop-down: {1, entry, 0}; an executed item: {0, entry, command}, its drop-down hidden.
    Send(Drop(2), kEditorWidgets.buttonKeyMessage, VK_ESCAPE, 0);
    pull->OpenSubMenu(1);
    Send(Drop(1), WM_PP_BUTTON_CLICK, 0, pull->SubMenu(1)->Item(1)->GetDlgCtrlID());
    EXPECT_FALSE(::IsWindowVisible(Drop(1)));
    EXPECT_EQ(owner.events, (std::vector<Event>{Pull(PP_CMD_SUBMENU_CLOSED, 1, 2, 0),
                                                Pull(PP_CMD_ITEM_EXECUTED, 0, 1, 2002)}));

    // A press on the bar without its focus mark asks with a record; a non-zero answer cancels.
    owner.events.clear();
    pull->Deactivate();
    owner.events.clear();
    owner.focusAnswer = 1;
    Send(pull->Bar().GetSafeHwnd(), WM_PP_BUTTON_CLICK, 3, 0);
    EXPECT_EQ(owner.events, (std::vector<Event>{Pull(PP_CMD_FOCUS, 0, 3, 0)}));
    owner.focusAnswer = 0;
    owner.events.clear();
    Send(pull->Bar().GetSafeHwnd(), WM_PP_BUTTON_CLICK, 3, 0);
    EXPECT_EQ(owner.events,
              (std::vector<Event>{Pull(PP_CMD_FOCUS, 0, 3, 0), Pull(PP_CMD_TOP_ITEM_EXECUTED, 0, 3, 0)}));
}

// The column's looks go through the buttons panel: a changed look is painted before the call returns, a
// focus look takes the window focus even while the column is hidden, and the looks of a layout or an
// unlock take none.
TEST_F(EditorFacades, TopColumnLooksPaintAtOnceAndTheFocusLookTakesTheFocusEvenHidden) {
    CQvMainMenuTopPanel& top = main->TopPanel();
    const HWND second = top.FindButton(200)->GetSafeHwnd();
    main->Activate(1);
    ::SendMessageW(Top(), kEditorWidgets.buttonKeyMessage, VK_DOWN, 0);
    EXPECT_TRUE(top.FindButton(200)->GetFocusLook());
    EXPECT_FALSE(::GetUpdateRect(second, nullptr, FALSE)) << "painted before the key returned";
    EXPECT_EQ(::GetFocus(), second);

    main->Show(0);
    ::SetFocus(owner.GetSafeHwnd());
    main->Lock(1);
    main->Refresh(0);
    main->Lock(0);
    EXPECT_EQ(::GetFocus(), owner.GetSafeHwnd());
    Send(Top(), WM_PP_PANEL_COMMAND, kTopFocusItem, 400);
    EXPECT_TRUE(top.FindButton(400)->GetFocusLook());
    EXPECT_EQ(::GetFocus(), top.FindButton(400)->GetSafeHwnd());
}

// Shown again by command, the column comes to the top of the view's children.
TEST_F(EditorFacades, ColumnShownByCommandComesToTheTop) {
    Send(Top(), WM_PP_PANEL_COMMAND, kTopShow, 0);
    ASSERT_NE(::GetTopWindow(owner.GetSafeHwnd()), Top()) << "panels made later lie above it";
    Send(Top(), WM_PP_PANEL_COMMAND, kTopShow, 1);
    EXPECT_TRUE(::IsWindowVisible(Top()));
    EXPECT_EQ(::GetTopWindow(owner.GetSafeHwnd()), Top());
}

// A layout keeps the bar's current entry.
TEST_F(EditorFacades, BarLayoutKeepsTheCurrentEntry) {
    const HWND bar = pull->Bar().GetSafeHwnd();
    Send(bar, WM_PP_PANEL_COMMAND, kBarMark, 3);
    pull->Refresh();
    EXPECT_EQ(pull->Bar().CurrentIndex(), 3);
    EXPECT_EQ(::SendMessageW(bar, WM_PP_PANEL_COMMAND, kBarClearMark, 0), 3);
}

TEST_F(EditorFacades, ADropDownBeyondTheNextIndexLeavesAnEmptySlot) {
    pull->SetSubItem(4, 2400, 0, L"LAST");
    EXPECT_EQ(pull->SubMenu(3), nullptr);
    pull->LayoutSubMenus();
    pull->Activate(1);
    pull->OpenSubMenu(4);
    EXPECT_TRUE(::IsWindowVisible(Drop(4)));
    pull->HideSubMenu(-1);
    EXPECT_FALSE(::IsWindowVisible(Drop(4)));
}

TEST_F(EditorFacades, EventsStillQueuedAreFreedWithTheFacades) {
    main->Activate(1);
    pull->Activate(1);
    Send(Top(), WM_PP_BUTTON_CLICK, 100, 0);
    pull->OpenSubMenu(1);
    PumpPlain();
    owner.events.clear();
    // Posted but never dispatched: the view goes first.
    ::SendMessageW(Top(), WM_PP_BUTTON_CLICK, 400, 0);
    ::SendMessageW(Drop(1), WM_PP_BUTTON_CLICK, 0, pull->SubMenu(1)->Item(0)->GetDlgCtrlID());
    EXPECT_GE(LiveLayoutHeapRecords(), 2);
    main->DestroySubMenus();
    main.reset();
    pull.reset();
    EXPECT_EQ(LiveLayoutHeapRecords(), 0);
    PumpPlain();
    EXPECT_TRUE(owner.events.empty());
}

} // namespace
