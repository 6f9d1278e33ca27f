// The editor's menus and commands through its view: the items each state shows, the access gates, the
// palette and the title, the write through the stand-in host, and compile errors.
#include "tests/KelvadraCE/EditorViewFixture.h"

#include "KelvadraCE/portable/EditorMenus.h"
#include "KelvadraCE/portable/EditorTextIds.h"
#include "KelvadraCE/portable/StatusTexts.h"
#include "shared/LadderImageLayout.h"
#include "shared/PostedItems.h"
#include "tests/support/MessagePump.h"
#include "ui/base/CMainMenuData.h"
#include "ui/base/portable/CLayoutHeapCount.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/CMainMenu.h"
#include "ui/menus/CPullDownMenu.h"

#include <chrono>
#include <cstring>
#include <fstream>

namespace {

using namespace view_test;
using Ids = std::vector<int>;

constexpr UINT kHeaderDialog = 222; // the control's ladder header dialog

class EditorCommandsTest : public EditorViewTest {
protected:
    void MainMenuCommand(int top, int item) {
        view->OnMainMenuNotify(PP_CMD_ITEM_EXECUTED, static_cast<LPARAM>(PostedItems<CMenuData>::Add(
                                                         std::make_unique<CMainMenuData>(top, item, 0))));
    }
    void PaletteCommand(int entry, int command) {
        view->OnPullDownNotify(PP_CMD_ITEM_EXECUTED, static_cast<LPARAM>(PostedItems<CMenuData>::Add(
                                                         std::make_unique<CMenuData>(0, entry, command))));
    }
    void BarEntry(int entry) {
        view->OnPullDownNotify(PP_CMD_TOP_ITEM_EXECUTED, static_cast<LPARAM>(PostedItems<CMenuData>::Add(
                                                             std::make_unique<CMenuData>(0, entry, 0))));
    }
    // Queues an answer to an alert that must not come; true when it was left unused.
    void ExpectNoAlert() { AfxAnswerNextModal(AfxModalKey(IDD_ALERT), IDOK); }
    bool NoAlertCame() {
        INT_PTR unused;
        return AfxTakeModalAnswer(AfxModalKey(IDD_ALERT), &unused);
    }
    std::wstring Text(uint16_t id) { return g_app.GetText(id).GetString(); }
    std::wstring TitleText() { return ItemText(view->GetSafeHwnd(), IDC_TITLE_TEXT); }
    size_t Saves() { return host.Count(ladder_host::kNotify, ladder_host::kSave); }
    // The main menu's write: the control compiles and the host is asked to store the image (its header
    // wiped first, so that what the write puts there shows).
    void WriteAskedOfTheHost() {
        std::memset(host.Header(), 0, 16);
        const size_t saves = Saves();
        MainMenuCommand(100, 111);
        PumpPlain();
        ASSERT_EQ(Saves(), saves + 1);
        ASSERT_TRUE(view->SavePending());
    }
    void EnterEdit() {
        ASSERT_EQ(view->Control().SetUserLadder(), 0);
        view->EnterEditIfAllowed();
        ASSERT_EQ(view->EditState(), 1);
    }
};

Ids TopItems(CMainMenu& menu) {
    Ids ids;
    for (int i = 0; i < menu.TopPanel().GetDisplayedCount(); ++i)
        ids.push_back(menu.TopPanel().GetDisplayed(i)->GetItemId());
    return ids;
}

Ids SubItems(CMainMenu& menu, int top) {
    Ids ids;
    if (CQvMainMenuSubPanel* sub = menu.FindSubMenu(top))
        for (int i = 0; i < sub->GetDisplayedCount(); ++i) ids.push_back(sub->GetDisplayed(i)->GetItemId());
    return ids;
}

TEST_F(EditorCommandsTest, MenusShowTheItemsOfEachState) {
    Load();
    Request(TELA_ACTIVE, 3);
    CMainMenu* menu = view->MainMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(view->PullDownMenu());
    HWND column = menu->TopPanel().GetSafeHwnd();
    ASSERT_TRUE(column);
    wchar_t name[32] = L"";
    ::GetWindowTextW(column, name, 32);
    EXPECT_STREQ(name, L"MainMenu");
    RECT place;
    ::GetWindowRect(column, &place);
    ::MapWindowPoints(nullptr, view->GetSafeHwnd(), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 578) << "right of the control in the compact layout";
    HWND bar = view->PullDownMenu()->Bar().GetSafeHwnd();

    struct Step {
        const char* name;
        bool edit;
        Ids tops, editGroup;
        bool barShown;
    };
    const Step steps[] = {
        {"preview",
         false,
         {100, 200, 400, 500, 600},
         {103, 104, 105, 107, 111, 112, 113, 114, 115, 116},
         false},
        {"edit", true, {100, 200, 400, 600}, {101, 102, 108, 109, 110}, true},
        {"preview again",
         false,
         {100, 200, 400, 500, 600},
         {103, 104, 105, 107, 111, 112, 113, 114, 115, 116},
         false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.edit)
            EnterEdit();
        else if (view->EditState())
            PaletteCommand(9, 2802);
        EXPECT_EQ(TopItems(*menu), step.tops);
        EXPECT_EQ(SubItems(*menu, 100), step.editGroup);
        EXPECT_EQ(::IsWindowVisible(bar) != 0, step.barShown);
        // No other shown window of the view overlaps the first top button: a sibling without
        // WS_CLIPSIBLINGS paints over it whatever the order (the empty title area did in preview).
        RECT first;
        ::GetWindowRect(menu->TopPanel().GetDisplayed(0)->GetSafeHwnd(), &first);
        for (HWND c = ::GetWindow(view->GetSafeHwnd(), GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            RECT r, common;
            ::GetWindowRect(c, &r);
            if (c != column && ::IsWindowVisible(c) && ::IntersectRect(&common, &r, &first))
                ADD_FAILURE() << "child " << ::GetDlgCtrlID(c) << " covers the first top button";
        }
    }
    EXPECT_EQ(view->PullDownMenu()->Bar().ItemCount(), 9);
}

// At level 1 in edit state every command is refused with its text, except leaving edit state and opening
// the entry that offers it.
TEST_F(EditorCommandsTest, LevelOneIsRefusedEveryCommandButLeavingEditState) {
    Load();
    Request(TELA_ACTIVE, 3);
    EnterEdit();
    PaletteCommand(1, 2004);
    const std::wstring title = TitleText();
    Request(TELA_USER_LEVEL, 1);

    struct Case {
        const char* name;
        std::function<void()> run;
        uint16_t text;
    };
    const Case cases[] = {
        {"palette part", [&] { PaletteCommand(1, 2001); }, TEXT_LEVEL_MAY_NOT_EDIT},
        {"palette mode", [&] { PaletteCommand(7, 2601); }, TEXT_LEVEL_MAY_NOT_EDIT},
        {"apply the line", [&] { PaletteCommand(9, 2801); }, TEXT_LEVEL_MAY_NOT_EDIT},
        {"reset mode", [&] { PaletteCommand(9, 2803); }, TEXT_LEVEL_MAY_NOT_EDIT},
        {"bar entry 1", [&] { BarEntry(1); }, TEXT_LEVEL_MAY_NOT_WRITE},
        {"bar entry 8", [&] { BarEntry(8); }, TEXT_LEVEL_MAY_NOT_WRITE},
        {"undo", [&] { MainMenuCommand(100, 101); }, TEXT_LEVEL_MAY_NOT_WRITE},
        {"relay list", [&] { MainMenuCommand(200, 204); }, TEXT_LEVEL_MAY_NOT_WRITE},
        {"version", [&] { MainMenuCommand(600, 502); }, TEXT_LEVEL_MAY_NOT_WRITE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring* shown = ExpectAlert();
        c.run();
        EXPECT_EQ(*shown, Text(c.text));
        EXPECT_EQ(view->EditState(), 1);
        EXPECT_EQ(TitleText(), title);
    }

    ExpectNoAlert();
    BarEntry(9);
    CQvPullDownSubPanel* entry9 = view->PullDownMenu()->SubMenu(9);
    ASSERT_TRUE(entry9);
    EXPECT_TRUE(::IsWindowVisible(entry9->GetSafeHwnd()));
    PaletteCommand(9, 2802);
    EXPECT_TRUE(NoAlertCame());
    EXPECT_EQ(view->EditState(), 0);
}

TEST_F(EditorCommandsTest, PaletteCommandsShowTheirTitle) {
    Load();
    Request(TELA_ACTIVE, 3);
    EnterEdit();
    HWND icon = ::GetDlgItem(view->GetSafeHwnd(), IDC_TITLE_ICON);
    struct Case {
        int entry, command;
        std::wstring title;
        bool icon;
    };
    const Case cases[] = {
        {1, 2004, Text(503), true},
        {6, 2501, Text(735), false},
        {3, 2206, Text(545), true},
        {9, 2803, L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        PaletteCommand(c.entry, c.command);
        EXPECT_EQ(TitleText(), c.title);
        EXPECT_EQ(::IsWindowVisible(icon) != 0, c.icon);
        EXPECT_EQ(::IsWindowVisible(::GetDlgItem(view->GetSafeHwnd(), IDC_TITLE_TEXT)) != 0,
                  !c.title.empty());
        EXPECT_EQ(view->FocusTarget(), 1);
    }
    PaletteCommand(1, 2004);
    std::wstring* shown = ExpectAlert();
    PaletteCommand(1, 2999);
    EXPECT_EQ(*shown, L"Under construction");
    EXPECT_EQ(TitleText(), L"");
}

// The write: an unedited ladder reaches the host as loaded, the monitor stops and stays off, and each answer
// is told; a failed write may be tried again.
TEST_F(EditorCommandsTest, WriteSendsTheLadderThroughTheHost) {
    Load(); // the first load turns the monitor on
    Request(TELA_ACTIVE, 3);
    PumpPlain();
    ASSERT_EQ(g_app.GetMonitorFlag(), 1);
    const std::vector<uint8_t> loaded(host.Image(), host.Image() + ladder_host::kImageBytes);
    const size_t startsBefore = host.Count(ladder_host::kNotify, ladder_host::kMonitorStart);
    const size_t stopsBefore = host.Count(ladder_host::kNotify, ladder_host::kMonitorStop);

    MainMenuCommand(100, 111);
    ASSERT_TRUE(host.WaitFor(ladder_host::kNotify, ladder_host::kSave, 1000));
    const uint32_t* h = host.Header();
    EXPECT_EQ(h[0], 1u);
    EXPECT_EQ(h[1], 0u);
    EXPECT_EQ(h[2], 240640u);
    EXPECT_EQ(h[3], 23u);
    EXPECT_EQ(std::memcmp(host.Image(), loaded.data(), loaded.size()), 0) << "the image arrives as loaded";
    PumpPlain();
    EXPECT_EQ(host.Count(ladder_host::kNotify, ladder_host::kMonitorStop), stopsBefore + 1);
    EXPECT_EQ(host.Count(ladder_host::kNotify, ladder_host::kMonitorStart), startsBefore) << "not restarted";
    EXPECT_EQ(g_app.GetMonitorFlag(), 0);

    std::wstring* saved = ExpectAlert();
    Request(TELA_SAVE_RESULT, 0);
    EXPECT_EQ(*saved, Text(TEXT_SAVED));
    EXPECT_EQ(ItemText(view->GetSafeHwnd(), IDC_MODE_TEXT), Text(status_texts::kTextModePreview));

    for (const uint32_t answer : {0xFFFFFFFFu, 0u}) {
        SCOPED_TRACE(answer);
        WriteAskedOfTheHost();
        EXPECT_EQ(h[3], 23u);
        std::wstring* told = ExpectAlert();
        Request(TELA_SAVE_RESULT, answer);
        EXPECT_EQ(*told, Text(answer ? TEXT_SAVE_FAILED : TEXT_SAVED));
    }
}

// Only a write asked of the host ends on the host's result. A result with none out (before any write, or
// repeated after one ended) leaves the edit unsaved: no message, the change flag and the shared image as
// they were, and the monitor still refused until a save. A result to a real write ends it: a failure keeps
// the edit for another try, a success marks it saved, after which the monitor may start.
TEST_F(EditorCommandsTest, OnlyAWriteAskedOfTheHostEndsOnItsResult) {
    Load();
    Request(TELA_ACTIVE, 3);
    PumpPlain();
    CRqd32& control = view->Control();
    ASSERT_EQ(control.SetUserLadder(), 0);
    const auto edit = [&] {
        ASSERT_EQ(control.InsertNewLine(1), 0);
        ASSERT_TRUE(control.IsLadderAltFlag());
        view->UpdateModeText();
    };
    const auto strayResultsChangeNothing = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_FALSE(view->SavePending());
        const std::vector<uint8_t> image(host.Image(), host.Image() + ladder_host::kImageBytes);
        const std::wstring mode = ItemText(view->GetSafeHwnd(), IDC_MODE_TEXT);
        for (const uint32_t result : {0u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(result);
            ExpectNoAlert();
            Request(TELA_SAVE_RESULT, result);
            PumpPlain();
            EXPECT_TRUE(NoAlertCame());
            EXPECT_TRUE(control.IsLadderAltFlag());
            EXPECT_EQ(ItemText(view->GetSafeHwnd(), IDC_MODE_TEXT), mode);
            EXPECT_EQ(std::memcmp(host.Image(), image.data(), image.size()), 0);
        }
        std::wstring* refused = ExpectAlert();
        view->SetMonitor(true);
        EXPECT_EQ(*refused, Text(TEXT_MONITOR_NEEDS_SAVE));
    };

    edit();
    strayResultsChangeNothing("before any write");

    WriteAskedOfTheHost();
    std::wstring* failed = ExpectAlert();
    Request(TELA_SAVE_RESULT, 0xFFFFFFFFu);
    EXPECT_EQ(*failed, Text(TEXT_SAVE_FAILED));
    EXPECT_FALSE(view->SavePending());
    EXPECT_TRUE(control.IsLadderAltFlag()) << "a failed write keeps the edit for another try";
    strayResultsChangeNothing("after a failed write");

    WriteAskedOfTheHost();
    std::wstring* saved = ExpectAlert();
    Request(TELA_SAVE_RESULT, 0);
    EXPECT_EQ(*saved, Text(TEXT_SAVED));
    EXPECT_FALSE(view->SavePending());
    EXPECT_FALSE(control.IsLadderAltFlag());
    EXPECT_EQ(ItemText(view->GetSafeHwnd(), IDC_MODE_TEXT), Text(status_texts::kTextModePreview));
    const size_t starts = host.Count(ladder_host::kNotify, ladder_host::kMonitorStart);
    view->SetMonitor(true);
    PumpPlain();
    EXPECT_EQ(g_app.GetMonitorFlag(), 1) << "the saved ladder may be monitored";
    EXPECT_EQ(host.Count(ladder_host::kNotify, ladder_host::kMonitorStart), starts + 1);

    view->SetMonitor(false);
    edit();
    strayResultsChangeNothing("a result repeated after the write ended");
}

// The control stays editable while the host writes the compiled image. A result of 0 marks saved only what
// that write stored: a change made after the compile keeps its flag, the altered mode text and the monitor's
// refusal, and the next write stores it. Each case starts from an edit that the write stores.
TEST_F(EditorCommandsTest, ASavedResultMarksSavedOnlyWhatTheWriteStored) {
    Load();
    Request(TELA_ACTIVE, 3);
    PumpPlain();
    CRqd32& control = view->Control();
    ASSERT_EQ(control.SetUserLadder(), 0);
    // Each edit adds a line with an output of its own: two lines writing one output would not compile.
    int edits = 0;
    const auto edit = [&] {
        ASSERT_EQ(control.InsertNewLine(1), 0);
        const CString line = CString(L"STR #00012\nOUT #700") + std::to_wstring(10 * ++edits).c_str();
        ASSERT_EQ(control.SetCurrentMnemonicString(1, line), 0);
        ASSERT_TRUE(control.IsLadderAltFlag());
        view->UpdateModeText();
    };
    const auto answer = [&](uint32_t result, uint16_t told) {
        std::wstring* alert = ExpectAlert();
        Request(TELA_SAVE_RESULT, result);
        EXPECT_EQ(*alert, Text(told));
        EXPECT_FALSE(view->SavePending());
    };
    // The monitor starts only for a ladder with nothing left unsaved; started, it is switched off again.
    const auto monitorStarts = [&] {
        const size_t starts = host.Count(ladder_host::kNotify, ladder_host::kMonitorStart);
        std::wstring told;
        AfxAnswerNextModal(AfxModalKey(IDD_ALERT), IDOK, [&told](HWND d) { told = ItemText(d, 1021); });
        view->SetMonitor(true);
        PumpPlain();
        INT_PTR unused = 0;
        if (!AfxTakeModalAnswer(AfxModalKey(IDD_ALERT), &unused)) {
            EXPECT_EQ(told, Text(TEXT_MONITOR_NEEDS_SAVE));
        }
        const bool started = host.Count(ladder_host::kNotify, ladder_host::kMonitorStart) == starts + 1;
        EXPECT_EQ(started, told.empty()) << "started, or refused with the alert";
        if (started) view->SetMonitor(false);
        return started;
    };
    // A register typed into the header dialog, opened while the host writes: the header changes, no line.
    const auto headerEdit = [&] {
        const uint8_t* three = host.Image() + ladder_image::kRegistersOffset + 2 * 2;
        const int before = three[0] | three[1] << 8;
        AfxAnswerNextModal(AfxModalKey(kHeaderDialog), IDCANCEL, [before](HWND d) {
            ::SetFocus(::GetDlgItem(d, 1013));
            ::SetDlgItemTextW(d, 1013, std::to_wstring(before + 1).c_str());
        });
        MainMenuCommand(editor_menus::kTopView, editor_menus::kCmdHeaderInfo);
        PumpPlain();
        ASSERT_EQ(three[0] | three[1] << 8, before + 1) << "register 3 stored into the image";
    };
    const std::wstring preview = Text(status_texts::kTextModePreview);
    const std::wstring altered = Text(status_texts::kTextModeAltered);
    enum class During { nothing, line, header };
    const struct Case {
        const char* name;
        During whileWriting;
        uint32_t result;
        uint16_t told;
        bool changed; // the change flag afterwards; the mode text and the monitor follow it
    } cases[] = {
        {"write, edit, result 0", During::line, 0, TEXT_SAVED, true},
        {"write, no edit, result 0", During::nothing, 0, TEXT_SAVED, false},
        {"write, edit, result -1", During::line, 0xFFFFFFFFu, TEXT_SAVE_FAILED, true},
        // The write stored every line: a late header change keeps only its own flag.
        {"write, header edit, result 0", During::header, 0, TEXT_SAVED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit();
        WriteAskedOfTheHost();
        if (c.whileWriting == During::line) edit();
        if (c.whileWriting == During::header) headerEdit();
        answer(c.result, c.told);
        EXPECT_EQ(control.IsLadderAltFlag() != FALSE, c.changed);
        EXPECT_EQ(ItemText(view->GetSafeHwnd(), IDC_MODE_TEXT), c.changed ? altered : preview);
        EXPECT_EQ(monitorStarts(), !c.changed);
        // A second write stores what the first left.
        WriteAskedOfTheHost();
        answer(0, TEXT_SAVED);
        EXPECT_FALSE(control.IsLadderAltFlag());
        EXPECT_EQ(ItemText(view->GetSafeHwnd(), IDC_MODE_TEXT), preview);
        EXPECT_TRUE(monitorStarts());
    }
}

// A compile error in the system section: the control asks whether to show it; at level 1 the section may
// not be shown, which the fixed 2064 text says, and the user section stays; at level 3 the error line is
// selected. Nothing is written either way.
TEST_F(EditorCommandsTest, CompileErrorsJumpToTheLineWhereTheLevelAllows) {
    const std::wstring text = L"Z:" FIXTURE_DIR L"/twice.txt";
    {
        std::ofstream out(FIXTURE_DIR "/twice.txt");
        out << "PART 1\nSTR #00010\nOUT #00020\nSTR #00011\nOUT #00020\nPART 2\nSTR #00012\nOUT #00021\n";
    }
    const ladder_host::BuiltImage built =
        ladder_host::BuildImage(L"Z:" LADDER_PRINT_EXE, text, L"Z:" FIXTURE_DIR L"/twice.bin");
    ASSERT_TRUE(built.failure.empty()) << built.failure;
    const std::vector<uint8_t>& image = built.bytes;
    struct Case {
        uint32_t level;
        const wchar_t* alert; // the view's alert after the control's, or none
        short section;
        long line;
    };
    const Case cases[] = {
        {1,
         L"Error:  2064 At the present user level,  the system section can neither be displayed nor edited. "
         L"\nEnter password to change the user level. ",
         1, 0},
        {3, nullptr, 0, 1},
    };
    constexpr UINT kControlAlert = 148;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Request(TELA_SHARED_MEMORY, 0);
        host.AnswerLoad(image);
        PumpPlain();
        view->ReadLadderReply();
        Request(TELA_ACTIVE, 3);
        Request(TELA_USER_LEVEL, c.level);
        ASSERT_EQ(view->Control().SetUserLadder(), 0);
        const size_t saves = Saves();
        AfxAnswerNextModal(AfxModalKey(kControlAlert), IDOK); // show the error
        std::wstring* shown = nullptr;
        if (c.alert)
            shown = ExpectAlert();
        else
            ExpectNoAlert();
        MainMenuCommand(100, 111);
        if (c.alert)
            EXPECT_EQ(*shown, c.alert);
        else
            EXPECT_TRUE(NoAlertCame());
        EXPECT_EQ(view->Control().GetCurrentLadderType(), c.section);
        EXPECT_EQ(view->Control().GetCurrentLineNo(), c.line);
        PumpPlain();
        EXPECT_EQ(Saves(), saves);
    }
}

// The write asks first about a changed line that is not applied: Cancel sends nothing, Yes applies it and
// writes, and a line that cannot be applied stops the write as Cancel does. The host closing the editor
// while the question is open ends it as Cancel too (the close's code would read as No, which writes).
TEST_F(EditorCommandsTest, AnUnappliedLineIsAskedAboutBeforeTheWrite) {
    struct Case {
        const char* name;
        int entry, mode; // the palette mode the change is made in
        int right;       // cursor steps to the right first
        INT_PTR answer;
        size_t written;
        bool hostCloses = false; // while the question is open (last: the editor is closing afterwards)
    };
    const Case cases[] = {
        {"Cancel", 7, 2601, 0, IDCANCEL, 0},
        {"Yes", 7, 2601, 0, IDOK, 1},
        {"Yes, but the line without its output cannot be applied", 8, 2703, 30, IDOK, 0},
        {"The host closes the editor", 7, 2601, 0, IDCANCEL, 0, true},
    };
    Load();
    Request(TELA_ACTIVE, 3);
    constexpr UINT kControlAlert = 148;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!view->EditState()) EnterEdit();
        PaletteCommand(c.entry, c.mode);
        HWND control = view->Control().GetSafeHwnd();
        for (int i = 0; i < c.right; ++i) {
            ::SendMessageW(control, WM_KEYDOWN, VK_RIGHT, 1);
            ::SendMessageW(control, WM_KEYUP, VK_RIGHT, 0xC0000001);
        }
        ::SendMessageW(control, WM_KEYDOWN, VK_SPACE, 1);
        ::SendMessageW(control, WM_KEYUP, VK_SPACE, 0xC0000001);
        ASSERT_TRUE(view->Control().IsLineAltFlag());
        std::memset(host.Header(), 0, 16);
        const size_t saves = Saves();
        auto question = std::make_shared<std::wstring>();
        // The alert's Cancel answers only from its button (a posted IDCANCEL alone is ignored there).
        AfxAnswerNextModal(AfxModalKey(IDD_ALERT), c.answer, [this, question, c](HWND dialog) {
            *question = ItemText(dialog, 1021);
            if (c.hostCloses)
                Request(TELA_CLOSE, 0);
            else if (c.answer == IDCANCEL)
                ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
        });
        AfxAnswerNextModal(AfxModalKey(kControlAlert), IDOK); // whatever the control reports
        MainMenuCommand(100, 111);
        EXPECT_EQ(*question, Text(TEXT_APPLY_LINE_FIRST));
        PumpPlain();
        EXPECT_EQ(Saves(), saves + c.written);
        if (c.hostCloses) {
            EXPECT_TRUE(host.WaitFor(WM_COPYDATA, ladder_host::kClose, 1000));
            // Closing, the editor neither asks nor writes again.
            ExpectNoAlert();
            MainMenuCommand(100, 111);
            PumpPlain();
            EXPECT_TRUE(NoAlertCame());
            EXPECT_EQ(Saves(), saves);
        }
        if (c.written) {
            std::wstring* told = ExpectAlert();
            Request(TELA_SAVE_RESULT, 0);
            EXPECT_EQ(*told, Text(TEXT_SAVED));
        }
        AfxClearModalAnswers();
    }
}

// The name input asks the host for a name (its character button); the host's answer reaches the input only
// after the editor's half-second pause, which holds the editor: the name is there when the answer's
// handling returns, and not before the pause.
TEST_F(EditorCommandsTest, TheHostsRelayNameReachesTheNameInputAfterThePause) {
    Load();
    Request(TELA_ACTIVE, 3);
    EnterEdit();
    PaletteCommand(6, 2502); // relay-name input
    constexpr UINT kNameInput = 217;
    constexpr int kAskHost = 1000, kShortName = 1012;
    size_t asked = 0;
    std::wstring shown;
    std::chrono::milliseconds took{};
    AfxAnswerNextModal(AfxModalKey(kNameInput), IDCANCEL, [&](HWND dialog) {
        const size_t before = host.Count(WM_COPYDATA, ladder_host::kRelayName);
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kAskHost, BN_CLICKED), 0);
        asked = host.Count(WM_COPYDATA, ladder_host::kRelayName) - before;
        auto answer = std::make_unique<host_requests::Request>();
        answer->code = TELA_RELAY_NAME;
        answer->relayName = u"VALVE";
        const auto start = std::chrono::steady_clock::now();
        view->OnHostRequest(std::move(answer));
        took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        shown = ItemText(dialog, kShortName);
    });
    HWND control = view->Control().GetSafeHwnd();
    ::SendMessageW(control, WM_KEYDOWN, VK_SPACE, 1);
    ::SendMessageW(control, WM_KEYUP, VK_SPACE, 0xC0000001);
    EXPECT_EQ(asked, 1u) << "the name input did not ask the host";
    EXPECT_EQ(shown, L"VALVE");
    EXPECT_GE(took.count(), static_cast<long long>(CKelvadraCEView::kRelayNamePauseMs) - 10)
        << "the pause did not hold the editor";
}

// While a menu holds the keyboard its keys pass the view's input filter to it (the dialog manager would
// turn Esc into IDCANCEL and the arrows into moves between the view's controls): Tab gives the main menu
// the focus, Down moves it, Space opens the sub-menu, Esc closes it and the focus returns to its top item.
TEST_F(EditorCommandsTest, TheMenusTakeTheirKeysWhileTheyHoldTheKeyboard) {
    Load();
    Request(TELA_ACTIVE, 3);
    const auto stroke = [&](UINT key) {
        for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
            MSG msg{::GetFocus(),
                    message,
                    key,
                    message == WM_KEYDOWN ? 1 : static_cast<LPARAM>(0xC0000001),
                    0,
                    {}};
            if (!view->PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            PumpPlain();
        }
    };
    CMainMenu& menu = *view->MainMenu();
    const auto focusedItem = [&] { return ::GetDlgCtrlID(::GetFocus()); };
    struct Step {
        UINT key;
        int focusedItem; // the top item holding the focus after the key, 0: the sub-menu of item 200
    };
    const Step steps[] = {{VK_TAB, 100}, {VK_DOWN, 200}, {VK_SPACE, 0}, {VK_DOWN, 0}, {VK_ESCAPE, 200}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        stroke(step.key);
        CQvMainMenuSubPanel* sub = menu.FindSubMenu(200);
        ASSERT_TRUE(sub);
        EXPECT_EQ(view->FocusTarget(), 2);
        if (step.focusedItem) {
            EXPECT_EQ(focusedItem(), step.focusedItem);
            EXPECT_FALSE(sub->IsWindowVisible());
        } else {
            EXPECT_EQ(::GetFocus(), sub->GetSafeHwnd());
            EXPECT_TRUE(sub->IsWindowVisible());
        }
    }
    EXPECT_EQ(menu.FindSubMenu(200)->GetFocusIndex(), 1) << "Down moved within the sub-menu";
}

// The host giving the area or the keyboard to another window, or switching the language, closes what the
// main menu and, in edit state, the palette bar have open.
TEST_F(EditorCommandsTest, OpenMenusCloseWhenTheEditorIsLeftOrSwitchesItsLanguage) {
    Load();
    CMainMenu& menu = *view->MainMenu();
    const auto subShown = [&] {
        CQvMainMenuSubPanel* sub = menu.FindSubMenu(200);
        return sub && sub->IsWindowVisible();
    };
    const auto dropShown = [&] {
        CQvPullDownSubPanel* drop = view->PullDownMenu()->SubMenu(1);
        return drop && drop->IsWindowVisible();
    };
    struct Leave {
        const char* name;
        uint32_t code, word;
    };
    const Leave leaves[] = {{"the keyboard elsewhere", TELA_ACTIVE, 2},
                            {"another area", TELA_ACTIVE, 1},
                            {"neither", TELA_ACTIVE, 0},
                            {"a language switch", TELA_LOCALE, 1}};
    for (const bool edit : {false, true}) {
        if (edit) EnterEdit();
        for (const Leave& leave : leaves) {
            SCOPED_TRACE(testing::Message() << leave.name << (edit ? " in edit state" : " in preview"));
            Request(TELA_ACTIVE, 3);
            ASSERT_EQ(menu.OpenSubMenu(200), 1);
            PumpPlain();
            ASSERT_TRUE(subShown());
            // Checked at once: in this process a panel also closes later when it loses the keyboard.
            Request(leave.code, leave.word);
            EXPECT_FALSE(subShown());
            if (!edit) continue;
            Request(TELA_ACTIVE, 3);
            view->PullDownMenu()->OpenSubMenu(1);
            PumpPlain();
            ASSERT_TRUE(dropShown());
            Request(leave.code, leave.word);
            EXPECT_FALSE(dropShown());
        }
    }
}

// Records of events that are still queued when the view goes are freed, and the focus request of the
// main menu carries a plain value.
TEST_F(EditorCommandsTest, MenuFocusRequestsAndQueuedRecords) {
    Load();
    const int live = LiveLayoutHeapRecords();
    EXPECT_EQ(view->OnMainMenuNotify(PP_CMD_FOCUS, 1), -1) << "inactive: refused, the host is asked";
    ASSERT_TRUE(host.WaitFor(ladder_host::kNotify, ladder_host::kActive, 1000));
    Request(TELA_ACTIVE, 3);
    EXPECT_EQ(view->OnMainMenuNotify(PP_CMD_FOCUS, 1), 0);
    EXPECT_EQ(view->FocusTarget(), 2);
    EXPECT_EQ(view->OnPullDownNotify(PP_CMD_FOCUS, static_cast<LPARAM>(PostedItems<CMenuData>::Add(
                                                       std::make_unique<CMenuData>(0, 3, 0)))),
              0);
    EXPECT_EQ(view->FocusTarget(), 3);
    for (int i = 0; i < 3; ++i) {
        view->PostMessage(
            WM_PP_MAIN_MENU, PP_CMD_ITEM_EXECUTED,
            static_cast<LPARAM>(PostedItems<CMenuData>::Add(std::make_unique<CMainMenuData>(200, 208, 0))));
        view->PostMessage(
            WM_PP_PULLDOWN, PP_CMD_SUBMENU_CLOSED,
            static_cast<LPARAM>(PostedItems<CMenuData>::Add(std::make_unique<CMenuData>(1, 2, 0))));
    }
    view->PostMessage(WM_PP_MAIN_MENU, PP_CMD_FOCUS, 1);
    EXPECT_EQ(LiveLayoutHeapRecords(), live + 6);
    frame->DestroyWindow();
    frame = nullptr;
    EXPECT_EQ(LiveLayoutHeapRecords(), live);
}

} // namespace
