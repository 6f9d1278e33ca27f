#include "Vpx/CMainFrame.h"

#include <winsock2.h>

#include "Vpx/CMessageDlg.h"
#include "Vpx/CViewAddrMain.h"
#include "Vpx/CViewStartMain.h"
#include "Vpx/CVpxConnectController.h"
#include "Vpx/CVpxDoc.h"
#include "Vpx/CVpxSelectController.h"
#include "Vpx/LauncherDrawing.h"
#include "Vpx/LauncherTrace.h"
#include "Vpx/LauncherWait.h"
#include "Vpx/UpgradeProgramStart.h"
#include "Vpx/portable/MessageTypes.h"
#include "Vpx/portable/LauncherReports.h"
#include "Vpx/portable/ParentRequests.h"
#include "Vpx/res/resource.h"
#include "classlib/AfxResource.h"
#include "classlib/CWaitCursor.h"
#include "shared/Foreground.h"
#include "shared/LauncherMessages.h"
#include "shared/PostedMessage.h"
#include "shared/VpxMainCommandLine.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kServoOn = 0x20;
constexpr int kRestartSearches = 20;
constexpr DWORD kSearchPauseMs = 3000;
constexpr DWORD kRestartPauseMs = 10000;
constexpr int kDisconnectRetries = 20;
constexpr DWORD kDisconnectPauseMs = 3000;
constexpr LauncherError ERR_SERVO_ON = 0x460001;
// Of no class the operator is told of: a page that asked for a discovery leaves it.
constexpr LauncherError kRefused = -1;

class NetworkDiscovery : public IControllerDiscovery {
public:
    LauncherError Discover(CVpxDoc& doc) override { return m_select.Run(doc); }

private:
    CVpxSelectController m_select;
};

class FrameConnection : public IControllerConnection {
public:
    explicit FrameConnection(CMainFrame& frame) : m_frame(frame) {}
    void Connect(CVpxDoc&, WPARAM how) override { m_frame.OnConnectStart(how); }

private:
    CMainFrame& m_frame;
};

template <class View> CView* NewView() { return new View; }

constexpr DWORD kUpgradeToolWaitMs = 10000;
constexpr DWORD kUpgradeToolPauseMs = 5000;
constexpr int kMostFileWaitMs = 20000;

VpxMainCommandLine::Start StartOf(const CVpxDoc& doc, HWND frame) {
    VpxMainCommandLine::Start start;
    start.launcherWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(frame));
    start.pendantKind = doc.m_modelCode;
    start.controller = doc.m_controllerAddress;
    start.pendant = doc.m_ownAddress;
    start.retry = doc.m_retrySwitch;
    start.controllerName = doc.m_chosenController.ModelName();
    start.controllerStatus = doc.m_chosenController.ControllerStatus();
    start.controllerMode = doc.m_controllerMode;
    start.controllerType = doc.m_controllerType;
    return start;
}

// Up to milliseconds/1000 + 1 attempts, a second apart, to open the file alone; true once one did.
bool WaitForFile(const wchar_t* path, int milliseconds) {
    milliseconds = std::clamp(milliseconds, 0, kMostFileWaitMs);
    for (int attempt = 0; attempt <= milliseconds / 1000; ++attempt) {
        HANDLE file =
            ::CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file);
            return true;
        }
        WaitDroppingInput(nullptr, 1000);
    }
    return false;
}

// Whether a main program runs on the PC: its lock exists, in this session or another user's (whose lock
// refuses us access). It may have been started since the launcher looked at its own start.
bool MainProgramRuns() {
    HANDLE lock = ::OpenMutexW(SYNCHRONIZE, FALSE, kMainProgramMutex);
    if (lock) {
        ::CloseHandle(lock);
        return true;
    }
    return ::GetLastError() == ERROR_ACCESS_DENIED;
}

// The newest listed controller of this address (-1: none).
int FindController(const CVpxDoc& doc, const Ipv4Bytes& address) {
    for (int i = doc.GetControllerCount() - 1; i >= 0; --i)
        if (doc.GetController(i)->Address() == address) return i;
    return -1;
}

} // namespace

CMainFrame::CMainFrame()
    : m_ownDiscovery(std::make_unique<NetworkDiscovery>()),
      m_ownConnection(std::make_unique<FrameConnection>(*this)), m_discovery(m_ownDiscovery.get()),
      m_connection(m_ownConnection.get()), m_connectSockets(std::make_unique<CVpxConnectController>()),
      m_programFolder(AfxGetModuleFolder()) {
    WSADATA data;
    m_socketsStarted = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

CMainFrame::~CMainFrame() {
    m_connectSockets.reset();
    if (m_socketsStarted) ::WSACleanup();
}

namespace {
CMainFrame::CopyDataSend g_copyDataSend = nullptr; // nullptr: the system's
}

void CMainFrame::SetCopyDataSendForTest(CopyDataSend send) { g_copyDataSend = send; }

void CMainFrame::UseProgramFolder(const wchar_t* folder) { m_programFolder = folder; }

void CMainFrame::UseControllerPort(uint16_t port) {
    m_connectSockets = std::make_unique<CVpxConnectController>(port);
}

void CMainFrame::SetSteps(IControllerDiscovery* discovery, IControllerConnection* connection) {
    m_discovery = discovery ? discovery : m_ownDiscovery.get();
    m_connection = connection ? connection : m_ownConnection.get();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kLauncherFrameClass;
        registered = ::RegisterClassW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    cs.lpszClass = kLauncherFrameClass;
    cs.style = kStyle;
    cs.lpszName = kLauncherTitle;
    RECT outer{0, 0, kClientWidth, kClientHeight};
    ::AdjustWindowRectEx(&outer, cs.style, FALSE, cs.dwExStyle);
    cs.cx = outer.right - outer.left;
    cs.cy = outer.bottom - outer.top;
    return TRUE;
}

BOOL CMainFrame::OnCreateClient(CREATESTRUCTW* cs, CCreateContext* context) {
    if (context) m_doc = dynamic_cast<CVpxDoc*>(context->m_pCurrentDoc);
    return CFrameWnd::OnCreateClient(cs, context);
}

CViewMain* CMainFrame::GetActivePage() const { return dynamic_cast<CViewMain*>(GetActiveView()); }

void CMainFrame::ShowPage(int page) {
    CView* (*make)() = nullptr;
    switch (page) {
    case PAGE_START:
    case PAGE_SPECIAL:
        make = &NewView<CViewStartMain>;
        break;
    case PAGE_NETWORK:
    case PAGE_CONTROLLER:
        make = &NewView<CViewAddrMain>;
        break;
    default:
        return;
    }
    CCreateContext context;
    context.m_pCurrentDoc = m_doc;
    CView* view = make();
    if (!view->Create(this, AFX_IDW_PANE_FIRST + 1, &context)) {
        if (!view->m_hWnd) delete view;
        return;
    }
    m_doc->m_page = page;
    view->OnInitialUpdate();
    CView* old = GetActiveView();
    SetActiveView(view);
    ::SetWindowLongPtrW(view->m_hWnd, GWLP_ID, AFX_IDW_PANE_FIRST);
    if (old) ::SetWindowLongPtrW(old->m_hWnd, GWLP_ID, AFX_IDW_PANE_FIRST + 1);
    RecalcLayout();
    view->ShowWindow(SW_SHOW);
    if (old) old->ShowWindow(SW_HIDE);
    view->UpdateWindow();
    if (old) old->DestroyWindow();
}

void CMainFrame::ReportError(LauncherError code) {
    if (code == 0) return;
    m_doc->m_statusMessage = STATUS_NONE;
    ErrorReport report = ReportOf(code);
    if (report.action == ErrorReport::Reconnect) {
        m_doc->m_statusMessage = STATUS_DISCONNECTED;
        m_doc->m_firstView = 0;
        PostMessage(WM_LAUNCHER_PAGE, PAGE_START, kPageThenConnect);
        return;
    }
    if (report.action == ErrorReport::Message) {
        CMessageDlg message(this, m_doc);
        message.SetType(report.messageType);
        message.SetCode(code);
        message.DoModal();
    }
    m_doc->m_firstView = 0;
    PostMessage(WM_LAUNCHER_PAGE, PAGE_START);
    if (CViewMain* page = GetActivePage()) page->EnableButtons(true);
    if (m_doc->m_startMode == START_MAINTENANCE) m_doc->m_startMode = START_NORMAL;
}

LauncherError CMainFrame::OnDiscover(WPARAM quiet) {
    LauncherError code;
    {
        CWaitCursor wait;
        code = m_discovery->Discover(*m_doc);
    }
    if (!quiet && GetErrorClass(code) != 0) ReportError(code);
    return code;
}

void CMainFrame::OnConnectStart(WPARAM how) {
    CVpxDoc& doc = *m_doc;
    if (m_disconnectRetries > kDisconnectRetries) {
        // The controller kept disconnecting its pendant: the operator decides on the start page.
        m_disconnectRetries = 0;
        doc.m_statusMessage = STATUS_DISCONNECTED;
        ShowPage(PAGE_START);
        return;
    }
    LauncherError outcome = 0;
    {
        CWaitCursor wait;
        if ((doc.m_chosenController.ControllerStatus() & kServoOn) && doc.m_startMode == START_MAINTENANCE) {
            ReportError(ERR_SERVO_ON);
            doc.m_startMode = START_NORMAL;
            return;
        }
        if (m_disconnectRetries > 0) RefreshDisconnecting();
        if (how == static_cast<WPARAM>(static_cast<uint32_t>(ERR_RESTART_MAINTENANCE)))
            outcome = FindRestartedController();
        if (outcome == 0) outcome = CheckConnection();
    }
    doc.m_startMode = START_NORMAL;
    m_lastRequest = 0;
    DropQueuedInput();

    if (outcome == ERR_PENDANT_DISCONNECTING)
        ++m_disconnectRetries;
    else
        m_disconnectRetries = 0;
    if (GetErrorClass(outcome) != 0) {
        ReportError(outcome);
    } else if (outcome == ERR_RESTART_MAINTENANCE) {
        {
            CWaitCursor wait;
            WaitDroppingInput(nullptr, kRestartPauseMs);
        }
        PostMessage(WM_LAUNCHER_CONNECT, static_cast<uint32_t>(ERR_RESTART_MAINTENANCE), 0);
    } else if (outcome == ERR_RESTART_UPGRADE) {
        LauncherError code = 0;
        if (!RunUpgradeTool(&code)) ReportError(code);
    } else {
        LauncherError code = 0;
        if (!StartMainProgram(&code)) ReportError(code);
    }
}

LauncherError CMainFrame::FindRestartedController() {
    Ipv4Bytes address = m_doc->m_chosenController.Address();
    for (int pass = 0; pass < kRestartSearches; ++pass) {
        if (pass > 0) WaitDroppingInput(nullptr, kSearchPauseMs);
        OnDiscover(1);
        int found = FindController(*m_doc, address);
        if (found >= 0) return m_doc->SelectController(found);
    }
    return ERR_NO_REPLY;
}

void CMainFrame::RefreshDisconnecting() {
    // The listed record still tells of the disconnection; a check with it would fail at once.
    WaitDroppingInput(nullptr, kDisconnectPauseMs);
    Ipv4Bytes address = m_doc->m_chosenController.Address();
    uint8_t modelCode = m_doc->m_modelCode;
    OnDiscover(1);
    int found = FindController(*m_doc, address);
    if (found >= 0) m_doc->SelectController(found);
    m_doc->m_modelCode = modelCode;
}

LauncherError CMainFrame::CheckConnection() {
    CVpxDoc& doc = *m_doc;
    doc.m_resultCode = RESULT_CONNECT;
    std::optional<Ipv4Bytes> own = ParseDottedAddress(doc.m_ownAddress);
    std::optional<Ipv4Bytes> controller = ParseDottedAddress(doc.m_controllerAddress);
    if (!own || !controller) return ERR_CONNECT_SOCKETS;
    if (LauncherError code = m_connectSockets->OpenSockets(*own, *controller)) return code;
    CheckSettings settings{doc.m_chosenController, doc.m_modelCode, doc.m_startMode, doc.m_versions};
    CheckOutcome outcome = RunConnectionCheck(settings, *m_connectSockets, [this] { return AskVersion(); });
    doc.m_resultCode = outcome.resultCode;
    if (outcome.replied) doc.m_controllerMode = outcome.controllerMode;
    return outcome.code;
}

bool CMainFrame::AskVersion() {
    CMessageDlg question(this, m_doc);
    question.SetType(MSG_VERSION_QUESTION);
    question.SetCode(ERR_VERSION_QUESTION);
    return question.DoModal() == IDOK;
}

int CMainFrame::StartMainProgram(LauncherError* code) {
    // A second one would find the lock taken and end without a word.
    if (MainProgramRuns()) {
        *code = ERR_MAIN_RUNNING;
        return 0;
    }
    std::u16string line = VpxMainCommandLine::Write(StartOf(*m_doc, m_hWnd));
    std::wstring commandLine(line.begin(), line.end());
    CString path = m_programFolder + L"VpxMain.exe";

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(path, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                          nullptr, &startup, &process)) {
        *code = ERR_MAIN_NOT_STARTED;
        return 0;
    }
    ::CloseHandle(process.hThread);
    LetProcessTakeFront(process.dwProcessId);
    m_mainProcess = HeldProcess(process.hProcess);
    KeepStartedProcess(process.dwProcessId);
    *code = 0;
    return 1;
}

void CMainFrame::ShowLauncher(int show) {
    LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    if (show == 0) {
        ShowWindow(SW_HIDE);
        ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, style | WS_EX_TOOLWINDOW);
        return;
    }
    // Removed, not flipped: a second show must not put the style back.
    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, style & ~static_cast<LONG_PTR>(WS_EX_TOOLWINDOW));
    ShowWindow(SW_SHOWNORMAL);
    BringToFront(m_hWnd);
}

LRESULT CMainFrame::SendCopyData(HWND window, uint32_t code) {
    if (!::IsWindow(window)) return 0;
    COPYDATASTRUCT data{code, 0, nullptr};
    DWORD_PTR answer = 0;
    // SMTO_ABORTIFHUNG holds: a report is answered from the posted copy (OnCopyData), once the reporting
    // program's send has returned.
    CopyDataSend send = g_copyDataSend ? g_copyDataSend : &::SendMessageTimeoutW;
    if (!send(window, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&data),
              SMTO_ABORTIFHUNG, 1000, &answer)) {
        // Windows drops messages to a program of a higher integrity level (an upgrade program started
        // elevated) unless that program lets them in; nothing else tells the integrator why it waits.
        const DWORD error = ::GetLastError();
        TraceLauncher(L"answer %u to window 0x%llx not delivered: error %lu%ls", code,
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)), error,
                      error == ERROR_ACCESS_DENIED
                          ? L" (the program runs at a higher integrity level and does not let WM_COPYDATA in:"
                            L" ChangeWindowMessageFilterEx)"
                          : L"");
        return 0;
    }
    return static_cast<LRESULT>(answer);
}

void CMainFrame::KeepStartedProcess(DWORD process) {
    std::erase_if(m_startedProcesses, [](const HeldProcess& started) { return !started.Running(); });
    m_startedProcesses.push_back(HeldProcess::Open(process));
}

bool CMainFrame::MaySend(DWORD process, uint32_t code) const {
    if (process == 0) return false;
    switch (code) {
    case VPX2LAUNCHER_HWND_CMD:
    case VPX2LAUNCHER_CLOSE_CMD:
    case VPX2LAUNCHER_END_CMD:
    case VPX2LAUNCHER_WATCH_CMD:
        return m_mainProcess.Is(process);
    case EXE2LAUNCHER_UPGRADE_CMD:
    case EXE2LAUNCHER_UPGRADE_FAILED:
        return m_upgradeProcesses[UPGRADE_AUTO].Is(process);
    case EXE2LAUNCHER_3DMODEL_CMD:
    case EXE2LAUNCHER_3DMODEL_FAILED:
        return m_upgradeProcesses[UPGRADE_3DMODEL].Is(process);
    case EXE2LAUNCHER_BITMAP_CMD:
    case EXE2LAUNCHER_BITMAP_FAILED:
        return m_upgradeProcesses[UPGRADE_BITMAP].Is(process);
    default:
        for (const HeldProcess& started : m_startedProcesses)
            if (started.Is(process)) return true;
        return false;
    }
}

BOOL CMainFrame::OnCopyData(CWnd* from, COPYDATASTRUCT* data) {
    // Any program can send this message: only the processes the frame started count, each with its own
    // codes and their exact lengths, checked before anything is copied.
    if (!data || !from) return FALSE;
    DWORD process = 0;
    ::GetWindowThreadProcessId(from->m_hWnd, &process);
    uint32_t code = static_cast<uint32_t>(data->dwData);
    if (!MaySend(process, code)) return FALSE;
    auto kept = TakeLauncherReport(code, static_cast<const uint8_t*>(data->lpData), data->cbData);
    if (!kept) return FALSE;
    auto report = std::make_unique<Report>();
    report->code = code;
    report->senderProcess = process;
    report->data = std::move(*kept);
    PostItemInLParam(m_hWnd, WM_LAUNCHER_COPYDATA, reinterpret_cast<WPARAM>(from->m_hWnd), std::move(report));
    return FALSE;
}

void CMainFrame::OnLauncherRequest(std::unique_ptr<Report> owned) {
    if (!owned) return; // not one of ours

    auto window = [&owned] {
        return reinterpret_cast<HWND>(static_cast<uintptr_t>(ReportWindow(owned->data)));
    };
    // Answers go only to a window of the process that reported.
    auto answer = [&](uint32_t answerCode) {
        HWND to = window();
        DWORD process = 0;
        if (::IsWindow(to)) ::GetWindowThreadProcessId(to, &process);
        if (process == owned->senderProcess) {
            SendCopyData(to, answerCode);
            return;
        }
        TraceLauncher(
            L"answer %u not sent: window 0x%llx is not the reporting program's (gone, or another's)",
            answerCode, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(to)));
    };
    switch (owned->code) {
    case VPX2LAUNCHER_HWND_CMD:
    case EXE2LAUNCHER_SHOW_CMD:
        ShowLauncher(0);
        break;
    case VPX2LAUNCHER_CLOSE_CMD:
        ShowLauncher(1);
        ReportError(ParentRequestError(m_lastRequest));
        break;
    case VPX2LAUNCHER_END_CMD:
        if (auto request = ReportParentRequest(owned->data)) {
            m_lastRequest = request->request;
            m_doc->m_language = request->language == 0 ? 0 : 1;
        }
        break;
    case EXE2LAUNCHER_SHOW_SHOW:
        ShowLauncher(1);
        break;
    case EXE2LAUNCHER_UPGRADE_CMD:
    case EXE2LAUNCHER_UPGRADE_FAILED:
        answer(EXE2LAUNCHER_UPGRADE_ANSWER);
        break;
    case EXE2LAUNCHER_3DMODEL_CMD:
    case EXE2LAUNCHER_3DMODEL_FAILED:
        answer(EXE2LAUNCHER_3DMODEL_ANSWER);
        break;
    case EXE2LAUNCHER_BITMAP_CMD:
    case EXE2LAUNCHER_BITMAP_FAILED:
        answer(EXE2LAUNCHER_BITMAP_ANSWER);
        break;
    default:
        break;
    }
}

int CMainFrame::RunUpgradeTool(LauncherError* code) {
    // The chosen folder, else the program folder; never the current directory, where anything could lie.
    CString folder = m_doc->GetUpgradeFolder()[0] ? CString(m_doc->GetUpgradeFolder()) : m_programFolder;
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'\\') folder += L"\\";
    CString path = folder + L"KtrVerUp_PC.exe";
    if (!WaitForFile(path, kUpgradeToolWaitMs)) {
        *code = ERR_UPGRADE_NOT_FOUND;
        return 0;
    }
    CWaitCursor wait;
    WaitDroppingInput(nullptr, kUpgradeToolPauseMs);
    std::wstring arguments = HostArguments();
    SHELLEXECUTEINFOW run{};
    run.cbSize = sizeof run;
    run.fMask = SEE_MASK_NOCLOSEPROCESS;
    run.hwnd = m_hWnd;
    run.lpVerb = L"runas";
    run.lpFile = path;
    run.lpParameters = arguments.c_str();
    run.nShow = SW_SHOWNORMAL;
    if (!ShellStart(&run) || reinterpret_cast<INT_PTR>(run.hInstApp) <= 32) {
        *code = ERR_UPGRADE_NOT_STARTED;
        return 0;
    }
    if (run.hProcess) {
        KeepStartedProcess(::GetProcessId(run.hProcess));
        ::CloseHandle(run.hProcess);
    }
    PostMessage(WM_LAUNCHER_PAGE, PAGE_START);
    *code = 1;
    return 1;
}

LauncherError CMainFrame::StartUpgradeProgram(UpgradeProgram program) {
    struct Row {
        const wchar_t* path;
        LauncherError notStarted, notFound;
    };
    static constexpr Row kPrograms[UPGRADE_PROGRAMS] = {
        {L"DiskOnChip\\Nordavik\\Nordavik.exe", 0x120002, 0x120003},
        {L"DiskOnChip\\3DGraphic\\Tressoly.exe", 0x140001, 0x140002},
        {L"DiskOnChip\\PP_BITMAP\\Kalvenor.exe", 0x160001, 0x160002},
    };
    const Row& row = kPrograms[program];
    // Under the program folder, not the drive's root, where any user could place a program of that name.
    CString path = m_programFolder + row.path;
    if (!WaitForFile(path, 0)) return row.notFound;
    HANDLE process = StartUpgradeProcess(path, HostArguments(), m_hWnd);
    if (!process) return row.notStarted;
    LetProcessTakeFront(::GetProcessId(process));
    m_upgradeProcesses[program] = HeldProcess(process);
    KeepStartedProcess(::GetProcessId(process));
    return 0;
}

std::wstring CMainFrame::HostArguments() const {
    std::u16string args = VpxMainCommandLine::HostArgs(StartOf(*m_doc, m_hWnd));
    return std::wstring(args.begin(), args.end());
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LAUNCHER_PAGE:
        if (m_busy) {
            m_pageAfterBusy.emplace(wParam, lParam);
            return 0;
        }
        ShowPage(static_cast<int>(wParam));
        if (lParam == kPageThenConnect) PostMessage(WM_LAUNCHER_CONNECT, 0, 0);
        return 0;
    case WM_LAUNCHER_DISCOVER:
    case WM_LAUNCHER_CONNECT: {
        // One at a time: a request that arrives while one runs (its waits dispatch messages) is refused.
        if (m_busy) return kRefused;
        m_busy = true;
        LRESULT result = 0;
        if (message == WM_LAUNCHER_DISCOVER)
            result = OnDiscover(wParam);
        else
            m_connection->Connect(*m_doc, wParam);
        m_busy = false;
        if (m_pageAfterBusy) {
            PostMessage(WM_LAUNCHER_PAGE, m_pageAfterBusy->first, m_pageAfterBusy->second);
            m_pageAfterBusy.reset();
        }
        return result;
    }
    case WM_LAUNCHER_COPYDATA:
        OnLauncherRequest(TakePosted<Report>(message, lParam));
        return 0;
    case WM_LAUNCHER_AUTO_UPGRADE:
        return StartUpgradeProgram(UPGRADE_AUTO);
    case WM_LAUNCHER_3DMODEL_UPGRADE:
        return StartUpgradeProgram(UPGRADE_3DMODEL);
    case WM_LAUNCHER_BITMAP_UPGRADE:
        return StartUpgradeProgram(UPGRADE_BITMAP);
    case WM_LAUNCHER_IGNORED_3:
    case WM_LAUNCHER_IGNORED_7:
        return 0;
    default:
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
}
