// What the class library adds to Win32: message routing (the pre-translate walk through nested modal
// loops, reflection to control objects), the modal test hook, text formatting and conversions, and
// the command-line hand-off.
#include "classlib/Afx.h"
#include "classlib/COleContainer.h"
#include "classlib/ThreadOwned.h"
#include "classlib/WindowPicture.h"
#include "tests/classlib/ClassLibTestIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

CWinApp g_testApp(L"ClassLibTest");

// A top-level window standing for the main dialog: records every key message its filter is offered.
class FilterWindow : public CWnd {
public:
    std::vector<std::pair<HWND, UINT>> seen;
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN) seen.emplace_back(msg->hwnd, static_cast<UINT>(msg->wParam));
        return FALSE;
    }
};

class ScriptedDialog : public CDialog {
public:
    using CDialog::CDialog;
    std::function<void(ScriptedDialog&)> onInit;
    std::function<bool(ScriptedDialog&, UINT)> onCommand;
    int okCount = 0;
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (onInit) onInit(*this);
        return TRUE;
    }
    void OnOK() override {
        ++okCount;
        CDialog::OnOK();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (onCommand && onCommand(*this, LOWORD(wParam))) return TRUE;
        return CDialog::OnCommand(wParam, lParam);
    }
};

struct MainWindowFixture : ::testing::Test {
    FilterWindow main;
    void SetUp() override {
        ASSERT_TRUE(
            main.CreateEx(0, nullptr, L"Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 200), nullptr, 0));
        g_testApp.m_pMainWnd = &main;
    }
    void TearDown() override {
        g_testApp.m_pMainWnd = nullptr;
        main.DestroyWindow();
        AfxClearModalAnswers();
    }
};

TEST_F(MainWindowFixture, MainWindowFilterSeesKeysOfNestedModalDialogsAndOtherTopLevelWindows) {
    CWnd stray; // a top-level window of the thread that the main window does not own
    ASSERT_TRUE(stray.CreateEx(0, nullptr, L"Stray", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));

    ScriptedDialog inner(IDD_INNER);
    inner.onInit = [&](ScriptedDialog& d) {
        ::PostMessageW(::GetDlgItem(d.m_hWnd, IDC_EDIT), WM_KEYDOWN, 'I', 0);
        ::PostMessageW(stray.m_hWnd, WM_KEYDOWN, 'S', 0);
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    ScriptedDialog outer(IDD_OUTER);
    INT_PTR innerResult = 0;
    outer.onInit = [&](ScriptedDialog& d) {
        ::PostMessageW(::GetDlgItem(d.m_hWnd, IDC_EDIT), WM_KEYDOWN, 'O', 0);
        d.PostMessage(WM_COMMAND, IDC_APPLY);
    };
    outer.onCommand = [&](ScriptedDialog& d, UINT id) {
        if (id != IDC_APPLY) return false;
        innerResult = inner.DoModal(); // a modal loop inside a modal loop
        d.EndDialog(77);
        return true;
    };
    EXPECT_EQ(outer.DoModal(), 77); // any integer comes back
    EXPECT_EQ(innerResult, IDCANCEL);

    std::vector<UINT> keys;
    for (auto& [hwnd, key] : main.seen) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<UINT>{'O', 'I', 'S'}));
    EXPECT_TRUE(main.IsWindowEnabled()) << "the owner is enabled again after the modal loop";
    stray.DestroyWindow();
}

class DrawnButton : public CButton {
public:
    int drawn = 0;
    UINT lastId = 0;
    void DrawItem(DRAWITEMSTRUCT* item) override {
        ++drawn;
        lastId = item->CtlID;
        ::FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
};

TEST_F(MainWindowFixture, ParentReflectsDrawItemToTheOwnerDrawnButtonObject) {
    DrawnButton button;
    ScriptedDialog dialog(IDD_OUTER);
    dialog.onInit = [&](ScriptedDialog& d) {
        ASSERT_TRUE(button.SubclassDlgItem(IDC_DRAWN, &d));
        d.ShowWindow(SW_SHOW);
        button.RedrawWindow();
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_GE(button.drawn, 1);
    EXPECT_EQ(button.lastId, static_cast<UINT>(IDC_DRAWN));
    EXPECT_EQ(button.m_hWnd, nullptr) << "the control's object lets go of its window when it is destroyed";
}

// A window that paints its client area in one colour through CPaintDC.
class ColourWindow : public CWnd {
public:
    explicit ColourWindow(COLORREF colour) : m_colour(colour) {}
    void OnPaint() override {
        CPaintDC dc(this);
        dc.FillSolidRect(dc.m_ps.rcPaint, m_colour);
    }

private:
    COLORREF m_colour;
};

TEST(WindowPicture, ATreeDrawsItselfIntoMemoryAsOnTheScreen) {
    constexpr COLORREF blue = RGB(0, 0, 255), red = RGB(255, 0, 0), green = RGB(0, 255, 0),
                       yellow = RGB(255, 255, 0), white = RGB(255, 255, 255);
    ColourWindow root(blue), left(red), top(green), inner(yellow), hidden(white);
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    ASSERT_TRUE(root.CreateEx(0, nullptr, L"Tree", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(left.CreateEx(0, nullptr, L"", child, CRect(10, 10, 60, 60), &root, 1));
    // Made last, so on top of its sibling where they meet; its own child reaches past it and is cut.
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"", child, CRect(40, 40, 90, 90), &root, 2));
    ASSERT_TRUE(inner.CreateEx(0, nullptr, L"", child, CRect(30, 0, 80, 25), &left, 3));
    ASSERT_TRUE(hidden.CreateEx(0, nullptr, L"", WS_CHILD, CRect(0, 0, 20, 20), &root, 4));
    DrawnButton button; // a system control, which draws through its owner
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(70, 5, 95, 30), &root, 5));
    ::SetWindowPos(top.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    HDC memory = ::CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, 100, -100, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(bitmap);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ASSERT_TRUE(DrawWindowTree(root.m_hWnd, memory));
    const struct {
        int x, y;
        COLORREF colour;
        const char* what;
    } points[] = {
        {5, 50, blue, "the root's own painting"},
        {5, 5, blue, "a hidden child draws nothing"},
        {15, 15, red, "a child over its parent"},
        {45, 15, yellow, "a grandchild over its parent"},
        {65, 15, blue, "a grandchild cut at its parent's edge"},
        {45, 45, green, "the child on top where siblings meet"},
        {75, 75, green, "a child's own painting"},
        {80, 15, RGB(0, 0, 0), "a system control drawn through its owner"},
    };
    for (const auto& p : points) EXPECT_EQ(::GetPixel(memory, p.x, p.y), p.colour) << p.what;
    EXPECT_GE(button.drawn, 1);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    root.DestroyWindow();
}

TEST_F(MainWindowFixture, ModalHookPressesTheQueuedButtonAndAnswersMessageBoxesByCaption) {
    ScriptedDialog dialog(IDD_OUTER);
    AfxAnswerNextModal(AfxModalKey(IDD_INNER), IDCANCEL); // for another template: left alone
    AfxAnswerNextModal(AfxModalKey(IDD_OUTER), IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.okCount, 1) << "the dialog's own OnOK ran";

    AfxAnswerNextModal(L"Notice of safety", IDNO);
    EXPECT_EQ(main.MessageBox(L"Is there no one\nin safety protected area?", L"Notice of safety", MB_YESNO),
              IDNO);

    ScriptedDialog inner(IDD_INNER);
    EXPECT_EQ(inner.DoModal(), IDCANCEL) << "the answer queued for the inner template is still there";
}

TEST_F(MainWindowFixture, InspectorSeesThePaintedDialogBeforeTheButtonIsPressed) {
    ScriptedDialog dialog(IDD_OUTER);
    bool painted = false;
    dialog.onInit = [&](ScriptedDialog& d) { d.SetDlgItemText(IDC_EDIT, L"shown"); };
    std::vector<std::wstring> seen;
    AfxAnswerNextModal(AfxModalKey(IDD_OUTER), IDOK, [&](HWND hwnd) {
        wchar_t text[32] = {};
        ::GetDlgItemTextW(hwnd, IDC_EDIT, text, 32);
        seen.push_back(text);
        painted = ::GetUpdateRect(hwnd, nullptr, FALSE) == FALSE;
        EXPECT_EQ(dialog.okCount, 0) << "the button is pressed after the inspector";
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"shown"}));
    EXPECT_TRUE(painted) << "nothing of the dialog was left to paint";
    EXPECT_EQ(dialog.okCount, 1);
}

// Numbers in an edit: a whole decimal number of the member's type is taken; anything else tells the user
// (a message box of the program), leaves the member as it was and fails the pass. A range check fails the
// pass after the number was taken. The quiet reader takes what the exchange takes and tells no one.
class NumberDialog : public CDialog {
public:
    NumberDialog() : CDialog(IDD_FORM) {}
    int kind = 0; // 0 int, 1 UINT, 2 short in 1..10
    int number = 7;
    UINT unsignedNumber = 7;
    short shortNumber = 7;
    void DoDataExchange(CDataExchange* dx) override {
        if (kind == 0) DDX_Text(dx, IDC_EDIT, number);
        if (kind == 1) DDX_Text(dx, IDC_EDIT, unsignedNumber);
        if (kind == 2) {
            DDX_Text(dx, IDC_EDIT, shortNumber);
            DDV_MinMaxShort(dx, shortNumber, 1, 10);
        }
    }
    long long Value() const {
        if (kind == 0) return number;
        if (kind == 1) return unsignedNumber;
        return shortNumber;
    }
};

TEST_F(MainWindowFixture, NumberExchangeTakesWholeNumbersOfTheTypeAndRefusesTheRest) {
    const wchar_t* const notInt = L"Enter an integer.";
    const wchar_t* const notUnsigned = L"Enter a positive integer.";
    const wchar_t* const outOfRange = L"Enter an integer between 1 and 10.";
    const struct {
        int kind;
        const wchar_t* typed;
        const wchar_t* told; // nullptr: taken
        long long value;     // the member afterwards
    } cases[] = {{0, L" -42 ", nullptr, -42},   {0, L"2147483647", nullptr, 2147483647},
                 {0, L"2147483648", notInt, 7}, {0, L"4x", notInt, 7},
                 {0, L"", notInt, 7},           {1, L"4294967295", nullptr, 4294967295LL},
                 {1, L"-1", notUnsigned, 7},    {1, L"+5", nullptr, 5},
                 {2, L"10", nullptr, 10},       {2, L"70000", notInt, 7},
                 {2, L"11", outOfRange, 11},    {2, L"0", outOfRange, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        NumberDialog dialog;
        dialog.kind = c.kind;
        ASSERT_TRUE(dialog.Create(IDD_FORM, &main));
        ::SetDlgItemTextW(dialog.m_hWnd, IDC_EDIT, c.typed);
        const long long range[][2] = {{INT_MIN, INT_MAX}, {0, UINT_MAX}, {1, 10}};
        long long read = 7;
        AfxAnswerNextModal(L"ClassLibTest", IDOK);
        EXPECT_EQ(ReadDlgItemNumber(&dialog, IDC_EDIT, range[c.kind][0], range[c.kind][1], &read),
                  c.told == nullptr);
        INT_PTR quiet = 0;
        EXPECT_TRUE(AfxTakeModalAnswer(L"ClassLibTest", &quiet)) << "the quiet reader told the user";
        if (!c.told) EXPECT_EQ(read, c.value);
        if (c.told) AfxAnswerNextModal(L"ClassLibTest", IDOK);
        EXPECT_EQ(dialog.UpdateData(true), c.told == nullptr);
        EXPECT_EQ(dialog.Value(), c.value);
        INT_PTR unanswered = 0;
        EXPECT_FALSE(AfxTakeModalAnswer(L"ClassLibTest", &unanswered)) << "the user was told";
        if (c.told) EXPECT_EQ(AfxLastAnsweredMessageText(), c.told);
        dialog.DestroyWindow();
    }
}

TEST(ModalHook, FileDialogTakesTheQueuedPathOrCancel) {
    AfxAnswerNextFileDialog(L"C:\\Tools\\ktrVerUP_PC.exe");
    CFileDialog chosen(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, L"Tool (ktrVerUP_PC.exe)|ktrVerUP_PC.exe||");
    ASSERT_EQ(chosen.DoModal(), IDOK);
    EXPECT_EQ(chosen.GetPathName(), L"C:\\Tools\\ktrVerUP_PC.exe");
    EXPECT_EQ(chosen.GetFolderPath(), L"C:\\Tools");
    EXPECT_EQ(chosen.GetFileName(), L"ktrVerUP_PC.exe");

    AfxAnswerNextFileDialog(L"");
    CFileDialog cancelled(TRUE);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

// A document that records the order of what happens to it and its views.
std::vector<std::wstring> g_events;

class RecordingDoc : public CDocument {
public:
    BOOL OnNewDocument() override {
        g_events.push_back(L"new document");
        return CDocument::OnNewDocument();
    }
    void DeleteContents() override { g_events.push_back(L"contents reset"); }
};

class RecordingForm : public CFormView {
public:
    RecordingForm() : CFormView(IDD_FORM) {}
    ~RecordingForm() override { g_events.push_back(L"view deleted"); }
    void OnInitialUpdate() override {
        g_events.push_back(GetDocument() ? L"initial update on the document" : L"initial update alone");
    }
};

class RecordingFrame : public CFrameWnd {
public:
    ~RecordingFrame() override { g_events.push_back(L"frame deleted"); }
};

TEST(DocumentTemplate, MakesDocumentFrameAndFirstViewThenTearsThemDown) {
    g_events.clear();
    auto docTemplate = CSingleDocTemplate::Make<RecordingDoc, RecordingFrame, RecordingForm>(IDR_FRAME);
    CFrameWnd* frame = docTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(g_testApp.m_pMainWnd, frame) << "the first frame becomes the main window";
    EXPECT_EQ(g_events, (std::vector<std::wstring>{L"new document", L"contents reset",
                                                   L"initial update on the document"}));
    EXPECT_EQ(frame->GetWindowText(), L"Frame title");
    EXPECT_NE(::GetMenu(frame->m_hWnd), nullptr);
    EXPECT_FALSE(frame->IsWindowVisible()) << "the caller shows the frame";

    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(view->GetParentFrame(), frame);
    EXPECT_EQ(frame->GetActiveDocument(), docTemplate->GetDocument());
    CRect client, pane;
    frame->GetClientRect(&client);
    view->GetClientRect(&pane);
    EXPECT_EQ(pane, client) << "the view fills the frame's client area";
    EXPECT_NE(::GetDlgItem(view->m_hWnd, IDC_EDIT), nullptr) << "the form's controls come from its template";

    g_events.clear();
    frame->DestroyWindow();
    EXPECT_EQ(g_events, (std::vector<std::wstring>{L"view deleted", L"frame deleted"}));
    EXPECT_TRUE(docTemplate->GetDocument()->GetViews().empty()) << "the view left its document";
    EXPECT_EQ(g_testApp.m_pMainWnd, nullptr);
    MSG quit;
    EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        << "the main frame's end ends the loop";
}

TEST(CString, FormatFollowsTheWindowsRulesForText) {
    CString s;
    s.Format(L"XQB %s : %s", L"Ver.1.00", L"KTR");
    EXPECT_EQ(s, L"XQB Ver.1.00 : KTR");
    s.Format(L"[%S|%ls|%d|%04x|%I64d]", "narrow", L"wide", -5, 0x1f, 1LL << 40);
    EXPECT_EQ(s, L"[narrow|wide|-5|001f|1099511627776]");
    CString longText;
    longText.Format(L"%s", std::wstring(5000, L'x').c_str());
    EXPECT_EQ(longText.GetLength(), 5000);
}

TEST(CString, ConvertsByCodePage) {
    const char sjis[] =
        "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e"; // "ＭＳ ゴシック" in code page 932
    CString text = CString::FromCodePage(sjis, -1, 932);
    EXPECT_EQ(text, L"ＭＳ ゴシック");
    EXPECT_EQ(text.ToCodePage(932), std::string(sjis));
    EXPECT_EQ(CString::FromCodePage("", -1, 932), L"");
    EXPECT_EQ(CString("plain").ToCodePage(CP_ACP), "plain");
    EXPECT_EQ(CString::FromUtf16(u"αβ").ToUtf16(), u"αβ");
}

TEST(CString, EditingOperationsClampTheirArguments) {
    CString s(L"  a,b,,c  ");
    EXPECT_EQ(CString(s).Trim(), L"a,b,,c");
    EXPECT_EQ(s.Mid(2, 100), L"a,b,,c  ");
    EXPECT_EQ(s.Mid(50), L"");
    EXPECT_EQ(s.Left(-1), L"");
    EXPECT_EQ(s.Right(3), L"c  ");
    int pos = 0;
    std::vector<std::wstring> parts;
    for (CString t = s.Tokenize(L", ", pos); pos >= 0; t = s.Tokenize(L", ", pos)) parts.push_back(t.str());
    EXPECT_EQ(parts, (std::vector<std::wstring>{L"a", L"b", L"c"}));
    CString r(L"aXbXc");
    EXPECT_EQ(r.Replace(L"X", L"XX"), 2);
    EXPECT_EQ(r, L"aXXbXXc");
}

class RecordingInfo : public CCommandLineInfo {
public:
    std::vector<std::pair<std::wstring, bool>> params;
    void ParseParam(const wchar_t* param, BOOL flag, BOOL last) override {
        params.emplace_back(param, flag != FALSE);
    }
};

TEST(CWinApp, CommandLineArgumentsFollowTheSystemsSplittingRules) {
    RecordingInfo info;
    g_testApp.ParseCommandLine(info, LR"(prog.exe /H 12 /N"Line 3" -M1 "a b" x\"y)");
    std::vector<std::pair<std::wstring, bool>> expected = {{L"H", true},  {L"12", false},  {L"NLine 3", true},
                                                           {L"M1", true}, {L"a b", false}, {L"x\"y", false}};
    EXPECT_EQ(info.params, expected);
}

// A handler that flushes the idle work (as a view does while it is destroyed) still holds its temporary
// wrappers afterwards; only the idle point of the outermost loop frees them.
TEST(CWinApp, IdleWorkInsideAHandlerKeepsTemporaryWrappers) {
    HWND plain =
        ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(plain);
    {
        AfxMessageLoopScope loop;
        AfxModuleCallScope handler;
        CWnd* temporary = CWnd::FromHandle(plain);
        for (LONG count = 0; count < 1000 && g_testApp.OnIdle(count); ++count) {
        }
        EXPECT_EQ(temporary->m_hWnd, plain);
        EXPECT_EQ(CWnd::FromHandle(plain), temporary);
    }
    ::DestroyWindow(plain);
    g_testApp.OnIdle(0);
}

// Worker threads (an error dialog's, for one) end while holding temporary wrappers of windows and device
// contexts; what frees them at the thread's end must leave the process heap whole and the window map usable.
TEST(CWnd, ThreadsThatEndHoldingTemporaryWrappersLeaveTheHeapWhole) {
    HWND own =
        ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(own);
    CWnd bound;
    ASSERT_TRUE(bound.Attach(own));
    auto worker = [](void*) -> DWORD {
        CWnd window; // bound: its messages pass the class library's window procedure and its per-thread state
        if (!window.CreateEx(0, L"STATIC", L"", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0)) return 1;
        CWnd::FromHandle(::GetDesktopWindow());
        HDC dc = ::GetDC(window.m_hWnd);
        CDC::FromHandle(dc);
        ::ReleaseDC(window.m_hWnd, dc);
        window.DestroyWindow();
        return 0;
    };
    for (int round = 0; round < 50; ++round) {
        HANDLE threads[8];
        for (HANDLE& thread : threads) thread = ::CreateThread(nullptr, 0, worker, nullptr, 0, nullptr);
        ASSERT_EQ(::WaitForMultipleObjects(8, threads, TRUE, 30000), WAIT_OBJECT_0) << round;
        for (HANDLE thread : threads) {
            DWORD code = 1;
            ::GetExitCodeThread(thread, &code);
            EXPECT_EQ(code, 0u) << round;
            ::CloseHandle(thread);
        }
        ASSERT_TRUE(::HeapValidate(::GetProcessHeap(), 0, nullptr)) << round;
    }
    EXPECT_EQ(CWnd::FromHandlePermanent(own), &bound);
    bound.Detach();
    ::DestroyWindow(own);
}

// With the process out of fiber-local slots, each thread still keeps one object for all its calls, and the
// failure is reported once however often the objects are asked for.
TEST(ThreadOwned, WithoutAStorageSlotEachThreadKeepsOneObjectAndTheFailureIsReportedOnce) {
    struct Counted {
        int value = 0;
    };
    std::vector<DWORD> taken; // every slot left, given back at the end
    for (DWORD index; taken.size() < 100000 && (index = ::FlsAlloc(nullptr)) != FLS_OUT_OF_INDEXES;)
        taken.push_back(index);
    struct GiveBack {
        std::vector<DWORD>& taken;
        ~GiveBack() {
            for (DWORD index : taken) ::FlsFree(index);
        }
    } giveBack{taken};
    ASSERT_EQ(::FlsAlloc(nullptr), FLS_OUT_OF_INDEXES) << "the slots never ran out";

    ::testing::internal::CaptureStderr();
    ThreadOwned<Counted> owned;
    Counted& mine = owned.Get();
    mine.value = 7;
    auto other = [](void* parameter) -> DWORD {
        auto& owned = *static_cast<ThreadOwned<Counted>*>(parameter);
        Counted& first = owned.Get();
        first.value = 3;
        return &owned.Get() == &first && owned.Find() == &first && owned.Get().value == 3 ? 0 : 1;
    };
    DWORD code = 1;
    if (HANDLE thread = ::CreateThread(nullptr, 0, other, &owned, 0, nullptr)) {
        if (::WaitForSingleObject(thread, 30000) == WAIT_OBJECT_0) ::GetExitCodeThread(thread, &code);
        ::CloseHandle(thread);
    }
    int strays = 0;
    for (int call = 0; call < 100; ++call) strays += &owned.Get() != &mine;
    const std::string report = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(strays, 0) << "calls that got another object";
    EXPECT_EQ(code, 0u) << "another thread did not keep its own object";
    EXPECT_EQ(mine.value, 7);
    EXPECT_EQ(owned.Find(), &mine);
    EXPECT_NE(report.find("FlsAlloc failed"), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
}

TEST(AfxOleInit, InitialisesOnceForTheThread) {
    EXPECT_TRUE(AfxOleInit());
    EXPECT_TRUE(AfxOleInit());
    IUnknown* unknown = nullptr;
    EXPECT_EQ(::CreateBindCtx(0, reinterpret_cast<IBindCtx**>(&unknown)), S_OK);
    if (unknown) unknown->Release();
}

} // namespace
