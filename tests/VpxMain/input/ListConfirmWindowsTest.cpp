// The selection list, the job-stack list, the tag list and the confirmation dialog as windows under Wine.
// Keys are posted and run through the program's own pump, as the keyboard delivers them.
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/input/CInputConfirm.h"
#include "VpxMain/input/CInputList.h"
#include "VpxMain/input/CInputTagList.h"
#include "VpxMain/link/PendantKeys.h"
#include "tests/VpxMain/link/TestProgramLink.h"
#include "VpxMain/res/InputResource.h"
#include "classlib/CWinApp.h"
#include "shared/PostedItems.h"
#include "tests/VpxMain/input/InputWindowTestSupport.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Real windows are opened over an owner window, driven with posted or sent messages, and judged by
// their state and by what the owner receives. Owner records the results and tag events, while the
// Lists and Confirm fixtures create it before the window under test and destroy it after. Posted
// messages take effect when PumpPreTranslated runs, so a check placed before the pump would see
// the old state. The application object outlives the tests, and Confirm lends it the owner as main
// window for the length of one test.
CWinApp g_listTestApp(L"ListConfirmWindowsTest");

namespace {

using namespace input_test;

struct Answer {
    uint16_t code;
    uint16_t value;
};

class Owner : public CWnd {
public:
    std::vector<Answer> answers;
    std::vector<std::pair<WPARAM, LPARAM>> tagEvents;
    using CWnd::Create;
    // A popup without a frame has a client area of the full 640 x 480, which the expected
    // positions below are calculated from.
    bool Create() {
        return CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PP_INPUT_RESULT) {
            // wParam does not hold the answer itself but what PostedItems needs to hand over the
            // result. The two fields are copied because result is local to this handler.
            auto result = PostedItems<InputResult>::Take(wParam);
            answers.push_back({result->endCode, result->value});
            return 0;
        }
        if (message == WM_PP_TAG_LIST) {
            tagEvents.emplace_back(wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::string Text(const CRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// GetWindowRect answers in screen coordinates; mapping both corners as two points makes them
// relative to the owner's client area, so the checks do not depend on where the owner stands.
CRect WindowIn(HWND window, HWND owner) {
    RECT r{};
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::vector<std::string> Items(int n) {
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i) items.push_back("ITEM " + std::to_string(i));
    return items;
}

class Lists : public testing::Test {
protected:
    CTestProgramLink link;
    void SetUp() override {
        ResetKeyState();
        ASSERT_TRUE(owner.Create());
        ::SetForegroundWindow(owner.m_hWnd);
    }
    void TearDown() override {
        // The key entry is not part of the fixture, so a Shift left down would carry over into the
        // next test.
        SetPendantKeyEntry(VK_LSHIFT, 0);
        list.Close();
        owner.DestroyWindow();
    }
    void Open(const std::vector<std::string>& texts, int selected, const CRect* anchor,
              const CRect* available) {
        list.Open(INPUT_KIND_LIST, &owner);
        ASSERT_TRUE(list.m_hWnd);
        // The views point into texts, which has to stay alive until ShowList returns. A temporary
        // such as Items(5) lasts to the end of the caller's statement.
        std::vector<std::string_view> items(texts.begin(), texts.end());
        list.ShowList(LIST_AT_ANCHOR, selected, anchor, available, 8, static_cast<int>(items.size()), items,
                      nullptr);
        list.FocusControl();
        PumpPreTranslated();
    }
    HWND ListWindow() { return list.List().m_hWnd; }

    Owner owner;
    CInputList list;
};

TEST_F(Lists, SelectionAnswersOnReleaseOnlyAfterItsPress) {
    CRect field(100, 60, 180, 76);
    Open(Items(5), 5, &field, nullptr);
    EXPECT_EQ(list.List().GetCurSel(), 0) << "an initial index at the count selects the first item";
    CRect at = WindowIn(list.m_hWnd, owner.m_hWnd);
    // The window starts 5 left of and 5 above the field: 100 - 5 and 60 - 5.
    EXPECT_EQ(at.TopLeft(), CPoint(95, 55));

    PostKey(ListWindow(), WM_KEYUP, VK_RETURN); // the release of a press made elsewhere
    PostKey(ListWindow(), WM_KEYUP, VK_ESCAPE);
    PumpPreTranslated();
    EXPECT_TRUE(owner.answers.empty());

    Press(ListWindow(), VK_DOWN);
    PostKey(ListWindow(), WM_KEYDOWN, VK_RETURN);
    PostKey(ListWindow(), WM_KEYDOWN, VK_RETURN, true); // held: auto-repeat
    PostKey(ListWindow(), WM_KEYDOWN, VK_RETURN, true);
    PostKey(ListWindow(), WM_KEYUP, VK_RETURN);
    PumpPreTranslated();
    // One press, two repeats and one release give a single answer, with the index 1 that the Down
    // key reached.
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0].code, 0);
    EXPECT_EQ(owner.answers[0].value, 1);

    Press(ListWindow(), VK_ESCAPE);
    ASSERT_EQ(owner.answers.size(), 2u);
    EXPECT_EQ(owner.answers[1].code, 1);
    EXPECT_EQ(owner.answers[1].value, 1) << "Esc keeps the last stored index";
}

TEST_F(Lists, ShiftDownOnTheLastVisibleRowPagesAndTallListsAreCutToWholeRows) {
    CRect field(100, 10, 180, 26);
    Open(Items(20), 0, &field, nullptr);
    // The first opening serves to measure the row height, which the limited space below is built
    // from.
    int rowHeight = static_cast<int>(list.List().SendMessage(LB_GETITEMHEIGHT, 0));
    ASSERT_GT(rowHeight, 0);
    // Room for five rows: the list is cut to them.
    CRect space(0, 0, 640, 5 * rowHeight + 4 + 10 + rowHeight / 2);
    list.Close();
    Open(Items(20), 0, &field, &space);
    // The space holds five rows, 4 for the list's border, 10 for the dialog's margins and half a
    // row that is not enough for a sixth. With rows of 16 that is 102, and (102 - 14) / 16 gives
    // 5.
    ASSERT_EQ(list.GetVisibleRows(), 5);
    CRect client;
    ::GetClientRect(ListWindow(), &client);
    EXPECT_LE(client.Height(), 5 * rowHeight + 4);

    for (int i = 0; i < 4; ++i) Press(ListWindow(), VK_DOWN);
    ASSERT_EQ(list.List().GetCurSel(), 4);
    // 0x8000 is the key-down bit, as in GetKeyState.
    SetPendantKeyEntry(VK_LSHIFT, 0x8000);
    Press(ListWindow(), VK_DOWN);
    // Row 4 is the last visible one, so the page turns: 4 + 5 = 9, with row 5 on top. Shift+Up
    // then goes just to that top row, because the cursor is not there yet.
    EXPECT_EQ(list.List().GetCurSel(), 9);
    EXPECT_EQ(list.List().GetTopIndex(), 5);
    Press(ListWindow(), VK_UP);
    EXPECT_EQ(list.List().GetCurSel(), 5);
    SetPendantKeyEntry(VK_LSHIFT, 0);
}

TEST_F(Lists, JobStackShowsItsLinesAtTheRightEdgeAndSwallowsClicks) {
    list.Open(INPUT_KIND_LIST, &owner);
    ASSERT_TRUE(list.m_hWnd);
    const char text[] = "A\r\n\r\nB";
    // SetListText fills, places and shows the list by itself; no ShowList follows. The size leaves
    // out the literal's terminating zero.
    list.SetListText(3, std::string_view(text, sizeof text - 1), nullptr);
    PumpPreTranslated();
    EXPECT_EQ(list.List().GetCount(), 2);
    CRect at = WindowIn(list.m_hWnd, owner.m_hWnd);
    EXPECT_EQ(at.right, 640 - 4);
    EXPECT_EQ(at.top, (480 - at.Height()) / 2);
    EXPECT_TRUE(::IsWindowVisible(list.m_hWnd));
    ::PostMessageW(ListWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3 + 16));
    ::PostMessageW(ListWindow(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3 + 16));
    PumpPreTranslated();
    // With rows 16 high, the click at y 19 falls on the second row, so a list that took clicks
    // would now report 1.
    EXPECT_EQ(list.List().GetCurSel(), 0) << "a click does not choose";
}

TEST_F(Lists, TagListOpensLeftOfTheMenuAndAnswersWithTheTagsValue) {
    std::vector<uint8_t> record(RecordView::kSlotSize, 0);
    const size_t dataBytes = 2 + 3 * 34;
    // 104 data bytes plus 2 make 106, which fits in the low length byte; the high one stays 0.
    record[0] = static_cast<uint8_t>(dataBytes + 2);
    record[2] = 0xF5;
    record[4] = record[6] = 1;
    record[8] = 3;
    // Entry i starts at byte 10 + 34 * i, with a zero-padded name of 32 bytes and then a value,
    // low byte first. Entry 1 has 0x11 and 0x01 at bytes 76 and 77, giving the 0x0111 that Enter
    // answers below.
    for (int i = 0; i < 3; ++i) {
        std::string name = "TAG" + std::to_string(i);
        std::memcpy(&record[10 + 34 * i], name.data(), name.size());
        record[10 + 34 * i + 32] = static_cast<uint8_t>(0x10 + i);
        record[10 + 34 * i + 33] = 0x01;
    }
    CInputTagList tags;
    tags.Open(INPUT_KIND_LIST, &owner);
    tags.SetOwner(owner.m_hWnd);
    ASSERT_EQ(tags.SetItems(RecordView(record.data())), 3);
    CRect menu(400, 42, 640, 300);
    tags.ShowList(menu, nullptr);
    PumpPreTranslated();
    CRect at = WindowIn(tags.m_hWnd, owner.m_hWnd);
    EXPECT_EQ(at.right, 400);
    EXPECT_EQ(at.top, 42);
    EXPECT_EQ(tags.List().GetCurSel(), 0);
    HWND listWindow = tags.List().m_hWnd;
    // ShowList moves the focus to the list itself, whereas the selection list needs a FocusControl
    // call.
    EXPECT_EQ(::GetFocus(), listWindow);

    // Unlike the selection list, the tag list acts on an Esc release without a press.
    PostKey(listWindow, WM_KEYUP, VK_ESCAPE); // its press happened before the list was there
    PumpPreTranslated();
    ASSERT_EQ(owner.tagEvents.size(), 1u);
    EXPECT_EQ(owner.tagEvents[0].first, PP_CMD_RESUME_MENU);

    // Enter answers the tag's value, then the list hides and reports the focus it lost; being closed
    // afterwards reports nothing more.
    owner.tagEvents.clear();
    Press(listWindow, VK_DOWN);
    Press(listWindow, VK_RETURN);
    using Event = std::pair<WPARAM, LPARAM>;
    EXPECT_EQ(owner.tagEvents, (std::vector<Event>{{PP_CMD_TAG_CHOSEN, 0x0111}, {PP_CMD_FOCUS_LEFT, 0}}));
    EXPECT_FALSE(::IsWindowVisible(tags.m_hWnd));
    EXPECT_NE(::GetFocus(), listWindow) << "the hidden list kept the keyboard";
    // The list is shown again so that Close meets an open one. Clearing the events afterwards
    // leaves just what closing reports.
    tags.ShowList(menu, nullptr);
    owner.tagEvents.clear();
    tags.Close();
    PumpPreTranslated();
    EXPECT_EQ(owner.tagEvents, std::vector<Event>{});
}

// A confirmation request as the holder decodes it.
ConfirmRequestData Request(uint16_t focus, std::vector<const char*> lines,
                           std::vector<const char*> captions) {
    ConfirmRequestData data;
    data.focus = focus;
    // Terminating zeros are not copied and lengths are not checked: a text must fit its field and
    // relies on zeros already standing behind it.
    for (size_t i = 0; i < lines.size(); ++i) std::memcpy(data.lines[i], lines[i], std::strlen(lines[i]));
    for (size_t i = 0; i < captions.size(); ++i)
        std::memcpy(data.captions[i], captions[i], std::strlen(captions[i]));
    return data;
}

class Confirm : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.Create());
        g_listTestApp.m_pMainWnd = &owner;
        dialog.SetOwner(owner.m_hWnd);
        ::SetForegroundWindow(owner.m_hWnd);
    }
    void TearDown() override {
        dialog.DestroyChild();
        // Cleared before the owner goes, since the application object would otherwise keep a
        // pointer to it.
        g_listTestApp.m_pMainWnd = nullptr;
        owner.DestroyWindow();
    }
    void Show(const ConfirmRequestData& request) {
        ASSERT_TRUE(dialog.CreateChild());
        // The text goes in before the layout and the focus, because the captions decide which
        // button GetFocusButton names.
        dialog.SetConfirmText(request);
        dialog.RecalcLayout(SW_SHOW);
        ::SetFocus(::GetDlgItem(dialog.m_hWnd, dialog.GetFocusButton()));
        PumpPreTranslated();
    }
    HWND Button(int id) { return ::GetDlgItem(dialog.m_hWnd, id); }

    // Declared before dialog, which takes its address on construction and is destroyed first.
    Owner owner;
    CInputConfirm dialog{&owner};
};

TEST_F(Confirm, TwoCaptionsSitAroundTheMiddleAndEnterAnswersTheFocusedButtonOnce) {
    Show(Request(2, {"LINE ONE", "LINE & TWO"}, {"YES", "", "NO"}));
    // A static control takes a single & as a mnemonic prefix, so it is doubled to be displayed.
    EXPECT_EQ(dialog.GetLineText(1), CString(L"LINE && TWO"));
    // W is the frame static's width when the buttons are placed, before it is fitted to the dialog.
    CRect first = WindowIn(Button(IDC_CONFIRM_BUTTON1), dialog.m_hWnd);
    CRect third = WindowIn(Button(IDC_CONFIRM_BUTTON3), dialog.m_hWnd);
    // The middle is derived from the first button, so the first check below settles top and size,
    // and the third button's check settles the distance: 134 + 28 = 162 between the left edges.
    int half = first.left + 134;
    EXPECT_EQ(Text(first), Text(CRect(half - 134, 90, half - 134 + 110, 122)));
    EXPECT_EQ(Text(third), Text(CRect(half + 28, 90, half + 28 + 110, 122)));
    CRect frame = WindowIn(::GetDlgItem(dialog.m_hWnd, IDC_CONFIRM_FRAME), dialog.m_hWnd);
    EXPECT_NEAR(half, frame.Width() / 2, 8);
    EXPECT_FALSE(::IsWindowVisible(Button(IDC_CONFIRM_BUTTON2)));
    CRect box = WindowIn(dialog.m_hWnd, owner.m_hWnd);
    EXPECT_EQ(box.left, (640 - box.Width()) / 2);
    EXPECT_EQ(box.top, (480 - box.Height()) / 2);
    ASSERT_EQ(::GetFocus(), Button(IDC_CONFIRM_BUTTON3));

    PostKey(Button(IDC_CONFIRM_BUTTON3), WM_KEYUP, VK_RETURN); // released without its press
    PumpPreTranslated();
    EXPECT_TRUE(owner.answers.empty());
    PostKey(Button(IDC_CONFIRM_BUTTON3), WM_KEYDOWN, VK_RETURN);
    PostKey(Button(IDC_CONFIRM_BUTTON3), WM_KEYDOWN, VK_RETURN, true);
    PostKey(Button(IDC_CONFIRM_BUTTON3), WM_KEYDOWN, VK_RETURN, true);
    PumpPreTranslated();
    EXPECT_TRUE(owner.answers.empty()) << "a held Enter answers on its release";
    PostKey(Button(IDC_CONFIRM_BUTTON3), WM_KEYUP, VK_RETURN);
    PumpPreTranslated();
    ASSERT_EQ(owner.answers.size(), 1u);
    // Codes are not button indexes: the third button answers 3, while the first answers 0 in the
    // next test.
    EXPECT_EQ(owner.answers[0].code, 3);
}

TEST_F(Confirm, FocusChoiceFallsBackToTheSecondButtonAndTwoClicksAnswerOnce) {
    Show(Request(2, {"QUESTION"}, {"A", "B", ""}));
    // Focus 2 counts from 0 and means the third button, as in the test above. Its caption is empty
    // here, so the second button gets the focus.
    EXPECT_EQ(dialog.GetFocusButton(), IDC_CONFIRM_BUTTON2);
    ::SendMessageW(Button(IDC_CONFIRM_BUTTON1), BM_CLICK, 0, 0);
    ::SendMessageW(Button(IDC_CONFIRM_BUTTON1), BM_CLICK, 0, 0);
    // Both clicks were sent, not posted, so they were handled before this pump delivers anything
    // to the owner.
    PumpPreTranslated();
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0].code, 0);
}

} // namespace
