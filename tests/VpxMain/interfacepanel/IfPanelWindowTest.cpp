// The interface panel window against a recording controller: switch, page and value requests, the keys,
// a disabled panel, pendant key 0x98, and what the picture shows.
#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/base/portable/LinkCodes.h"
#include "VpxMain/input/CInputEdit.h"
#include "VpxMain/input/CNumericKeypad.h"
#include "VpxMain/input/KeyInjector.h"
#include "VpxMain/interfacepanel/CIFPanel.h"
#include "VpxMain/res/InputResource.h"
#include "shared/PostedItems.h"
#include "tests/VpxMain/generalarea/MailboxRecord.h"
#include "tests/VpxMain/transfer/FakeRequestController.h"
#include "tests/support/MessagePump.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/base/portable/PendantMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// The application object holds the state of the held keys and the panel-pressed flag. It outlives
// every test, so the fixture's TearDown has to reset both.
CVpxMainApp theApp;

namespace {

// The layout window: a plain window that records the panel's calls and messages.
class Host : public CWnd, public IIfPanelHost {
public:
    int focusArea = 3;
    std::vector<std::pair<int, int>> blinks;
    int generalActive = 0;
    std::vector<std::pair<UINT, WPARAM>> received;
    HWND GetHostWindow() override { return m_hWnd; }
    int GetFocusArea() override { return focusArea; }
    void SetLauncherButtonState(int button, int on) override { blinks.emplace_back(button, on); }
    void SetGeneralAreaActive(int value) override { generalActive = value; }
    // Messages from WM_APP upwards are logged and answered with 0 without reaching CWnd, and the
    // lower ones keep their normal handling.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_APP) {
            received.emplace_back(message, wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct Request {
    uint16_t code;
    std::vector<uint8_t> payload;
    // Comparing code and payload together lets a test check a whole sequence of requests in one
    // EXPECT_EQ.
    bool operator==(const Request&) const = default;
};
// GoogleTest prints failed comparisons through this operator and finds it because it stands in the
// same namespace as Request. The bytes are cast to int, as they would otherwise be written as
// characters.
std::ostream& operator<<(std::ostream& out, const Request& r) {
    out << "{" << r.code << ":";
    for (uint8_t b : r.payload) out << " " << int(b);
    return out << "}";
}

// The payload is column, row, flags and a zero byte. In these tests flag 1 goes with the pendant
// key and flag 2 with a held Esc.
Request On(uint8_t column, uint8_t row, uint8_t flags = 0) {
    return {REQ_IFPANEL_SWITCH_ON, {column, row, flags, 0}};
}
// Releasing a grid item is expected as Off(0, 0) whichever item was pressed; only the main switch
// names its own place, (8, 4).
Request Off(uint8_t column, uint8_t row, uint8_t flags = 0) {
    return {REQ_IFPANEL_SWITCH_OFF, {column, row, flags, 0}};
}

// An 84-byte definition entry with the column, row, type and colour code in bytes 0, 1, 5 and 6.
// The two caption letters at byte 12 are terminated by the zero fill.
std::vector<uint8_t> Entry(uint8_t column, uint8_t row, uint8_t type, uint8_t colour) {
    std::vector<uint8_t> e(84, 0);
    e[0] = column;
    e[1] = row;
    e[4] = 1;
    e[5] = type;
    e[6] = colour;
    std::memcpy(e.data() + 12, "SW", 2);
    return e;
}

class IfPanelWindow : public ::testing::Test {
protected:
    Host host;
    std::unique_ptr<AttachedController> attached;
    std::unique_ptr<CIFPanel> panel;
    // Index of the first request that Sent() has not yet returned.
    size_t seen = 0;

    void SetUp() override {
        attached = std::make_unique<AttachedController>();
        // Each request is answered with status 0 as soon as it arrives, so no test has to supply
        // the controller's side.
        attached->controller.onRequest = [](FakeRequestController& c, const Datagram& d) {
            c.Answer(d, StatusPayload(0));
        };
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"Programming Pendant", WS_POPUP | WS_VISIBLE,
                                  CRect(0, 0, 640, 480), nullptr, 0));
        panel = std::make_unique<CIFPanel>(&host);
        // The panel is 438 - 43 = 395 high, which gives a header and four rows of 79 each. Cell()
        // depends on this size.
        ASSERT_TRUE(panel->CreatePanel(&host, CRect(0, 43, 640, 438)));
        // Page 0: a push switch at (2, 1), a lamp at (0, 0), a switch at (3, 1) that is not operable, a
        // type-10 lamp button at (5, 2), a large number field at (4, 0); the main switch outside.
        std::vector<uint8_t> info = {0, 6, 0, 0};
        // The six entries follow the four-byte head and must match its count. (9, 9) lies outside
        // the grid and so becomes the main switch, although requests name it (8, 4).
        for (auto e : {Entry(2, 1, 4, 2), Entry(0, 0, 0, 1), Entry(3, 1, 4, 3), Entry(5, 2, 10, 4),
                       Entry(4, 0, 19, 0), Entry(9, 9, 4, 1)})
            info.insert(info.end(), e.begin(), e.end());
        ASSERT_EQ(panel->SetItemInfo(MailboxRecord(QV_IFP_INFO_DATA_CODE, info).data()), 0);
        // The mask bytes start at byte 4, one for each row. 0xF7 in row 1 clears bit 3, which
        // makes the switch at column 3 inoperable.
        panel->SetPageData(MailboxRecord(QV_IFP_PAGE_DATA_CODE, {0, 0, 0, 0, 0xFF, 0xF7, 0xFF, 0xFF}).data());
        panel->ShowPanel(SW_SHOWNORMAL, 395, 43, 1);
        PumpPlain();
        // Whatever was requested while the panel was built and shown is skipped, so the first
        // Sent() of a test holds only what the test caused.
        seen = Requests().size();
    }
    void TearDown() override {
        // The panel holds a pointer to the host and is the host's child window, so it goes first.
        // The controller goes last, so that requests made during closing still find it.
        panel.reset();
        host.DestroyWindow();
        attached.reset();
        theApp.SetKeyHeld(0x98, 0);
        theApp.SetPanelPressed(0);
        PumpPlain();
    }
    std::vector<Request> Requests() const {
        std::vector<Request> out;
        for (const Datagram& d : attached->controller.requests) out.push_back({d.header.code, d.payload});
        return out;
    }
    // The requests since the last call.
    std::vector<Request> Sent() {
        std::vector<Request> all = Requests();
        std::vector<Request> fresh(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        return fresh;
    }
    // SendMessage returns after the panel has handled the click, so a test can check the result
    // without pumping.
    void Down(int x, int y) { panel->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Up(int x, int y) { panel->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    // The key goes straight to the panel whichever window has the focus, and passes no
    // pre-translation.
    void Key(UINT message, UINT key) { panel->SendMessage(message, key, 0); }
    // The centre of grid cell (row, column) in panel coordinates.
    static CPoint Cell(int row, int column) { return CPoint(80 * column + 40, 79 + 79 * row + 40); }
};

TEST_F(IfPanelWindow, MouseSwitchSequences) {
    struct Case {
        const char* name;
        CPoint down, up;
        bool escHeld;
        std::vector<Request> expected;
        // How many button-up messages are sent for the one press.
        int releases = 1;
    } cases[] = {
        {"main switch", {600, 40}, {600, 40}, false, {On(8, 4), Off(8, 4)}},
        {"grid item", Cell(1, 2), Cell(1, 2), false, {On(2, 1), Off(0, 0)}},
        {"released elsewhere", Cell(1, 2), Cell(3, 7), false, {On(2, 1), Off(0, 0)}},
        {"inoperable item", Cell(1, 3), Cell(1, 3), false, {Off(0, 0)}},
        {"indicator", Cell(0, 0), Cell(0, 0), false, {Off(0, 0)}},
        {"Esc held", Cell(1, 2), Cell(1, 2), true, {On(2, 1, 2), Off(0, 0, 2)}},
        // The main dialog's forwarded release and the panel's own: one switch-off.
        {"released twice", Cell(1, 2), Cell(1, 2), false, {On(2, 1), Off(0, 0)}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Esc goes down before the press and up after the release, so both requests carry flag 2.
        if (c.escHeld) Key(WM_KEYDOWN, VK_ESCAPE);
        Down(c.down.x, c.down.y);
        // The flag is set for indicators and inoperable items too, although pressing them sends no
        // switch-on.
        EXPECT_TRUE(theApp.IsPanelPressed());
        // The first release clears the press, so a second one must add no request.
        for (int i = 0; i < c.releases; ++i) Up(c.up.x, c.up.y);
        if (c.escHeld) Key(WM_KEYUP, VK_ESCAPE);
        EXPECT_FALSE(theApp.IsPanelPressed());
        EXPECT_EQ(Sent(), c.expected);
    }
}

TEST_F(IfPanelWindow, PanelKeyWhileTheMouseHoldsAnItem) {
    Down(Cell(1, 2).x, Cell(1, 2).y);
    // The application's key state is changed before the panel is told, for the press as well as
    // for the release.
    theApp.SetKeyHeld(0x98, 1);
    panel->PressSelectedItem(1);
    panel->PressSelectedItem(1); // no change: nothing
    theApp.SetKeyHeld(0x98, 0);
    panel->PressSelectedItem(0);
    // Up sends OFF but the item stays pressed until the mouse lets go.
    EXPECT_EQ(panel->Page(0).State().Pressed(), IfPanelPageState::Index(1, 2));
    Up(Cell(1, 2).x, Cell(1, 2).y);
    // Flag 1 marks the requests made through PressSelectedItem. The key's switch-off carries it
    // although the key is already marked as up, while the mouse's own on and off have flags 0.
    EXPECT_EQ(Sent(), (std::vector<Request>{On(2, 1), On(2, 1, 1), Off(0, 0, 1), Off(0, 0)}));
    EXPECT_EQ(panel->Page(0).State().Pressed(), IfPanelPageState::kNone);
}

TEST_F(IfPanelWindow, KeysMoveTheFocusAndSpacePresses) {
    Key(WM_KEYDOWN, VK_DOWN); // from the main switch to (0, 7)
    EXPECT_EQ(panel->Page(0).State().Focused(), IfPanelPageState::Index(0, 7));
    Key(WM_KEYDOWN, VK_UP); // back to the main switch
    // kNone means that no grid item has the focus, which leaves it with the main switch.
    EXPECT_EQ(panel->Page(0).State().Focused(), IfPanelPageState::kNone);
    Key(WM_KEYDOWN, VK_SPACE);
    Key(WM_KEYUP, VK_SPACE);
    // The focus is set on the state directly, because the arrow keys would need several steps from
    // the main switch to (1, 2).
    panel->Page(0).State().SetFocused(IfPanelPageState::Index(1, 2));
    Key(WM_KEYDOWN, VK_SPACE);
    Key(WM_KEYUP, VK_SPACE);
    // The same key sends the switch-off of the main switch with its place and that of a grid item
    // as (0, 0).
    EXPECT_EQ(Sent(), (std::vector<Request>{On(8, 4), Off(8, 4), On(2, 1), Off(0, 0)}));
}

TEST_F(IfPanelWindow, DisabledPanelIgnoresKeysButNotTheMouse) {
    panel->SetPageEnabled(0);
    Key(WM_KEYDOWN, VK_DOWN);
    Key(WM_KEYDOWN, VK_SPACE);
    Key(WM_KEYUP, VK_SPACE);
    EXPECT_EQ(panel->Page(0).State().Focused(), IfPanelPageState::kNone);
    EXPECT_TRUE(Sent().empty());
    Down(Cell(1, 2).x, Cell(1, 2).y);
    // No focus mark: the cell keeps the plain fill.
    CRect r = panel->Page(0).Item(1, 2).GetRect();
    // The point three pixels inside the corner belongs to the cell's background; a focused cell
    // would show 0xFF9696 there.
    EXPECT_EQ(panel->Picture()->GetPixel(r.left + 3, r.top + 3), 0xC8C8C8u);
    Up(Cell(1, 2).x, Cell(1, 2).y);
    EXPECT_EQ(Sent(), (std::vector<Request>{On(2, 1), Off(0, 0)}));
}

TEST_F(IfPanelWindow, HidingWhileHeldReleases) {
    Down(Cell(1, 2).x, Cell(1, 2).y);
    panel->ShowPanel(SW_HIDE, 0, 0, 1);
    // No button-up message comes here: hiding the panel has to send the switch-off itself, or the
    // controller would keep the item on.
    EXPECT_EQ(Sent(), (std::vector<Request>{On(2, 1), Off(0, 0)}));
    EXPECT_FALSE(theApp.IsPanelPressed());
}

TEST_F(IfPanelWindow, PageRequestsAndThePageRecord) {
    HWND selector = panel->Selector().m_hWnd;
    ::SendMessageW(selector, WM_COMMAND, MAKEWPARAM(IDC_IFPANEL_PAGE4, BN_CLICKED), 0);
    EXPECT_EQ(panel->GetCurrentPage(), 0); // only the page record changes it
    panel->SetPageData(MailboxRecord(QV_IFP_PAGE_DATA_CODE, {12, 0, 0, 0}).data());
    EXPECT_EQ(panel->GetCurrentPage(), 12);
    ::SendMessageW(selector, WM_COMMAND, MAKEWPARAM(IDC_IFPANEL_NEXT_GROUP, BN_CLICKED), 0);
    ::SendMessageW(selector, WM_COMMAND, MAKEWPARAM(IDC_IFPANEL_PAGE1, BN_CLICKED), 0);
    // Pages end at 14, so the record is refused and page 12 stays.
    panel->SetPageData(MailboxRecord(QV_IFP_PAGE_DATA_CODE, {15, 0, 0, 0}).data()); // ignored
    EXPECT_EQ(panel->GetCurrentPage(), 12);
    // Button 4 in group 0 asks for page 3. From page 12 the next group gives 12 - 10 + 0 = 2. No
    // page record confirms that request, so the selector still shows group 2 and its first button
    // asks for page 10.
    EXPECT_EQ(Sent(), (std::vector<Request>{{REQ_IFPANEL_PAGE, {3, 0, 0, 0}},
                                            {REQ_IFPANEL_PAGE, {2, 0, 0, 0}},
                                            {REQ_IFPANEL_PAGE, {10, 0, 0, 0}}}));
}

TEST_F(IfPanelWindow, GroupRecordsLabelAndColourTheSelector) {
    std::vector<uint8_t> names(480, 0);
    std::memcpy(names.data() + 16 * 1, "Tools", 5);
    // The thirty names form two sets of fifteen, and 16 is 15 + 1, the second set's name for page
    // 1.
    std::memcpy(names.data() + 16 * 16, "Other", 5);
    panel->SetGroupNames(MailboxRecord(QV_IFP_GRP_NAME_DATA_CODE_EX, names).data());
    EXPECT_EQ(panel->Selector().GetButtonText(1), L"Tools");
    // Two entries follow the head. The first has mask 0x7FFF and background index 5 for all
    // fifteen pages, and the second has mask 0x0002 and index 250 for page 1 alone.
    panel->SetGroupState(
        MailboxRecord(QV_IFP_GRP_STATE_DATA_CODE_EX, {1, 0, 0, 2, 0xFF, 0x7F, 5, 215, 2, 0, 250, 0}).data());
    EXPECT_EQ(host.blinks, (std::vector<std::pair<int, int>>{{3, 1}}));
    // Palette index 5 is five steps down in blue, which leaves 0x00FFFF.
    EXPECT_EQ(panel->Selector().GetPageBackground(14), 0x00FFFFu);
    // Page 1 is named by both entries and the later one decides. Its index lies above 215, so the
    // fallback colour is used instead of the first entry's.
    EXPECT_EQ(panel->Selector().GetPageBackground(1), 0xC0C0C0u); // index 250: the selector's own
    // Byte 1 of the page record selects the second set of names, while the page itself stays 0.
    panel->SetPageData(MailboxRecord(QV_IFP_PAGE_DATA_CODE, {0, 1, 0, 0}).data());
    EXPECT_EQ(panel->Selector().GetButtonText(1), L"Other");
}

TEST_F(IfPanelWindow, ValueEntryAnswers) {
    // Large number field at (4, 0): kind 3, 5 characters, -100 to 100.
    std::vector<uint8_t> start = {4, 0, 3, 5, 0x9C, 0xFF, 0xFF, 0xFF, 100, 0, 0, 0, 0, 0};
    // One start serves all the cases below, because sending an answer does not end the entry; only
    // the controller's end record does.
    panel->StartValueInput(MailboxRecord(QV_IFP_VALUE_INPUT_DATA_CODE, start).data());
    ASSERT_TRUE(panel->IsValueEntryActive());
    struct Case {
        const wchar_t* text;
        uint16_t endCode;
        std::vector<uint8_t> payload;
    } cases[] = {
        {L"150", 0, {150, 0, 0, 0, 4, 0, 0xFF, 0xFF}},
        {L"0x1A", 0, {26, 0, 0, 0, 4, 0, 0, 0}},
        {L"-100", 0, {0x9C, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0}},
        {L"4294967297", 0, {0xFF, 0xFF, 0xFF, 0x7F, 4, 0, 0xFF, 0xFF}},
        {L"12", 1, {0, 0, 0, 0, 4, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        InputResult result = {};
        std::wcscpy(result.text, c.text);
        result.endCode = c.endCode;
        // The message carries only a token for the result. The loan lasts to the end of the loop
        // body, and SendMessage returns before that, so the result still exists when the panel
        // looks it up.
        PostedItems<InputResult>::Loan loan(result);
        panel->SendMessage(WM_PP_INPUT_RESULT, loan.Token(), 0);
        // The payload is the value in four bytes, low byte first, then column, row and a two-byte
        // result. 4294967297 is sent as 0x7FFFFFFF with 0xFFFF, where truncation would have given
        // an acceptable 1. With end code 1 the text is ignored and the value is 0.
        EXPECT_EQ(Sent(), (std::vector<Request>{{REQ_IFPANEL_VALUE, c.payload}})) << c.text;
    }
    // A first byte other than 0 is a refusal: the call returns 0 and the entry stays active for
    // another try. A 0 accepts the value and ends the entry.
    EXPECT_EQ(panel->EndValueInput(MailboxRecord(QV_IFP_VALUE_INPUT_END_DATA_CODE, {1, 0, 0, 0}).data()), 0);
    EXPECT_TRUE(panel->IsValueEntryActive());
    EXPECT_EQ(panel->EndValueInput(MailboxRecord(QV_IFP_VALUE_INPUT_END_DATA_CODE, {0, 0, 0, 0}).data()), 1);
    EXPECT_FALSE(panel->IsValueEntryActive());
    EXPECT_EQ(host.generalActive, 1);
    // An entry for a place outside the grid is dropped.
    panel->StartValueInput(MailboxRecord(QV_IFP_VALUE_INPUT_DATA_CODE, {8, 4, 3, 5}).data());
    EXPECT_FALSE(panel->IsValueEntryActive());
}

// Keys reach the value edit as the keyboard delivers them, through the program's own pump (the edit answers
// on Enter's release in its pre-translation); the keypad's injected keys go to the focused window.
class IfPanelValueEdit : public IfPanelWindow {
protected:
    void SetUp() override {
        IfPanelWindow::SetUp();
        ::SetForegroundWindow(host.m_hWnd);
        // Injected keys are turned into posted messages for the focused window instead of real
        // input. They take effect only when the test pumps.
        SetKeyInjectionRecorder([this](UINT key) {
            Post(::GetFocus(), WM_KEYDOWN, key);
            Post(::GetFocus(), WM_KEYUP, key);
        });
    }
    void TearDown() override {
        // The recorder captures this fixture, so it is removed before the fixture goes away.
        SetKeyInjectionRecorder({});
        IfPanelWindow::TearDown();
    }
    static void Post(HWND to, UINT message, WPARAM key) {
        // A real key-up has bits 30 and 31 set, for a key that was down and is now released,
        // besides the repeat count of 1.
        LPARAM flags = message == WM_KEYUP ? LPARAM(1 | (1 << 30) | (1u << 31)) : 1;
        ::PostMessageW(to, message, key, flags);
    }
    // Pumping after each key lets it be handled before the next one is posted, and the edit's
    // window is looked up again each time.
    void Type(std::initializer_list<WPARAM> keys) {
        for (WPARAM key : keys) {
            Post(EditWindow(), WM_KEYDOWN, key);
            Post(EditWindow(), WM_KEYUP, key);
            PumpPreTranslated();
        }
    }
    // A large number field (kind 3, 5 characters, -100 to 100) at `column`, `row`.
    void Start(uint8_t column, uint8_t row, uint8_t flags) {
        panel->StartValueInput(
            MailboxRecord(QV_IFP_VALUE_INPUT_DATA_CODE,
                          {column, row, 3, 5, 0x9C, 0xFF, 0xFF, 0xFF, 100, 0, 0, 0, flags, 0})
                .data());
        // The value edit, and the keypad if there is one, are checked only after this pump.
        PumpPreTranslated();
    }
    HWND EditWindow() { return panel->ValueEdit()->Edit().m_hWnd; }
    std::pair<int, int> Selection() {
        int start = -1, end = -1;
        panel->ValueEdit()->GetSelection(start, end);
        return {start, end};
    }
};

TEST_F(IfPanelValueEdit, TypedValueReachesTheControllerAndARefusalReselectsIt) {
    Start(4, 0, 0);
    ASSERT_EQ(panel->IsValueInputOpen(), 1);
    ASSERT_TRUE(panel->Keypad()->m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(panel->Keypad()->m_hWnd));
    EXPECT_EQ(panel->ValueEdit()->GetText(), u"0");
    // The whole text is selected on opening, so the first typed digit replaces the 0 instead of
    // being added to it.
    EXPECT_EQ(Selection(), std::make_pair(0, 1));
    EXPECT_EQ(::GetFocus(), EditWindow());
    EXPECT_EQ(panel->GetScrollOffset(), 0); // the field lies above the keypad
    // The edit stands over the field's value rectangle.
    CRect field = panel->Page(0).GetValueRect(0, 4), edit;
    ::GetWindowRect(panel->ValueEdit()->m_hWnd, &edit);
    panel->ScreenToClient(&edit);
    EXPECT_TRUE(edit.PtInRect(field.CenterPoint())) << edit.left << "," << edit.top;

    // The virtual key codes of the digits equal their characters, so character constants can be
    // posted as keys.
    Type({'1', '5', '0', VK_RETURN});
    EXPECT_EQ(Sent(), (std::vector<Request>{{REQ_IFPANEL_VALUE, {150, 0, 0, 0, 4, 0, 0xFF, 0xFF}}}));
    // Collapses the selection, so that the full selection checked below can come only from the
    // refusal.
    panel->ValueEdit()->SetSel(1, 1);
    EXPECT_EQ(panel->EndValueInput(MailboxRecord(QV_IFP_VALUE_INPUT_END_DATA_CODE, {1, 0, 0, 0}).data()), 0);
    EXPECT_EQ(panel->IsValueInputOpen(), 1);
    EXPECT_EQ(Selection(), std::make_pair(0, 3));

    EXPECT_EQ(panel->EndValueInput(MailboxRecord(QV_IFP_VALUE_INPUT_END_DATA_CODE, {0, 0, 0, 0}).data()), 1);
    EXPECT_EQ(panel->IsValueInputOpen(), 0);
    // Accepting the value destroys the keypad's window and does not merely hide it.
    EXPECT_FALSE(panel->Keypad()->m_hWnd);
}

TEST_F(IfPanelValueEdit, CoveredFieldScrollsAndAClickOutsideCancels) {
    Start(4, 3, 0);
    ASSERT_EQ(panel->IsValueInputOpen(), 1);
    CRect pad, field = panel->Page(0).GetValueRect(3, 4), edit;
    ::GetWindowRect(panel->Keypad()->m_hWnd, &pad);
    // The keypad's rectangle is in screen coordinates, so the field's must be converted before the
    // two are compared.
    panel->ClientToScreen(&field);
    // The offset is the height the keypad covers plus a margin of 10. A field ending 50 pixels
    // below the keypad's top would be scrolled by 60.
    EXPECT_EQ(panel->GetScrollOffset(), field.bottom + 10 - pad.top);
    ::GetWindowRect(panel->ValueEdit()->m_hWnd, &edit);
    EXPECT_LT(edit.bottom, pad.top); // moved up with the grid

    Down(Cell(0, 0).x, Cell(0, 0).y);
    Up(Cell(0, 0).x, Cell(0, 0).y);
    // The injected Esc is only posted by the click, so the cancel request is not made until the
    // queue is pumped.
    PumpPreTranslated();
    // The release answers at once; the cancel comes with the edit's answer to the injected Esc.
    EXPECT_EQ(Sent(), (std::vector<Request>{Off(0, 0), {REQ_IFPANEL_VALUE, {0, 0, 0, 0, 4, 3, 1, 0}}}));
    EXPECT_EQ(panel->EndValueInput(MailboxRecord(QV_IFP_VALUE_INPUT_END_DATA_CODE, {0, 0, 0, 0}).data()), 1);
    // Ending the entry also moves the grid back.
    EXPECT_EQ(panel->GetScrollOffset(), 0);
}

TEST_F(IfPanelValueEdit, WithoutKeypadAClickOutsideIsIgnored) {
    // Flag 1 opens the edit without the keypad.
    Start(4, 0, 1);
    ASSERT_EQ(panel->IsValueInputOpen(), 1);
    EXPECT_FALSE(panel->Keypad()->m_hWnd);
    Down(Cell(0, 0).x, Cell(0, 0).y);
    Up(Cell(0, 0).x, Cell(0, 0).y);
    PumpPreTranslated();
    EXPECT_EQ(panel->IsValueInputOpen(), 1);
    // The click still sends its switch-off, but no value request follows because the entry was not
    // cancelled.
    EXPECT_EQ(Sent(), (std::vector<Request>{Off(0, 0)}));
    // Taking the focus back gives it to the edit, its text selected.
    panel->ValueEdit()->SetSel(0, 0);
    panel->Activate(1);
    EXPECT_EQ(::GetFocus(), EditWindow());
    EXPECT_EQ(Selection(), std::make_pair(0, 1));
}

TEST_F(IfPanelWindow, PictureShowsColoursFocusAndServesCellsFromTheCache) {
    CDC* picture = panel->Picture();
    ASSERT_NE(picture, nullptr);
    // The type-10 item with state 0 is lit: its icon (a lamp button) shows code 4's on colour.
    CRect lamp = panel->Page(0).Item(2, 5).GetRect();
    // No state has been sent for this item, so its state is 0, which a type-10 item shows as lit.
    EXPECT_EQ(picture->GetPixel(lamp.CenterPoint().x, lamp.bottom - 60 + 27), 0x7866FFu);
    // The focused cell is filled 0xFF9696.
    Key(WM_KEYDOWN, VK_DOWN);
    CRect focused = panel->Page(0).Item(0, 7).GetRect();
    EXPECT_EQ(picture->GetPixel(focused.left + 5, focused.top + 5), 0xFF9696u);
    // Moving the focus back and forth draws each look once, then copies it.
    panel->Page(0).State().SetFocused(IfPanelPageState::Index(1, 2));
    // One step right and one left draw (1, 2) and (1, 3) both with and without the focus, which
    // puts all four looks into the cache before the counters are reset.
    Key(WM_KEYDOWN, VK_RIGHT);
    Key(WM_KEYDOWN, VK_LEFT);
    CIFPanelItem::ResetCacheCounts();
    for (int i = 0; i < 3; ++i) {
        Key(WM_KEYDOWN, VK_RIGHT);
        Key(WM_KEYDOWN, VK_LEFT);
    }
    EXPECT_EQ(CIFPanelItem::CacheMisses(), 0);
    // Three rounds of two moves redraw two cells each: 3 * 2 * 2 = 12.
    EXPECT_EQ(CIFPanelItem::CacheHits(), 12);
    // States of a page not on show leave the picture alone.
    COLORREF before = picture->GetPixel(lamp.CenterPoint().x, lamp.bottom - 60 + 27);
    // The record names page 3 and gives the item at column 5, row 2 the state 1. The next record
    // is the same but for page 0, which is on show, so the lamp goes to its off colour.
    panel->SetItemState(MailboxRecord(QV_IFP_STATE_DATA_CODE, {3, 1, 0, 0, 5, 2, 1, 0}).data());
    EXPECT_EQ(picture->GetPixel(lamp.CenterPoint().x, lamp.bottom - 60 + 27), before);
    panel->SetItemState(MailboxRecord(QV_IFP_STATE_DATA_CODE, {0, 1, 0, 0, 5, 2, 1, 0}).data());
    EXPECT_EQ(picture->GetPixel(lamp.CenterPoint().x, lamp.bottom - 60 + 27), 0xC8C8FFu);
}

} // namespace
