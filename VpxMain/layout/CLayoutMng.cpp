// The layout window: construction and teardown, the area table, the focus rules' view of the areas, the
// main and simple menus, painting, timers and the relays of the main dialog's input filter.
#include "VpxMain/layout/CIfPanelArea.h"
#include "VpxMain/layout/CLauncherArea.h"
#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/layout/CMainMenuArea.h"
#include "VpxMain/layout/CPullDownArea.h"
#include "VpxMain/layout/CSimpleMenuArea.h"

#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/generalarea/CMultiMng.h"
#include "VpxMain/generalarea/CTextDisplay.h"
#include "VpxMain/layout/CAppErrDlg.h"
#include "VpxMain/layout/CExternalMng.h"
#include "VpxMain/layout/LayoutHeapRecords.h"
#include "VpxMain/layout/MessageComponents.h"
#include "VpxMain/layout/portable/LayoutMessages.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/link/portable/LinkMailbox.h"
#include "VpxMain/messagearea/CWaitDlg.h"
#include "VpxMain/messagearea/portable/StatusTables.h"
#include "VpxMain/res/LayoutResource.h"
#include "classlib/CDialog.h"
#include "shared/PostedMessage.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/PanelProperties.h"
#include "ui/widgets/CQvPanel.h"
#include "ui/widgets/ImageSurface.h"

namespace {

// The factory in force when none is registered: it makes the components that exist, and the layout
// window works without each of the others.
class CNoComponents final : public ILayoutComponentFactory {
public:
    ILayoutMainMenu* CreateMainMenu(CLayoutMng& layout, CDC* background, int width, int height) override {
        return new CMainMenuArea(layout, background, width, height);
    }
    ILayoutPulldown* CreatePulldown(CLayoutMng& layout, CDC* background, int width, int height) override {
        return new CPullDownArea(layout, background, width, height);
    }
    ILayoutStatusArea* CreateStatusArea(CLayoutMng& layout) override {
        return CreateBuiltInStatusArea(layout);
    }
    GeneralAreaRoleSet CreateGeneralArea(CLayoutMng& layout, CDC* background, int width,
                                         int height) override {
        return MakeGeneralArea(layout, background, width, height);
    }
    ILayoutMessageArea* CreateMessageArea(CLayoutMng& layout, CDC* background, int width,
                                          int height) override {
        return CreateBuiltInMessageArea(layout, background, width, height);
    }
    ILayoutLauncherMenu* CreateLauncherMenu(CLayoutMng& layout, int type) override {
        return new CLauncherArea(layout, type);
    }
    ILayoutSimpleMenu* CreateSimpleMenu(CLayoutMng& layout) override { return new CSimpleMenuArea(layout); }
    ILayoutIfPanel* CreateIfPanel(CLayoutMng& layout, const RECT& rect) override {
        auto panel = std::make_unique<CIfPanelArea>(layout);
        return panel->Create(rect) ? panel.release() : nullptr;
    }
    ILayoutErrorDialog* CreateErrorDialog(CLayoutMng& layout) override {
        return CreateBuiltInErrorDialog(layout);
    }
    ILayoutAlertDialog* CreateAlertDialog(CLayoutMng& layout) override {
        return CreateBuiltInAlertDialog(layout);
    }
    ILayoutTextDisplay* CreateTextDisplay(CLayoutMng& layout) override { return new CTextDisplay(&layout); }
    ILayoutExternalMng* CreateExternalMng(CLayoutMng& layout, int kind) override {
        return kind == 0 || kind == 1 ? new CExternalMng(layout) : nullptr;
    }
};

CNoComponents g_noComponents;
ILayoutComponentFactory* g_factory = &g_noComponents;

bool IsLiveWindow(HWND window) { return window && ::IsWindow(window); }
bool IsShownWindow(HWND window) { return IsLiveWindow(window) && ::IsWindowVisible(window); }

constexpr RECT kLauncherRect = {0, 438, 240, 480};

} // namespace

GeneralAreaRoleSet MakeGeneralArea(CLayoutMng& layout, CDC* background, int width, int height) {
    auto area = std::make_shared<CMultiMng>(&layout, &layout.PanelsOf(), background, width, height,
                                            layout.LinkViewsOf());
    if (!area->CreateManager()) return {};
    CMultiMng* m = area.get();
    return {area, m, m, m, m, m, m, m, m, m, m, m};
}

void SetLayoutComponentFactory(ILayoutComponentFactory* factory) {
    g_factory = factory ? factory : &g_noComponents;
}
ILayoutComponentFactory& LayoutComponentFactory() { return *g_factory; }
ILayoutComponentFactory& BuiltInLayoutComponents() { return g_noComponents; }

CLayoutMng::CLayoutMng(ILayoutOwner* owner, IRemoteServerHost* remoteServer, LinkViews link)
    : m_owner(owner), m_link(link), m_remoteServer(remoteServer),
      m_focus(LayoutFocusRoles{*this, *this, *this, *this, *this, *this, *this}) {}

CLayoutMng::~CLayoutMng() {
    // A window destroyed without its WM_DESTROY (never created) still gives its objects back.
    ReleaseLayout();
}

int CLayoutMng::OnCreate(CREATESTRUCTW* cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    InitLayout();
    return 0;
}

void CLayoutMng::OnDestroy() {
    for (const auto& held : m_heldPulldown) DropPosted<CMenuData>(held.second);
    m_heldPulldown.clear();
    DrainPendingRecords();
    ReleaseLayout();
    CWnd::OnDestroy();
}

// Messages still queued for the window hold mailbox slots, event texts and heap records: they are taken
// and freed before the window goes, since nobody else will.
void CLayoutMng::DrainPendingRecords() {
    MSG msg;
    while (::PeekMessageW(&msg, m_hWnd, WM_LINK_COMMAND, WM_LINK_EVENT, PM_REMOVE)) {
        if (msg.message == WM_LINK_COMMAND) {
            if (const auto command = TakePostedLinkCommand(msg.lParam))
                m_link.inbox.FreeLinkMailbox(command->slot);
        } else if (const auto event = TakePostedLinkEvent(msg.lParam)) {
            m_link.inbox.TakeLinkEvent(event->event, event->value);
        }
    }
    while (::PeekMessageW(&msg, m_hWnd, WM_PP_KEY_PULSE, WM_PP_RAISE_MAIN, PM_REMOVE)) {
        switch (msg.message) {
        case WM_PP_AREA_BUTTON:
            DropPosted<CAreaButtonCode>(msg.wParam);
            break;
        case WM_PP_MAIN_MENU:
        case WM_PP_PULLDOWN:
            DropPosted<CMenuData>(msg.lParam);
            break;
        case WM_PP_SIMPLE_MENU:
            DropPosted<CSimpleMenuData>(msg.lParam);
            break;
        default:
            break;
        }
    }
}

void CLayoutMng::InitLayout() {
    CClientDC dc(this);

    m_focus.Reset();
    m_restoreArea = AREA_NONE;
    m_pulldownAnswer = 0;
    m_status9State = 0;
    m_alarmState = 2;
    m_layoutFlags = 0;
    m_areaButtonGuard = 0;
    m_firstFocus = 1;
    m_firstTopMenu = 1;
    m_protectState = 0;
    m_exitFlag = 0;
    m_setupBuilt[0] = m_setupBuilt[1] = 0;
    m_manualMenuState = 0;
    m_chosenManual = 0;
    for (int32_t& present : m_statusPresent) present = 0;
    ResetStartupParams(m_params);

    m_errorDlg.reset(g_factory->CreateErrorDialog(*this));
    m_modalDialog = nullptr;

    for (ScreenAreaRecord& record : m_areas) record = ScreenAreaRecord{};
    m_ifPanel.reset();
    m_alert.reset();
    m_alertFont.reset();
    m_extMng.reset();
    m_manualMng.reset();
    m_textDisplay.reset();
    m_waitDlg.reset();
    m_reconnectMode = 0;
    m_mainMenuWanted = 1;
    m_autoStartPending = 1;
    m_launcherEnabled = 0;
    m_extAppState = 0;
    m_extAppFlags = 0;
    m_manualMenu.clear();
    m_usersManualPosition = m_manualListPosition = m_manualSettingPosition = 0;
    m_buttonTarget = 0;
    for (int i = 0; i < 3; ++i) m_buttonSize[i] = m_buttonBold[i] = 0;

    // The screen-state bytes of the key packet start from nothing.
    m_link.status.SetAreaLayoutStatus(0);
    for (int slot = 0; slot < 5; ++slot) m_link.status.SetAreaFontStatus(0, 0, slot);
    m_link.status.SetMainMenuSizeStatus(0);
    m_link.status.SetPulldownSizeStatus(0);
    m_link.status.SetInstListSizeStatus(0);
    m_link.status.SetMainMenuShownStatus(0);
    m_lastStatus9 = 0;
    m_userLevel = 0;

    if (m_startupBitmap.LoadBitmap(IDB_STARTUP_PICTURE)) {
        BITMAP info{};
        m_startupBitmap.GetObject(sizeof info, &info);
        m_startupWidth = info.bmWidth;
        m_startupHeight = info.bmHeight;
        if (m_startupDC.CreateCompatibleDC(dc.GetSafeHdc()))
            m_startupPrevious.Attach(m_startupDC.SelectObject(&m_startupBitmap));
    }

    // Two stacked images: the frame look and the face look that the panels copy their boxes from.
    m_imageWidth = kImageWidth;
    m_imageHeight = kImageHeight;
    if (!CreateImageSurface(&dc, m_bufferDC, m_buffer, m_bufferPrevious, kImageWidth, 2 * kImageHeight))
        return;
    CQvPanel painter;
    painter.SetFaceColor(0xB44632);
    painter.SetFrameColor(0xA0A0A0);
    painter.PaintFrameImages(&m_bufferDC, kImageWidth, kImageHeight);

    BuildAreas();

    ::CreateDirectoryW(L"DiskOnChip", nullptr);
    ::CreateDirectoryW(L"DiskOnChip\\PP_Sys", nullptr);
}

void CLayoutMng::BuildAreas() {
    CDC* background = &m_bufferDC;
    m_mainMenu.reset(g_factory->CreateMainMenu(*this, background, kImageWidth, kImageHeight));
    m_areas[AREA_MAIN_MENU] = {1, 1};
    m_pulldown.reset(g_factory->CreatePulldown(*this, background, kImageWidth, kImageHeight));
    m_areas[AREA_PULLDOWN] = {1, 0};
    m_statusArea.reset(g_factory->CreateStatusArea(*this));
    m_areas[AREA_STATUS] = {0, 0};
    for (const StatusItemDef* item = StatusItemTable(); item->kind != -1; ++item)
        m_statusPresent[item->kind] = 1;
    m_generalArea = g_factory->CreateGeneralArea(*this, background, kImageWidth, kImageHeight);
    m_areas[AREA_GENERAL] = {1, 0};
    m_messageArea.reset(g_factory->CreateMessageArea(*this, background, kImageWidth, kImageHeight));
    m_areas[AREA_MESSAGE] = {1, 0};
    m_launcher.reset(g_factory->CreateLauncherMenu(*this, 1));
    m_areas[AREA_LAUNCHER] = {0, 0};
    if (m_launcher) {
        m_launcher->SetFont(-1, nullptr, 0);
        m_launcher->Layout(kLauncherRect);
    }
    m_simpleMenu.reset(g_factory->CreateSimpleMenu(*this));
    m_areas[AREA_SIMPLE_MENU] = {1, 0};
    m_launcher2.reset(g_factory->CreateLauncherMenu(*this, 2));
    m_areas[AREA_LAUNCHER_2] = {0, 0};
    if (m_launcher2) m_launcher2->SetFont(-1, nullptr, 0);

    m_buttonTarget = 0;
    ReadButtonSettings();
    ApplyButtonSettings();
    if (m_statusArea) m_statusArea->RecalcLayout();
    if (m_pulldown) m_pulldown->Refresh();
    if (m_simpleMenu) m_simpleMenu->Layout();
}

void CLayoutMng::ReleaseLayout() {
    if (m_mainMenu) m_mainMenu->DestroySubMenus();
    m_mainMenu.reset();
    m_pulldown.reset();
    m_statusArea.reset();
    m_messageArea.reset();
    m_launcher.reset();
    m_launcher2.reset();
    // Destroying the general area closes the programs hosted in it.
    m_generalArea = {};
    m_simpleMenu.reset();
    for (ScreenAreaRecord& record : m_areas) record = ScreenAreaRecord{};

    m_ifPanel.reset();
    if (m_errorDlg) m_errorDlg->Close();
    m_errorDlg.reset();
    m_alert.reset();
    m_alertFont.reset();
    m_extMng.reset();
    m_manualMng.reset();
    m_textDisplay.reset();
    if (m_waitDlg && m_waitDlg->m_hWnd) m_waitDlg->DestroyWindow();
    m_waitDlg.reset();
    // The hosted program's error dialog runs its modal loop on a worker: it is ended there, never freed
    // from here.
    CancelAppErrDialog();
    m_modalDialog = nullptr;

    if (m_startupDC.GetSafeHdc()) {
        if (m_startupPrevious.GetSafeHandle()) m_startupDC.SelectObject(m_startupPrevious.GetSafeHandle());
        m_startupPrevious.Detach();
        m_startupDC.DeleteDC();
    }
    m_startupBitmap.DeleteObject();
    ReleaseImageSurface(m_bufferDC, m_buffer, m_bufferPrevious);

    CQvLanguage().ClearTable();
}

// The area table.

bool CLayoutMng::HasArea(int area) {
    switch (area) {
    case AREA_MAIN_MENU:
        return m_mainMenu != nullptr;
    case AREA_PULLDOWN:
        return m_pulldown != nullptr;
    case AREA_STATUS:
        return m_statusArea != nullptr;
    case AREA_GENERAL:
        return static_cast<bool>(m_generalArea);
    case AREA_MESSAGE:
        return m_messageArea != nullptr;
    case AREA_LAUNCHER:
        return m_launcher != nullptr;
    case AREA_SIMPLE_MENU:
        return m_simpleMenu != nullptr;
    case AREA_LAUNCHER_2:
        return m_launcher2 != nullptr;
    default:
        return false;
    }
}

int32_t CLayoutMng::GetAreaState(int area) const {
    return area >= 0 && area < kLayoutAreaCount ? m_areas[area].state : 0;
}

void CLayoutMng::SetAreaState(int area, int32_t value) {
    if (area >= 0 && area < kLayoutAreaCount) m_areas[area].state = value;
}

bool CLayoutMng::IsFocusable(int area) {
    return area >= 0 && area < kLayoutAreaCount && HasArea(area) && m_areas[area].focusable != 0;
}

int CLayoutMng::GetAreaKeyMode() { return m_generalArea ? m_generalArea.focus->GetActiveKeyMask() : -1; }

// The focus rules' view of the screen.

uint32_t CLayoutMng::StateFlags() { return m_owner ? m_owner->GetStateFlags() : 0; }

bool CLayoutMng::MessageLock() {
    IPendantApp* app = PendantApp();
    return app && app->GetMessageLock() != 0;
}

bool CLayoutMng::IsReducedMenu() {
    IPendantApp* app = PendantApp();
    return app && app->IsReducedMenu() != 0;
}

void CLayoutMng::SelectKeyMode(int mode) {
    if (m_owner) m_owner->SelectKeyMode(mode);
}

bool CLayoutMng::IsMainMenuShown() { return m_mainMenu && m_areas[AREA_MAIN_MENU].state != 0; }

bool CLayoutMng::IsGeneralAreaVisible() {
    return m_generalArea && IsShownWindow(m_generalArea.screen->GetWindow());
}

bool CLayoutMng::HasLiveContentWindow() {
    return m_generalArea && IsLiveWindow(m_generalArea.slot->GetActiveContentWnd());
}

bool CLayoutMng::IsIfPanelVisible() { return m_ifPanel && IsShownWindow(m_ifPanel->GetWindow()); }

bool CLayoutMng::HasActiveMessages() {
    return m_messageArea && m_messageArea->GetProperty(MSGAREA_PROP_ACTIVE_COUNT) != 0;
}

void CLayoutMng::ActivateMainMenu() {
    if (m_mainMenu) m_mainMenu->Activate();
}

void CLayoutMng::DeactivateMainMenu() {
    if (m_mainMenu) m_mainMenu->Deactivate();
}

void CLayoutMng::ActivatePulldown(int activate) {
    if (m_pulldown) m_pulldown->Activate(activate);
}

void CLayoutMng::DeactivatePulldown() {
    if (m_pulldown) m_pulldown->Deactivate();
}

void CLayoutMng::ActivateIfPanel() {
    if (m_ifPanel) m_ifPanel->Activate();
}

void CLayoutMng::DeactivateIfPanel() {
    if (m_ifPanel) m_ifPanel->Deactivate();
}

void CLayoutMng::CancelIfPanelValueInput() {
    if (m_ifPanel) m_ifPanel->CancelValueInput();
}

int CLayoutMng::EnterGeneralArea(uint16_t entryWord) {
    return m_generalArea ? m_generalArea.focus->EnterArea(entryWord) : 0;
}

int CLayoutMng::LeaveGeneralArea(uint16_t entryWord) {
    return m_generalArea ? m_generalArea.focus->LeaveArea(entryWord) : 0;
}

void CLayoutMng::ActivateMessageArea() {
    if (m_messageArea) m_messageArea->Activate();
}

void CLayoutMng::DeactivateMessageArea() {
    if (m_messageArea) m_messageArea->Deactivate();
}

void CLayoutMng::ActivateSimpleMenu() {
    if (m_simpleMenu) m_simpleMenu->Activate();
}

void CLayoutMng::NotifyAlertDialog() {
    if (m_alert && IsLiveWindow(m_alert->GetWindow()))
        ::PostMessageW(m_alert->GetWindow(), WM_SETFOCUS, 0, 0);
}

// The main menu.

void CLayoutMng::ShowMainMenu(int show) {
    if (!m_mainMenu) return;
    show = show ? 1 : 0;
    if ((m_areas[AREA_MAIN_MENU].state != 0) == (show != 0)) {
        // Only the general area's width may disagree: 640 exactly when the main menu is hidden.
        if (m_generalArea) {
            int32_t width = m_generalArea.screen->GetAreaWidth();
            if ((show && width >= kImageWidth) || (!show && width < kImageWidth)) LayoutGeneralArea();
        }
        return;
    }
    m_link.status.SetMainMenuShownStatus(static_cast<uint8_t>(show));
    SetMainMenuArea(show);
    LayoutGeneralArea();
    if (!show) {
        int former = m_focus.GetCurrentArea();
        m_focus.SetCurrentArea(AREA_LAUNCHER);
        m_focus.AddEntryFlags(kEntryCycled);
        ResolveFocusArea(former);
    } else if (SetFocusArea(AREA_MAIN_MENU) == 0) {
        EnterArea(m_focus.GetCurrentArea(), 1, 0);
    }
    if (IsIfPanelVisible()) EnterArea(m_focus.GetCurrentArea(), 1, 0);
}

bool CLayoutMng::GetMainMenuScreenArea(RECT* area) const {
    HWND panel = m_mainMenu ? m_mainMenu->GetPanelWindow() : nullptr;
    if (!area || !panel || !::IsWindow(panel)) return false;
    POINT origin{0, 0};
    ::ClientToScreen(panel, &origin);
    *area = {origin.x, origin.y, origin.x + kImageWidth,
             origin.y + m_mainMenu->GetProperty(MAINMENU_PROP_HEIGHT)};
    return true;
}

void CLayoutMng::SetMainMenuArea(int show) {
    if (show && (StateFlags() & kStateInput)) {
        CancelInputForMenu();
        m_simpleSavedArea = 0;
    }
    m_areas[AREA_MAIN_MENU].state = show;
    if (m_launcher) {
        m_launcher->SetItemState(1, show);
        if (!m_owner || !m_owner->IsStartingUp()) m_launcher->Update();
    }
    if (m_mainMenu) m_mainMenu->Show(show);
}

void CLayoutMng::ToggleMainMenu() {
    if (m_areas[AREA_SIMPLE_MENU].state != 0) {
        ShowSimpleMenu(0);
        m_focus.SetCurrentArea(m_simpleSavedArea);
    }
    int show = m_areas[AREA_MAIN_MENU].state ? 0 : 1;
    ShowMainMenu(show);
    m_mainMenuWanted = show;
}

// The bar's height setting, not its window's: a pendant style places the instruction list before the bar
// is laid out again, and the list must go under the bar that is coming. A hidden bar keeps its setting, and
// the list keeps its place under it, so that it does not jump when the bar is shown.
int32_t CLayoutMng::GetPulldownBarHeight() {
    if (!m_pulldown) return -1;
    return m_pulldown->GetProperty(PULLDOWN_PROP_HEIGHT);
}

void CLayoutMng::LayoutGeneralArea() {
    if (!m_generalArea || !m_mainMenu) return;
    bool shown = m_areas[AREA_MAIN_MENU].state != 0;
    int32_t left = shown ? m_mainMenu->GetProperty(MAINMENU_PROP_WIDTH) : 0;
    m_generalArea.screen->SetAreaGeometry(left, m_mainMenu->GetProperty(MAINMENU_PROP_TOP),
                                          kImageWidth - left, m_mainMenu->GetProperty(MAINMENU_PROP_HEIGHT));
}

void CLayoutMng::LayoutGeneralAreaFixed() {
    if (!m_generalArea || !m_mainMenu) return;
    int32_t left = m_mainMenuWanted ? m_mainMenu->GetProperty(MAINMENU_PROP_WIDTH) : 0;
    m_generalArea.screen->SetAreaGeometry(left, m_mainMenu->GetProperty(MAINMENU_PROP_TOP),
                                          kImageWidth - left, m_mainMenu->GetProperty(MAINMENU_PROP_HEIGHT));
}

// The simple menu.

void CLayoutMng::ShowSimpleMenu(int value) {
    if (!m_simpleMenu) return;
    if (StateFlags() != 0) {
        int former = m_focus.GetCurrentArea();
        m_focus.SetCurrentArea(AREA_LAUNCHER);
        ResolveFocusArea(former);
        return;
    }
    if (value == m_areas[AREA_SIMPLE_MENU].state) return;
    if (m_launcher) {
        m_launcher->SetItemState(2, value ? 1 : 0);
        m_launcher->Update();
    }
    if (value) {
        SelectKeyMode(8);
        m_simpleMenu->Show(1);
        m_simpleSavedArea = m_focus.GetCurrentArea();
    } else {
        SelectKeyMode(kKeyModePrevious);
        m_simpleMenu->Show(0);
    }
    m_areas[AREA_SIMPLE_MENU].state = value;
}

void CLayoutMng::ToggleSimpleMenu() {
    if (!m_launcherEnabled || IsReducedMenu()) return;
    if (m_areas[AREA_SIMPLE_MENU].state == 0) {
        ShowSimpleMenu(1);
        return;
    }
    ShowSimpleMenu(0);
    if (m_focus.GetCurrentArea() != AREA_NONE) LeaveArea(m_focus.GetCurrentArea(), 0);
    int saved = m_simpleSavedArea;
    m_focus.SetCurrentArea(saved);
    m_focus.AddEntryFlags(kEntryReturned);
    EnterArea(saved, 1, 1);
    m_simpleSavedArea = 0;
}

// Other operations.

void CLayoutMng::UpdateAllAreas() {
    if (m_mainMenu) m_mainMenu->Update();
    if (m_pulldown) m_pulldown->Update();
    if (m_statusArea) m_statusArea->Update();
    if (m_messageArea) m_messageArea->ShowArea();
    if (m_launcher) m_launcher->Update();
    if (m_launcher2) m_launcher2->Update();
    if (m_generalArea && IsLiveWindow(m_generalArea.screen->GetWindow()))
        ::UpdateWindow(m_generalArea.screen->GetWindow());
}

void CLayoutMng::SetLayoutFlag(uint8_t bits, int set) {
    m_layoutFlags = static_cast<uint8_t>(set ? (m_layoutFlags | bits) : (m_layoutFlags & ~bits));
}

// After the start-up the areas cover the whole window, and the erase paints nothing (the class has no
// brush).
BOOL CLayoutMng::OnEraseBkgnd(CDC* dc) {
    if (m_owner && m_owner->IsStartingUp() && m_startupDC.GetSafeHdc() && dc) {
        CRect client;
        GetClientRect(&client);
        dc->StretchBlt(0, 0, client.Width(), client.Height(), m_startupDC.GetSafeHdc(), 0, 0, m_startupWidth,
                       m_startupHeight, SRCCOPY);
    }
    return CWnd::OnEraseBkgnd(dc);
}

HBRUSH CLayoutMng::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) {
    HWND matrix = m_generalArea ? m_generalArea.slot->GetMatrixStatic() : nullptr;
    if (ctlType == CTLCOLOR_STATIC && matrix && wnd && wnd->m_hWnd == matrix && dc) {
        dc->SetTextColor(0xFFFFFF);
        dc->SetBkColor(0xDBA98E);
        return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    }
    return CWnd::OnCtlColor(dc, wnd, ctlType);
}

void CLayoutMng::OnTimer(UINT_PTR id) {
    KillTimer(id);
    switch (id) {
    case kPulldownTimer:
        m_pulldownAnswer = 0;
        break;
    case kPulldownHoldTimer:
        m_pulldownAnswer = 0;
        m_pulldownHeld = false;
        for (const auto& [event, record] : m_heldPulldown) PostMessage(WM_PP_PULLDOWN, event, record);
        m_heldPulldown.clear();
        break;
    case kAreaButtonTimer:
        m_areaButtonGuard = 0;
        break;
    case kReconnectTimer:
        switch (m_link.control.GetReconnectCount()) {
        case 0:
            break;
        case 1:
            // The controller did not take up the link again: ask once more.
            RunReconnection();
            SetTimer(kReconnectTimer, kReconnectPeriodMs);
            break;
        default:
            m_reconnectMode = 2;
            RunReconnection();
            break;
        }
        break;
    default:
        break;
    }
    CWnd::OnTimer(id);
}

BOOL CLayoutMng::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_SETFOCUS || msg->message == WM_KILLFOCUS) return FALSE;
    return CWnd::PreTranslateMessage(msg);
}

// Relays of the main dialog's input filter.

int CLayoutMng::OnTouchDown(HWND window, int x, int y) {
    if (!m_generalArea) return -1;
    m_generalArea.touch->OnTouchDown(window, x, y);
    return 0;
}

void CLayoutMng::CancelTouchInput() {
    if (m_generalArea) m_generalArea.touch->CancelTouchInput();
}

int CLayoutMng::OnTouchUp(int x, int y, int flag) {
    if (!m_generalArea) return -1;
    m_generalArea.touch->OnTouchUp(x, y, flag);
    return 0;
}

void CLayoutMng::CancelTouchGesture() {
    if (m_generalArea) m_generalArea.touch->CancelTouchGesture();
}

void CLayoutMng::ForwardButtonUp(const MSG& msg) {
    if (m_ifPanel && IsLiveWindow(m_ifPanel->GetWindow()))
        ::SendMessageW(m_ifPanel->GetWindow(), msg.message, msg.wParam, msg.lParam);
}

void CLayoutMng::PressPanelKey(UINT message) {
    if (IsIfPanelVisible()) m_ifPanel->PressSelectedItem(message == WM_KEYDOWN ? 1 : 0);
}

CWnd* CLayoutMng::GetActiveAreaPopup() {
    HWND popup = m_generalArea ? m_generalArea.slot->GetActivePopup() : nullptr;
    return IsLiveWindow(popup) ? CWnd::FromHandle(popup) : nullptr;
}
