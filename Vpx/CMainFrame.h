// The launcher's frame window: "Vpx", a 640 x 480 client area without menu or sizing border, one page
// at a time (a new view on every switch), and the one place where errors reach the operator.
#pragma once
#include "Vpx/ILauncherSteps.h"
#include "Vpx/portable/LauncherError.h"
#include "classlib/CFrameWnd.h"
#include "shared/HeldProcess.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CVpxConnectController;
class CVpxDoc;
class CViewMain;

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    static constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

    CVpxDoc* GetLauncherDoc() const { return m_doc; }
    CViewMain* GetActivePage() const;
    // Builds the page anew as the active view; other numbers do nothing.
    void ShowPage(int page);
    // Tells the operator what the code means (message window by its class), then the start page.
    void ReportError(LauncherError code);
    // The steps behind WM_LAUNCHER_DISCOVER and WM_LAUNCHER_CONNECT (nullptr: the frame's own).
    void SetSteps(IControllerDiscovery* discovery, IControllerConnection* connection);
    // Where the programs are started from (the launcher's folder unless a test gives another, with the
    // trailing backslash) and the controller's port of the connection check (a test's stand-in
    // controller shares the host).
    void UseProgramFolder(const wchar_t* folder);
    void UseControllerPort(uint16_t port);

    // The connection sequence: the check with the chosen controller, then the start it asks for
    // (how: 0, or ERR_RESTART_MAINTENANCE when the controller was told to restart in maintenance mode).
    void OnConnectStart(WPARAM how);

    // 0 hides the frame and takes it off the task bar; 1 shows it on the task bar again.
    void ShowLauncher(int show);
    // WM_COPYDATA {code, no data} from the frame; the window's answer, or 0 when it is gone or hung. A send
    // that fails is traced with the system's reason.
    LRESULT SendCopyData(HWND window, uint32_t code);
    // The send behind SendCopyData (SendMessageTimeoutW): a test applies through it a rule of Windows that
    // Wine does not (a program of a higher integrity level refuses our messages); nullptr puts the
    // system's back.
    using CopyDataSend = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR);
    static void SetCopyDataSendForTest(CopyDataSend send);

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data) override;
    BOOL OnCreateClient(CREATESTRUCTW* cs, CCreateContext* context) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LauncherError OnDiscover(WPARAM quiet);
    // The controller told to restart, found again by its address within 20 discoveries.
    LauncherError FindRestartedController();
    // A controller that is disconnecting its pendant: its record read anew after a pause.
    void RefreshDisconnecting();
    LauncherError CheckConnection();
    bool AskVersion();
    // 1 when the main program was started; 0 with ERR_MAIN_RUNNING when one already runs (here or in
    // another user's session), or ERR_MAIN_NOT_STARTED.
    int StartMainProgram(LauncherError* code);
    // A report of another program, queued by OnCopyData for the frame's own time.
    struct Report {
        uint32_t code;
        DWORD senderProcess;
        std::vector<uint8_t> data;
    };
    void OnLauncherRequest(std::unique_ptr<Report> report);
    // Whether the sending process may send this code at all.
    // Holds a started program (after dropping those that have ended) so that it may report.
    void KeepStartedProcess(DWORD process);
    bool MaySend(DWORD process, uint32_t code) const;
    int RunUpgradeTool(LauncherError* code);
    // The upgrade programs other programs ask for, started from the program folder's "DiskOnChip".
    enum UpgradeProgram { UPGRADE_AUTO, UPGRADE_3DMODEL, UPGRADE_BITMAP, UPGRADE_PROGRAMS };
    LauncherError StartUpgradeProgram(UpgradeProgram program);
    // The first five switches: the command line of the upgrade tool and programs.
    std::wstring HostArguments() const;

    CVpxDoc* m_doc = nullptr;
    std::unique_ptr<IControllerDiscovery> m_ownDiscovery;
    std::unique_ptr<IControllerConnection> m_ownConnection;
    IControllerDiscovery* m_discovery;
    IControllerConnection* m_connection;
    bool m_socketsStarted = false;
    std::unique_ptr<CVpxConnectController> m_connectSockets;
    CString m_programFolder;
    // Connection checks in a row that found the controller disconnecting its pendant.
    int m_disconnectRetries = 0;
    // The last request code the main program reported (0: none since the last check).
    int32_t m_lastRequest = 0;
    // The processes the frame started: only they report, each only its own codes.
    // Each is held open while it is trusted, so that its id cannot pass to another process.
    HeldProcess m_mainProcess;
    HeldProcess m_upgradeProcesses[UPGRADE_PROGRAMS];
    std::vector<HeldProcess> m_startedProcesses;
    // A discovery or connection runs: the frame takes no input and refuses another one.
    bool m_busy = false;
    // A page asked for while a discovery or a connection runs (its waits dispatch messages): shown once it
    // has ended, so that no page is made from a list being written nor the view of the running step
    // destroyed under it. wParam and lParam of WM_LAUNCHER_PAGE; the last one asked for.
    std::optional<std::pair<WPARAM, LPARAM>> m_pageAfterBusy;
};
