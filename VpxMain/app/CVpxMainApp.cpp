#include "VpxMain/app/CVpxMainApp.h"

#include "VpxMain/app/CMyCommandLineInfo.h"
#include "VpxMain/app/CVpxMainDlg.h"
#include "VpxMain/app/DebugConsole.h"
#include "VpxMain/app/TimerResolution.h"
#include "VpxMain/hosted/CHostedKeyboard.h"
#include "VpxMain/generalarea/CMultiCoreServices.h"
#include "VpxMain/input/CKBDLG.h"
#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/link/ControllerLink.h"
#include "classlib/AfxResource.h"
#include "shared/LauncherMessages.h"
#include "ui/base/portable/PendantKeyCodes.h"

#include <algorithm>
#include <cstring>

#include <shlobj.h>

namespace {

CVpxMainApp* g_app = nullptr;

// A special folder, created when missing; empty when the system has none.
CString SpecialFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return path;
}

// An address switch in the ANSI code page, in a zeroed 16-byte field.
void AddressField(const std::u16string& text, char (&field)[16]) {
    std::string ansi = CString::FromUtf16(text).ToCodePage(CP_ACP);
    std::memset(field, 0, sizeof field);
    std::memcpy(field, ansi.data(), std::min(ansi.size(), sizeof field - 1));
}

} // namespace

CVpxMainApp& VpxApp() { return *g_app; }

CVpxMainApp::CVpxMainApp() : CWinApp(L"VpxMain") {
    g_app = this;
    RegisterPendantApp(this);
    SetProgramLink(&m_link);
}

CVpxMainApp::~CVpxMainApp() {
    if (ProgramLink() == &m_link) SetProgramLink(nullptr);
    if (g_app == this) g_app = nullptr;
    if (PendantApp() == this) RegisterPendantApp(nullptr);
}

BOOL CVpxMainApp::InitInstance() {
    // Nothing is loaded from the current directory, which becomes the user folder below.
    SetDllDirectoryW(L"");

    CVpxMainDlg dialog(m_link.Views());

    m_instanceMutex = CreateMutexW(nullptr, TRUE, kMainProgramMutex);
    if (GetLastError() == ERROR_ALREADY_EXISTS || (!m_instanceMutex && GetLastError() == ERROR_ACCESS_DENIED))
        return FALSE;

    m_pMainWnd = &dialog;

    VpxMainSwitches switches = ScanSwitches(CString(m_lpCmdLine).ToUtf16());
    m_launcherWindow = switches.launcherWindow;
    m_pendantKind = switches.pendantKind;
    char address[16];
    AddressField(switches.controller, address);
    m_link.SetControllerAddress(address);
    AddressField(switches.pendant, address);
    m_link.SetPendantAddress(address);
    m_link.SetRequestRetryMode(switches.retry);
    m_offline = switches.offline;
    m_link.SetModeKeyStart(switches.modeKey);
    m_controllerType = switches.controllerType;
    // The general area's store converts controller text and finds the programs through the core.
    static CMultiCoreServices multiCoreServices(m_controllerType);
    SetMultiCoreServices(&multiCoreServices);
    // Hosted programs' text entry uses the software keyboard.
    CHostedKeyboard::Register();
    // The software keyboard covers the layout window's main-menu area, whoever opens it.
    CKBDLG::SetMainMenuAreaSource([](RECT* area) {
        auto* main = dynamic_cast<CVpxMainDlg*>(AfxGetMainWnd());
        CLayoutMng* layout = main ? main->GetLayoutWindow() : nullptr;
        return layout && layout->GetMainMenuScreenArea(area);
    });

    CMyCommandLineInfo tokens(m_offline, m_controllerName);
    ParseCommandLine(tokens);

    PrepareFolders();
    ReadSettings();

    BeginTimerResolution();
    m_timerPeriodSet = true;

    dialog.DoModal();
    CKBDLG::SetMainMenuAreaSource(nullptr);
    m_pMainWnd = nullptr;
    return FALSE;
}

int CVpxMainApp::ExitInstance() {
    if (m_instanceMutex) {
        ReleaseMutex(m_instanceMutex);
        CloseHandle(m_instanceMutex);
        m_instanceMutex = nullptr;
    }
    if (m_timerPeriodSet) EndTimerResolution();
    m_timerPeriodSet = false;
    if (m_debugPrint == 1) CloseDebugConsole();
    return CWinApp::ExitInstance();
}

void CVpxMainApp::PrepareFolders() {
    if (m_programFolder.IsEmpty()) m_programFolder = AfxGetModuleFolder();
    m_userFolder = SpecialFolder(CSIDL_PERSONAL) + L"\\XQB";
    CreateDirectoryW(m_userFolder, nullptr);
    m_transferFolder = m_userFolder + L"\\PC-HDD";
    CreateDirectoryW(m_transferFolder, nullptr);
    SetCurrentDirectoryW(m_userFolder);
    m_settingsFolder = SpecialFolder(CSIDL_APPDATA) + L"\\XQB\\";
    CreateDirectoryW(m_settingsFolder, nullptr);
}

StartupSettings CVpxMainApp::ReadStartupSettings(const CString& file) {
    auto read = [&](const wchar_t* key, int fallback) {
        return static_cast<int>(GetPrivateProfileIntW(L"Settings", key, fallback, file));
    };
    StartupSettings s;
    s.debugPrint = read(L"DebugPrint", s.debugPrint);
    s.beepRegInst = read(L"BeepRegInst", s.beepRegInst);
    s.beepAlarm = read(L"BeepAlarm", s.beepAlarm);
    s.beepError = read(L"BeepError", s.beepError);
    return s;
}

void CVpxMainApp::ReadSettings() {
    StartupSettings s = ReadStartupSettings(m_settingsFolder + L"VpxMain.ini");
    m_debugPrint = s.debugPrint;
    if (m_debugPrint == 1) OpenDebugConsole();
    m_link.SetBeepSettings(s.beepRegInst, s.beepAlarm, s.beepError);
}

void CVpxMainApp::SetKeyHeld(int code, int value) {
    switch (code) {
    case 0:
        m_key0Held = value;
        break;
    case VK_TAB:
        m_tabHeld = value;
        break;
    case kKeyPanelSelect:
        m_panelKeyHeld = value;
        break;
    case kKeyMainMenu:
        m_mainMenuKeyHeld = value;
        break;
    default:
        break;
    }
}

int CVpxMainApp::IsKeyHeld(int code) const {
    switch (code) {
    case 0:
        return m_key0Held;
    case VK_TAB:
        return m_tabHeld;
    case kKeyPanelSelect:
        return m_panelKeyHeld;
    case kKeyMainMenu:
        return m_mainMenuKeyHeld;
    default:
        return 0;
    }
}

void CVpxMainApp::ExitProgram() {
    if (auto* dialog = dynamic_cast<CVpxMainDlg*>(m_pMainWnd)) dialog->ExitProgram();
}
