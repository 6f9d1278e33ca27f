#include "VpxMain/app/CVpxMainDlg.h"

#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/app/DebugConsole.h"
#include "VpxMain/app/FileTransferLibrary.h"
#include "VpxMain/app/portable/MainDialogRules.h"
#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/hosted/CMultiApp.h"
#include "VpxMain/pane/portable/TouchGesture.h"
#include "VpxMain/input/CKeySheet.h"
#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/remote/RemoteSettingsFile.h"
#include "VpxMain/res/resource.h"
#include "classlib/AfxResource.h"
#include "shared/Foreground.h"
#include "shared/VpxMainCommandLine.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/PendantMessages.h"

#include <ctime>
#include <vector>

namespace {

struct StripPlace {
    int id;
    int x;
    unsigned images[3];
};

// Every switch is 74 by 50 at y 3; images 0 / 1 / 2 by icon resource.
constexpr StripPlace kStrip[] = {
    {IDC_SWITCH_REMOTE, 3, {IDI_REMOTE_0, IDI_REMOTE_1, 0}},
    {IDC_SWITCH_PLAY, 80, {IDI_PLAY_0, IDI_PLAY_1, 0}},
    {IDC_SWITCH_TEACH, 157, {IDI_TEACH_0, IDI_TEACH_1, 0}},
    {IDC_SWITCH_ROBOT_MOVE, 264, {IDI_ROBOT_MOVE_0, IDI_ROBOT_MOVE_1, 0}},
    {IDC_SWITCH_PUSH_KEY, 341, {IDI_PUSH_KEY_SWITCH_0, IDI_PUSH_KEY_SWITCH_1, 0}},
    {IDC_SWITCH_POWER, 448, {IDI_POWER_SWITCH_0, IDI_POWER_SWITCH_1, IDI_POWER_SWITCH_2}},
    {IDC_SWITCH_TOGGLE, 525, {IDI_TOGGLE_SWITCH_0, IDI_TOGGLE_SWITCH_1, 0}},
};

// The keys of the strip's switches: robot move and the push key are pulsed, the power switch and the toggle
// switch stay down until pressed again.
constexpr uint32_t kRobotMoveCode = 0x802C;
constexpr uint32_t kPushKeyCode = 0x802B;
constexpr uint32_t kPowerSwitchCode = 0x8030;
constexpr uint32_t kToggleSwitchCode = 0x8031;
// How long the strip's switches hold their key on the link.
constexpr uint32_t kRobotMovePulseMs = 100;
constexpr uint32_t kPushKeyPulseMs = 500;
constexpr uint16_t kPressed = 0x8000;
// The lamps that light the strip's power switch and its robot-move switch.
constexpr int kPowerLamp = 15;
constexpr int kRobotMoveLamp = 14;

bool IsOffline() { return VpxApp().IsOffline(); }

} // namespace

CVpxMainDlg::CVpxMainDlg(LinkViews link) : CDialog(IDD_VPXMAIN_DIALOG), m_link(link) {
    m_icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME),
                                             IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

CVpxMainDlg::~CVpxMainDlg() {
    DestroyKeySheet();
    delete m_layout;
    DestroyRemoteServerWindow();
}

void CVpxMainDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SWITCH_REMOTE, m_remote);
    DDX_Control(dx, IDC_SWITCH_PLAY, m_play);
    DDX_Control(dx, IDC_SWITCH_TEACH, m_teach);
    DDX_Control(dx, IDC_SWITCH_ROBOT_MOVE, m_robotMove);
    DDX_Control(dx, IDC_SWITCH_PUSH_KEY, m_pushKeySwitch);
    DDX_Control(dx, IDC_SWITCH_POWER, m_powerSwitch);
    DDX_Control(dx, IDC_SWITCH_TOGGLE, m_toggleSwitch);
    DDX_Control(dx, IDC_KEYSHEET_BUTTON, m_sheetButton);
}

CHwButton& CVpxMainDlg::GetStripButton(int id) {
    switch (id) {
    case IDC_SWITCH_REMOTE:
        return m_remote;
    case IDC_SWITCH_PLAY:
        return m_play;
    case IDC_SWITCH_TEACH:
        return m_teach;
    case IDC_SWITCH_ROBOT_MOVE:
        return m_robotMove;
    case IDC_SWITCH_PUSH_KEY:
        return m_pushKeySwitch;
    case IDC_SWITCH_POWER:
        return m_powerSwitch;
    case IDC_SWITCH_TOGGLE:
        return m_toggleSwitch;
    default:
        return m_sheetButton;
    }
}

BOOL CVpxMainDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ModifyStyle(0, WS_CAPTION, SWP_FRAMECHANGED);
    ModifyStyle(0, WS_SYSMENU | WS_MINIMIZEBOX);
    if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) {
        ::DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
        ::DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
        ::DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    }
    ::SetMenu(m_hWnd, nullptr);
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
    m_sheetShown.LoadBitmap(IDB_KEYSHEET_SHOWN);
    m_sheetHidden.LoadBitmap(IDB_KEYSHEET_HIDDEN);

    CVpxMainApp& app = VpxApp();
    // The application object reads /H after it has made the dialog object.
    m_launcher = reinterpret_cast<HWND>(static_cast<uintptr_t>(app.m_launcherWindow));
    SetWindowText(app.m_controllerName);
    LayoutSwitchStrip();
    PlaceWindow();
    CreateLayoutWindow();
    SendParentOwnHandle();
    // A close of the debug console runs the close sequence.
    SetConsoleCloseWindow(m_hWnd);

    if (StartControllerLink(m_layout->m_hWnd, app.GetPendantKind(), m_launcher) == 0) {
        // The link could not start: the dialog ends as soon as its loop runs, asking nothing.
        m_exitBegun = 1;
        EndDialog(IDCANCEL);
    }
    StartFileTransferLibrary();
    ResetState();
    // Login users that a pendant which crashed, or could not write the file, left in the remote server's
    // settings file go before any server can start.
    ClearRemoteLoginUsers();

    for (uint32_t code : {kModeRemote, kModePlay, kModeTeach}) m_link.keys.SetPendantKeyEntry(code, 0);
    m_link.keys.SetPendantKeyEntry(ModeKeyForStart(GetModeKeyStart()), kPressed);

    // The sheet stands beside the screen from the start: for a mouse or tablet user it is the only way to
    // the pendant's keys and robot moves.
    ToggleKeySheet();
    m_sheetButton.ShowWindow(SW_HIDE);

    CString title;
    title.Format(L"XQB %s : %s", CString::FromUtf16(MakeVersionText(GetFileVersion().ToUtf16())).GetString(),
                 app.m_controllerName.GetString());
    SetWindowText(title);
    return TRUE;
}

void CVpxMainDlg::LayoutSwitchStrip() {
    for (const StripPlace& place : kStrip) {
        CHwButton& button = GetStripButton(place.id);
        button.ShowWindow(SW_SHOW);
        button.MoveWindow(place.x, 3, CHwButton::kWidth, CHwButton::kHeight);
        for (int i = 0; i < 3; ++i)
            if (place.images[i]) button.SetImage(i, place.images[i]);
        button.SelectImage(0);
    }
    m_sheetButton.ShowWindow(SW_SHOW);
    m_sheetButton.MoveWindow(608, 0, 32, 32);
    m_sheetButton.SetBitmap(m_keySheetShown ? m_sheetShown : m_sheetHidden);
}

void CVpxMainDlg::PlaceWindow() {
    CString file = VpxApp().m_settingsFolder + L"PP.INI";
    int32_t top = static_cast<int32_t>(GetPrivateProfileIntW(L"POS", L"TOP", 0, file));
    int32_t left = static_cast<int32_t>(GetPrivateProfileIntW(L"POS", L"LEFT", 0, file));
    ClampMainWindowPosition(left, top, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    int width = kScreenWidth + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    int height =
        kScreenHeight + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME) + kStripHeight;
    MoveWindow(left, top, width, height);
}

void CVpxMainDlg::CreateLayoutWindow() {
    CRect client;
    GetClientRect(&client);
    client.top = kStripHeight;
    m_layout = new CLayoutMng(this, this, m_link);
    m_layout->CreateEx(0, nullptr, L"Programming Pendant", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                       client, this, kLayoutWindowId);
    m_layout->ShowWindow(SW_SHOW);
}

void CVpxMainDlg::StartFileTransferLibrary() {
    char address[16];
    m_link.addresses.GetPendantAddressText(address);
    LoadFileTransferLibrary(address[0] ? address : VpxMainCommandLine::kDefaultPendant);
}

void CVpxMainDlg::StopFileTransferLibrary() { FreeFileTransferLibrary(); }

// The remote-operation server's window and the 3D display link stay: they are ended by the close
// sequence, which needs them.
void CVpxMainDlg::ResetState() {
    m_startingUp = 1;
    m_readyPending = 1;
    m_stateFlags = 0;
    m_keyModeState = -1;
    m_previousKeyModeState = -1;
    m_upDownUsed = 0;
    m_savedCursor = nullptr;
    m_inputMaskFlag = 0;
    m_holdTimerArmed = 0;
    m_remoteStateSeen = 0;
    m_tabFilter = 1;
    // A finger that was on a slot before the restart holds no gesture any more.
    ResetTouchGesture(CurrentTouchGesture());
}

CString CVpxMainDlg::GetFileVersion() {
    wchar_t module[MAX_PATH] = {};
    if (!GetModuleFileNameW(nullptr, module, MAX_PATH)) return {};
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(module, &ignored);
    if (size == 0) return {};
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(module, 0, size, block.data())) return {};
    struct Translation {
        WORD language;
        WORD codePage;
    }* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &length) ||
        length < sizeof(Translation))
        return {};
    CString item;
    item.Format(L"\\StringFileInfo\\%04x%04x\\FileVersion", translation->language, translation->codePage);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(block.data(), item, reinterpret_cast<void**>(&value), &length) || !value ||
        length == 0)
        return {};
    return CString(value, static_cast<int>(wcsnlen(value, length)));
}

int CVpxMainDlg::SendParentData(uint32_t code, uint32_t size, const void* data) {
    // The handle comes from the command line: a window that no longer exists (or never did) gets
    // nothing.
    if (!m_launcher || !::IsWindow(m_launcher)) return -1;
    COPYDATASTRUCT copy{};
    copy.dwData = code;
    copy.cbData = size;
    copy.lpData = const_cast<void*>(data);
    for (int attempt = 0; attempt < 5; ++attempt)
        if (SendReportTry(m_launcher, copy)) return 0;
    return -1;
}

bool CVpxMainDlg::SendReportTry(HWND launcher, COPYDATASTRUCT& copy) {
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutW(launcher, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd),
                                 reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL, 100, &answer) != 0;
}

void CVpxMainDlg::SendParentOwnHandle() {
    uint32_t handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_hWnd));
    SendParentData(VPX2LAUNCHER_HWND_CMD, sizeof handle, &handle);
}

void CVpxMainDlg::SendParentClosing() {
    m_link.modeSwitch.ClearModeSwitchMask();
    // The launcher shows itself again on this report; Windows lets it take the front only by our leave,
    // given while the pendant still has it.
    if (m_launcher) LetTakeFront(m_launcher);
    SendParentData(VPX2LAUNCHER_CLOSE_CMD, 0, nullptr);
}

int CVpxMainDlg::RequestParentExit(int32_t request) {
    m_exitBegun = 1;
    ParentRequest data{request, CQvLanguage().GetLanguageId()};
    int result = SendParentData(VPX2LAUNCHER_END_CMD, sizeof data, &data);
    if (result == 0) {
        CString title;
        title.LoadString(IDS_PENDANT_WINDOW);
        // The open settings dialog carries this caption; a window of another program may carry it too
        // and is left alone. The dialog takes the close as Cancel.
        for (HWND pendant = ::FindWindowW(nullptr, title); pendant;
             pendant = ::FindWindowExW(nullptr, pendant, nullptr, title)) {
            DWORD process = 0;
            ::GetWindowThreadProcessId(pendant, &process);
            if (process != ::GetCurrentProcessId()) continue;
            ::SendMessageW(pendant, WM_CLOSE, 0, 0);
            break;
        }
        PostMessage(WM_CLOSE);
    }
    return result;
}

void CVpxMainDlg::ExitProgram() {
    if (m_layout) m_layout->PrepareExit();
    ParentRequest data{m_layout && m_layout->GetStartupParamByte() ? 0x4001 : 0x4002,
                       CQvLanguage().GetLanguageId()};
    SendParentData(VPX2LAUNCHER_END_CMD, sizeof data, &data);
    m_exitBegun = 1;
    EndDialog(IDCANCEL);
}

int CVpxMainDlg::WarningBox(int captionId, int textId, UINT buttons) {
    CQvLanguage language;
    return MessageBox(language.GetLanguageText(textId), language.GetLanguageText(captionId),
                      buttons | MB_ICONWARNING);
}

void CVpxMainDlg::SavePosition() {
    CString file = VpxApp().m_settingsFolder + L"PP.INI";
    CString left, top;
    left.Format(L"%d", m_windowX - GetSystemMetrics(SM_CXDLGFRAME));
    top.Format(L"%d", m_windowY - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYDLGFRAME));
    WritePrivateProfileStringW(L"POS", L"TOP", top, file);
    WritePrivateProfileStringW(L"POS", L"LEFT", left, file);
}

void CVpxMainDlg::OnMove(int x, int y) {
    Default();
    m_windowX = x;
    m_windowY = y;
}

BOOL CVpxMainDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A press that follows the last one within the double-click time comes as a double click: it is a
    // press of its own, as each touch of a switch is.
    const UINT notice = HIWORD(wParam);
    if ((notice == STN_CLICKED || notice == STN_DBLCLK) && lParam) {
        switch (LOWORD(wParam)) {
        case IDC_SWITCH_REMOTE:
            OnModeKey(kModeRemote);
            return TRUE;
        case IDC_SWITCH_PLAY:
            OnModeKey(kModePlay);
            return TRUE;
        case IDC_SWITCH_TEACH:
            OnModeKey(kModeTeach);
            return TRUE;
        case IDC_SWITCH_ROBOT_MOVE:
            OnRobotMove();
            return TRUE;
        case IDC_SWITCH_PUSH_KEY:
            OnPushKeySwitch();
            return TRUE;
        case IDC_SWITCH_POWER:
            OnPowerSwitch();
            return TRUE;
        case IDC_SWITCH_TOGGLE:
            OnToggleSwitch();
            return TRUE;
        case IDC_KEYSHEET_BUTTON:
            ToggleKeySheet();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CVpxMainDlg::OnModeKey(uint32_t code) {
    for (uint32_t mode : {kModeRemote, kModePlay, kModeTeach})
        if (mode != code) m_link.keys.SetPendantKeyEntry(mode, 0);
    m_link.keys.SetPendantKeyEntry(code, kPressed);
}

void CVpxMainDlg::OnRobotMove() {
    if (IsOffline() || (m_switchByte & 0x80)) return;
    if (GetAsyncKeyState(VK_CONTROL) & 0x8000) {
        if (ConfirmRobotMove() == 0) m_link.keys.PulsePendantKey(kRobotMoveCode, kRobotMovePulseMs);
        return;
    }
    WarningBox(9001, 9002, MB_OK);
    ::SetActiveWindow(m_hWnd);
}

void CVpxMainDlg::OnPushKeySwitch() { m_link.keys.PulsePendantKey(kPushKeyCode, kPushKeyPulseMs); }

void CVpxMainDlg::OnPowerSwitch() {
    if (m_link.keys.GetPendantKeyState(kPowerSwitchCode) < 0) {
        m_link.keys.SetPendantKeyEntry(kPowerSwitchCode, 0);
        if (!m_powerLamp) m_powerSwitch.SelectImage(0);
        return;
    }
    if (m_powerLamp) {
        m_link.keys.SetPendantKeyEntry(kPowerSwitchCode, kPressed);
    } else if (ConfirmSafetyArea() == 0) {
        m_link.keys.SetPendantKeyEntry(kPowerSwitchCode, kPressed);
        m_powerSwitch.SelectImage(1);
    }
}

void CVpxMainDlg::OnToggleSwitch() {
    m_link.keys.SetPendantKeyEntry(kToggleSwitchCode,
                                   m_link.keys.GetPendantKeyState(kToggleSwitchCode) < 0 ? 0 : kPressed);
}

void CVpxMainDlg::OnStatusByte(uint8_t byte) {
    if (IsOffline()) {
        m_play.SelectImage(1);
        return;
    }
    if (byte == m_switchByte) return;
    uint8_t changed = byte ^ m_switchByte;
    auto show = [&](uint8_t bit, CHwButton& button) {
        if (changed & bit) button.SelectImage(byte & bit ? 1 : 0);
    };
    show(0x01, m_toggleSwitch);
    show(0x04, m_remote);
    show(0x08, m_play);
    show(0x10, m_teach);
    if ((changed & 0x10) && !(byte & 0x10)) ClearSafetyTime();
    show(0x40, m_pushKeySwitch);
    m_switchByte = byte;
}

void CVpxMainDlg::OnLamps() {
    int powerLamp = m_link.lamps.IsLampOn(kPowerLamp);
    if (powerLamp != m_powerLamp) {
        m_powerLamp = powerLamp;
        if (powerLamp) {
            m_powerSwitch.SelectImage(2);
            if (m_switchByte & 0x10) StampSafetyTime();
        } else {
            m_powerSwitch.SelectImage(m_link.keys.GetPendantKeyState(kPowerSwitchCode) < 0 ? 1 : 0);
            ClearSafetyTime();
        }
    }
    int robotMoveLamp = m_link.lamps.IsLampOn(kRobotMoveLamp);
    if (robotMoveLamp != m_robotMoveLamp) {
        m_robotMove.SelectImage(robotMoveLamp ? 1 : 0);
        m_robotMoveLamp = robotMoveLamp;
    }
}

void CVpxMainDlg::SetSheetLamps(uint32_t lampWord) {
    if (lampWord == m_sheetLamps) return;
    m_sheetLamps = lampWord;
    if (m_keySheet) m_keySheet->SetLampMask(static_cast<uint16_t>(lampWord));
}

void CVpxMainDlg::RepaintKeySheet() {
    if (m_keySheet && m_keySheetShown && m_keySheet->m_hWnd) m_keySheet->InvalidateRect(nullptr, false);
}

void CVpxMainDlg::ApplyMoveButtonRule() {
    int enabled = IsMoveButtonEnabled(VpxApp().GetPendantKind(), m_movePermission);
    for (CHwButton* button : {&m_robotMove, &m_powerSwitch}) {
        button->SetEnabledLook(enabled);
        if (button->m_hWnd) button->EnableWindow(enabled != 0);
    }
}

void CVpxMainDlg::SetMovePermission(uint8_t permission) {
    m_movePermission = permission;
    if (m_keySheet) m_keySheet->SetMovePermission(permission);
    ApplyMoveButtonRule();
    UpdateWindow();
}

void CVpxMainDlg::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    if (state != WA_INACTIVE) {
        // The focus follows the activation out of a docked program, unless it does not answer (the focus
        // guard then keeps it there), and the operator is asked about one that has not answered for long.
        CMultiApp::FocusMayLeaveDockedProgram(m_hWnd, true);
        for (CHwButton* button : {&m_remote, &m_play, &m_teach, &m_pushKeySwitch, &m_toggleSwitch})
            button->SetEnabledLook(1);
        if (IsMoveButtonEnabled(VpxApp().GetPendantKind(), m_movePermission)) {
            m_robotMove.SetEnabledLook(1);
            m_powerSwitch.SetEnabledLook(1);
        }
    } else {
        CWnd* popup = m_layout ? m_layout->GetActiveAreaPopup() : nullptr;
        HWND taking = other ? other->m_hWnd : nullptr;
        if (!VpxApp().IsClosing() && popup && taking && taking != popup->m_hWnd && m_keySheet &&
            taking != m_keySheet->m_hWnd &&
            ::GetAncestor(taking, GA_ROOTOWNER) == ::GetAncestor(m_hWnd, GA_ROOTOWNER)) {
            for (CHwButton* button : {&m_remote, &m_play, &m_teach, &m_robotMove, &m_pushKeySwitch,
                                      &m_powerSwitch, &m_toggleSwitch})
                button->SetEnabledLook(0);
        }
    }
    CDialog::OnActivate(state, other, minimized);
}

int CVpxMainDlg::ConfirmSafetyArea() {
    if (IsOffline()) return -1;
    if (!IsInTeachPosition()) return 0;
    return AskSafetyQuestion() ? 0 : -1;
}

int CVpxMainDlg::ConfirmRobotMove() {
    bool goOn = PassRobotMoveSafety(m_safetyStamp, std::time(nullptr), IsInTeachPosition(),
                                    [this] { return AskSafetyQuestion(); });
    return goOn ? 0 : -1;
}

void CVpxMainDlg::StampSafetyTime() { m_safetyStamp = std::time(nullptr); }

bool CVpxMainDlg::IsInTeachPosition() const { return m_link.keys.GetPendantKeyEntry(kModeTeach) == kPressed; }

bool CVpxMainDlg::AskSafetyQuestion() {
    int answer = WarningBox(9003, 9004, MB_YESNO);
    ::SetActiveWindow(m_hWnd);
    return answer == IDYES;
}

bool CVpxMainDlg::IsOfflineRun() const { return IsOffline(); }

uint8_t CVpxMainDlg::GetSheetPendantKind() const { return VpxApp().GetPendantKind(); }

void CVpxMainDlg::CreateKeySheet() {
    if (m_keySheet) return;
    m_keySheet = new CKeySheet(this, *this, m_link.keys);
    m_keySheet->SetFolder(CQvLanguage().GetLanguageId(), VpxApp().m_settingsFolder);
}

void CVpxMainDlg::EndStartUp() { m_startingUp = 0; }

void CVpxMainDlg::ShowKeySheet(int command) {
    if (!m_keySheet) CreateKeySheet();
    if (command == SW_SHOW) {
        // The sheet takes the activation, and with it the focus, from a docked program: not from one that
        // does not answer, whose thread the move would wait on.
        if (!CMultiApp::FocusMayLeaveDockedProgram(m_hWnd, true)) return;
        if (m_keySheet->m_hWnd) m_keySheet->ShowWindow(SW_SHOW);
        m_sheetButton.SetBitmap(m_sheetShown);
        m_keySheetShown = 1;
    } else if (command == SW_HIDE) {
        if (m_keySheet->m_hWnd) m_keySheet->ShowWindow(SW_HIDE);
        m_sheetButton.SetBitmap(m_sheetHidden);
        m_keySheetShown = 0;
    }
}

void CVpxMainDlg::ToggleKeySheet() { ShowKeySheet(m_keySheetShown ? SW_HIDE : SW_SHOW); }

void CVpxMainDlg::DestroyKeySheet() {
    if (!m_keySheet) return;
    if (m_keySheet->m_hWnd) {
        m_keySheet->ShowWindow(SW_HIDE);
        m_keySheet->DestroyWindow();
    }
    delete m_keySheet;
    m_keySheet = nullptr;
    m_keySheetShown = 0;
}

void CVpxMainDlg::SetKeySheetLanguage(int language) {
    if (m_keySheet) m_keySheet->SetLanguage(language);
}

void CVpxMainDlg::OnTimer(UINT_PTR id) {
    KillTimer(id);
    if (id == kHoldTimer && m_holdTimerArmed) {
        m_holdTimerArmed = 0;
        if (m_layout) m_layout->PostMessage(WM_PP_COMMAND, PP_CMD_ASSIST_MENU, 0);
    }
    Default();
}

BOOL CVpxMainDlg::OnCopyData(CWnd*, COPYDATASTRUCT* data) {
    return data && data->dwData == VPX2LAUNCHER_WATCH_CMD ? TRUE : FALSE;
}

void CVpxMainDlg::OnPaint() {
    if (::IsIconic(m_hWnd)) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        CRect client;
        GetClientRect(&client);
        int x = (client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
        int y = (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
        dc.DrawIcon(x, y, m_icon);
        return;
    }
    CDialog::OnPaint();
}

LRESULT CVpxMainDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYDRAGICON) return reinterpret_cast<LRESULT>(m_icon);
    return CDialog::WindowProc(message, wParam, lParam);
}

void CVpxMainDlg::OnDestroy() {
    SetConsoleCloseWindow(nullptr);
    m_sheetShown.DeleteObject();
    m_sheetHidden.DeleteObject();
    CDialog::OnDestroy();
}
