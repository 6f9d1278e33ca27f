// The main dialog: the 640 by 480 pendant screen (the layout window) under a 56-pixel strip of switch
// buttons. It places itself from [POS] of "PP.INI", starts and stops the controller link and the
// file-transfer library, owns the key sheet, emulates the mode key and the switches with the strip,
// shows the controller's switch and lamp states on it, reports its life to the launcher's window and
// runs the close sequence. Its input filter sees every key and mouse message of the program and, from
// its state-flag word, decides what reaches the pendant screen and which key mask the link applies.
#pragma once
#include "VpxMain/app/CHwButton.h"
#include "VpxMain/hosted/C3DDataLink.h"
#include "VpxMain/input/portable/IKeySheetOwner.h"
#include "VpxMain/layout/ILayoutOwner.h"
#include "VpxMain/link/LinkRoles.h"
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

class CAppRemote;

#include <cstdint>
#include <memory>
#include <vector>

class CKeySheet;
class CLayoutMng;

class CVpxMainDlg : public CDialog, public ILayoutOwner, public IRemoteServerHost, public IKeySheetOwner {
public:
    // link: the views of the program's link (its application object's).
    explicit CVpxMainDlg(LinkViews link);
    ~CVpxMainDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    HWND GetOwnerWindow() const override { return m_hWnd; }

    // Reports to the launcher's window (WM_COPYDATA, 100 ms per try, five tries). 0 when one try was
    // delivered; -1 without a launcher window or when none was.
    int SendParentData(uint32_t code, uint32_t size, const void* data) override;
    void SendParentOwnHandle() override;
    void SendParentClosing();
    // Reports the end (request code) to the launcher; when delivered, closes the "Pendant Window" and
    // posts WM_CLOSE to the dialog. The result of the send.
    int RequestParentExit(int32_t request) override;
    // Ends the program after a program error (reported as 0x4001 or 0x4002).
    void ExitProgram();

    // Link events, called by the layout window.
    void OnStatusByte(uint8_t byte) override;
    void OnLamps() override;
    void SetSheetLamps(uint32_t lampWord) override;
    void RepaintKeySheet() override;
    void SetMovePermission(uint8_t permission) override;
    // The 3D view server's link: started with the first 3D command, which it then passes on.
    int Start3DDisplayServer() { return m_3dLink.StartServer(m_hWnd); }
    void Send3DData(uint16_t code, const uint8_t* record) override { m_3dLink.Send(code, record, m_hWnd); }

    // Start-up state, kept for the layout window.
    void ResetState() override;
    void EndStartUp() override;
    int IsStartingUp() const override { return m_startingUp; }
    void SetReadyPending(int value) override { m_readyPending = value; }
    int IsReadyPending() const override { return m_readyPending; }
    // The state-flag word that the input filter reads (bits 0x0001 to 0x1000).
    void SetStateFlag(uint32_t bits, bool on) override {
        m_stateFlags = on ? (m_stateFlags | bits) : (m_stateFlags & ~bits);
    }
    uint32_t GetStateFlags() const override { return m_stateFlags; }

    // Key modes: the state (0 to 8) chooses the key mask of the link. A request is a state, -1 (keep)
    // or -2 (the previous state).
    void SelectKeyMode(int request) override;
    // Forgets the state and uses the two key words as the mask.
    void ResetKeyMode(const uint32_t* words) override;
    void SetInputActive(int value) override;
    void SetBusy(int on) override;
    // -1 while input is active, else starts the emulated key pulse (Shift, then Tab) and gives 0.
    int StartKeyPulse() override;
    int GetKeyMode() const { return m_keyModeState; }
    int GetPreviousKeyMode() const { return m_previousKeyModeState; }
    void PostLockedInput();
    // The remote-operation server's connection state; 0 without the server.
    int IsRemoteConnected() const;
    int IsHoldTimerArmed() const { return m_holdTimerArmed; }

    // The remote-operation server's hosting window (owned; the close sequence ends the server before it
    // deletes the window) and the 3D display link's server window, shared block and mutex. ResetState
    // keeps them, so that the close sequence can still end what they refer to.
    // Starts the server: 0, or -1 when it could not start (the window is gone again).
    int CreateRemoteServerWindow() override;
    void DestroyRemoteServerWindow() override;
    // A hosting window made elsewhere (a test's, without the program); owned from here on.
    void AdoptRemoteServer(CAppRemote* server);
    CAppRemote* GetRemoteServerOwner() const { return m_remoteServer.get(); }
    // The hosting window ("PP RemoteServer Window"), 0 without one.
    void NotifyRemoteServer(int kind) override;
    // 1 while the hosting window exists.
    int GetRemoteFlag() const override { return m_remoteServer ? 1 : 0; }
    C3DDataLink& Get3DLink() { return m_3dLink; }

    // Key sheet.
    void CreateKeySheet();
    void ShowKeySheet(int command);
    void ToggleKeySheet();
    void DestroyKeySheet();
    void SetKeySheetLanguage(int language) override;
    CKeySheet* GetKeySheet() const { return m_keySheet; }
    int IsKeySheetShown() const { return m_keySheetShown; }

    // Safety confirmation: 0 go on, -1 stop. The first asks in the teach position only; the second is the
    // gate of a robot move with Ctrl held (PassRobotMoveSafety), for the strip and the key sheet alike.
    int ConfirmSafetyArea();
    int ConfirmRobotMove() override;
    void StampSafetyTime();
    bool IsOfflineRun() const override;
    uint8_t GetSheetPendantKind() const override;
    void ClearSafetyTime() { m_safetyStamp = 0; }
    int64_t GetSafetyStamp() const { return m_safetyStamp; }

    CLayoutMng* GetLayoutWindow() const { return m_layout; }
    CHwButton& GetStripButton(int id);
    int GetCloseCount() const { return m_closeCount; }

    // The "FileVersion" item of the program's version resource (empty when missing).
    static CString GetFileVersion();

    static constexpr int kStripHeight = 56;
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;
    static constexpr UINT kLayoutWindowId = 2;
    static constexpr UINT_PTR kHoldTimer = 19;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    void OnClose() override;
    void OnMove(int x, int y) override;
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
    // Enter and Esc belong to the pendant's keys: the dialog ends only through its close sequence,
    // a failed link start or ExitProgram.
    void OnOK() override {}
    void OnCancel() override {}
    // One try of a report to the launcher (WM_COPYDATA within 100 ms); true when it was answered. The one
    // place a try is sent, so that a test counts the tries here: a try whose time ran out before the
    // launcher's thread took it is withdrawn, and the launcher never sees it.
    virtual bool SendReportTry(HWND launcher, COPYDATASTRUCT& copy);

private:
    void LayoutSwitchStrip();
    void PlaceWindow();
    void CreateLayoutWindow();
    void StartFileTransferLibrary();
    void StopFileTransferLibrary();
    void SavePosition();
    void ApplyMoveButtonRule();
    int WarningBox(int captionId, int textId, UINT buttons);
    bool IsInTeachPosition() const;
    // The Yes/No question whether the safety area is clear; true on Yes.
    bool AskSafetyQuestion();
    // The close's questions: false when a transfer runs (the operator is told) or on-line the operator
    // keeps the link.
    bool AskToClose();
    // The modal dialogs and message boxes open on this thread.
    std::vector<HWND> OpenModalDialogs() const;
    void EndModalDialog(HWND dialog);
    // The disconnection, [POS], the launcher's reports, the screen's and the link's end: once.
    void RunCloseSequence();

    void OnModeKey(uint32_t code);
    void OnRobotMove();
    void OnPushKeySwitch();
    void OnPowerSwitch();
    void OnToggleSwitch();

    HWND m_launcher = nullptr;
    HICON m_icon = nullptr;
    CLayoutMng* m_layout = nullptr;
    int m_startingUp = 1;
    int m_readyPending = 1;
    uint32_t m_stateFlags = 0;
    int m_keyModeState = -1;
    int m_previousKeyModeState = -1;
    int m_upDownUsed = 0;
    HCURSOR m_savedCursor = nullptr;
    int m_inputMaskFlag = 0;
    int m_holdTimerArmed = 0;
    int m_remoteStateSeen = 0;
    int m_tabFilter = 1;
    int m_windowX = 0;
    int m_windowY = 0;
    int m_keySheetShown = 0;
    int m_robotMoveLamp = 0;
    int m_powerLamp = 0;
    uint8_t m_switchByte = 0;
    uint8_t m_movePermission = 0;
    CBitmap m_sheetHidden;
    CBitmap m_sheetShown;
    int m_exitBegun = 0;
    int m_closeCount = 0;
    CHwButton m_remote, m_play, m_teach, m_robotMove, m_pushKeySwitch, m_powerSwitch, m_toggleSwitch,
        m_sheetButton;
    LinkViews m_link;
    CKeySheet* m_keySheet = nullptr;
    uint32_t m_sheetLamps = 0;
    int64_t m_safetyStamp = 0;
    struct RemoteServerDeleter {
        void operator()(CAppRemote* server) const;
    };
    std::unique_ptr<CAppRemote, RemoteServerDeleter> m_remoteServer;
    C3DDataLink m_3dLink;
};
