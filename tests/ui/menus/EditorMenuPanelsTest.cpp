// The menu panels made with the ladder editor's profile: the top column's numbering and layout, and the
// keys its buttons take themselves.
#include "tests/support/MessagePump.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/menus/CQvMainMenuSubPanel.h"
#include "ui/menus/CQvMainMenuTopPanel.h"
#include "ui/menus/CQvPullDownSubButton.h"
#include "ui/menus/CQvPullDownSubPanel.h"
#include "ui/menus/CQvPullDownTopButton.h"
#include "ui/menus/CQvPullDownTopPanel.h"
#include "ui/menus/MenuPanelCommands.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// The paging buttons load their icons through the application; its idle work is counted.
class CountingApp : public CWinApp {
public:
    LONG busyUntil = 0; // answers non-zero below this count
    std::vector<LONG> asked;
    BOOL OnIdle(LONG count) override {
        asked.push_back(count);
        return count < busyUntil;
    }
};
CountingApp theApp;

// The key message the editor's buttons post.
constexpr UINT kEditorKey = kEditorWidgets.buttonKeyMessage;

CRect InParent(CWnd& window) {
    CRect r;
    ::GetWindowRect(window.GetSafeHwnd(), &r);
    ::MapWindowPoints(nullptr, ::GetParent(window.GetSafeHwnd()), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

struct TopColumnFixture : ::testing::Test {
    HostWindow host;
    CQvMainMenuTopPanel top{kEditorMenus};
    void SetUp() override {
        ASSERT_TRUE(top.CreatePanel(&host));
        // The editor's compact column, in the editor's numbering.
        const std::pair<int, int> props[] = {{101, 0},  {102, 0},  {103, 640}, {105, 259}, {111, 1},
                                             {117, 34}, {118, 3},  {119, 3},   {120, 56},  {121, 45},
                                             {123, 3},  {128, 47}, {124, 6},   {125, 4}};
        for (auto [id, value] : props) Set(id, value);
        top.ShowWindow(SW_SHOW);
    }
    // A property in the editor's numbering, as its main menu passes it to the column.
    void Set(int id, int32_t value) { top.SetProperty(MainMenuPanelId(kEditorMenus, id), value); }
    int32_t Get(int id) const { return top.GetProperty(MainMenuPanelId(kEditorMenus, id)); }
    void Lay(int items, int height) {
        Set(105, height);
        Set(123, 3);
        top.ResetTopItems();
        for (int i = 0; i < items; ++i) {
            top.SetTopItem(100 * (i + 1), 0, 0, L"ITEM", 0);
            top.ShowTopItem(100 * (i + 1));
        }
        top.Place();
        top.LayoutPage();
    }
};

TEST_F(TopColumnFixture, PropertiesAreNumberedOneLower) {
    struct Case {
        int id;
        int32_t read;
    };
    const Case cases[] = {
        {118, 3},  {119, 3},  {120, 56}, {121, 45},
        {128, 47}, {124, 6},  {125, 4},  {127, -1}, // icon height: written, not read back
        {130, -1}, {134, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(Get(c.id), c.read) << c.id;
}

TEST_F(TopColumnFixture, ColumnRowsGapAndPlace) {
    struct Case {
        const char* name;
        int items, height;
        bool laidOut;
        int gap, buttonHeight, rows;
        bool paging;
    };
    const Case cases[] = {
        {"five fit in 259", 5, 259, true, 3, 45, 5, false},
        {"six page by four with the gap spread", 6, 259, true, 7, 45, 4, true},
        {"one row pages one at a time", 3, 94, true, 3, 45, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lay(c.items, c.height);
        EXPECT_EQ(InParent(top), CRect(578, 0, 640, c.height));
        EXPECT_EQ(Get(104), 62);
        EXPECT_EQ(Get(123), c.gap);
        for (int i = 0; i < c.items; ++i) {
            CQvButton* b = top.GetDisplayed(i);
            const bool shown = i < c.rows;
            EXPECT_EQ(::IsWindowVisible(b->GetSafeHwnd()) != 0, shown) << i;
            if (shown) {
                EXPECT_EQ(InParent(*b), CRect(3, 3 + i * (c.buttonHeight + c.gap), 59,
                                              3 + i * (c.buttonHeight + c.gap) + c.buttonHeight))
                    << i;
            }
        }
        for (auto [id, x] : {std::pair{kPagingUpId, 3}, std::pair{kPagingDownId, 25}}) {
            CQvScrollButton* page = top.GetPagingButton(id);
            const bool visible = page && ::IsWindowVisible(page->GetSafeHwnd());
            EXPECT_EQ(visible, c.paging) << id;
            if (visible) {
                EXPECT_EQ(InParent(*page), CRect(x, c.height - 3 - 34 - 1, x + 34, c.height - 3 - 1)) << id;
            }
        }
    }
    // No row: the column keeps its place and its buttons.
    Lay(2, 40);
    EXPECT_EQ(InParent(top).Height(), 94);
}

// The keys every menu button takes itself, and a press that posts its click and goes no further.
TEST(EditorMenuButtons, TakeTheirKeysAndPressesThemselves) {
    HostWindow host;
    Recording<CWnd> panel;
    ASSERT_TRUE(panel.CreateEx(0, nullptr, L"Panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &host, 1));
    CQvMainMenuTopButton top{kEditorMenus};
    top.SetControlId(100);
    CQvPullDownTopButton bar{kEditorMenus};
    bar.SetItemId(3);
    CQvPullDownSubButton item(3, 7001, 141, L"TMR", kEditorMenus);
    item.SetControlId(7001);
    ASSERT_TRUE(top.Create(L"TOP", CQvButton::kStyle, CRect(0, 0, 60, 45), &panel, 100));
    ASSERT_TRUE(bar.Create(L"BAR", CQvButton::kStyle, CRect(0, 50, 60, 80), &panel, 3));
    ASSERT_TRUE(item.Create(L"TMR", CQvButton::kStyle, CRect(0, 90, 120, 130), &panel, 7001));
    constexpr LPARAM kFirst = 1, kRepeat = 0x40000001;
    const PostedMessage space{kEditorKey, VK_SPACE, 0}, left{kEditorKey, VK_LEFT, 0},
        down{kEditorKey, VK_DOWN, 0};
    struct Step {
        UINT key;
        LPARAM flags;
        std::vector<PostedMessage> posted;
    };
    const std::vector<Step> common = {
        {VK_SPACE, kRepeat, {}},    {VK_ESCAPE, kRepeat, {}}, {VK_LEFT, kRepeat, {left}},
        {VK_DOWN, kRepeat, {down}}, {'A', kFirst, {}},
    };
    struct Case {
        const char* name;
        CQvButton* button;
        std::vector<Step> steps;
        PostedMessage click;
    };
    // An item posts Space once and then shows pressed, so a second stroke posts nothing.
    const Case cases[] = {
        {"top button",
         &top,
         {{VK_SPACE, kFirst, {space}}, {VK_SPACE, kFirst, {space}}},
         {WM_PP_BUTTON_CLICK, 100, 0}},
        {"bar button",
         &bar,
         {{VK_SPACE, kFirst, {space}}, {VK_SPACE, kFirst, {space}}},
         {WM_PP_BUTTON_CLICK, 3, 0}},
        {"drop-down item",
         &item,
         {{VK_SPACE, kFirst, {space}}, {VK_SPACE, kFirst, {}}},
         {WM_PP_BUTTON_CLICK, 7001, 7001}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Step> steps = common;
        steps.insert(steps.end(), c.steps.begin(), c.steps.end());
        for (const auto& step : steps) {
            SCOPED_TRACE(step.key);
            c.button->SendMessage(WM_KEYDOWN, step.key, step.flags);
            PumpPlain();
            EXPECT_EQ(panel.seen, step.posted);
            panel.seen.clear();
        }
        ::SetFocus(panel.m_hWnd);
        c.button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_NE(::GetCapture(), c.button->GetSafeHwnd());
        EXPECT_NE(::GetFocus(), c.button->GetSafeHwnd());
        PumpPlain();
        EXPECT_EQ(panel.seen, (std::vector<PostedMessage>{c.click}));
        panel.seen.clear();
        c.button->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        PumpPlain();
        panel.seen.clear();
    }
    for (CQvButton* b :
         {static_cast<CQvButton*>(&top), static_cast<CQvButton*>(&bar), static_cast<CQvButton*>(&item)})
        b->DestroyWindow();
}

// A bar button's window text is cut to its width; the caption it draws stays whole.
TEST(EditorMenuButtons, BarButtonWindowTextFitsTheButton) {
    HostWindow host;
    Recording<CWnd> panel;
    ASSERT_TRUE(panel.CreateEx(0, nullptr, L"Panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &host, 1));
    CQvPullDownTopButton bar{kEditorMenus};
    bar.SetCaption(L"DISPLAY SETTINGS AND MORE", 0);
    ASSERT_TRUE(bar.Create(L"", CQvButton::kStyle, CRect(0, 0, 62, 30), &panel, 1));
    bar.PrepareLooks(0, 0, 62, 30);
    CString text;
    bar.GetWindowText(text);
    EXPECT_EQ(text.Right(3), CString(L"..."));
    EXPECT_LT(text.GetLength(), 25);
    EXPECT_EQ(bar.GetCaption(0), CString(L"DISPLAY SETTINGS AND MORE"));
    bar.DestroyWindow();
}

// Hiding a visible sub-menu runs the program's idle work until it answers 0, at most 1001 times.
TEST(EditorSubMenu, HidingRunsTheIdleWork) {
    HostWindow host;
    struct Case {
        const char* name;
        bool visible;
        LONG busyUntil;
        size_t calls;
    };
    const Case cases[] = {
        {"idle work done after four rounds", true, 3, 4},
        {"never done: stops after 1001", true, 5000, 1001},
        {"a hidden sub-menu runs nothing", false, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQvMainMenuSubPanel sub{kEditorMenus};
        ASSERT_TRUE(sub.CreatePanel(&host, 5));
        if (c.visible) sub.ShowWindow(SW_SHOW);
        theApp.busyUntil = c.busyUntil;
        theApp.asked.clear();
        sub.HidePanel();
        EXPECT_EQ(theApp.asked.size(), c.calls);
        if (!theApp.asked.empty()) {
            EXPECT_EQ(theApp.asked.front(), 0);
            EXPECT_EQ(theApp.asked.back(), static_cast<LONG>(c.calls - 1));
        }
        EXPECT_FALSE(::IsWindowVisible(sub.GetSafeHwnd()));
        sub.DestroyWindow();
    }
}

// Nine entries share a 578-pixel bar with a gap of 2: 62 wide from a margin of 2; a bar too narrow for
// its entries shows none.
TEST(EditorBar, EntriesShareTheBar) {
    HostWindow host;
    struct Case {
        const char* name;
        int width;
        bool shown;
        int entryWidth, margin;
    };
    const Case cases[] = {
        {"578 wide", 578, true, 62, 2},
        {"too narrow", 20, false, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQvPullDownTopPanel bar{kEditorMenus};
        ASSERT_TRUE(bar.CreatePanel(&host));
        for (auto [id, value] :
             {std::pair{105, c.width}, std::pair{106, 34}, std::pair{122, 2}, std::pair{123, 2}})
            bar.SetProperty(id, value);
        for (int i = 1; i <= 9; ++i) bar.SetTopItem(i, L"EDIT");
        bar.ShowWindow(SW_SHOW);
        bar.Layout();
        EXPECT_EQ(bar.GetProperty(124), c.margin);
        for (int i = 1; i <= 9; ++i) {
            CQvPullDownTopButton* entry = bar.Item(i);
            EXPECT_EQ(::IsWindowVisible(entry->GetSafeHwnd()) != 0, c.shown) << i;
            if (c.shown) {
                EXPECT_EQ(InParent(*entry), CRect(2 + (i - 1) * 64, 2, 2 + (i - 1) * 64 + 62, 32)) << i;
            }
        }
        if (c.shown) {
            EXPECT_EQ(bar.GetProperty(120), c.entryWidth);
        }
    }
}

// Emptying a sub-menu destroys its page buttons; a later paging layout makes them anew.
TEST(EditorSubMenu, EmptyingDestroysThePageButtons) {
    HostWindow host;
    CQvMainMenuSubPanel sub{kEditorMenus};
    ASSERT_TRUE(sub.CreatePanel(&host, 101));
    // Twelve items 150 wide in columns of five, right of x 0 up to 400: two columns shown, paging.
    const std::pair<int, int> props[] = {{201, 5},  {203, 0}, {206, 400}, {207, 259}, {222, 150},
                                         {223, 45}, {226, 6}, {227, 6},   {230, 5},   {231, 3}};
    for (auto [id, value] : props) sub.SetProperty(id, value);
    const auto fill = [&] {
        for (int i = 0; i < 12; ++i) {
            sub.SetItem(100, 101 + i, 0, 0, L"S", 0);
            sub.ShowItem(101 + i);
        }
        sub.KeepAnchor(CRect(), CRect(0, 0, 640, 259));
        return sub.LayOut(0, 0);
    };
    const auto pageButtons = [&] {
        int n = 0;
        for (int id : {kPagingUpId, kPagingDownId}) n += ::GetDlgItem(sub.GetSafeHwnd(), id) != nullptr;
        return n;
    };
    ASSERT_EQ(fill(), 1);
    ASSERT_EQ(pageButtons(), 2);
    EXPECT_EQ(::SendMessageW(sub.GetSafeHwnd(), WM_PP_SUBPANEL_COMMAND, kSubEmpty, 0), 1);
    EXPECT_EQ(pageButtons(), 0);
    EXPECT_EQ(sub.GetPagingButton(kPagingUpId), nullptr);
    ASSERT_EQ(fill(), 1);
    EXPECT_EQ(pageButtons(), 2);
    sub.DestroyWindow();
}

// The entry size is the layout's, and may also be set until the next layout; a drop-down reads back 237.
TEST(EditorBar, EntrySizeMayBeSetAndTheDropDownReadsBackItsTextTop) {
    HostWindow host;
    CQvPullDownTopPanel bar{kEditorMenus};
    ASSERT_TRUE(bar.CreatePanel(&host));
    for (auto [id, value] : {std::pair{105, 578}, std::pair{106, 34}, std::pair{122, 2}, std::pair{123, 2}})
        bar.SetProperty(id, value);
    for (int i = 1; i <= 9; ++i) bar.SetTopItem(i, L"EDIT");
    bar.Layout();
    for (auto [id, set, laidOut] : {std::tuple{120, 77, 62}, std::tuple{121, 21, 30}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(bar.GetProperty(id), laidOut);
        bar.SetProperty(id, set);
        EXPECT_EQ(bar.GetProperty(id), set);
        bar.Layout();
        EXPECT_EQ(bar.GetProperty(id), laidOut);
    }
    CQvPullDownSubPanel drop{kEditorMenus};
    ASSERT_TRUE(drop.CreatePanel(&host, 1));
    drop.SetProperty(237, 9);
    EXPECT_EQ(drop.GetProperty(237), 9);
}

} // namespace

namespace {

LRESULT Command(CWnd& panel, UINT message, int code, LPARAM arg = 0) {
    return ::SendMessageW(panel.GetSafeHwnd(), message, static_cast<WPARAM>(code), arg);
}
// A command with its block, as a caller of this process sends it.
template <class Block> LRESULT BlockCommand(CWnd& panel, UINT message, int code, Block block) {
    return SendPanelCommand(panel.GetSafeHwnd(), message, code, std::make_unique<Block>(block));
}

// An owner that counts what the column reports to it.
struct CountingOwner : IMainMenuOwner {
    int calls = 0;
    int OnTopPanelNotify(int, int) override {
        ++calls;
        return -1;
    }
    void OnSubPanelNotify(int, int, int, int) override { ++calls; }
};

} // namespace

// The operations taken as messages by a caller that holds only the window, blocks copied and freed.
TEST_F(TopColumnFixture, CommandMessagesOfTheFourPanels) {
    // The top panel: a caption filling its whole field is taken up to the field's end.
    TopItemBlock full{100, 0, 0, {}, 0};
    std::fill(std::begin(full.caption), std::end(full.caption), L'X');
    EXPECT_EQ(BlockCommand(top, WM_PP_PANEL_COMMAND, kTopSetItem, full), 1);
    EXPECT_EQ(BlockCommand(top, WM_PP_PANEL_COMMAND, kTopSetItem, TopItemBlock{200, 0, 0, {L"B"}, 0}), 1);
    for (int id : {100, 200}) EXPECT_EQ(Command(top, WM_PP_PANEL_COMMAND, kTopShowItem, id), 1);
    EXPECT_EQ(Command(top, WM_PP_PANEL_COMMAND, kTopLock, 0), 1);
    EXPECT_EQ(Command(top, WM_PP_PANEL_COMMAND, kTopLayOut), 1);
    EXPECT_EQ(top.GetDisplayedCount(), 2);
    EXPECT_EQ(top.FindButton(100)->GetCaption(0).GetLength(), kCommandCaptionLength);
    EXPECT_EQ(Command(top, WM_PP_PANEL_COMMAND, kTopActivate, 1), 1);
    EXPECT_EQ(Command(top, WM_PP_PANEL_COMMAND, kTopFocusItem, 200), 1);
    EXPECT_TRUE(top.FindButton(200)->GetFocusLook());
    // Hidden, the column keeps no focus mark: shown again it is inactive.
    EXPECT_TRUE(top.HasFocusMark());
    EXPECT_EQ(Command(top, WM_PP_PANEL_COMMAND, kTopShow, 0), 1);
    EXPECT_EQ(Command(top, WM_PP_PANEL_COMMAND, kTopShow, 1), 1);
    EXPECT_FALSE(top.HasFocusMark());
    EXPECT_EQ(Command(top, WM_PP_PANEL_COMMAND, 12), -1);
    EXPECT_EQ(top.GetDisplayedCount(), 2);

    // A sub-menu answers every code with 1.
    CQvMainMenuSubPanel sub{kEditorMenus};
    ASSERT_TRUE(sub.CreatePanel(&host, 101));
    EXPECT_EQ(BlockCommand(sub, WM_PP_SUBPANEL_COMMAND, kSubSetItem, SubItemBlock{100, 101, 7, 0, {L"S"}, 0}),
              1);
    EXPECT_EQ(sub.GetButtonCount(), 1);
    EXPECT_EQ(Command(sub, WM_PP_SUBPANEL_COMMAND, 12), 1);
    EXPECT_EQ(Command(sub, WM_PP_SUBPANEL_COMMAND, kSubEmpty), 1);
    EXPECT_EQ(sub.GetButtonCount(), 0);

    // The bar: its entry made current with the mark, then the mark cleared answering that entry.
    CQvPullDownTopPanel bar{kEditorMenus};
    ASSERT_TRUE(bar.CreatePanel(&host));
    for (auto [id, value] : {std::pair{105, 578}, std::pair{106, 34}, std::pair{122, 2}, std::pair{123, 2}})
        bar.SetProperty(id, value);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(BlockCommand(bar, WM_PP_PANEL_COMMAND, kBarSetEntry, BarEntryBlock{i, {L"EDIT"}}), 1);
    EXPECT_EQ(Command(bar, WM_PP_PANEL_COMMAND, kBarShow, 1), 1);
    EXPECT_EQ(Command(bar, WM_PP_PANEL_COMMAND, kBarLayOut), 1);
    EXPECT_EQ(Command(bar, WM_PP_PANEL_COMMAND, kBarMark, 2), 1);
    EXPECT_TRUE(bar.HasFocusMark());
    EXPECT_EQ(Command(bar, WM_PP_PANEL_COMMAND, kBarClearMark), 2);
    EXPECT_FALSE(bar.HasFocusMark());
    EXPECT_EQ(Command(bar, WM_PP_PANEL_COMMAND, 5), 0);

    // A drop-down: its item by block, 99 answered 1 and unknown codes 0.
    CQvPullDownSubPanel drop{kEditorMenus};
    ASSERT_TRUE(drop.CreatePanel(&host, 1));
    EXPECT_EQ(BlockCommand(drop, WM_PP_SUBPANEL_COMMAND, kDropSetItem, DropItemBlock{1, 2004, 141, {L"TMR"}}),
              1);
    EXPECT_EQ(drop.GetButtonCount(), 1);
    EXPECT_EQ(Command(drop, WM_PP_SUBPANEL_COMMAND, kDropNothing), 1);
    EXPECT_EQ(Command(drop, WM_PP_SUBPANEL_COMMAND, 56), 0);
}

// Any process can send the commands: an address, or a token that is no block pending here, is refused;
// nothing is read, called or freed through it, and the panels stay as they were.
TEST_F(TopColumnFixture, CommandsRefuseAnArgumentThatIsNoPendingBlock) {
    CountingOwner owner, stranger;
    EXPECT_EQ(BlockCommand(top, WM_PP_PANEL_COMMAND, kTopSetItem, TopItemBlock{100, 0, 0, {L"A"}, 0}), 1);
    EXPECT_EQ(Command(top, WM_PP_PANEL_COMMAND, kTopShowItem, 100), 1);
    EXPECT_EQ(Command(top, WM_PP_PANEL_COMMAND, kTopLock, 0), 1);
    EXPECT_EQ(BlockCommand(top, WM_PP_PANEL_COMMAND, kTopLayOut, TopOwnerBlock{&owner}), 1);

    CQvMainMenuSubPanel sub{kEditorMenus};
    ASSERT_TRUE(sub.CreatePanel(&host, 101));
    CQvPullDownTopPanel bar{kEditorMenus};
    ASSERT_TRUE(bar.CreatePanel(&host));
    CQvPullDownSubPanel drop{kEditorMenus};
    ASSERT_TRUE(drop.CreatePanel(&host, 1));

    // Blocks a stranger lays out at addresses of its own; a token never issued.
    TopItemBlock topBlock{300, 0, 0, {L"X"}, 0};
    SubItemBlock subBlock{100, 102, 0, 0, {L"X"}, 0};
    BarEntryBlock barBlock{1, {L"X"}};
    DropItemBlock dropBlock{1, 2004, 0, {L"X"}};
    const LPARAM neverIssued = 0x5A5A5A5A;
    struct Case {
        const char* name;
        CWnd& panel;
        UINT message;
        int code;
        LPARAM forged;
        LRESULT answer;
        std::function<int()> count;
    };
    const Case cases[] = {
        {"top item", top, WM_PP_PANEL_COMMAND, kTopSetItem, reinterpret_cast<LPARAM>(&topBlock), 0,
         [&] { return top.GetButtonCount(); }},
        {"top owner", top, WM_PP_PANEL_COMMAND, kTopLayOut,
         reinterpret_cast<LPARAM>(static_cast<IMainMenuOwner*>(&stranger)), 0, [&] { return 1; }},
        {"sub item", sub, WM_PP_SUBPANEL_COMMAND, kSubSetItem, reinterpret_cast<LPARAM>(&subBlock), 1,
         [&] { return sub.GetButtonCount(); }},
        {"bar entry", bar, WM_PP_PANEL_COMMAND, kBarSetEntry, reinterpret_cast<LPARAM>(&barBlock), 0,
         [&] { return bar.ItemCount(); }},
        {"drop-down item", drop, WM_PP_SUBPANEL_COMMAND, kDropSetItem, reinterpret_cast<LPARAM>(&dropBlock),
         0, [&] { return drop.GetButtonCount(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = c.count();
        for (LPARAM forged : {c.forged, neverIssued}) {
            EXPECT_EQ(Command(c.panel, c.message, c.code, forged), c.answer);
            EXPECT_EQ(c.count(), before);
        }
    }
    EXPECT_EQ(std::wstring(topBlock.caption), L"X") << "the stranger's block is left alone";

    // The column still reports to its own owner.
    ::SendMessageW(top.GetSafeHwnd(), WM_PP_BUTTON_CLICK, 100, 0);
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(stranger.calls, 0);
}
