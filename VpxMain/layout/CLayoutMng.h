// The layout window "Programming Pendant": the pendant screen below the switch strip. It owns the screen
// areas in a table by area number (0 main menu, 1 pull-down menu, 2 status area, 3 general area,
// 4 message area, 5 and 7 launcher menus, 6 simple menu), the shared 640 by 960 frame image the panels
// copy their backgrounds from, the interface panel, the error, alert and wait dialogs, the text display
// and the external-program managers, and decides which area holds the focus. It receives every
// controller command (WM_LINK_COMMAND), every link event (WM_LINK_EVENT) and every panel message of the
// WM_APP range, and turns them into area calls, requests to the controller, key modes and key entries.
//
// Once a link loss, a controller-requested disconnection or the program's exit has begun (the exit
// flag), controller commands and panel messages are ignored; whatever they carry is still freed.
#pragma once
#include "VpxMain/base/portable/ILayoutPanels.h"
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/generalarea/portable/ManualMenuFile.h"
#include "VpxMain/layout/ILayoutOwner.h"
#include "VpxMain/layout/LayoutComponents.h"
#include "VpxMain/layout/portable/CLayoutFocus.h"
#include "VpxMain/layout/portable/LayoutRecords.h"
#include "VpxMain/layout/portable/MenuIcons.h"
#include "VpxMain/link/LinkRoles.h"
#include "classlib/CWnd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDialog;
struct PresetPlan;
class CWaitDlg;
class RecordView;

// One record per area of the table.
struct ScreenAreaRecord {
    int32_t focusable = 0;
    // Area 0: 1 while the main menu is shown. Area 6: the open request while the simple menu is open.
    int32_t state = 0;
};

class CLayoutMng : public CWnd,
                   private IFocusAreaTable,
                   private IFocusScreenState,
                   private IFocusOwnerState,
                   private IFocusKeyModes,
                   private IFocusMenus,
                   private IFocusGeneralPlace,
                   private IFocusMessages,
                   private ILayoutPanels {
public:
    // owner: the main dialog; remoteServer: the host of the remote-operation server, null for none;
    // link: the views of the program's link (all of them: the window sends keys and screen state, reads
    // the lamps and the controller's records, controls the connection and starts programs with the
    // addresses).
    CLayoutMng(ILayoutOwner* owner, IRemoteServerHost* remoteServer, LinkViews link);
    ~CLayoutMng() override;

    // The views of the program's link, for the parts it makes (the general area, the alert, the external
    // programs).
    LinkViews LinkViewsOf() const { return m_link; }
    // What the general area asks of the other panels.
    ILayoutPanels& PanelsOf() { return *this; }

    static constexpr int kImageWidth = 640;
    static constexpr int kImageHeight = 480;
    static constexpr UINT_PTR kPulldownTimer = 1;
    static constexpr UINT_PTR kAreaButtonTimer = 2;
    static constexpr UINT kAreaButtonGuardMs = 400; // a second area button within it sends nothing
    static constexpr UINT_PTR kReconnectTimer = 4;
    // After a dropped double choice of the pull-down bar its next records wait this long.
    static constexpr UINT_PTR kPulldownHoldTimer = 5;
    static constexpr UINT kPulldownHoldMs = 300;
    static constexpr UINT kReconnectPeriodMs = 1000;

    // Construction and teardown.
    void InitLayout();
    void ReleaseLayout();
    CDC* GetBackgroundSource() { return m_bufferDC.GetSafeHdc() ? &m_bufferDC : nullptr; }
    CDC* GetStartupPicture() { return m_startupDC.GetSafeHdc() ? &m_startupDC : nullptr; }

    // The area table.
    bool HasArea(int area) override;
    int32_t GetAreaState(int area) const;
    void SetAreaState(int area, int32_t value);
    ILayoutMainMenu* MainMenu() const { return m_mainMenu.get(); }
    ILayoutPulldown* Pulldown() const { return m_pulldown.get(); }
    // The general area's active slot (the dialogs' label heights), or null.
    IGeneralAreaActiveSlot* GeneralAreaSlot() const { return m_generalArea ? m_generalArea.slot : nullptr; }
    ILayoutLauncherMenu* Launcher() const { return m_launcher.get(); }
    ILayoutIfPanel* IfPanel() const { return m_ifPanel.get(); }

    // Services of the interface panel: the blinking of a button of launcher area 5, and the general
    // area's button mode.
    void SetLauncherButtonState(int button, int on);
    void SetGeneralAreaActive(int value);
    CWaitDlg* WaitDialog() const { return m_waitDlg.get(); }

    // Focus.
    int GetCurrentArea() const { return m_focus.GetCurrentArea(); }
    int SetFocusArea(int area) { return m_focus.SetFocusArea(area); }
    void ResolveFocusArea(int wanted) { m_focus.ResolveFocusArea(wanted); }
    int FocusNextArea() { return m_focus.FocusNextArea(); }
    int EnterArea(int area, int activate, int explicitRequest) {
        return m_focus.EnterArea(area, activate, explicitRequest);
    }
    int LeaveArea(int area, int explicitRequest) { return m_focus.LeaveArea(area, explicitRequest); }
    int NextFocusableArea(int area) { return m_focus.NextFocusableArea(area); }
    int GetAreaKeyMode() override;

    // Screen layout.
    void ShowMainMenu(int show);
    // The main-menu area on the screen: the panel's client origin, 640 pixels wide and as high as the
    // menu's height property; false without a main-menu panel.
    bool GetMainMenuScreenArea(RECT* area) const;
    void ToggleMainMenu();
    void ShowSimpleMenu(int value);
    void ToggleSimpleMenu();
    void LayoutGeneralArea();
    void LayoutGeneralAreaFixed();
    void UpdateAllAreas();
    void SetLayoutFlag(uint8_t bits, int set);
    uint8_t GetLayoutFlags() const { return m_layoutFlags; }

    // Relays of the main dialog's input filter.
    int OnTouchDown(HWND window, int x, int y);
    void CancelTouchInput();
    int OnTouchUp(int x, int y, int flag);
    void CancelTouchGesture();
    void ForwardButtonUp(const MSG& msg);
    void PressPanelKey(UINT message);
    CWnd* GetActiveAreaPopup();

    // Controller commands and link events.
    // lparam: the token of what the link queued (LinkEvents.h); wparam only for the trace of a forged one.
    LRESULT OnControllerCommand(WPARAM posted, LPARAM token);
    LRESULT OnInternalRequest(WPARAM number, LPARAM token);
    void PrepareExit();
    int IsExiting() const { return m_exitFlag; }
    int OpenErrorDialog(const uint8_t* record);
    void SendErrorLine(const uint8_t* record);
    void ShowIfPanel(int command, int window);
    int IsIfPanelAvailable(int mode);
    // P13: how a lost link and a program error are reported to the launcher.
    int GetReportStyle() const { return m_params.p[13]; }
    uint8_t GetStartupParamByte() const { return m_params.p[13]; }
    const StartupParams& GetStartupParams() const { return m_params; }
    uint16_t GetUserLevel() const { return m_userLevel; }
    int GetReconnectMode() const { return m_reconnectMode; }
    void RunReconnection();

    // Panel messages and requests.
    void SetModalDialog(CDialog* dialog);
    void ClearModalDialog(INT_PTR result);
    int GetModalDialog(CDialog** dialog);
    // Runs a dialog of the operator modally, registered, with the focus given back afterwards.
    INT_PTR RunModalDialog(CDialog& dialog, bool closesSimpleMenu);
    // The same frame around a dialog that another area runs: run answers the dialog's result.
    INT_PTR RunInDialogFrame(CDialog& registered, bool closesSimpleMenu, const std::function<INT_PTR()>& run);
    void ShowAlertDialog(int lines, int buttons, int text1, int text2, int text3, int text4, int button1,
                         int button2, int points);
    int CancelInputForMenu();
    int CancelIfPanelInput();
    void IfPanelButton(UINT message);
    int GetPulldownAnswerState() const { return m_pulldownAnswer; }
    int GetLauncherEnabled() const { return m_launcherEnabled; }
    int GetMainMenuWanted() const { return m_mainMenuWanted; }
    int GetPulldownSkip() const { return m_focus.GetPulldownSkip(); }
    int GetButtonSize(int target) const { return target >= 0 && target < 3 ? m_buttonSize[target] : 0; }

    // Operations of the program and manual functions that the routing reaches.
    void StartExternalApplication(int flag);
    void ActivateExternalApplication(int on);
    void DeactivateExternalApplication();
    void CloseTextDisplay();
    void CancelOpenDialog();
    void RunAutoStartProgram(int type);
    int TestStartupFlag(uint32_t mask) const;
    int TestStartupMode(int type) const;
    void ReadLinkOption();
    void ReadMovePermission();

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    int OnCreate(CREATESTRUCTW* cs) override;
    void OnDestroy() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnTimer(UINT_PTR id) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The roles of the focus rules (LayoutFocusRoles.h).
    bool IsFocusable(int area) override;
    bool HasOwner() override { return m_owner != nullptr; }
    uint32_t StateFlags() override;
    bool MessageLock() override;
    bool IsReducedMenu() override;
    uint8_t LayoutFlags() override { return m_layoutFlags; }
    void SelectKeyMode(int mode) override;
    bool IsMainMenuShown() override;
    bool IsGeneralAreaVisible() override;
    bool HasLiveContentWindow() override;
    bool HasIfPanel() override { return m_ifPanel != nullptr; }
    bool IsIfPanelVisible() override;
    bool HasActiveMessages() override;
    void ActivateMainMenu() override;
    void DeactivateMainMenu() override;
    void ActivatePulldown(int activate) override;
    void DeactivatePulldown() override;
    void ClearPulldownAnswer() override { m_pulldownAnswer = 0; }
    void ActivateIfPanel() override;
    void DeactivateIfPanel() override;
    void CancelIfPanelValueInput() override;
    int EnterGeneralArea(uint16_t entryWord) override;
    int LeaveGeneralArea(uint16_t entryWord) override;
    void ActivateMessageArea() override;
    void DeactivateMessageArea() override;
    void ActivateSimpleMenu() override;
    void CloseSimpleMenu() override { ShowSimpleMenu(0); }
    void NotifyAlertDialog() override;

    // The general area's view of the panels.
    int32_t GetPulldownBarHeight() override;

    // Construction.
    void BuildAreas();
    void DrainPendingRecords();
    void SetMainMenuArea(int show);

    // Controller commands.
    void RouteCommand(uint16_t code, const uint8_t* record);
    void OnGeneralAreaCommand(uint16_t code, const uint8_t* record);
    void OnPendantStyle(const uint8_t* record);
    void OnUserMenu(uint16_t code, const uint8_t* record);
    void OnMainMenuCommand(uint16_t code, const uint8_t* record);
    void OnStartupUnlock();
    void OnPulldownCommand(uint16_t code, const uint8_t* record);
    void RunAutoStartStep();
    void CreateIfPanel();
    void ShowLauncherMenu();
    void OnProgramRun(const uint8_t* record);
    void OnTextCommand(uint16_t code, const uint8_t* record);
    void OnInputStart(uint16_t code, const uint8_t* record);
    void OnInputEnd(uint16_t code, const uint8_t* record);
    void AfterInputEnd();
    void OnInstructionRequest(uint16_t code, const uint8_t* record);
    void OnErrorDialogCommand(uint16_t code, const uint8_t* record);
    void OnIfPanelCommand(uint16_t code, const uint8_t* record);
    void CommandMultiWndControll(uint16_t code, const uint8_t* record);
    void OnLinkState(int32_t state);
    void OnLinkText(const wchar_t* text);
    void OnWaitScreen(uint8_t value);
    void ShowMessageBox(int mode);
    int LockMainMenu(const uint8_t* record);
    // The menu, message and status packets: decoded into their components once those exist.
    void DecodeTopMenuInfo(const uint8_t* record);
    void DecodeTopMenuDisplay(const uint8_t* record);
    void DecodeSubMenuInfo(const uint8_t* record);
    void DecodeSubMenuDisplay(const uint8_t* record);
    void DecodePulldown(const uint8_t* record, int topCaptions);
    void DecodeMessageInfo(const uint8_t* record);
    void DecodeStatusData(const uint8_t* record);

    // Panel messages.
    LRESULT OnLayoutRequest(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLayoutCommand(WPARAM sub, LPARAM value);
    LRESULT OnInputResult(const InputResult* result);
    LRESULT OnMainMenuEvent(WPARAM event, LPARAM record);
    void OnMenuItemExecuted(int32_t item, int32_t subItem, int32_t data);
    LRESULT OnPulldownEvent(WPARAM event, LPARAM record);
    LRESULT OnStatusAreaEvent(WPARAM event);
    LRESULT OnMessageAreaEvent(WPARAM event);
    LRESULT OnLauncherEvent(WPARAM event, LPARAM button);
    LRESULT OnSimpleMenuEvent(WPARAM event, LPARAM record);
    LRESULT OnRaiseMain(WPARAM event);
    LRESULT OnAlertClosed(LPARAM button);
    LRESULT OnErrorDialog(WPARAM wParam);
    LRESULT OnLockedInput(WPARAM wParam);
    LRESULT OnReopenError();
    LRESULT OnExtApp(WPARAM code, LPARAM value);
    void DestroyAlertDialog();

    // Menu settings, launcher commands, questions and the language switch.
    int AskQuestion(int textId, int type);
    void ShowAssistMenu();
    void RunProgramCommand(int program);
    void RunLauncherCommand(int subItem);
    void StartLauncherProgram(int subItem);
    void OnDisplaySetup(int subItem);
    void ChangeFont();
    void ChangeButtonSize();
    void ChangeWindowPattern();
    // 1 when the touch settings dialog ended with OK.
    int ShowTouchSettings();
    void OnRemoteMaintenance(int subItem);
    // The remote-operation server's settings file and questions.
    int WriteLoginUsers(int enable);
    int EditServerAppSettings();
    INT_PTR AskRemoteServer(int mode, int textId, int* startResult);
    int GetRemoteFlag() const { return m_remoteServer ? m_remoteServer->GetRemoteFlag() : 0; }
    void NotifyRemoteServer(int kind) {
        if (m_remoteServer) m_remoteServer->NotifyRemoteServer(kind);
    }
    void OpenManualViewer();
    void BuildDisplaySetupMenu();
    void OnManualMenuSetting();
    void ApplyMenuStyle(const uint8_t* record);
    void EnableOneTouchButton(int enable);
    // Shows the one-touch program's title (a given one is kept) while the start-up parameters ask for it.
    void SetOneTouchTitle(const wchar_t* title);
    void UpdateOneTouchTitle();

public:
    // Button sizes of the menus (target 0 main menu, 1 pull-down bar, 2 instruction list).
    int ReadButtonSetting(int target, const char* key);
    void WriteButtonSetting(int target, const char* key, int value);
    void ReadButtonSettings();
    void ApplyButtonSettings();
    void SetMainMenuPreset();
    void SetPulldownPreset();
    void ApplyInstListButtons();
    void ApplyMainMenuButtons();
    void ApplyPulldownButtons();
    void ApplyButtonSetting();
    void RestoreDefaultLayout();
    // The writes of a size preset to the areas that exist.
    void ApplyPresetWrites(const PresetPlan& plan);

    // Language: the controller's language number (a number outside the table reads ENGLISH).
    void OnLanguageEvent(int number);
    void ApplyLanguage(int number);
    void OpenLanguageFile(const wchar_t* fileName);
    void SwitchLanguage();
    void UpdateProgramTitles();
    static int GetLanguageIndex(int number);
    static CString GetLanguageFontFace(int number);
    static CString GetLanguageFileName(int number);
    static CString GetLanguageName(int number);
    static int GetLanguageCharBytes(int number);
    int GetManualFlags() const;
    uint16_t GetExtAppTimeout() const { return m_params.w1; }

    // The external application and the manual viewer beside the screen (CLayoutMngExternal.cpp).
    void RestoreAreaAfterExtApp();
    int StartPdfViewer(const std::u16string& name);
    int CheckPdfViewer();
    static int FileExistsEither(const std::wstring& first, const std::wstring& second, int alsoSecond);
    static std::wstring MakeUsbManualPattern(int language);
    static std::wstring MakeUsbMakerManualPattern();
    int LoadManualMenuFile();
    int SaveManualMenuFile();
    int DeleteManualMenuFile();
    int LoadManualMenu();
    // Fills the manuals' sub-menu once while manuals are available; ForgetManualMenu makes the next call
    // build it again.
    void BuildManualMenu();
    void ForgetManualMenu() { m_manualMenuState = 0; }
    void DoAlertDialog(int type, int textId, int value);
    // The debug dialog in place of the program named "DEBUG": true when it ended with OK.
    bool RunExtExeDebug();
    const std::vector<manual::MenuEntry>& GetManualMenu() const { return m_manualMenu; }

private:
    ILayoutOwner* m_owner;
    LinkViews m_link;
    IRemoteServerHost* m_remoteServer;
    ScreenAreaRecord m_areas[kLayoutAreaCount];
    std::unique_ptr<ILayoutMainMenu> m_mainMenu;
    std::unique_ptr<ILayoutPulldown> m_pulldown;
    std::unique_ptr<ILayoutStatusArea> m_statusArea;
    GeneralAreaRoleSet m_generalArea;
    std::unique_ptr<ILayoutMessageArea> m_messageArea;
    std::unique_ptr<ILayoutLauncherMenu> m_launcher;
    std::unique_ptr<ILayoutSimpleMenu> m_simpleMenu;
    std::unique_ptr<ILayoutLauncherMenu> m_launcher2;

    // The start-up picture, stretched over the screen while the pendant starts up.
    CDC m_startupDC;
    CBitmap m_startupBitmap;
    CBitmap m_startupPrevious;
    int32_t m_startupWidth = 0;
    int32_t m_startupHeight = 0;

    CLayoutFocus m_focus;
    int32_t m_restoreArea = AREA_NONE;
    int32_t m_pulldownAnswer = 0;
    // The pull-down records that arrived while held (event, token), posted again in order at its end.
    bool m_pulldownHeld = false;
    std::vector<std::pair<WPARAM, LPARAM>> m_heldPulldown;
    uint8_t m_layoutFlags = 0;
    int32_t m_areaButtonGuard = 0;
    int32_t m_status9State = 0;
    int32_t m_alarmState = 2;
    int32_t m_firstFocus = 1;
    int32_t m_firstTopMenu = 1; // the first top-menu packet of a start-up is still to come
    int32_t m_statusPresent[16] = {};
    int32_t m_protectState = 0;
    int32_t m_setupBuilt[2] = {};
    int32_t m_exitFlag = 0;
    // A language is being applied: its error box's modal loop takes link events, and a language event
    // taken meanwhile waits (the posted value; the link's gate keeps the latest order) until it ends.
    bool m_applyingLanguage = false;
    bool m_languageWaiting = false;
    intptr_t m_languageWaitingPosted = 0;
    int32_t m_extAppState = 0;
    int32_t m_manualMenuState = 0;
    int32_t m_chosenManual = 0;
    // The fixed entries of the manuals menu after the file's entries; all 0 until the menu is built.
    int32_t m_usersManualPosition = 0;
    int32_t m_manualListPosition = 0;
    int32_t m_manualSettingPosition = 0;
    int32_t m_extAppFlags = 0;
    std::unique_ptr<ILayoutIfPanel> m_ifPanel;
    std::unique_ptr<ILayoutExternalMng> m_extMng;
    std::unique_ptr<ILayoutExternalMng> m_manualMng;
    std::vector<manual::MenuEntry> m_manualMenu;
    std::unique_ptr<ILayoutTextDisplay> m_textDisplay;
    int32_t m_buttonTarget = 0;
    int32_t m_buttonSize[3] = {};
    int32_t m_buttonBold[3] = {};
    std::unique_ptr<ILayoutAlertDialog> m_alert;
    std::unique_ptr<CFont> m_alertFont;
    int32_t m_mainMenuWanted = 1;
    int32_t m_reconnectMode = 0;
    int32_t m_autoStartPending = 1;
    int32_t m_launcherEnabled = 0;
    int32_t m_simpleSavedArea = 0;
    std::unique_ptr<CWaitDlg> m_waitDlg;

    // The shared frame image: the frame look at rows 0-479, the face look at rows 480-959.
    CDC m_bufferDC;
    CBitmap m_buffer;
    CBitmap m_bufferPrevious;
    int32_t m_imageWidth = kImageWidth;
    int32_t m_imageHeight = kImageHeight;

    uint16_t m_lastStatus9 = 0;
    uint16_t m_userLevel = 0;
    std::unique_ptr<ILayoutErrorDialog> m_errorDlg;
    CDialog* m_modalDialog = nullptr;
    StartupParams m_params;
    // The main menu's icon maps: 0 for top items, 1 for sub-items.
    MenuIconMap m_menuIcons[2];
    int32_t m_topMenuSlot = 0;
    CString m_oneTouchTitle;
};
