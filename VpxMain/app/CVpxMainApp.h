// The main program's application object: one copy at a time, the launcher's command line, the user,
// transfer and settings folders, [Settings] of "VpxMain.ini", and the small program-wide states that
// many windows read.
#pragma once
#include "classlib/CWinApp.h"

#include "VpxMain/app/portable/SwitchScan.h"
#include "VpxMain/link/CControllerLink.h"
#include "ui/base/IPendantApp.h"

// [Settings] of "VpxMain.ini" in the settings folder.
struct StartupSettings {
    int debugPrint = 0;
    int beepRegInst = 1;
    int beepAlarm = 1;
    int beepError = 1;
};

class CVpxMainApp : public CWinApp, public IPendantApp {
public:
    CVpxMainApp();
    ~CVpxMainApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    void SetKeyHeld(int code, int value) override;
    int IsKeyHeld(int code) const override;
    void SetMessageLock(int value) override { m_messageLock = value; }
    int GetMessageLock() const override { return m_messageLock; }
    int IsErrorDialogShown() const override { return m_errorDialogShown; }
    void SetErrorDialogShown(int value) override { m_errorDialogShown = value; }
    void SetPanelPressed(int value) override { m_panelPressed = value; }
    int IsPanelPressed() const override { return m_panelPressed; }
    void SetReducedMenu(int value) override { m_reducedMenu = value; }
    int IsReducedMenu() const override { return m_reducedMenu; }
    uint8_t GetPendantKind() const { return m_pendantKind; }
    uint8_t GetControllerType() const { return m_controllerType; }
    void SetKeyModeState(int state) { m_keyModeState = state; }
    int GetKeyModeState() const { return m_keyModeState; }
    void SetClosing(int value) { m_closing = value; }
    int IsClosing() const { return m_closing; }
    bool IsOffline() const { return m_offline == 1; }
    void ExitProgram() override;
    // The program's controller link, made with the application and registered as the program's link
    // (ControllerLink.h) for as long as the application lives.
    CControllerLink& Link() { return m_link; }

    // Reads [Settings] of the given file; a missing file or key gives the default.
    static StartupSettings ReadStartupSettings(const CString& file);

    // Folders: the user folder (current directory), its "PC-HDD", the settings folder and the program
    // folder (the last two end with a backslash).
    CString m_userFolder;
    CString m_transferFolder;
    CString m_settingsFolder;
    CString m_programFolder;
    int32_t m_offline = 0;
    int m_debugPrint = 0;
    CString m_controllerName;

    // The launcher's window from /H, for the main dialog's reports; 0 = none.
    uint32_t m_launcherWindow = 0;

private:
    void PrepareFolders();
    void ReadSettings();

    // A member, not a heap object: its memory lasts as long as the program's, also for link threads
    // still running when the program ends without stopping them.
    CControllerLink m_link;
    HANDLE m_instanceMutex = nullptr;
    int m_mainMenuKeyHeld = 0;
    int m_panelKeyHeld = 0;
    int m_tabHeld = 0;
    int m_key0Held = 0;
    int m_messageLock = 0;
    int m_errorDialogShown = 0;
    int m_panelPressed = 0;
    int m_reducedMenu = 1;
    int m_keyModeState = -1;
    int m_closing = 0;
    uint8_t m_pendantKind = 0x53;
    uint8_t m_controllerType = 0;
    bool m_timerPeriodSet = false;
};

// The one application object.
CVpxMainApp& VpxApp();
