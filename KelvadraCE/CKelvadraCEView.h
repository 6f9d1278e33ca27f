// The editor's only view: form 101 with the ladder control, a status line of five texts and a title
// area. It lays them out for the two layouts, routes keys and clicks between the control, the menus and
// the host, decides what the access level allows, and handles the host's requests and the shared ladder
// block.
#pragma once
#include "KelvadraCE/CAlertDlg.h"
#include "KelvadraCE/CDlgLineMnemonic.h"
#include "KelvadraCE/CEditConfirm.h"
#include "KelvadraCE/CRqd32.h"
#include "classlib/CDC.h"
#include "classlib/CFormView.h"
#include "classlib/CGdiObject.h"
#include "classlib/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMainFrame;
class CMainMenu;
class CPullDownMenu;
class CKelvadraCEApp;
struct LadderMapHeader;
namespace host_requests {
struct Request;
}

class CKelvadraCEView : public CFormView {
public:
    CKelvadraCEView();
    ~CKelvadraCEView() override;

    // Pendant keys that belong to the host: forwarded in key messages, never handled here.
    static constexpr UINT kHostKeys[] = {0x9D, 0x9C, 0x99, 0x802A};
    // The ladder switch key of the pendant.
    static constexpr UINT kLadderSwitchKey = 0x9A;
    // How long a wait for the shared block's mutex may take; the host holds it only briefly.
    static constexpr DWORD kMutexWaitMs = 3000;
    // The pause before a relay name from the host reaches the control.
    static constexpr DWORD kRelayNamePauseMs = 500;

    void OnInitialUpdate() override;
    void OnDestroy() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) override;
    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;

    // Layout and texts.
    void InitialLayout();
    void ArrangeWindows();
    void LayoutStatusLine(int height, int width);
    void SetTitle(uint16_t textId, UINT iconId);
    void UpdateModeText();
    void UpdateLevelText();
    void UpdateSectionText(int16_t type, bool fromEvent = false);
    void UpdateStepText();
    void UpdateLineText();
    void UpdateStatusTexts();
    void CreateTextFont(const CString& face, int size);
    void SetControlFont(const CString& face, int size, bool bold);
    void DeleteTextFont();
    void ApplyLanguage();

    // Focus, keys and access.
    int GetFocusState();
    void SetFocusTarget(int target);
    void OnTabKeyUp();
    int MayEdit();
    void SetEditState(int edit);
    // Enters edit state on the current line when the level allows it and the grid can show the line.
    void EnterEditIfAllowed();
    INT_PTR ShowAlert(uint16_t textId, UINT style);
    INT_PTR ShowAlertText(const CString& text, UINT style);
    void SwitchLadder();
    // The mnemonic dialog of the current line (kind 0).
    INT_PTR ShowLineMnemonic();
    // The about box on template 100 (also the version dialog), modal; closing for the host ends it.
    void ShowVersionDialog();

    // Exchange with the host.
    void OnHostRequest(std::unique_ptr<host_requests::Request> request);
    // The control's events, as its sink delivers them.
    void OnControlEvent(DISPID id, DISPPARAMS* params);
    void SetupLadderMap();
    int OpenLadderMap();
    void CloseLadderMap();
    void RequestLadderSave(uint32_t code);
    uint32_t ReadLadderReply();
    void ReloadLadder();
    void PaintControlNow();
    int StartMonitor(bool on, bool withLine);
    void SetMonitor(bool on);
    void CloseForHost();
    void SetColorState(uint32_t flags);

    CRqd32& Control() { return m_control; }
    int EditState() const { return m_edit; }
    int Active() const { return m_active; }
    bool SavePending() const { return m_savePending; }

    // Menus: made once the host hands over the shared block; 0 when the frame has no size yet.
    int CreateMenus();
    void CreateMainMenu();
    void CreatePullDownMenu(const RECT& client);
    void SetMainMenuGeometry(const RECT& client);
    void SetupMainMenuItems();
    void FillMainMenu();
    void FillPullDownMenu();
    void ShowMenusForState();
    void LayoutPullDownMenu();
    void ArrangeMenus();
    CMainMenu* MainMenu() const { return m_mainMenu.get(); }
    CPullDownMenu* PullDownMenu() const { return m_pullDown.get(); }

    // Menu events; each takes the record it is handed and deletes it.
    LRESULT OnMainMenuNotify(WPARAM event, LPARAM record);
    LRESULT OnPullDownNotify(WPARAM event, LPARAM record);

    // Commands.
    void OnEditCommand(int item);
    void OnViewCommand(int item);
    void OnDisplayCommand(int item);
    void OnHelpCommand(int item);
    void OnPaletteCommand(int command);
    // 0 compiled, 1 the write was cancelled, -1 errors.
    int CompileLadder();
    void ApplyEditLine();
    void CopyLines();
    void CutLines();
    void PasteLines();
    void SetNameMode(bool names);
    int FocusTarget() const { return m_focusTarget; }

private:
    CMainFrame* Frame() const;
    CString RelayNameFilePath();
    void OnSpaceKeyUp();
    // Waits for the mutex while sent messages are still handled; false when it did not come in time.
    bool LockMap();
    void UnlockMap();
    LadderMapHeader* Header();
    void SaveTry();
    void EndSave(bool saved);
    void FreeQueuedRequests();
    void FreeQueuedMenuEvents();
    // The picture both menus draw their backgrounds from.
    void CreateDrawBuffer();
    void DeleteDrawBuffer();
    void DestroyMenus();
    void WriteLadder();
    // Levels 2 to 7 may use the menus' commands.
    bool LevelMayUseMenus() const;
    // The alert of a command the level may not use, and where the focus goes back to.
    void RefuseCommand(uint16_t textId, int focusTarget);
    LRESULT OnMenuFocusRequest(int activeTarget);
    // The main menu and, in edit state, the pull-down bar lose the keyboard and close what they have open.
    void DeactivateMenus();

    CKelvadraCEApp* m_app = nullptr;
    CRqd32 m_control;
    CAlertDlg m_alert;
    CDlgLineMnemonic m_mnemonic;
    CEditConfirm m_confirm;
    // The version dialog while it is shown (made by the menu command).
    CDialog* m_versionDialog = nullptr;
    bool m_alertShown = false;
    bool m_confirmShown = false;
    bool m_mnemonicShown = false;
    std::unique_ptr<CMainMenu> m_mainMenu;
    std::unique_ptr<CPullDownMenu> m_pullDown;
    // The language slots whose captions the main menu holds (bit per slot).
    int m_mainMenuSlots = 0;
    CDC m_drawDC;
    CBitmap m_drawBitmap, m_drawPrevious;

    int m_edit = 0;
    int m_focusTarget = 1;
    uint16_t m_titleText = 0;
    UINT m_titleIcon = 0;
    long m_systemLine = 0, m_userLine = 0;
    bool m_shiftTabLatch = false;
    // Shift as the view's own key messages tell it (also for keys that were posted, not typed).
    bool m_shiftHeld = false;
    bool m_spacePressed = false;
    CFont m_textFont;
    bool m_hasTextFont = false;
    COLORREF m_stateColor = 0;
    CBrush m_stateBrush;

    // The shared block.
    HANDLE m_mutex = nullptr;
    HANDLE m_mapping = nullptr;
    uint8_t* m_map = nullptr;
    bool m_savePending = false;
    // Set when the host closes the editor: from then on nothing is asked and nothing is written.
    bool m_closingForHost = false;
    bool m_firstLoad = true;
    uint32_t m_monitorLine = 0;
    CString m_relayName;
    int m_active = -1;
    bool m_messageFlag = false;
    // The save tries left on the retry timer, and its request code.
    int m_saveTries = 0;
    uint32_t m_saveCode = 0;
};
