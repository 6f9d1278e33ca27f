#include "VpxMain/layout/CExternalMng.h"

#include "VpxMain/base/ProgramStart.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/base/portable/ThreadHolds.h"
#include "VpxMain/hosted/HostedWindowCalls.h"
#include "VpxMain/hosted/portable/HostedPayloads.h"
#include "VpxMain/hosted/portable/HostedProgramRules.h"
#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/layout/portable/LayoutMessages.h"
#include "VpxMain/link/ControllerLink.h"
#include "shared/Foreground.h"
#include "shared/HostedProgramProtocol.h"
#include "shared/PostedMessage.h"
#include "ui/base/CQvLanguage.h"

#include <cstring>
#include <vector>

CExternalMng::CExternalMng(CLayoutMng& owner) : m_owner(owner) {
    CRect client;
    if (owner.m_hWnd) ::GetClientRect(owner.m_hWnd, &client);
    const wchar_t* cls = CWnd::RegisterClass(CS_DBLCLKS | CS_NOCLOSE);
    CreateEx(0, cls, L"External Manager", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, client, &owner, 0);
}

CExternalMng::~CExternalMng() {
    if (m_hWnd) DestroyWindow();
    if (m_process) ::CloseHandle(m_process);
}

int CExternalMng::Start(const std::u16string& path, std::u16string commandLine, bool titled) {
    if (!m_hWnd || !hosted::IsStartablePath(path, MultiCoreServices().GetProgramFolder())) return 0;
    StartedProgram process;
    if (!StartProgram(path, commandLine, ProgramWindow::AsStarted, titled ? L"External Application" : nullptr,
                      process))
        return 0;
    // The handle is held while the id is trusted, so that the id cannot pass to another process meanwhile.
    if (m_process) ::CloseHandle(m_process);
    m_process = process.process;
    m_processId = process.processId;
    return 1;
}

int CExternalMng::StartLinkedApplication(const std::u16string& path) {
    m_programText = path;
    wchar_t controller[16] = {}, pendant[16] = {};
    ILinkAddresses& addresses = m_owner.LinkViewsOf().addresses;
    addresses.GetControllerAddress(controller);
    addresses.GetPendantAddress(pendant);
    return Start(path,
                 hosted::UserProgramCommandLine(CQvLanguage().GetLanguageId(),
                                                reinterpret_cast<uintptr_t>(m_hWnd),
                                                reinterpret_cast<const char16_t*>(controller),
                                                reinterpret_cast<const char16_t*>(pendant), u""),
                 true);
}

int CExternalMng::StartApplication(std::u16string_view file, const std::u16string& name) {
    // The viewer is started from the program folder, never found through the user folder.
    std::u16string path = hosted::ProgramFolderFile(MultiCoreServices().GetProgramFolder(), file);
    if (path.empty()) return 0;
    m_programText = path;
    return Start(
        path,
        external::ViewerCommandLine(CQvLanguage().GetLanguageId(), reinterpret_cast<uintptr_t>(m_hWnd), name),
        false);
}

bool CExternalMng::IsFromProgram(HWND sender) const {
    if (!sender || !::IsWindow(sender)) return false;
    DWORD owner = 0;
    ::GetWindowThreadProcessId(sender, &owner);
    if (m_anySender) return owner != ::GetCurrentProcessId();
    return m_processId != 0 && owner == m_processId && m_process &&
           ::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

bool CExternalMng::SendCopyData(uint32_t code, uint32_t length, const void* data) {
    if (!m_externalWnd) return false;
    const external::ReplyWait wait = external::ReplyWaitFor(m_owner.GetExtAppTimeout(), m_timedOut);
    if (!wait.send) return false;
    COPYDATASTRUCT copy{code, length, const_cast<void*>(data)};
    // SMTO_NORMAL and the bound alone, also for a program that Windows counts as not responding: it may be
    // busy, or wait in its own send to us. Meanwhile this thread still takes the messages sent to it (the
    // docked programs' and this program's own); posted messages, input and painting wait for the bound.
    TakeSentMessages();
    if (SendToHostedWindowWithin(m_externalWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd),
                                 reinterpret_cast<LPARAM>(&copy), wait.boundMs))
        return true;
    // The program stopped answering: it is ended as if it had ended itself, and named once when the manager
    // goes.
    m_timedOut = true;
    m_timedOutCode = code;
    Report(EXE2VPX_END_CMD);
    return false;
}

void CExternalMng::Report(uint32_t code, LPARAM value, bool sent) {
    if (!m_owner.m_hWnd) return;
    if (sent)
        ::SendMessageW(m_owner.m_hWnd, WM_PP_EXTAPP, code, value);
    else
        ::PostMessageW(m_owner.m_hWnd, WM_PP_EXTAPP, code, value);
}

LRESULT CExternalMng::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // Only the started program speaks the protocol, each code with its own length: another process
        // could otherwise name a window to raise, set the key words or end the application.
        if (copy && IsFromProgram(reinterpret_cast<HWND>(wParam)) &&
            hosted::IsUserProgramLength(static_cast<uint32_t>(copy->dwData), copy->cbData) &&
            (copy->cbData == 0 || copy->lpData)) {
            OnProgramCode(static_cast<uint32_t>(copy->dwData), static_cast<const uint8_t*>(copy->lpData),
                          copy->cbData);
        }
        return TRUE;
    }
    if (message == WM_PP_INPUT_RESULT) {
        if (const auto result = TakePosted<InputResult>(message, wParam); result && IsKeyboardOpen())
            OnInputResult(*result);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// The keyboard runs modally inside the program's request, so that the program's send returns once the
// keyboard has ended: with the answer already delivered, or closed by the pendant without one.
void CExternalMng::OpenKeyboard(const uint8_t* data, std::size_t length) {
    hosted::KeyboardRequest request;
    if (!hosted::ReadKeyboardRequest(data, length, request)) return;
    // A second request during the run (another thread of the program, or a send that gave up waiting) would
    // run the running dialog again.
    if (m_keyboard) return;
    std::shared_ptr<IHostedKeyboard> keyboard = MakeHostedKeyboard();
    if (!keyboard) return;
    m_keyboard = keyboard;
    m_keyboardTakenBack = false;
    HostedKeyboardSetup setup;
    setup.layoutGroup = static_cast<int>(request.layoutGroup);
    setup.maxLength = static_cast<int>(request.maxLength);
    setup.text = request.text;
    CString face;
    CQvLanguage().GetFontName(face);
    setup.faceName = face.GetString();
    setup.notifyWindow = m_owner.m_hWnd;
    setup.takeFront = true;
    Activate(0);
    const std::weak_ptr<int> alive = m_lifetime;
    {
        // The program waits in its send for the whole run: for a while after, Windows may count it as not
        // responding because of us (HostedWindowCalls.h).
        const ThreadHold hold;
        keyboard->RunModal(this, setup);
    }
    // The layout window may have ended the application, and this manager with it, while the keyboard ran.
    if (alive.expired()) return;
    keyboard.reset();
    m_keyboard.reset();
    // A keyboard that the pendant closed to take the front leaves the program behind it.
    if (!m_endPending && !m_keyboardTakenBack) Activate(1);
}

void CExternalMng::OnInputResult(const InputResult& result) {
    std::u16string text;
    for (std::size_t i = 0; i < std::size(result.text) && result.text[i]; ++i)
        text.push_back(static_cast<char16_t>(result.text[i]));
    const std::vector<uint8_t> block = hosted::KeypadReturnBlock(static_cast<int16_t>(result.endCode), text);
    SendCopyData(VPX2EXE_KEYPADRET_CMD, static_cast<uint32_t>(block.size()), block.data());
    EndKeyboard();
}

void CExternalMng::EndKeyboard() {
    if (m_keyboard) m_keyboard->Close();
}

void CExternalMng::CloseKeyboardDlg() {
    if (!IsKeyboardOpen()) return;
    m_keyboardTakenBack = true;
    EndKeyboard();
}

void CExternalMng::OnProgramCode(uint32_t code, const uint8_t* data, std::size_t length) {
    switch (code) {
    case EXE2VPX_HWND_CMD:
    case EXE2VPX_HWND_NOZORDER_CMD: {
        HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(hosted::ReadWord(data)));
        if (!IsFromProgram(window)) return; // a window of another process is never raised or closed
        m_externalWnd = window;
        Report(code);
        if (m_endPending) {
            m_endPending = false;
            Report(EXE2VPX_END_CMD);
        }
        break;
    }
    case EXE2VPX_END_CMD:
        Report(EXE2VPX_END_CMD);
        break;
    case EXE2VPX_KEYMODE_CMD:
        PostItemInWParam(
            m_owner.m_hWnd, WM_PP_KEY_MODE_RESET,
            std::make_unique<KeyModeWords>(KeyModeWords{
                {length ? hosted::ReadWord(data) : 0, length ? hosted::ReadWord(data + 4) : 0}}));
        break;
    case EXE2VPX_ACTIVE_CMD:
        Report(code, external::ActiveReportValue(data, length), true);
        break;
    case EXE2VPX_KEYMASK_CMD:
        m_keyMask = hosted::ReadWord(data);
        break;
    case EXE2VPX_STATUS_REQ_CMD:
    case EXE2VPX_VERSION_REQ_CMD:
    case EXE2VPX_REDRAW_CMD:
        Report(code, 0, true);
        break;
    case EXE2VPX_KEY_PULSE_CMD:
        ::PostMessageW(m_owner.m_hWnd, WM_PP_KEY_PULSE, reinterpret_cast<WPARAM>(m_hWnd), 1);
        break;
    case EXE2VPX_RETURN_CMD:
        if (length == 4) Report(code, static_cast<LPARAM>(hosted::ReadWord(data)));
        break;
    case EXE2VPX_ZORDER_CMD:
        Report(code);
        break;
    case EXE2VPX_KEYBOARD_CMD:
        OpenKeyboard(data, length);
        break;
    default:
        break;
    }
}

void CExternalMng::Activate(int on) {
    if (!m_externalWnd) return;
    if (on == 1) {
        const uint32_t value = kExeActiveSlotBit;
        // The program may take the front itself when it hears that it is active.
        LetTakeFront(m_externalWnd);
        // A program that no longer answers is not raised: moving its window would wait for its thread.
        if (!SendCopyData(VPX2EXE_CONTROL_CMD, sizeof value, &value)) return;
        BringToFront(m_externalWnd);
        ::SetWindowPos(m_externalWnd, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_ASYNCWINDOWPOS);
    } else {
        ::SetWindowPos(m_externalWnd, HWND_BOTTOM, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    }
}

void CExternalMng::SendStatus(const int32_t* given, const int32_t* values) {
    if (!given || !values) return;
    std::array<uint16_t, external::kStatusItems> flags{};
    uint8_t block[2 * kStatusBlockBytes] = {};
    for (std::size_t k = 0; k < external::kStatusItems; ++k) {
        flags[k] = static_cast<uint16_t>(given[k]);
        const uint16_t value = static_cast<uint16_t>(values[k]);
        std::memcpy(block + 2 * k, &flags[k], 2);
        std::memcpy(block + kStatusBlockBytes + 2 * k, &value, 2);
    }
    if (external::StatusWanted(flags, m_keyMask)) SendCopyData(VPX2EXE_STATUS_CMD, sizeof block, block);
}

void CExternalMng::SendAlarm(int value) {
    const uint32_t word = static_cast<uint32_t>(value);
    SendCopyData(VPX2EXE_ALARM_CMD, sizeof word, &word);
}

void CExternalMng::SendMessages(int count, const uint8_t* entries) {
    if (count < 0 || (count > 0 && !entries) || count > 0xFFFF) return;
    std::vector<uint8_t> block(2 + kMessageEntryBytes * static_cast<std::size_t>(count));
    block[0] = static_cast<uint8_t>(count);
    block[1] = static_cast<uint8_t>(count >> 8);
    if (count) std::memcpy(block.data() + 2, entries, kMessageEntryBytes * static_cast<std::size_t>(count));
    SendCopyData(VPX2EXE_MESSAGE_CMD, static_cast<uint32_t>(block.size()), block.data());
}

void CExternalMng::SendLanguage(int language) {
    const uint32_t word = static_cast<uint32_t>(language);
    SendCopyData(VPX2EXE_LANGUAGE_CMD, sizeof word, &word);
}

void CExternalMng::SendVersion(const char16_t* text16) {
    char16_t block[16] = {};
    if (text16) std::memcpy(block, text16, sizeof block);
    SendCopyData(VPX2EXE_VERSION_CMD, sizeof block, block);
}

void CExternalMng::OnDestroy() {
    CWnd::OnDestroy();
    CloseKeyboardDlg();
    if (m_externalWnd && IsFromProgram(m_externalWnd)) ::PostMessageW(m_externalWnd, WM_CLOSE, 0, 0);
    m_externalWnd = nullptr;
    if (!m_timedOut) return;
    m_timedOut = false;
    auto report = std::make_unique<external::TimeoutReport>();
    report->code = m_timedOutCode;
    external::SetReportProgram(*report, m_programText);
    if (m_owner.m_hWnd)
        PostItemInLParam(m_owner.m_hWnd, WM_PP_EXTAPP, external::kExtAppTimeoutReport, std::move(report));
}
