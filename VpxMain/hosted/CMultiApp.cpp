#include "VpxMain/hosted/CMultiApp.h"

#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/base/ProgramStart.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/hosted/CNotRespondingPrompt.h"
#include "VpxMain/hosted/CSharedBlock.h"
#include "VpxMain/hosted/HostedWindowCalls.h"
#include "VpxMain/hosted/portable/HostedProgramRules.h"
#include "VpxMain/input/portable/KeyboardLayouts.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/link/PendantKeys.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "shared/Foreground.h"
#include "shared/HostedPicture.h"
#include "shared/HostedProgramProtocol.h"
#include "shared/PostedMessage.h"
#include "ui/base/IPendantApp.h"

namespace {

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// Posted to the window itself by the first WM_HOSTED_PICTURE: the picture is taken once for all the posts
// that arrived meanwhile.
constexpr UINT WM_APP_TAKE_PICTURE = 0x8000 + 0x133;

} // namespace

CMultiApp::~CMultiApp() {
    // The operator's End is carried out, also when the object goes first.
    if (m_response.Ending()) EndProcessNow();
    if (m_hWnd) DestroyWindow();
    ForgetProcess();
}

void CMultiApp::SetProgram(std::u16string_view file, std::u16string_view argument) {
    m_file.assign(file);
    m_argument.assign(argument);
}

int CMultiApp::CreateAppWindow(CWnd* parent, const wchar_t* title) {
    if (m_hWnd) return -1;
    const wchar_t* cls = CWnd::RegisterClass(CS_DBLCLKS | CS_NOCLOSE);
    return CreateEx(0, cls, title, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, m_slotRect, parent, 0) ? 0
                                                                                                        : -1;
}

int CMultiApp::CreateHost(const char16_t* title) {
    if (m_hWnd) return 0;
    CWnd* parent = Slot() ? Slot()->GetHostParent() : nullptr;
    if (!parent || !parent->m_hWnd) return -1;
    return CreateAppWindow(parent, reinterpret_cast<const wchar_t*>(title));
}

void CMultiApp::DestroyHost() {
    if (m_hWnd) DestroyWindow();
}

int CMultiApp::StartApp() {
    IMultiCoreServices& core = MultiCoreServices();
    std::u16string path = hosted::KnownProgramFile(m_file, core.GetControllerType());
    path = path.empty() ? m_file : hosted::ProgramFolderFile(core.GetProgramFolder(), path);
    m_shortResult = 0;
    auto mailbox = std::make_unique<CExeWrapper>();
    if (!mailbox->MapFile(reinterpret_cast<const wchar_t*>(kExternalMapName), kMailboxCapacity)) return -1;
    m_mailbox = std::move(mailbox);
    wchar_t controller[16] = {}, pendant[16] = {};
    GetControllerAddress(controller);
    GetPendantAddress(pendant);
    std::u16string line =
        hosted::UserProgramCommandLine(core.GetLanguageId(), reinterpret_cast<uintptr_t>(m_hWnd),
                                       reinterpret_cast<const char16_t*>(controller),
                                       reinterpret_cast<const char16_t*>(pendant), m_argument);
    return StartHostedProgram(path, line);
}

HWND CMultiApp::FindProgramTitle() const {
    std::u16string title = hosted::KnownProgramTitle(m_file);
    return title.empty() ? nullptr : ::FindWindowW(nullptr, Wide(title));
}

int CMultiApp::StartHostedProgram(const std::u16string& path, const std::u16string& commandLine) {
    const bool debug = hosted::IsDebugName(m_file);
    if (!debug && m_programWnd) return -1;
    const uint8_t slot = Slot() ? Slot()->GetSlotIndex() : 0;
    const auto fail = [&] {
        SetProgramState(3);
        RequestProgramState(0, slot);
        return -1;
    };
    // The debug dialog of the external programs is not part of the general area: nothing is started.
    if (debug) return fail();
    if (FindProgramTitle()) {
        WaitTakingSentMessages(500);
        if (FindProgramTitle()) return fail(); // it already runs outside the slot
    }
    // Only a program below the program folder is started, never one found by name along the search path or
    // in the user folder.
    if (!hosted::IsStartablePath(path, MultiCoreServices().GetProgramFolder())) return fail();
    // A re-used object starts with a program that responds; an End still running is carried out first.
    if (m_response.Ending()) EndProcessNow();
    if (m_hWnd) {
        KillTimer(APP_PROBE_TIMER);
        KillTimer(APP_END_TIMER);
    }
    HidePrompt();
    m_response.Started();
    m_focusPending = false;
    SetProgramState(1);
    StartedProgram process;
    if (!StartProgram(path, commandLine, ProgramWindow::Hidden, L"MultiApp", process)) return fail();
    ForgetProcess();
    m_process = process.process;
    m_processId = process.processId;
    m_releaseReported = false;
    return 0;
}

void CMultiApp::SetProgramState(int state) {
    const uint8_t slot = Slot() ? Slot()->GetSlotIndex() : 0;
    if (state == 1) {
        m_starting = 1;
        RequestProgramState(1, slot);
    } else if (state == 2) {
        m_starting = 0;
        RequestProgramState(2, slot);
    } else if (state == 3) {
        m_starting = 0;
    }
}

bool CMultiApp::IsProgramWindow(HWND window) const {
    if (!window || !m_processId || !::IsWindow(window)) return false;
    // An id outlives its process and may come back for another: while we hold the handle, a process that
    // has ended owns nothing of ours.
    if (m_process && ::WaitForSingleObject(m_process, 0) != WAIT_TIMEOUT) return false;
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    return owner == m_processId;
}

void CMultiApp::ForgetProcess() {
    if (m_process) ::CloseHandle(m_process);
    m_process = nullptr;
    m_picture.Forget();
}

void CMultiApp::DockHostedWindow() {
    if (!m_hWnd || !IsProgramWindow(m_programWnd)) return;
    // The style and parent changes wait on the program's thread: a hung program stays undocked.
    if (!HostedWindowResponds(m_programWnd, kHostedSendTimeoutMs)) {
        TraceHosted("dock-skipped", 0);
        return;
    }
    m_savedStyle = ::GetWindowLongPtrW(m_programWnd, GWL_STYLE);
    ::SetWindowLongPtrW(m_programWnd, GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    WaitTakingSentMessages(500);
    if (!::IsWindow(m_programWnd)) return;
    m_previousParent = ::SetParent(m_programWnd, m_hWnd);
    m_docked = 1;
    TraceHosted("docked", 0);
    GuardFocus();
    MoveApp(0);
}

void CMultiApp::UndockHostedWindow() {
    if (!m_programWnd || !::IsWindow(m_programWnd)) return;
    // The style and parent changes wait on the program's thread: one known not to respond stays docked.
    if (!m_response.Responds() || !HostedWindowResponds(m_programWnd, kHostedSendTimeoutMs)) return;
    PlaceHostedWindow(m_programWnd, nullptr, 0, 0, 0, 0, SWP_NOREDRAW | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowLongPtrW(m_programWnd, GWL_STYLE, m_savedStyle | WS_POPUP);
    WaitTakingSentMessages(500);
    if (!::IsWindow(m_programWnd)) return;
    ::SetParent(m_programWnd, m_previousParent);
    PlaceHostedWindow(m_programWnd, HWND_BOTTOM, 0, 0, 0, 0,
                      SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Measured under Wine: after a dock and undock the program's window was the foreground window. A program
    // that runs on hidden (the 3D view server) would keep it, and our next activation (the message box of
    // its time-out) would then wait on its thread for ever. The pendant takes it back while the program
    // still responds.
    if (::GetForegroundWindow() == m_programWnd && m_hWnd) BringToFront(::GetAncestor(m_hWnd, GA_ROOT));
    m_previousParent = nullptr;
    m_savedStyle = 0;
    m_docked = 0;
    m_picture.Forget();
}

void CMultiApp::ShowApp(int show) {
    if (show) {
        m_shown = 1;
        MoveApp(show);
        return;
    }
    m_shown = 0;
    HidePrompt();
    const UINT flags = SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    if (m_hWnd) SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, flags);
    if (m_programWnd && ::IsWindow(m_programWnd))
        PlaceHostedWindow(m_programWnd, HWND_BOTTOM, 0, 0, 0, 0, flags);
}

void CMultiApp::MoveApp(int offset) {
    if (!hosted::IsDebugName(m_file) && !m_shown) return;
    if (!m_docked || !m_hWnd || !Slot()) return;
    CRect rect = Slot()->GetContentRect();
    rect.top += offset;
    if (rect != m_slotRect) m_slotRect = rect;
    // SWP_DEFERERASE: measured under Wine, an erase now waits on the docked program's thread, so that a
    // hung program would hold the pendant here; its window is erased when it paints again.
    SetWindowPos(HWND_TOP, m_slotRect.left, m_slotRect.top, m_slotRect.Width(), m_slotRect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_DEFERERASE);
    if (m_programWnd && ::IsWindow(m_programWnd)) {
        CRect client;
        GetClientRect(&client);
        PlaceHostedWindow(m_programWnd, HWND_TOP, 0, 0, client.Width(), client.Height(),
                          SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
    FollowSlotWithPrompt();
}

int CMultiApp::SetFocusState(int focus, uint16_t flags) {
    if (!hosted::IsDebugName(m_file) && !m_shown) return 0;
    if (!FocusMayMove(focus, flags)) return 0;
    return CMultiWnd::SetFocusState(focus, flags);
}

int CMultiApp::MoveFocusState(int focus, uint16_t flags) {
    if (!hosted::IsDebugName(m_file) && !m_shown) return 0;
    return CMultiWnd::SetFocusState(focus, flags);
}

bool CMultiApp::SendCopyData(uint32_t code, uint32_t length, const void* data) {
    if (!m_programWnd) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!m_response.MaySend()) {
        m_response.Owe(code, bytes, length);
        return false;
    }
    COPYDATASTRUCT copy{code, length, const_cast<void*>(data)};
    if (SendToHostedWindow(m_programWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd),
                           reinterpret_cast<LPARAM>(&copy), kHostedSendTimeoutMs)) {
        NoteResponding();
        return true;
    }
    TraceHosted("send-failed", code);
    if (ProgramGone()) {
        ReleaseGoneProgram();
        return false;
    }
    // Busy, hung or only waiting for something: each later send would hold the pendant for the bound, so
    // none goes until it responds to the probe. Nothing ends it.
    m_response.SendFailed(code, HostedClockMs());
    m_response.Owe(code, bytes, length);
    TraceHosted("sends-held-back", code);
    NoteNotResponding();
    return false;
}

bool CMultiApp::ProgramGone() const {
    return !m_programWnd || !::IsWindow(m_programWnd) ||
           (m_process && ::WaitForSingleObject(m_process, 0) != WAIT_TIMEOUT);
}

void CMultiApp::ReleaseGoneProgram() {
    m_response.ReportedEnd();
    m_programWnd = nullptr;
    m_docked = 0;
    if (m_hWnd) KillTimer(APP_PROBE_TIMER);
    HidePrompt();
    ReportGone();
}

void CMultiApp::ReportGone() {
    if (m_releaseReported || !Slot() || !Slot()->GetSlotWnd()) return;
    m_releaseReported = true;
    TraceHosted("gone", 0);
    // Posted: the frame deletes this object, which must not happen inside its own handler.
    PostItemInLParam(Slot()->GetSlotWnd(), WM_PP_APP_NOTICE, PP_CMD_PROGRAM_GONE,
                     std::make_unique<HostedProgramGone>(HostedProgramGone{this}));
}

void CMultiApp::CloseProgram() {
    if (m_starting || !m_programWnd) {
        HWND found = FindProgramTitle();
        if (!found && !hosted::KnownProgramTitle(m_file).empty()) {
            WaitTakingSentMessages(500);
            found = FindProgramTitle();
        }
        // Only the process we started is asked to close, never a window of the same title of another one.
        if (found && IsProgramWindow(found)) ::PostMessageW(found, WM_CLOSE, 0, 0);
        SetProgramState(3);
        ForgetProcess();
        m_programWnd = nullptr;
        m_docked = 0;
        m_mailbox.reset();
        if (m_hWnd) SetTimer(APP_RELEASE_TIMER, APP_RELEASE_MS);
        return;
    }
    HidePrompt();
    m_response.SlotClosed();
    if (m_response.KeepProgram()) {
        // It does not respond (or the operator's End runs): it is asked to close for when it takes its
        // messages again, and stays docked with its process kept, so that his End still reaches it, until
        // it is gone or responds.
        if (m_keyboard) CloseKeyboard();
        if (::IsWindow(m_programWnd)) ::PostMessageW(m_programWnd, WM_CLOSE, 0, 0);
        TraceHosted("closed-tracked", m_response.FailedCode());
        return;
    }
    FinishClose(true);
}

void CMultiApp::FinishClose(bool askToClose) {
    if (::IsWindow(m_programWnd)) {
        const uint32_t off = 0;
        SendCopyData(VPX2EXE_CONTROL_CMD, sizeof off, &off);
    }
    // It stopped responding just now: tracked as one that did not respond at the close.
    if (m_response.KeepProgram()) {
        if (m_keyboard) CloseKeyboard();
        if (askToClose && ::IsWindow(m_programWnd)) ::PostMessageW(m_programWnd, WM_CLOSE, 0, 0);
        TraceHosted("closed-tracked", m_response.FailedCode());
        return;
    }
    UndockHostedWindow();
    WaitTakingSentMessages(200);
    if (m_keyboard) CloseKeyboard();
    if (askToClose && m_programWnd && ::IsWindow(m_programWnd)) ::PostMessageW(m_programWnd, WM_CLOSE, 0, 0);
    ForgetProcess();
    m_programWnd = nullptr;
    m_docked = 0;
    m_mailbox.reset();
    if (m_hWnd) SetTimer(APP_RELEASE_TIMER, APP_RELEASE_MS);
}

void CMultiApp::OnTimer(UINT_PTR id) {
    if (id == APP_RELEASE_TIMER) {
        KillTimer(id);
        ReportGone();
        return;
    }
    if (id == APP_PROBE_TIMER) {
        KillTimer(id);
        OnProbeTimer();
        return;
    }
    if (id == APP_END_TIMER) {
        FinishEnd();
        return;
    }
    CMultiWnd::OnTimer(id);
}

void CMultiApp::OnDestroy() {
    m_prompt.reset();
    if (m_keyboard) CloseKeyboard();
    CMultiWnd::OnDestroy();
    m_mailbox.reset();
}

BOOL CMultiApp::PreTranslateMessage(MSG* msg) {
    const UINT message = msg->message;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP || message == WM_SYSKEYUP) {
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        const hosted::HostedKeyAction action =
            hosted::FilterHostedKey(down ? hosted::KeyTransition::Down : hosted::KeyTransition::Up,
                                    static_cast<uint32_t>(msg->wParam), (msg->lParam & (1 << 30)) != 0);
        if (action.passThrough >= 0) SetHostedPassThroughKey(action.passThrough);
        if (action.tabGuard >= 0) SetHostedTabGuardKey(action.tabGuard);
        if (action.consumed) return TRUE;
    }
    return CMultiWnd::PreTranslateMessage(msg);
}

// The software keyboard relay.

bool CMultiApp::OpenKeyboardWith(HostedKeyboardSetup setup) {
    if (!m_keyboard) m_keyboard = MakeHostedKeyboard();
    if (!m_keyboard) return false;
    if (Slot()) {
        setup.faceName = Slot()->GetFaceName();
        setup.notifyWindow = Slot()->GetLayoutWnd();
    }
    if (Slot()) Slot()->SendInputActive(1);
    m_keyboardInput = 1;
    if (m_keyboard->Open(this, setup)) return true;
    CloseKeyboard();
    return false;
}

void CMultiApp::OpenKeyboard(const std::u16string& text) {
    m_keyboardText = text;
    HostedKeyboardSetup setup;
    setup.layoutGroup = KeyboardLayoutGroup(MultiCoreServices().GetLanguageId());
    setup.text = text;
    if (m_shortResult) setup.maxLength = 8;
    OpenKeyboardWith(std::move(setup));
}

void CMultiApp::CloseKeyboard() {
    if (m_keyboard) m_keyboard->Close();
    m_keyboard.reset();
    m_keyboardInput = 0;
    if (Slot()) Slot()->SendInputActive(0);
}

std::u16string CMultiApp::ResultText(const InputResult& result) {
    std::u16string text;
    for (size_t i = 0; i < std::size(result.text) && result.text[i]; ++i)
        text.push_back(static_cast<char16_t>(result.text[i]));
    return text;
}

void CMultiApp::OnKeyboardResult(const InputResult& result) {
    uint8_t block[132] = {};
    const std::u16string text = result.endCode != 0 ? m_keyboardText : ResultText(result);
    const size_t length = m_shortResult ? 16 : sizeof block;
    for (size_t i = 0; i < text.size() && 2 * i + 1 < length; ++i) {
        block[2 * i] = static_cast<uint8_t>(text[i]);
        block[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    PostExeData(m_shortResult ? 14 : 10, static_cast<uint32_t>(length), block);
    CloseKeyboard();
}

LRESULT CMultiApp::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The docked program's picture, where the platform does not draw its window (CHostedPicture.h): the
    // newest one once for the posts that arrived while it was pending, and again after the slot painted
    // itself. Anyone may post the message; the picture comes from our own block only.
    if (message == WM_HOSTED_PICTURE) {
        if (!m_picturePending) m_picturePending = ::PostMessageW(m_hWnd, WM_APP_TAKE_PICTURE, 0, 0) != FALSE;
        return 0;
    }
    if (message == WM_APP_TAKE_PICTURE) {
        // Anyone may post this one too: it copies and paints only for the notice that queued it, not for
        // each post of another process.
        if (!m_picturePending) return 0;
        m_picturePending = false;
        const bool taken = m_docked && IsProgramWindow(m_programWnd) &&
                           m_picture.Take(m_programWnd) == HostedPictureCopy::Whole;
        TraceHosted("picture", taken ? 1 : 0);
        if (taken) m_picture.Paint(m_hWnd, m_programWnd);
        return 0;
    }
    if (message == WM_PAINT) {
        const LRESULT result = CMultiWnd::WindowProc(message, wParam, lParam);
        if (m_docked && m_picture.HasPicture()) m_picture.Paint(m_hWnd, m_programWnd);
        return result;
    }
    if (message == WM_PP_INPUT_RESULT) {
        const bool forProgram = m_keyboardInput || (GetInputType() == 0 && IsKeyboardOpen());
        if (!forProgram) return CMultiWnd::WindowProc(message, wParam, lParam);
        const auto result = TakePosted<InputResult>(message, wParam);
        // Under the message lock the result is not passed on and the keyboard stays open.
        IPendantApp* app = PendantApp();
        if (result && !(app && app->GetMessageLock())) OnKeyboardResult(*result);
        return 0;
    }
    return CMultiWnd::WindowProc(message, wParam, lParam);
}
