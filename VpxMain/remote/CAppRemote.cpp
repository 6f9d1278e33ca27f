#include "VpxMain/remote/CAppRemote.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/base/ProgramStart.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/hosted/HostedWindowCalls.h"
#include "VpxMain/hosted/portable/HostedProgramRules.h"
#include "VpxMain/input/KeyInjector.h"
#include "VpxMain/remote/CRemotePermissionDlg.h"
#include "VpxMain/remote/PendantInputScreen.h"
#include "VpxMain/remote/RemoteSettingsFile.h"
#include "VpxMain/res/InputResource.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "classlib/CGdiObject.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"
#include "ui/base/portable/PendantMessages.h"

#include <cstring>
#include <vector>

namespace {

constexpr wchar_t kServerEndEvent[] = L"QUORVANEX_END_EVENT_FROM_OTHER_APP";
constexpr char16_t kServerProgram[] = u"DiskOnChip\\Quorvanex\\Quorvanex.exe";
constexpr int kPermissionRequestText = 2270;
constexpr int kPermissionQuestionText = 2271;
constexpr int kYesText = 1036;
constexpr int kNoText = 1037;
// The permission question is wider than the confirmation template by this much on each side.
constexpr int kPermissionWidening = 50;

// What the liveness thread owns: its own copies of the windows, so that it never reads the host's members.
struct AliveProbe {
    HWND server;
    HWND main;
    HWND host;
    HANDLE stop;
    DWORD intervalMs;
    DWORD boundMs;
    std::shared_ptr<std::atomic<bool>> lost;
};

DWORD WINAPI AliveLoop(void* parameter) {
    std::unique_ptr<AliveProbe> probe(static_cast<AliveProbe*>(parameter));
    if (!probe->server) return 0;
    while (::WaitForSingleObject(probe->stop, probe->intervalMs) == WAIT_TIMEOUT) {
        COPYDATASTRUCT copy{remote::kServerAlive, 0, nullptr};
        // SMTO_NORMAL and the bound: handling the server's alive answer on the user-interface thread may run
        // a request (REQ_REMOTE_USERS, about 10 s) inside the server's send, and meanwhile Windows may count
        // the waiting server as not responding (HostedResponseState.h); a thread waiting in its own send
        // still takes this one.
        if (!SendToHostedWindowWithin(probe->server, WM_COPYDATA, reinterpret_cast<WPARAM>(probe->main),
                                      reinterpret_cast<LPARAM>(&copy), probe->boundMs)) {
            // A server that no longer takes the probe counts as the watchdog running out.
            probe->lost->store(true);
            ::PostMessageW(probe->host, WM_PP_REMOTE_ALIVE_LOST, 0, 0);
            break;
        }
    }
    return 0;
}

static_assert(remote::kKeyExtended == KEYEVENTF_EXTENDEDKEY && remote::kKeyUp == KEYEVENTF_KEYUP);
static_assert(remote::kMouseMove == MOUSEEVENTF_MOVE && remote::kMouseAbsolute == MOUSEEVENTF_ABSOLUTE &&
              remote::kMouseVirtualDesk == MOUSEEVENTF_VIRTUALDESK &&
              remote::kMouseWheel == MOUSEEVENTF_WHEEL);
static_assert(remote::kMouseLeftDown == MOUSEEVENTF_LEFTDOWN && remote::kMouseLeftUp == MOUSEEVENTF_LEFTUP &&
              remote::kMouseRightDown == MOUSEEVENTF_RIGHTDOWN &&
              remote::kMouseRightUp == MOUSEEVENTF_RIGHTUP &&
              remote::kMouseMiddleDown == MOUSEEVENTF_MIDDLEDOWN &&
              remote::kMouseMiddleUp == MOUSEEVENTF_MIDDLEUP);

} // namespace

RemoteServerHost DefaultRemoteServerHost(HWND mainWindow, LinkViews link) {
    RemoteServerHost host;
    host.mainWindow = mainWindow;
    host.sendInput = [](UINT count, INPUT* inputs) {
        if (PendantTraceOn()) {
            for (UINT i = 0; i < count; ++i) {
                const INPUT& in = inputs[i];
                if (in.type == INPUT_KEYBOARD)
                    TraceRemoteKey(in.ki.wVk, (in.ki.dwFlags & KEYEVENTF_KEYUP) != 0, in.ki.dwFlags,
                                   in.ki.wScan);
                else
                    TraceRemoteMouse(in.mi.dwFlags, in.mi.dx, in.mi.dy);
            }
        }
        return SendOwnInput(count, inputs);
    };
    host.screen = std::make_shared<PendantInputScreen>(mainWindow);
    ILinkKeys& keys = link.keys;
    host.setKeyBitmap = [&keys](const uint8_t(&bitmap)[8]) { keys.SetRemoteKeyBitmap(bitmap); };
    host.enableKeyBitmap = [&keys](uint32_t flag) { keys.EnableRemoteKeyBitmap(flag); };
    host.modeSwitch = &link.modeSwitch;
    host.report = [](const std::array<uint8_t, remote::kReportRecordBytes>& record) {
        static_assert(remote::kReportRecordBytes == kRemoteUserRecord);
        RequestRemoteUserSet(record.data());
    };
    return host;
}

CAppRemote::CAppRemote(RemoteServerHost host) : CAppCustom(nullptr), m_host(std::move(host)) {}

CAppRemote::~CAppRemote() {
    FinishRelease(); // no key of the client stays down
    StopLiveness();
    ClosePermission();
    if (m_hWnd) DestroyWindow();
}

int CAppRemote::CreateRemoteWindow(CWnd* parent) {
    return CreateAppWindow(parent, L"PP RemoteServer Window");
}

int CAppRemote::StartApp() {
    IMultiCoreServices& core = MultiCoreServices();
    // Started by absolute path from the program folder, never found along the search path; its current
    // folder stays the user folder, where its settings file lies.
    std::u16string path = core.GetProgramFolder() + kServerProgram;
    const std::u16string line =
        hosted::HostCommandLine(core.GetLanguageId(), reinterpret_cast<uintptr_t>(m_hWnd));
    StartedProgram process;
    if (!StartProgram(path, line, ProgramWindow::Hidden, L"Quorvanex", process)) return -1;
    ForgetProcess();
    m_process = process.process;
    m_processId = process.processId;
    return 0;
}

HWND CAppRemote::GetPermissionWnd() const { return m_permission ? m_permission->m_hWnd : nullptr; }

bool CAppRemote::SendServer(uint32_t code, uint32_t length, const void* data) {
    if (!m_serverWnd) return false;
    COPYDATASTRUCT copy{code, length, const_cast<void*>(data)};
    // An answer made inside the server's own request goes without SMTO_ABORTIFHUNG (HostedSendFlags).
    return SendToHostedWindow(m_serverWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(m_host.mainWindow),
                              reinterpret_cast<LPARAM>(&copy), m_host.sendBoundMs);
}

void CAppRemote::NotifySettingChanged(int kind) {
    if (kind != 2) return;
    const uint32_t language = static_cast<uint32_t>(MultiCoreServices().GetLanguageId());
    SendServer(remote::kServerLanguage, sizeof language, &language);
}

LRESULT CAppRemote::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // Only the started server speaks the protocol, each code with its exact length.
        if (!copy || !IsProgramWindow(reinterpret_cast<HWND>(wParam)) ||
            !remote::IsServerLength(static_cast<uint32_t>(copy->dwData), copy->cbData) || !copy->lpData)
            return 0;
        OnServerCode(static_cast<uint32_t>(copy->dwData), static_cast<const uint8_t*>(copy->lpData),
                     copy->cbData);
        return 1;
    }
    if (message == WM_PP_ALERT_CLOSED) {
        // Only a wake-up: the answer is read from the dialog, never from the message's parameters.
        OnAlertClosed(m_permission ? m_permission->GetAnswer() : 0);
        return 0;
    }
    if (message == WM_PP_REMOTE_ALIVE_LOST) {
        if (m_aliveThread && m_aliveLost && m_aliveLost->load()) OnWatchdog();
        return 0;
    }
    return CMultiApp::WindowProc(message, wParam, lParam);
}

void CAppRemote::OnServerCode(uint32_t code, const uint8_t* data, size_t length) {
    switch (code) {
    case remote::kServerUp: {
        uint32_t word = 0;
        std::memcpy(&word, data, 4);
        OnServerUp(reinterpret_cast<HWND>(static_cast<uintptr_t>(word)));
        break;
    }
    case remote::kServerConnect: {
        remote::ConnectRequest request;
        if (remote::ReadConnectRequest(data, length, request)) OnConnectRequest(request);
        break;
    }
    case remote::kServerInput: {
        std::vector<remote::RemoteInput> records;
        if (m_connected && remote::DecodeRemoteInput(data, length, records)) OnClientInput(records);
        break;
    }
    case remote::kServerAlive: {
        remote::AliveAnswer answer;
        if (remote::ReadAliveAnswer(data, length, answer)) OnAliveAnswer(answer);
        break;
    }
    default:
        break;
    }
}

void CAppRemote::OnServerUp(HWND window) {
    // The reported window must belong to the server too: replies and probes go there.
    if (!IsProgramWindow(window)) return;
    m_serverWnd = window;
    StartWatchdog();
    StartLiveness();
}

void CAppRemote::OnConnectRequest(const remote::ConnectRequest& request) {
    if (m_connected) return;
    if (request.askFlag != 1) {
        // The server's configuration lets clients in without the operator.
        const uint32_t yes = 1;
        SendServer(remote::kServerConnect, sizeof yes, &yes);
        m_pendingClient = request.client;
        SetRemoteConnected(true, 0);
        return;
    }
    if (m_permission) return;
    m_pendingClient = request.client;
    AskPermission();
    if (!m_permission) {
        // No question could be put (no mode switch, or the dialog could not be made): nobody can allow
        // the client, so it is refused now rather than left without an answer.
        TraceRemoteAsk("refused", 0);
        const uint32_t no = 0;
        SendServer(remote::kServerConnect, sizeof no, &no);
        m_pendingClient.clear();
        return;
    }
    SetTimer(kPermissionTimer, m_host.askMs);
}

void CAppRemote::AskPermission() {
    // The question is an alert, which reads the mode switch: a host without one cannot ask (the client
    // is then refused at once).
    if (!m_host.modeSwitch) return;
    auto dialog = std::make_unique<CRemotePermissionDlg>(this, *m_host.modeSwitch);
    dialog->SetOwner(m_hWnd);
    if (!dialog->Create(IDD_INPUT_CONFIRM, this)) return;
    if (!m_permissionFont) {
        CString face;
        CQvLanguage().GetFontName(face);
        LOGFONTW logFont{};
        MakeLogFont(&logFont, face, 13, 0);
        m_permissionFont = std::make_unique<CFont>();
        m_permissionFont->CreatePointFontIndirect(&logFont);
    }
    dialog->SetDialogFont(*m_permissionFont);
    HWND wnd = dialog->m_hWnd;
    RECT rect{};
    ::GetWindowRect(wnd, &rect);
    ::SetWindowPos(wnd, nullptr, 0, 0, rect.right - rect.left + 2 * kPermissionWidening,
                   rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    ::GetClientRect(wnd, &client);
    if (HWND frame = ::GetDlgItem(wnd, IDC_CONFIRM_FRAME))
        ::MoveWindow(frame, 3, 3, client.right - 6, client.bottom - 6, TRUE);
    // The text lines grow with the dialog: at this font the question is wider than the template's lines.
    for (int id : {IDC_CONFIRM_LINE1, IDC_CONFIRM_LINE2, IDC_CONFIRM_LINE3, IDC_CONFIRM_LINE4}) {
        HWND line = ::GetDlgItem(wnd, id);
        RECT r{};
        ::GetWindowRect(line, &r);
        ::MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&r), 2);
        ::MoveWindow(line, r.left, r.top, r.right - r.left + 2 * kPermissionWidening, r.bottom - r.top, TRUE);
    }
    dialog->SetItemText(1, kPermissionRequestText);
    dialog->SetItemText(2, kPermissionQuestionText);
    dialog->SetItemText(10, kYesText);
    dialog->SetItemText(11, kNoText);
    dialog->ArrangeButtons();
    for (int id : {IDC_CONFIRM_BUTTON1, IDC_CONFIRM_BUTTON2}) {
        HWND button = ::GetDlgItem(wnd, id);
        RECT b{};
        ::GetWindowRect(button, &b);
        ::MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&b), 2);
        ::MoveWindow(button, b.left + kPermissionWidening, b.top, b.right - b.left, b.bottom - b.top, TRUE);
    }
    dialog->RecalcLayout(SW_SHOW);
    m_permission = std::move(dialog);
    TraceRemoteAsk("open", 0);
}

void CAppRemote::ClosePermission() {
    if (m_hWnd) KillTimer(kPermissionTimer);
    if (m_permission) {
        if (m_permission->m_hWnd) m_permission->DestroyWindow();
        m_permission.reset();
    }
    m_permissionFont.reset();
    if (m_host.mainWindow) ::InvalidateRect(m_host.mainWindow, nullptr, FALSE);
}

void CAppRemote::OnAlertClosed(int button) {
    if (button != IDC_CONFIRM_BUTTON1 && button != IDC_CONFIRM_BUTTON2) return;
    if (!m_permission) return;
    ClosePermission();
    const uint32_t answer = button == IDC_CONFIRM_BUTTON1 ? 1 : 0;
    TraceRemoteAsk("answered", answer);
    SendServer(remote::kServerConnect, sizeof answer, &answer);
    if (answer)
        SetRemoteConnected(true, 0);
    else
        m_pendingClient.clear();
}

// One record at a time, the front window asked before each press or click: a key that moved the focus
// to another program's window does not take the client's next keys with it.
void CAppRemote::Inject(const std::vector<remote::Injection>& records) {
    if (!m_host.sendInput || !m_host.screen) return;
    static_assert(sizeof(INPUT) == remote::kInputRecord64);
    for (const remote::Injection& planned : records) {
        remote::Injection record = planned;
        if (!m_host.screen->PendantInFront() && !remote::ReleasePart(planned, record)) continue;
        INPUT input;
        auto wide = remote::ToInput64(record);
        std::memcpy(&input, wide.data(), sizeof input);
        m_host.sendInput(1, &input);
    }
}

void CAppRemote::HandBitmap() {
    if (m_host.setKeyBitmap) m_host.setKeyBitmap(m_bitmap);
}

void CAppRemote::OnClientInput(const std::vector<remote::RemoteInput>& records) {
    if (!m_host.screen) return;
    FinishRelease(); // the client's earlier keys come up before its next input
    remote::InputPlan plan = m_planner.Plan(records, *m_host.screen);
    const bool mainMenu = m_host.mainMenuFocused && m_host.mainMenuFocused();
    if (!plan.bitmapPresses.empty()) {
        remote::ApplyRemoteKeys(m_bitmap, plan.bitmapPresses, true, mainMenu);
        HandBitmap();
    }
    Inject(plan.now);
    if (plan.bitmapReleases.empty() && plan.later.empty()) return;
    m_pendingReleases = std::move(plan.bitmapReleases);
    m_pendingLater = std::move(plan.later);
    m_releaseMainMenu = mainMenu;
    m_releasePending = true;
    // The releases follow the presses after the delay, on a timer: the screen keeps running meanwhile.
    // Also for keys that only move the bitmap: a press let go at once would never reach the controller.
    const bool pressed = !plan.now.empty() || !plan.bitmapPresses.empty();
    if (pressed && m_hWnd && SetTimer(kReleaseTimer, m_host.releaseDelayMs)) return;
    FinishRelease();
}

void CAppRemote::FinishRelease() {
    if (!m_releasePending) return;
    m_releasePending = false;
    if (m_hWnd) KillTimer(kReleaseTimer);
    if (!m_pendingReleases.empty()) {
        remote::ApplyRemoteKeys(m_bitmap, m_pendingReleases, false, m_releaseMainMenu);
        HandBitmap();
    }
    Inject(m_pendingLater);
    m_pendingReleases.clear();
    m_pendingLater.clear();
}

void CAppRemote::OnAliveAnswer(const remote::AliveAnswer& answer) {
    if (!m_watchdog) return;
    KillTimer(kWatchdogTimer);
    m_watchdog = false;
    if (m_connected) {
        if (!answer.ready) {
            SetRemoteConnected(false, 0);
            ReportRemoteState(remote::kStateNone, {});
        } else if (!answer.connected) {
            SetRemoteConnected(false, 0);
        }
    } else {
        ReportRemoteState(answer.ready ? remote::kStateReady : remote::kStateNone, {});
    }
    StartWatchdog();
}

void CAppRemote::SetRemoteConnected(bool connected, int flag) {
    m_connected = connected;
    if (connected) {
        std::memset(m_bitmap, 0, sizeof m_bitmap);
        HandBitmap();
    }
    if (m_host.enableKeyBitmap) m_host.enableKeyBitmap(connected ? 1 : 0);
    if (m_host.reselectKeyMode) m_host.reselectKeyMode();
    if (connected) {
        m_client = m_pendingClient;
        m_pendingClient.clear();
        ReportRemoteState(remote::kStateConnected, m_client);
        return;
    }
    // Every key and button the client still holds is let go, not only the first key of the bitmap.
    if (m_host.screen) Inject(m_planner.ReleaseAll(*m_host.screen));
    std::memset(m_bitmap, 0, sizeof m_bitmap);
    HandBitmap();
    m_client.clear();
    m_pendingClient.clear();
    ReportRemoteState(flag == 1 ? remote::kStateNone : remote::kStateReady, {});
}

void CAppRemote::ReportRemoteState(uint16_t state, const std::string& client) {
    if (!m_reporter.Changes(state)) return;
    if (m_host.report) m_host.report(remote::MakeRemoteUserRecord(state, client));
}

void CAppRemote::StartWatchdog() {
    if (!m_hWnd) return;
    SetTimer(kWatchdogTimer, m_host.watchdogMs);
    m_watchdog = true;
}

void CAppRemote::StartLiveness() {
    if (m_aliveThread || !m_serverWnd) return;
    m_aliveStop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_aliveStop) return;
    m_aliveLost = std::make_shared<std::atomic<bool>>(false);
    auto* probe = new AliveProbe{m_serverWnd,    m_host.mainWindow,  m_hWnd,     m_aliveStop,
                                 m_host.aliveMs, m_host.sendBoundMs, m_aliveLost};
    m_aliveThread = ::CreateThread(nullptr, 0, AliveLoop, probe, 0, nullptr);
    if (!m_aliveThread) {
        delete probe;
        ::CloseHandle(m_aliveStop);
        m_aliveStop = nullptr;
    }
}

void CAppRemote::StopLiveness() {
    if (!m_aliveThread) return;
    ::SetEvent(m_aliveStop);
    // Bounded: a probe in flight ends within its own send bound. Messages sent to this thread are taken
    // meanwhile (the probe's server may be sending to one).
    WaitTakingSentMessages(m_host.sendBoundMs + 1000, m_aliveThread);
    ::CloseHandle(m_aliveThread);
    ::CloseHandle(m_aliveStop);
    m_aliveThread = nullptr;
    m_aliveStop = nullptr;
    m_aliveLost.reset();
}

void CAppRemote::OnWatchdog() {
    m_watchdog = false;
    if (m_hWnd) KillTimer(kWatchdogTimer);
    StopLiveness();
    SetRemoteConnected(false, 1);
    SendServer(remote::kServerDropped, 0, nullptr);
}

void CAppRemote::OnTimer(UINT_PTR id) {
    if (id == kReleaseTimer) {
        FinishRelease();
        return;
    }
    if (id == kWatchdogTimer) {
        KillTimer(id);
        OnWatchdog();
        return;
    }
    if (id == kPermissionTimer) {
        KillTimer(id);
        // Nobody answered: the client is refused.
        if (m_permission) {
            ClosePermission();
            TraceRemoteAsk("timed-out", 0);
            const uint32_t no = 0;
            SendServer(remote::kServerConnect, sizeof no, &no);
            m_pendingClient.clear();
        }
        return;
    }
    CAppCustom::OnTimer(id);
}

void CAppRemote::EndServer() {
    if (m_hWnd) {
        KillTimer(kWatchdogTimer);
        KillTimer(kPermissionTimer);
    }
    m_watchdog = false;
    // Straight to state 0: a server that ends is not "ready" for a moment.
    if (m_connected) SetRemoteConnected(false, 1);
    StopLiveness();
    if (HANDLE event = ::OpenEventW(EVENT_ALL_ACCESS, FALSE, kServerEndEvent)) {
        ::SetEvent(event);
        ::CloseHandle(event);
    }
    ClosePermission();
    ReportRemoteState(remote::kStateNone, {});
    // The passwords stay in the file only while the server runs.
    ClearRemoteLoginUsers();
    m_serverWnd = nullptr;
    ForgetProcess();
    m_processId = 0;
}

void CAppRemote::OnDestroy() {
    StopLiveness();
    ClosePermission();
    CAppCustom::OnDestroy();
}
