// The hidden hosting window of the remote-operation server: it starts the server, learns its window,
// keeps a liveness exchange with a watchdog, lets the operator admit a client, replays the client's keys
// into the pendant and the key bits, and reports the connection to the controller. Only the process it
// started is listened to, and every send to it is bounded, so a hung or foreign server cannot block or
// drive the pendant. The client's input is rebuilt by the input planner (the pendant's keys and clicks on
// its own windows only, all let go when the client leaves), and the operator's answer is taken from the
// question dialog itself, never from a message that another process could post.
#pragma once
#include "VpxMain/hosted/CAppCustom.h"
#include "VpxMain/link/LinkRoles.h"
#include "VpxMain/remote/portable/RemoteInputPlanner.h"
#include "VpxMain/remote/portable/RemoteServerRules.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CRemotePermissionDlg;
class CFont;

// The liveness thread's report that the server did not take a probe in time.
inline constexpr UINT WM_PP_REMOTE_ALIVE_LOST = 0x8150;

// What the hosting window needs of the main dialog and the platform; tests replace the platform parts.
struct RemoteServerHost {
    HWND mainWindow = nullptr;
    // The main dialog selects its key mode again (the remote bitmap replaces or returns the local keys).
    std::function<void()> reselectKeyMode;
    // Whether the main menu has the focus (remote Space and arrows then set no key bits).
    std::function<bool()> mainMenuFocused;
    std::function<UINT(UINT, INPUT*)> sendInput;
    // Whether the pendant is in front and which window lies under a point; no input is injected without it.
    std::shared_ptr<const remote::IRemoteInputScreen> screen;
    std::function<void(const uint8_t (&)[8])> setKeyBitmap;
    std::function<void(uint32_t)> enableKeyBitmap;
    // The link's mode switch, which the permission question (an alert) reads; it outlives the server.
    ILinkModeSwitch* modeSwitch = nullptr;
    std::function<void(const std::array<uint8_t, remote::kReportRecordBytes>&)> report;
    uint32_t aliveMs = 2000;
    uint32_t watchdogMs = 20000;
    uint32_t askMs = 10000;
    uint32_t sendBoundMs = 2000;
    uint32_t releaseDelayMs = remote::kReleaseDelayMs;
};
// The platform's parts: SendInput, the screen, the link's remote key bitmap and mode switch (of link,
// which outlives the server), REQ_REMOTE_USERS sub-code 3.
RemoteServerHost DefaultRemoteServerHost(HWND mainWindow, LinkViews link);

class CAppRemote : public CAppCustom {
public:
    static constexpr UINT_PTR kWatchdogTimer = 22;
    static constexpr UINT_PTR kPermissionTimer = 24;
    // Ends the releases that follow a client's presses (RemoteServerHost::releaseDelayMs).
    static constexpr UINT_PTR kReleaseTimer = 25;

    explicit CAppRemote(RemoteServerHost host);
    ~CAppRemote() override;

    // Under the main dialog, titled "PP RemoteServer Window".
    int CreateRemoteWindow(CWnd* parent);
    // Starts "Quorvanex.exe" from the program folder's DiskOnChip\Quorvanex\ with "/L<language> /H<window>".
    int StartApp() override;
    // Also for a server that never started: every connection ends, the server is told to end, and the
    // login users leave the settings file.
    void EndServer();
    HWND GetServerWnd() const { return m_serverWnd; }
    int IsRemoteConnected() const { return m_connected ? 1 : 0; }
    int GetExtraFlag() const { return 0; }
    void NotifySettingChanged(int kind) override;
    // A bounded WM_COPYDATA to the server; false without a server window or when it did not answer.
    bool SendServer(uint32_t code, uint32_t length, const void* data);
    // Lets a test stand in for the started server process.
    void AdoptServerProcess(DWORD processId) { m_processId = processId; }
    bool IsLivenessRunning() const { return m_aliveThread != nullptr; }
    bool IsAsking() const { return m_permission != nullptr; }
    HWND GetPermissionWnd() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    void OnServerCode(uint32_t code, const uint8_t* data, size_t length);
    void OnServerUp(HWND window);
    void OnConnectRequest(const remote::ConnectRequest& request);
    void OnClientInput(const std::vector<remote::RemoteInput>& records);
    void OnAliveAnswer(const remote::AliveAnswer& answer);
    void OnAlertClosed(int button);
    void OnWatchdog();
    void AskPermission();
    void ClosePermission();
    void SetRemoteConnected(bool connected, int flag);
    void ReportRemoteState(uint16_t state, const std::string& client);
    void Inject(const std::vector<remote::Injection>& records);
    void StartWatchdog();
    void StartLiveness();
    void StopLiveness();
    void HandBitmap();

    RemoteServerHost m_host;
    HWND m_serverWnd = nullptr;
    bool m_connected = false;
    bool m_watchdog = false;
    uint8_t m_bitmap[8] = {};
    remote::RemoteReporter m_reporter;
    std::string m_pendingClient;
    std::string m_client;
    remote::RemoteInputPlanner m_planner;
    // The releases of the last presses and the injections after them, due when kReleaseTimer fires or
    // before anything else the client sends.
    bool m_releasePending = false;
    bool m_releaseMainMenu = false;
    std::vector<remote::RemoteInput> m_pendingReleases;
    std::vector<remote::Injection> m_pendingLater;
    void FinishRelease();
    std::unique_ptr<CRemotePermissionDlg> m_permission;
    std::unique_ptr<CFont> m_permissionFont;
    HANDLE m_aliveThread = nullptr;
    HANDLE m_aliveStop = nullptr;
    // Set by the liveness thread alone: its lost-server message counts only with it.
    std::shared_ptr<std::atomic<bool>> m_aliveLost;
};
