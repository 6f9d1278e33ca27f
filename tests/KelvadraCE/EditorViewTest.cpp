// The editor's view in this process, with the ladder control: the container (events arrive before the
// raising member returns), the alert's styles and sizes, the save handshake and its answers, and the
// mnemonic dialog. The host is a window of this process that logs what the editor sends it.
#include <gtest/gtest.h>

#include "KelvadraCE/CKelvadraCEApp.h"
#include "KelvadraCE/CKelvadraCEDoc.h"
#include "KelvadraCE/CKelvadraCEView.h"
#include "KelvadraCE/CMainFrame.h"
#include "KelvadraCE/portable/ControlMembers.h"
#include "KelvadraCE/portable/HostRequests.h"
#include "KelvadraCE/portable/StatusTexts.h"
#include "KelvadraCE/res/resource.h"
#include "classlib/CSingleDocTemplate.h"
#include "classlib/ModalHook.h"
#include "shared/LadderEditorProtocol.h"
#include "shared/PostedItems.h"
#include "shared/Rqd32Ids.h"
#include "tests/KelvadraCE/EditorViewFixture.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ladder-host/LadderHostStandIn.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

using namespace view_test;

// Counts the paints a window gets while it lives: the control paints whenever it takes a monitor record.
class PaintCounter {
public:
    explicit PaintCounter(HWND window) : m_window(window) {
        s_self = this;
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~PaintCounter() {
        ::UnhookWindowsHookEx(m_hook);
        s_self = nullptr;
    }
    int count = 0;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && s_self && call->hwnd == s_self->m_window && call->message == WM_PAINT)
            ++s_self->count;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline PaintCounter* s_self = nullptr;
    HWND m_window;
    HHOOK m_hook;
};

TEST_F(EditorViewTest, ControlEventsArriveBeforeTheMemberReturns) {
    ASSERT_TRUE(view->Control().HasControl()) << "the ladder control is not registered";
    PumpPlain();
    ASSERT_TRUE(host.WaitFor(ladder_host::kNotify, ladder_host::kWindow, 1000));
    Load();
    EXPECT_EQ(view->Control().SetUserLadder(), 0);
    ASSERT_EQ(view->Control().SelectLine(2, TRUE), 0);
    // No message was pumped: the line text changed inside SelectLine's event.
    wchar_t line[64] = L"";
    ::GetDlgItemTextW(view->GetSafeHwnd(), IDC_LINE_TEXT, line, 64);
    EXPECT_STREQ(line, L"Line:00002/00002");
}

TEST_F(EditorViewTest, AlertStylesChooseButtonsIconAndSize) {
    struct Case {
        UINT style;
        bool no, cancel, icon;
        std::wstring ok;
    };
    const Case cases[] = {
        {MB_YESNOCANCEL | MB_ICONQUESTION, true, true, false, L"YES"},
        {MB_ICONWARNING, false, false, false, L"OK"},
        {MB_ICONINFORMATION, false, false, true, L"OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        bool seen = false;
        AfxAnswerNextModal(AfxModalKey(IDD_ALERT), IDOK, [&](HWND dialog) {
            seen = true;
            EXPECT_EQ(ItemText(dialog, IDOK), c.ok);
            EXPECT_EQ(::IsWindowVisible(::GetDlgItem(dialog, 1025)) != 0, c.no);
            EXPECT_EQ(::IsWindowVisible(::GetDlgItem(dialog, IDCANCEL)) != 0, c.cancel);
            const RECT box = ItemRect(dialog, 1021);
            RECT window;
            ::GetWindowRect(dialog, &window);
            EXPECT_EQ(box.left, 50);
            const int minimum = c.no ? 440 : 200;
            EXPECT_EQ(box.right - box.left, minimum + 53) << "a short text takes the minimum width";
            EXPECT_EQ(window.right - window.left, minimum + 113);
        });
        EXPECT_EQ(view->ShowAlertText(L"Short", c.style), CAlertDlg::kOk);
        EXPECT_TRUE(seen);
    }
    // A line break doubles the height; a single line is raised to the least height.
    int oneLine = 0, twoLines = 0;
    AfxAnswerNextModal(AfxModalKey(IDD_ALERT), IDOK,
                       [&](HWND d) { oneLine = ItemRect(d, 1021).bottom - ItemRect(d, 1021).top; });
    view->ShowAlertText(L"a", MB_OK);
    AfxAnswerNextModal(AfxModalKey(IDD_ALERT), IDOK,
                       [&](HWND d) { twoLines = ItemRect(d, 1021).bottom - ItemRect(d, 1021).top; });
    view->ShowAlertText(L"a\nb", MB_OK);
    const int perLine = (twoLines - 3) / 2;
    EXPECT_EQ(twoLines - 3, 2 * perLine);
    EXPECT_EQ(oneLine - 3, perLine < 40 ? 43 : perLine);
}

TEST_F(EditorViewTest, SaveRequestAndTheHostsAnswers) {
    Load();
    view->RequestLadderSave(TELA_SAVE_STORE);
    const uint32_t* h = host.Header();
    EXPECT_EQ(h[0], 1u);
    EXPECT_EQ(h[1], 0u);
    EXPECT_EQ(h[2], 240640u);
    EXPECT_EQ(h[3], 23u);
    ASSERT_TRUE(host.WaitFor(ladder_host::kNotify, ladder_host::kSave, 1000));
    EXPECT_TRUE(view->SavePending());

    std::wstring* saved = ExpectAlert();
    Request(TELA_SAVE_RESULT, 0);
    EXPECT_EQ(*saved, L"The ladder was written to the controller.");
    EXPECT_FALSE(view->SavePending());

    std::memset(host.Header(), 0, 16);
    view->RequestLadderSave(TELA_SAVE_STORE);
    std::wstring* failed = ExpectAlert();
    Request(TELA_SAVE_RESULT, 0xFFFFFFFFu);
    EXPECT_EQ(*failed, L"The ladder could not be written to the controller.");
    EXPECT_FALSE(view->SavePending());
}

// Straight after a load, before anything has painted, every line of the example is drawable: the mnemonic
// dialog opens read-only and Space may enter edit state.
TEST_F(EditorViewTest, AFreshLoadReadsTheLinesDrawable) {
    Load();
    CRqd32& control = view->Control();
    ASSERT_EQ(control.SetUserLadder(), 0);
    for (short line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(control.Check1LineDrawData(control.GetCurrentLadderType(), line, nullptr, 0), 0);
    }
    bool readOnly = false;
    AfxAnswerNextModal(AfxModalKey(IDD_LINE_MNEMONIC), IDCANCEL, [&](HWND dialog) {
        readOnly = ::GetWindowLongPtrW(::GetDlgItem(dialog, IDC_MNEMONIC_EDIT), GWL_STYLE) & ES_READONLY;
    });
    view->ShowLineMnemonic();
    EXPECT_TRUE(readOnly);
    view->EnterEditIfAllowed();
    EXPECT_EQ(view->EditState(), 1);
}

// The dialog offers Update exactly for a line the control says the edit grid cannot show.
TEST_F(EditorViewTest, MnemonicDialogIsWritableOnlyForALineTheGridCannotShow) {
    Load();
    CRqd32& control = view->Control();
    ASSERT_EQ(control.SetUserLadder(), 0);
    for (short line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        ASSERT_EQ(control.SelectLine(line, TRUE), 0);
        const bool undrawable =
            control.Check1LineDrawData(control.GetCurrentLadderType(), line, nullptr, 0) != 0;
        bool seen = false;
        AfxAnswerNextModal(AfxModalKey(IDD_LINE_MNEMONIC), IDCANCEL, [&](HWND dialog) {
            seen = true;
            EXPECT_EQ(::IsWindowVisible(::GetDlgItem(dialog, IDC_MNEMONIC_UPDATE)) != 0, undrawable);
            const bool readOnly =
                ::GetWindowLongPtrW(::GetDlgItem(dialog, IDC_MNEMONIC_EDIT), GWL_STYLE) & ES_READONLY;
            EXPECT_EQ(readOnly, !undrawable);
            EXPECT_NE(ItemText(dialog, IDC_MNEMONIC_EDIT).find(L"STR"), std::wstring::npos);
            wchar_t number[8];
            swprintf(number, 8, L"%04d", line);
            EXPECT_EQ(ItemText(dialog, IDC_MNEMONIC_LINE), number);
        });
        view->ShowLineMnemonic();
        EXPECT_TRUE(seen);
    }
}

TEST_F(EditorViewTest, AClickWhileInactiveAsksTheHostForTheFocus) {
    Load();
    HWND control = view->Control().GetSafeHwnd();
    ASSERT_TRUE(control);
    struct Step {
        const char* name;
        uint32_t activeWord; // TELA_ACTIVE sent before the click, 0 for none
        size_t notices;      // TELA_ACTIVE notices at the host after the click
        BOOL swallowed;
    };
    const Step steps[] = {
        {"inactive", 0, 1, TRUE},
        {"active", 3, 1, FALSE},
        {"inactive again", 1, 2, TRUE},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.activeWord) Request(TELA_ACTIVE, step.activeWord);
        EXPECT_EQ(Offer(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20)), step.swallowed);
        PumpPlain();
        EXPECT_EQ(host.Count(ladder_host::kNotify, ladder_host::kActive), step.notices);
    }
    const auto& log = host.Log();
    const auto last = std::find_if(log.rbegin(), log.rend(), [](const ladder_host::Event& e) {
        return e.message == ladder_host::kNotify && e.code == ladder_host::kActive;
    });
    ASSERT_NE(last, log.rend());
    EXPECT_EQ(last->value, 1);
}

// The ladder switch key brings each section back at the line it was left on.
TEST_F(EditorViewTest, TheSwitchKeyRemembersEachSectionsLine) {
    Load();
    Request(TELA_ACTIVE, 3);
    CRqd32& control = view->Control();
    ASSERT_EQ(control.SetUserLadder(), 0);
    ASSERT_EQ(control.SelectLine(2, TRUE), 0);
    HWND target = view->GetSafeHwnd();
    struct Step {
        short section;
        long line;
    };
    using edit_access::kSystemLadder, edit_access::kUserLadder;
    const Step steps[] = {{kSystemLadder, 0}, {kUserLadder, 2}, {kSystemLadder, 0}, {kUserLadder, 2}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Offer(target, WM_KEYDOWN, CKelvadraCEView::kLadderSwitchKey, 1));
        EXPECT_EQ(control.GetCurrentLadderType(), steps[i].section);
        EXPECT_EQ(control.GetCurrentLineNo(), steps[i].line);
    }
}

// Monitor records reach the control only while the monitor is on.
TEST_F(EditorViewTest, MonitorDataReachesTheControlOnlyWhileOn) {
    Load(); // the first load turns the monitor on
    HWND control = view->Control().GetSafeHwnd();
    ASSERT_TRUE(control);
    PumpPlain();
    for (const bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        view->SetMonitor(on);
        PaintCounter paints(control);
        auto request = std::make_unique<host_requests::Request>();
        request->code = TELA_MONITOR_DATA;
        request->monitor.assign(152, 0x5A);
        view->OnHostRequest(std::move(request));
        EXPECT_EQ(paints.count > 0, on);
    }
}

// Any local process can post the view's request message: a number that is not one of the frame's tokens
// (garbage, or the address of a live request) is ignored, and nothing is read or freed through it.
TEST_F(EditorViewTest, HostRequestsPostedByAnyoneElseChangeNothing) {
    Load();
    HWND control = view->Control().GetSafeHwnd();
    ASSERT_TRUE(control);
    PumpPlain();
    view->SetMonitor(true);
    auto live = std::make_unique<host_requests::Request>();
    live->code = TELA_MONITOR_DATA;
    live->monitor.assign(152, 0x5A);
    {
        PaintCounter paints(control);
        for (const LPARAM forged : {reinterpret_cast<LPARAM>(live.get()), LPARAM(0x12345678), ~LPARAM(0)})
            view->SendMessage(WM_HOST_REQUEST, TELA_MONITOR_DATA, forged);
        PumpPlain();
        EXPECT_EQ(paints.count, 0);
        EXPECT_EQ(live->monitor.size(), 152u);
    }
    // The same request with the frame's token goes through.
    PaintCounter paints(control);
    ::PostMessageW(view->m_hWnd, WM_HOST_REQUEST, TELA_MONITOR_DATA,
                   static_cast<LPARAM>(PostedItems<host_requests::Request>::Add(std::move(live))));
    PumpPlain();
    EXPECT_GT(paints.count, 0);
    EXPECT_EQ(PostedItems<host_requests::Request>::Pending(), 0u);
}

// The control asks for a relay name: the host gets the name's 8 characters in 16 bytes, without a
// terminator; a shorter name is zero-padded.
TEST_F(EditorViewTest, RelayNameRequestsCarrySixteenBytes) {
    struct Case {
        const wchar_t* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {L"ABCDEFGH", {'A', 0, 'B', 0, 'C', 0, 'D', 0, 'E', 0, 'F', 0, 'G', 0, 'H', 0}},
        {L"X1", {'X', 0, '1', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {L"ABCDEFGHIJ", {'A', 0, 'B', 0, 'C', 0, 'D', 0, 'E', 0, 'F', 0, 'G', 0, 'H', 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        VARIANT arg;
        arg.vt = VT_BSTR;
        arg.bstrVal = ::SysAllocString(c.name);
        DISPPARAMS params{&arg, nullptr, 1, 0};
        const size_t before = host.Count(WM_COPYDATA, ladder_host::kRelayName);
        view->OnControlEvent(rqd32_event::RequsetDlgRelayName, &params);
        ::VariantClear(&arg);
        ASSERT_EQ(host.Count(WM_COPYDATA, ladder_host::kRelayName), before + 1);
        const auto& log = host.Log();
        const auto sent = std::find_if(log.rbegin(), log.rend(), [](const ladder_host::Event& e) {
            return e.message == WM_COPYDATA && e.code == ladder_host::kRelayName;
        });
        EXPECT_EQ(sent->data, c.bytes);
    }
}

// A class object of this process that refuses to make the control: the editor must do without it.
class RefusingFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void** out) override {
        *out = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

class EditorWithoutControlTest : public EditorViewTest {
protected:
    void SetUp() override {
        // The class table belongs to the apartment.
        const HRESULT init = ::OleInitialize(nullptr);
        ASSERT_TRUE(SUCCEEDED(init)) << std::hex << init;
        ASSERT_EQ(
            ::CoRegisterClassObject(CLSID_Rqd32, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
        EditorViewTest::SetUp();
    }
    void TearDown() override {
        EditorViewTest::TearDown();
        ::CoRevokeClassObject(cookie);
        ::OleUninitialize();
        ::OleUninitialize();
    }
    RefusingFactory factory;
    DWORD cookie = 0;
};

TEST_F(EditorWithoutControlTest, StartsTakesRequestsAndClosesForTheHost) {
    EXPECT_FALSE(view->Control().HasControl());
    ASSERT_TRUE(host.WaitFor(ladder_host::kNotify, ladder_host::kWindow, 1000));
    Request(TELA_SHARED_MEMORY, 0);
    EXPECT_TRUE(host.WaitFor(ladder_host::kNotify, ladder_host::kLoad, 1000));
    host.AnswerLoad(Image());
    PumpPlain();
    view->ReadLadderReply();
    Request(TELA_ACTIVE, 3);
    Request(TELA_USER_LEVEL, 7);
    EXPECT_EQ(Offer(view->GetSafeHwnd(), WM_KEYDOWN, CKelvadraCEView::kLadderSwitchKey, 1), TRUE);
    ExpectAlert(); // no line can be shown without the control
    view->EnterEditIfAllowed();
    EXPECT_EQ(view->EditState(), 0);
    view->CloseForHost();
    const ladder_host::Event* closing = host.WaitFor(WM_COPYDATA, ladder_host::kClose, 1000);
    ASSERT_TRUE(closing);
    EXPECT_TRUE(closing->data.empty());
}

} // namespace
