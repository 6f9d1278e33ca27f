// The display-settings dialogs as windows under Wine: the window pattern, the slot fonts, the button
// sizes and the touch operations. Keys are posted and run through the program's own pump, so that the
// pre-translate walk sees them as it sees the operator's.
#include "VpxMain/base/portable/LinkCodes.h"
#include "VpxMain/displaysettings/CSizeDlg.h"
#include "VpxMain/displaysettings/CTouchFuncDlg.h"
#include "VpxMain/generalarea/CMultiFontDlg.h"
#include "VpxMain/generalarea/CMultiLayoutDlg.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/res/DisplaySettingsResource.h"
#include "tests/VpxMain/generalarea/MailboxRecord.h"
#include "tests/VpxMain/transfer/FakeRequestController.h"
#include "tests/support/MessagePump.h"
#include "ui/base/portable/PendantMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A press or a release as the keyboard delivers it, to the focused window.
void Key(UINT message, WPARAM key) {
    // A release carries 0xC0000001: repeat count 1, bit 30 for a key that was down and bit 31 for
    // the transition. A press carries only the repeat count, so it never looks like an
    // auto-repeat.
    LPARAM flags = message == WM_KEYUP ? (1 | (1 << 30) | (1u << 31)) : 1;
    ::PostMessageW(::GetFocus(), message, key, flags);
    // Emptying the queue after each key matters because the next call asks for the focus again,
    // and this key may have moved it.
    PumpPreTranslated();
}
// Both halves are posted separately to whatever has the focus at that moment. When the press moves
// the focus, the release goes to the new window, as on a real keyboard.
void Press(WPARAM key) {
    Key(WM_KEYDOWN, key);
    Key(WM_KEYUP, key);
}
// BM_CLICK is sent, so the button has handled it on return. The pump then takes whatever the
// handlers posted.
void Click(HWND dialog, int id) {
    ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
    PumpPreTranslated();
}
bool Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
int FocusId() { return ::GetDlgCtrlID(::GetFocus()); }
// Mapping from the null window turns screen into client coordinates; the count of 2 converts both
// corners of the rectangle in one call.
RECT ClientRectIn(HWND dialog, int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(dialog, id), &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
std::wstring TextOf(HWND dialog, int id) {
    // 64 includes the terminator, so longer texts are cut to 63 characters.
    wchar_t text[64] = {};
    ::GetDlgItemTextW(dialog, id, text, 64);
    return text;
}

// Whether the steps ended the modal dialog: the class library's EndDialog wakes the modal loop with a
// WM_NULL to the dialog, which the pump takes while the steps run.
HWND g_watched = nullptr;
// A hook procedure gets no context pointer, so the watched window and the result are passed
// through globals. Calls of EndedDuring therefore must not be nested.
bool g_ended = false;
LRESULT CALLBACK WatchEnd(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // Only removed messages count; a message merely peeked at stays in the queue and would be seen
    // again.
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_NULL && msg->hwnd == g_watched)
        g_ended = true;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
// Runs the steps under a message hook on this thread and reports whether the dialog was told to
// end meanwhile. The modal loop itself returns later, after the test's callback, so DoModal's
// result cannot answer this question.
bool EndedDuring(HWND dialog, const std::function<void()>& steps) {
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, WatchEnd, nullptr, GetCurrentThreadId());
    g_watched = dialog;
    // The size test calls this twice in a row, so a result left from the first call would spoil
    // the second.
    g_ended = false;
    steps();
    // Takes a wake-up message still queued after the last step, and must come before the hook is
    // removed.
    PumpPreTranslated();
    UnhookWindowsHookEx(hook);
    return g_ended;
}

// Answers no button: the steps end the dialog themselves.
constexpr INT_PTR kNoButton = 0xFFFF;

// A plain popup that serves as parent for the dialogs. Its Create without arguments would hide the
// base class overloads, hence the using declaration.
class Owner : public CWnd {
public:
    using CWnd::Create;
    bool Create() {
        return CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
    }
};

class DisplayDialogs : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(owner.Create()); }
    // The callbacks hold references to locals of the test, so none may stay registered beyond it.
    // The owner goes last.
    void TearDown() override {
        AfxClearModalAnswers();
        owner.DestroyWindow();
    }
    Owner owner;
};

TEST_F(DisplayDialogs, FontDialogShowsTheSlotsOfThePatternAndKeepsEachSlotsChoice) {
    // A pattern out of range is pattern 0: one slot button in the middle, the bold check focused.
    CMultiFontDlg single(&owner);
    single.SetPattern(9);
    int focus = 0;
    std::vector<bool> shown;
    std::vector<int> arrowFocus;
    RECT first{};
    // The callback is registered before DoModal, since that call blocks until the dialog ends. It
    // collects values while the controls exist, and the expectations check them afterwards.
    AfxAnswerNextModal(AfxModalKey(IDD_MULTI_FONT), IDCANCEL, [&](HWND dlg) {
        for (int k = 0; k < 4; ++k)
            shown.push_back(::IsWindowVisible(::GetDlgItem(dlg, IDC_FONT_SLOT_FIRST + k)));
        first = ClientRectIn(dlg, IDC_FONT_SLOT_FIRST);
        focus = FocusId();
        // One press and release of Left or Right moves between OK and Cancel.
        ::SetFocus(::GetDlgItem(dlg, IDOK));
        // Starting on OK, the four keys give Cancel, OK, Cancel, OK. The third shows that Left
        // wraps from OK to Cancel. If the release moved the focus too, each pair would end where
        // it began.
        for (WPARAM key : {VK_RIGHT, VK_LEFT, VK_LEFT, VK_RIGHT}) {
            Press(key);
            arrowFocus.push_back(FocusId());
        }
    });
    EXPECT_EQ(single.DoModal(), IDCANCEL);
    EXPECT_EQ(single.GetWindowCount(), 1);
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(std::vector<LONG>({first.left, first.top, first.right, first.bottom}),
              std::vector<LONG>({110, 30, 340, 150}));
    EXPECT_EQ(focus, IDC_FONT_BOLD);
    EXPECT_EQ(arrowFocus, (std::vector<int>{IDCANCEL, IDOK, IDCANCEL, IDOK}));

    // Pattern 6: four buttons two by two, the active slot focused; slot 2 becomes Large and bold by keys
    // and a click, slot 1 keeps what it had.
    CMultiFontDlg quarters(&owner);
    quarters.SetPattern(6);
    quarters.SetActiveSlot(0);
    // Slot index 0 gets a size unlike the one index 1 starts with, so a choice stored in the wrong
    // slot shows up.
    quarters.SetSlotSize(0, 3);
    std::vector<RECT> places;
    bool sizeFollowsSlot = false;
    AfxAnswerNextModal(AfxModalKey(IDD_MULTI_FONT), kNoButton, [&](HWND dlg) {
        for (int k = 0; k < 4; ++k) places.push_back(ClientRectIn(dlg, IDC_FONT_SLOT_FIRST + k));
        focus = FocusId();
        ::SetFocus(::GetDlgItem(dlg, IDC_FONT_SLOT_FIRST + 1));
        Press(VK_SPACE);
        // Space on slot index 1 must select that slot and move the size buttons to its own size,
        // 2, away from the 3 of index 0.
        sizeFollowsSlot = Checked(dlg, IDC_FONT_SIZE_FIRST + 2) && Checked(dlg, IDC_FONT_SLOT_FIRST + 1);
        Click(dlg, IDC_FONT_SIZE_FIRST + 1);
        ::SetFocus(::GetDlgItem(dlg, IDC_FONT_BOLD));
        Press(VK_SPACE);
        // Return ends the dialog with IDOK, which is why no answer was given at registration.
        Press(VK_RETURN);
    });
    EXPECT_EQ(quarters.DoModal(), IDOK);
    EXPECT_EQ(focus, IDC_FONT_SLOT_FIRST);
    // Stops here if the callback did not run, because the lines below index the vector.
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(places[0].top, places[1].top);
    EXPECT_EQ(places[2].top, places[3].top);
    EXPECT_EQ(places[0].left, places[2].left);
    EXPECT_GT(places[2].top, places[0].top);
    EXPECT_TRUE(sizeFollowsSlot);
    // Index 0 keeps size 3 and no bold; index 1 went from size 2 to 1 and became bold.
    EXPECT_EQ(std::vector<int>({quarters.GetSlotSize(0), quarters.GetSlotBold(0), quarters.GetSlotSize(1),
                                quarters.GetSlotBold(1)}),
              std::vector<int>({3, 0, 1, 1}));
}

TEST_F(DisplayDialogs, LayoutDialogPreviewsUntilAChoiceIsConfirmed) {
    CMultiLayoutDlg dialog(&owner);
    dialog.SetMode(2);
    dialog.SetPattern(0);
    RECT preview{}, outer{};
    // Each flag starts at the opposite of what is expected, so a callback that never ran cannot
    // pass.
    bool dropped = false, stillDropped = true, buttonsHeld = false, buttonsFollow = false, escapeEnded = true;
    int previewWhileBrowsing = -1, afterEscape = -1;
    AfxAnswerNextModal(AfxModalKey(IDD_MULTI_LAYOUT), kNoButton, [&](HWND dlg) {
        // The preview's top-left corner is measured from the dialog's outer corner, in client coordinates.
        ::GetWindowRect(dlg, &outer);
        ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&outer), 2);
        // The preview is the child with control id 0. Each search resumes after the child it is
        // given and ends with null if none fits; the rectangle then stays zero and the comparison
        // fails.
        HWND child = ::FindWindowExW(dlg, nullptr, nullptr, L"");
        while (child && ::GetDlgCtrlID(child) != 0) child = ::FindWindowExW(dlg, child, nullptr, L"");
        if (child) {
            ::GetWindowRect(child, &preview);
            ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&preview), 2);
        }
        HWND combo = ::GetDlgItem(dlg, IDC_LAYOUT_COMBO);
        // A failed ASSERT leaves only this lambda; the expectations after DoModal still run.
        ASSERT_EQ(::GetFocus(), combo);
        Press(VK_SPACE);
        dropped = ::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
        // From pattern 0, one Down in the open list previews pattern 1: GetPattern already returns
        // it, while the buttons still show pattern 0.
        Key(WM_KEYDOWN, VK_DOWN);
        Key(WM_KEYUP, VK_DOWN);
        previewWhileBrowsing = dialog.GetPattern();
        buttonsHeld = Checked(dlg, IDC_LAYOUT_PATTERN_FIRST) && !Checked(dlg, IDC_LAYOUT_PATTERN_FIRST + 1);
        // With the list open, Escape belongs to the list and must not reach the dialog as a
        // cancel.
        escapeEnded = EndedDuring(dlg, [] { Press(VK_ESCAPE); });
        stillDropped = ::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
        // Closing the list this way does not go back to entry 0; the browsed entry 1 stays
        // selected.
        afterEscape = static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
        // A pattern button is a confirmed choice: the combo box and the buttons follow.
        Click(dlg, IDC_LAYOUT_PATTERN_FIRST + 4);
        buttonsFollow = Checked(dlg, IDC_LAYOUT_PATTERN_FIRST + 4) &&
                        !Checked(dlg, IDC_LAYOUT_PATTERN_FIRST) &&
                        ::SendMessageW(combo, CB_GETCURSEL, 0, 0) == 4;
        ::SetFocus(combo);
        // The list is closed by now, so Return ends the dialog, with pattern 4.
        Press(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Left and top depend on the window frame, right and bottom do not. With an outer corner at
    // (-3, -22), for example, the preview would run from (336, 3) to (462, 93).
    EXPECT_EQ(std::vector<LONG>({preview.left, preview.top, preview.right, preview.bottom}),
              std::vector<LONG>({outer.left + 339, outer.top + 25, 462, 93}));
    EXPECT_TRUE(dropped);
    EXPECT_EQ(previewWhileBrowsing, 1);
    EXPECT_TRUE(buttonsHeld) << "the pattern buttons followed an unconfirmed choice";
    EXPECT_FALSE(stillDropped);
    EXPECT_FALSE(escapeEnded);
    EXPECT_EQ(afterEscape, previewWhileBrowsing);
    EXPECT_TRUE(buttonsFollow);
    EXPECT_EQ(dialog.GetPattern(), 4);

    // The general area keeps one dialog object: a second run fills and works its new controls.
    LRESULT entries = 0, selected = -1;
    AfxAnswerNextModal(AfxModalKey(IDD_MULTI_LAYOUT), IDCANCEL, [&](HWND dlg) {
        HWND combo = ::GetDlgItem(dlg, IDC_LAYOUT_COMBO);
        // Seven entries on the second run show that the list was filled once for the new window,
        // neither left empty nor added to.
        entries = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
        selected = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
        Click(dlg, IDC_LAYOUT_PATTERN_FIRST + 2);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(entries, 7);
    EXPECT_EQ(selected, 4);
    // Cancel does not restore the pattern: the click on the third button had already changed it
    // from 4 to 2.
    EXPECT_EQ(dialog.GetPattern(), 2);
}

TEST_F(DisplayDialogs, SizeDialogEndsOnAClickButNotOnAnArrow) {
    CSizeDlg dialog(&owner);
    // Sizes and bold flags are indexed by target. Target 1 therefore opens with size 2 and bold
    // on, the three buttons that state() reads.
    const int sizes[3] = {3, 2, 1};
    const int bolds[3] = {0, 1, 0};
    dialog.SetMode(2);
    dialog.SetTarget(1);
    dialog.SetSizes(sizes);
    dialog.SetBoldFlags(bolds);
    std::vector<bool> opened, backAgain;
    bool specialBlankAndOff = false, arrowEnded = true, clickEnded = false;
    std::wstring sampleAfterBold;
    AfxAnswerNextModal(AfxModalKey(IDD_SIZE), kNoButton, [&](HWND dlg) {
        auto state = [dlg] {
            return std::vector<bool>{Checked(dlg, IDC_SIZE_TARGET_FIRST + 1),
                                     Checked(dlg, IDC_SIZE_FIRST + 2), Checked(dlg, IDC_SIZE_BOLD)};
        };
        opened = state();
        specialBlankAndOff =
            TextOf(dlg, IDC_SIZE_FIRST).empty() && !::IsWindowEnabled(::GetDlgItem(dlg, IDC_SIZE_FIRST));
        // Another target shows its own values; coming back shows the stored ones, not the changed ones.
        Click(dlg, IDC_SIZE_TARGET_FIRST);
        // Target 0 starts without bold, so this click turns it on. The sample text must follow at
        // once, and target 1 must not be affected.
        Click(dlg, IDC_SIZE_BOLD);
        sampleAfterBold = TextOf(dlg, IDC_SIZE_FIRST + 1);
        Click(dlg, IDC_SIZE_TARGET_FIRST + 1);
        backAgain = state();
        ::SetFocus(::GetDlgItem(dlg, IDC_SIZE_FIRST + 2));
        // An arrow changes the choice without a mouse click, and the dialog has to tell the two
        // apart: only the click that follows may end it.
        arrowEnded = EndedDuring(dlg, [] { Press(VK_LEFT); });
        clickEnded = EndedDuring(dlg, [dlg] { Click(dlg, IDC_SIZE_FIRST + 1); });
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(opened, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(specialBlankAndOff);
    EXPECT_EQ(sampleAfterBold, L"ABCDE");
    EXPECT_EQ(backAgain, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(arrowEnded) << "moving onto a size with an arrow ended the dialog";
    EXPECT_TRUE(clickEnded);
    // Target 1 ends with the clicked size 1 instead of 2 and keeps its stored bold flag.
    EXPECT_EQ(std::vector<int>({dialog.GetTarget(), dialog.GetSize(), dialog.GetBold()}),
              std::vector<int>({1, 1, 1}));
}

// Adds a controller that answers requests. Tests store the controller's settings first, then open
// the dialog and compare the payloads it sent.
class TouchDialog : public DisplayDialogs {
protected:
    // What the controller sent last: bytes 8-11 of its parameter update.
    static void ControllerSent(uint8_t off, uint8_t cursor, uint16_t word) {
        // The word goes low byte first: 0x0104 becomes 0x04, 0x01.
        auto record =
            MailboxRecord(VPX_UPDATE_PRM_CODE, {off, cursor, uint8_t(word), uint8_t(word >> 8), 0, 0});
        ASSERT_EQ(CMultiDataMng().StoreCommand(VPX_UPDATE_PRM_CODE, record.data(), record.size()), 0);
    }
    // Other requests on the link are skipped, so an empty result means that no touch settings were
    // sent.
    std::vector<std::vector<uint8_t>> Sent() {
        std::vector<std::vector<uint8_t>> sent;
        for (const Datagram& d : link.controller.requests)
            if (d.header.code == REQ_TOUCH_SETTINGS) sent.push_back(d.payload);
        return sent;
    }
    AttachedController link;
    // The base class must run first, as it creates the owner window. Every request is then
    // answered with status 0.
    void SetUp() override {
        DisplayDialogs::SetUp();
        link.controller.onRequest = [](FakeRequestController& c, const Datagram& d) {
            c.Answer(d, StatusPayload(0));
        };
    }
};

TEST_F(TouchDialog, OkSendsOnlyAChangeAndEscapeNothing) {
    // Besides Scroll Screen at DISABLE the controller set bits that no row shows: they go back unchanged.
    ControllerSent(0x81, 0, 0x0104);
    struct Run {
        const char* name;
        std::function<void(HWND)> steps;
        INT_PTR result;
        std::vector<std::vector<uint8_t>> sent;
    };
    std::vector<uint8_t> expected(32, 0);
    // Zoom adds 0x10 to the first byte, 0x81, giving 0x91. Keypad adds bit 0 to the word 0x0104,
    // giving 0x0105, sent as 0x05, 0x01. The other bits stay as the controller sent them.
    expected[0] = 0x91;
    expected[2] = 0x05;
    expected[3] = 0x01;
    const Run runs[] = {
        {"DISABLE on zoom and keypad, then OK",
         [](HWND dlg) {
             Click(dlg, IDC_TOUCH_ZOOM_DISABLE);
             Click(dlg, IDC_TOUCH_KEYPAD_DISABLE);
             Click(dlg, IDC_TOUCH_OK);
         },
         IDOK,
         {expected}},
        {"OK without a change", [](HWND dlg) { Click(dlg, IDC_TOUCH_OK); }, IDOK, {}},
        {"a change, then Esc",
         [](HWND dlg) {
             Click(dlg, IDC_TOUCH_PAGE_DISABLE);
             Press(VK_ESCAPE);
         },
         IDCANCEL,
         {}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        // Clearing the list keeps one run's payloads out of the next run's comparison.
        link.controller.requests.clear();
        CTouchFuncDlg dialog(&owner);
        bool scrollShown = false;
        AfxAnswerNextModal(AfxModalKey(IDD_TOUCH_FUNC), kNoButton, [&](HWND dlg) {
            // The check state is read from the button object. A handle without a CFlatButton
            // attached makes the cast null and counts as not shown.
            CWnd* object = CWnd::FromHandle(::GetDlgItem(dlg, IDC_TOUCH_SCROLL_DISABLE));
            auto* button = dynamic_cast<CFlatButton*>(object);
            scrollShown = button && button->GetCheck() == 1;
            run.steps(dlg);
        });
        EXPECT_EQ(dialog.DoModal(), run.result);
        EXPECT_TRUE(scrollShown) << "Scroll Screen is not shown at DISABLE";
        EXPECT_EQ(Sent(), run.sent);
    }
}

TEST_F(TouchDialog, ACursorIndexTheListDoesNotHoldIsKeptAndArrowsWalkTheRows) {
    ControllerSent(0, 7, 0x0002);
    link.controller.requests.clear();
    CTouchFuncDlg dialog(&owner);
    std::vector<int> path;
    bool droppedKept = false;
    // The expected value is -1, no selection, so the start value has to be something else.
    int selectionAfterEscape = -2;
    AfxAnswerNextModal(AfxModalKey(IDD_TOUCH_FUNC), kNoButton, [&](HWND dlg) {
        ::SetFocus(::GetDlgItem(dlg, IDC_TOUCH_ERROR_DISABLE));
        // Only presses are posted, so the movement is shown to come from the key-down. After OK
        // and Cancel, which have one control each, the walk returns to the DISABLE column.
        for (int i = 0; i < 3; ++i) {
            Key(WM_KEYDOWN, VK_DOWN);
            path.push_back(FocusId());
        }
        // Esc on the open list closes it with the selection it had and keeps the dialog.
        HWND list = ::GetDlgItem(dlg, IDC_TOUCH_CURSOR_LIST);
        ::SetFocus(list);
        Key(WM_KEYDOWN, VK_SPACE);
        bool dropped = ::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != 0;
        bool ended = EndedDuring(dlg, [] { Key(WM_KEYDOWN, VK_ESCAPE); });
        // Three things must hold: the list was open, Escape did not end the dialog, and the list
        // is closed now.
        droppedKept = dropped && !ended && !::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0);
        selectionAfterEscape = static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
        // OK sends nothing without a change, so one row is switched to make the record, and the
        // cursor index in it, visible.
        Click(dlg, IDC_TOUCH_ZOOM_DISABLE);
        Click(dlg, IDC_TOUCH_OK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(path, (std::vector<int>{IDC_TOUCH_OK, IDC_TOUCH_CANCEL, IDC_TOUCH_SCROLL_DISABLE}));
    EXPECT_TRUE(droppedKept);
    EXPECT_EQ(selectionAfterEscape, -1);
    std::vector<uint8_t> expected(32, 0);
    // Zoom's bit 0x10, the untouched index 7 and the word 0x0002, low byte first.
    expected[0] = 0x10;
    expected[1] = 7;
    expected[2] = 0x02;
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{expected}));
}

TEST_F(DisplayDialogs, EveryDialogEndsOnAControllerErrorAClosingDialogAndAWindowClose) {
    struct Case {
        UINT message;
        INT_PTR result;
    } cases[] = {{WM_PP_ERROR_DIALOG, 100}, {WM_PP_CLOSE_DIALOG, 101}, {WM_CLOSE, IDCANCEL}};
    // Each message meets freshly built dialogs, so no state from an earlier end can influence the
    // result.
    for (const Case& c : cases) {
        CMultiLayoutDlg layout(&owner);
        CMultiFontDlg font(&owner);
        CSizeDlg size(&owner);
        CTouchFuncDlg touch(&owner);
        struct Dialog {
            CDialog* dialog;
            UINT id;
        } dialogs[] = {{&layout, IDD_MULTI_LAYOUT},
                       {&font, IDD_MULTI_FONT},
                       {&size, IDD_SIZE},
                       {&touch, IDD_TOUCH_FUNC}};
        for (const Dialog& d : dialogs) {
            SCOPED_TRACE(testing::Message() << "dialog " << d.id << " message " << c.message);
            // The message is posted, not sent, so it reaches the dialog through the message loop.
            AfxAnswerNextModal(AfxModalKey(d.id), kNoButton,
                               [&](HWND dlg) { ::PostMessageW(dlg, c.message, 2, 0); });
            EXPECT_EQ(d.dialog->DoModal(), c.result);
        }
    }
}

} // namespace
