// The layout window's side of the external application and the manual viewer: starting and ending them,
// the answers to their reports, which of the pendant and the program is in front, the manuals on the
// memory stick and the manual menu file.
#include "VpxMain/layout/CLayoutMng.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/pane/portable/CPpAppInfo.h"
#include "VpxMain/hosted/portable/ExternalAppRules.h"
#include "VpxMain/hosted/portable/HostedProgramRules.h"
#include "VpxMain/layout/CAppErrDlg.h"
#include "VpxMain/layout/CExtExeDebugDlg.h"
#include "VpxMain/layout/CExternalMng.h"
#include "VpxMain/layout/CManualSettingDlg.h"
#include "VpxMain/layout/portable/LayoutMessages.h"
#include "VpxMain/layout/portable/LayoutTypes.h"
#include "VpxMain/link/CommandChannel.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/messagearea/CAlertDlg.h"
#include "VpxMain/res/ExternalProgramsResource.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "shared/Foreground.h"
#include "shared/HostedProgramProtocol.h"
#include "shared/PostedMessage.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/LanguageText.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The path starts at the root of the current drive, as the Windows CE style device folders do, so
// the helpers below only append a subfolder and a file name to it.
constexpr wchar_t kUsbRoot[] = L"\\USB Memory\\";
constexpr wchar_t kMakerFolder[] = L"VORNEXA\\";
constexpr wchar_t kMenuFileName[] = L"ManualMenu.ini";
// This path is relative, so it resolves against the process's current directory. Load, save and
// delete all go through this one constant and therefore act on the same copy.
constexpr wchar_t kMenuFileInUse[] = L"DiskOnChip\\PP_Sys\\ManualMenu.ini";
constexpr int kTopDebug = 1001, kItemDebug = 1000;
constexpr int kManualsItem = 102;
constexpr int kManualMenuIcon = 999;
constexpr int kAlertOk = 2, kAlertLine = 4, kAlertYesNo = 3;

// Reads the file unchanged, line ends included, because of the binary mode. When the file cannot
// be opened, bytes is left as it was and the result is false. An empty file still counts as read
// and gives an empty string.
bool ReadFileBytes(const std::wstring& path, std::string& bytes) {
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file) return false;
    std::ostringstream text;
    text << file.rdbuf();
    bytes = text.str();
    return true;
}

std::wstring UsbMenuFile() { return std::wstring(kUsbRoot) + kMakerFolder + kMenuFileName; }

// Accepts wildcards as well as plain paths, and a folder of a matching name counts too.
// FindFirstFileW reports failure with INVALID_HANDLE_VALUE, not null, so a null test would take
// every failure for a match.
bool Matches(const std::wstring& pattern) {
    WIN32_FIND_DATAW found;
    HANDLE h = ::FindFirstFileW(pattern.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return false;
    ::FindClose(h);
    return true;
}

} // namespace

// Works on the built-in program record 0. The manager is created first, then the program is
// started through it, and a failed start undoes the key mode and state flag that were set in
// advance. Calling it again for the path that is already running skips the start and only brings
// that program forward.
void CLayoutMng::StartExternalApplication(int) {
    CPpAppInfo* record = CMultiDataMng().BuiltInProgramInfo(0);
    if (!record) return;
    const bool debug = record->m_topMenuId == kTopDebug && record->m_menuItemId == kItemDebug;
    // A debug request drops the manager it finds, so the dialog opens again with a new manager
    // window. It also bypasses the path comparison below, which would otherwise refuse the
    // request.
    if (debug && m_extMng) {
        m_extMng.reset();
    } else if (m_extMng && record->m_widePath != m_extMng->GetProgramText()) {
        // One external application at a time: another one is refused.
        RequestProgramState(3, 255);
        return;
    }
    // Key mode and state flag are set before the start, so every failure has to pass through the
    // rollback below.
    SelectKeyMode(5);
    if (m_owner) m_owner->SetStateFlag(kStateExternalApp, true);
    if (!m_extMng) {
        m_extMng.reset(LayoutComponentFactory().CreateExternalMng(*this, 0));
        int started = 0;
        if (m_extMng && debug)
            started = RunExtExeDebug() ? 1 : 0;
        else if (m_extMng)
            started = m_extMng->StartLinkedApplication(record->m_widePath);
        // This also covers a factory that returned no manager, since started then stays 0. The
        // general area gets its own key mode back before it is entered again; for another area
        // only EnterArea runs.
        if (!started) {
            m_extMng.reset();
            if (m_owner) m_owner->SetStateFlag(kStateExternalApp, false);
            if (GetCurrentArea() == AREA_GENERAL) SelectKeyMode(GetAreaKeyMode());
            EnterArea(GetCurrentArea(), 1, 0);
            return;
        }
    }
    // Reached after a fresh start and also when the same program was already running.
    ActivateExternalApplication(1);
}

// Shows the developer the command line the program needs, which carries the language, the
// manager's window and both addresses. It uses m_extMng without a test, so the caller must have
// created the manager. False after a cancelled dialog makes StartExternalApplication drop that
// manager.
bool CLayoutMng::RunExtExeDebug() {
    wchar_t controller[16] = {}, pendant[16] = {};
    m_link.addresses.GetControllerAddress(controller);
    m_link.addresses.GetPendantAddress(pendant);
    CExtExeDebugDlg dialog(this);
    // The casts work because wchar_t is a 16-bit UTF-16 unit on Windows, the same size as
    // char16_t.
    dialog.SetArgument(hosted::UserProgramCommandLine(
        CQvLanguage().GetLanguageId(), reinterpret_cast<uintptr_t>(m_extMng->GetManagerWindow()),
        reinterpret_cast<const char16_t*>(controller), reinterpret_cast<const char16_t*>(pendant), u""));
    if (RunModalDialog(dialog, false) != IDOK) return false;
    // The program under the debugger is started by the developer, not by the manager.
    if (auto* manager = dynamic_cast<CExternalMng*>(m_extMng.get())) manager->AcceptAnySender();
    return true;
}

// Only the value 1 activates; any other value counts as 0. Without a manager nothing happens, and
// the state flag keeps its value.
void CLayoutMng::ActivateExternalApplication(int on) {
    // The manual viewer goes before the external application: while both managers exist, only the
    // viewer's is told.
    ILayoutExternalMng* manager = m_manualMng ? m_manualMng.get() : m_extMng.get();
    if (!manager) return;
    if (on == 1) {
        if (m_owner) m_owner->SetStateFlag(kStateExternalApp, true);
    } else {
        // The pendant's focus and key mode are put right before the manager is told to step back.
        RestoreAreaAfterExtApp();
    }
    manager->Activate(on == 1 ? 1 : 0);
}

// Gives the keys back to the pendant. It does nothing once both managers are gone, so a caller
// that ends a program must call it before resetting the manager.
void CLayoutMng::RestoreAreaAfterExtApp() {
    if (!m_extMng && !m_manualMng) return;
    if (m_owner) m_owner->SetStateFlag(kStateExternalApp, false);
    if (GetCurrentArea() == AREA_GENERAL) {
        SelectKeyMode(GetAreaKeyMode());
        return;
    }
    // Outside the general area, focus goes to the menu that is visible. With the main menu hidden
    // and focus in the message area, for example, it moves to the pulldown and key mode 0 is
    // selected.
    const int wanted = IsMainMenuShown() ? AREA_MAIN_MENU : AREA_PULLDOWN;
    if (GetCurrentArea() != wanted) SetFocusArea(wanted);
    SelectKeyMode(0);
}

// Unlike ActivateExternalApplication(0), this addresses both managers and does not clear
// kStateExternalApp or move the focus itself. The message and status packets are forwarded to the
// external programs only while that flag is set.
void CLayoutMng::DeactivateExternalApplication() {
    if (!(m_extMng || m_manualMng) || !(StateFlags() & kStateExternalApp)) return;
    // Keyboard dialogs are closed first, before the pendant's window is brought to the front.
    for (ILayoutExternalMng* manager : {m_extMng.get(), m_manualMng.get()})
        if (manager) manager->CloseKeyboardDlg();
    if (m_owner) BringToFront(m_owner->GetOwnerWindow());
    for (ILayoutExternalMng* manager : {m_extMng.get(), m_manualMng.get()})
        if (manager) manager->Activate(0);
}

void CLayoutMng::RunProgramCommand(int program) {
    if (CMultiDataMng().BuiltInProgramInfo(program)) StartExternalApplication(1);
}

// Handles one report from an external program or from its manager. The code selects the case, and
// value has a meaning only in some of them. Unknown codes are ignored, and the result is 0 in
// every case.
LRESULT CLayoutMng::OnExtApp(WPARAM code, LPARAM value) {
    // Without an owner this stays null, and pendantTo then changes nothing and returns false.
    HWND pendant = m_owner ? m_owner->GetOwnerWindow() : nullptr;
    // true when the pendant has the front it was to take.
    const auto pendantTo = [&](HWND where, bool foreground) {
        if (!pendant) return false;
        // When the foreground is not asked for, front is true without any attempt, so only calls
        // with true can report a refusal.
        const bool front = !foreground || BringToFront(pendant);
        // Without SWP_NOACTIVATE the call activates the pendant, which moves it to the top and leaves
        // HWND_BOTTOM unused (measured under Wine, as documented for Windows).
        const UINT keepInactive = where == HWND_BOTTOM ? SWP_NOACTIVATE : 0;
        ::SetWindowPos(pendant, where, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | keepInactive);
        return front;
    };
    switch (static_cast<uint32_t>(code)) {
    // The program is activated first and the pendant is then put at the bottom of the window
    // order, behind it. The next case does the same without touching the order.
    case EXE2VPX_HWND_CMD:
        ActivateExternalApplication(1);
        pendantTo(HWND_BOTTOM, false);
        break;
    case EXE2VPX_HWND_NOZORDER_CMD:
        ActivateExternalApplication(1);
        break;
    case EXE2VPX_END_CMD:
        // Cleared here as well because RestoreAreaAfterExtApp returns before its own clearing when
        // no manager exists. That call must stay ahead of the resets below for the same reason.
        if (m_owner) m_owner->SetStateFlag(kStateExternalApp, false);
        RestoreAreaAfterExtApp();
        // If both managers exist, one end report closes only the viewer and leaves the external
        // application's manager in place.
        if (m_manualMng) {
            RequestExtAppDown();
            RequestExtAppEnded(external::kManualViewerProgram, 0, 0);
            m_manualMng.reset();
        } else if (m_extMng) {
            // Nonzero flags are reported once as the ended program and then cleared, so a later
            // end does not report them again.
            if (m_extAppFlags) {
                RequestExtAppEnded(static_cast<uint8_t>(m_extAppFlags), 0, 0);
                m_extAppFlags = 0;
            }
            m_extMng.reset();
        }
        pendantTo(HWND_TOP, true);
        break;
    case EXE2VPX_ACTIVE_CMD:
        if (value == 1) {
            ActivateExternalApplication(1);
        } else {
            // This runs before the pendant is raised, so the area and key mode are already
            // restored when its window comes to the top.
            ActivateExternalApplication(0);
            pendantTo(HWND_TOP, true);
            if (m_ifPanel && ::IsWindow(m_ifPanel->GetWindow())) m_ifPanel->Redraw(1);
        }
        break;
    case EXE2VPX_STATUS_REQ_CMD: {
        if (!m_extMng && !m_manualMng) break;
        int32_t given[16], values[16];
        for (int k = 0; k < 16; ++k) {
            // Every one of the 16 values is marked as given, so the program gets a full picture
            // and not just changes. Without a status area the values are all 0.
            given[k] = 1;
            values[k] = m_statusArea ? m_statusArea->GetValue(k) : 0;
        }
        const int language = CQvLanguage().GetLanguageId();
        if (m_extMng) {
            m_extMng->SendStatus(given, values);
            m_extMng->SendLanguage(language);
        }
        if (m_manualMng) {
            // Sent only for the manual viewer; the matching RequestExtAppDown is in the end report
            // above.
            RequestExtAppUp();
            m_manualMng->SendStatus(given, values);
            m_manualMng->SendLanguage(language);
        }
        break;
    }
    case EXE2VPX_VERSION_REQ_CMD: {
        if (!m_extMng && !m_manualMng) break;
        char version[9] = {};
        GetNkbinVersion(version);
        wchar_t wide[17] = {};
        ControllerTextToWide(version, 16, CQvLanguage().GetLanguageId(), wide, 0, nullptr);
        char16_t text[16] = {};
        for (int i = 0; i < 16; ++i) text[i] = static_cast<char16_t>(wide[i]);
        for (ILayoutExternalMng* manager : {m_extMng.get(), m_manualMng.get()})
            if (manager) manager->SendVersion(text);
        break;
    }
    case EXE2VPX_REDRAW_CMD: {
        // The pendant comes to the front just long enough to repaint and then goes back to the
        // bottom. ActivateExternalApplication(0) clears the state flag and the closing call with 1
        // sets it again, so the two must stay paired.
        ActivateExternalApplication(0);
        const bool tookFront = pendantTo(HWND_TOP, true);
        // RDW_UPDATENOW paints before the call returns, so the repaint is done while the pendant
        // is still on top.
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pendantTo(HWND_BOTTOM, false);
        // The front was wanted only for the repaint: a refused one leaves no flashing button behind.
        if (!tookFront) StopFlashing(pendant);
        ActivateExternalApplication(1);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        break;
    }
    case EXE2VPX_RETURN_CMD:
        // Value 2 toggles only a shown main menu and value 1 only a hidden one. A report that
        // matches the present state therefore changes nothing.
        if ((value == 2 && IsMainMenuShown()) || (value == 1 && !IsMainMenuShown())) ToggleMainMenu();
        break;
    case EXE2VPX_ZORDER_CMD:
        pendantTo(HWND_TOP, false);
        break;
    case external::kExtAppTimeoutReport: {
        // The posted number is exchanged for the report object, which is owned here from then on.
        // A number that yields no report is dropped. release() passes the ownership on to
        // ShowAppErrReport.
        auto report = TakePosted<external::TimeoutReport>(WM_PP_EXTAPP, static_cast<uintptr_t>(value));
        if (!report) break;
        report->window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_hWnd));
        ShowAppErrReport(report.release());
        break;
    }
    default:
        break;
    }
    return 0;
}

// Manuals.

int CLayoutMng::StartPdfViewer(const std::u16string& name) {
    SelectKeyMode(0);
    if (m_owner) m_owner->SetStateFlag(kStateExternalApp, true);
    // The old manager is destroyed before the new one is made. With the second reset alone, the
    // new manager would be created while the old one still existed.
    m_manualMng.reset();
    m_manualMng.reset(LayoutComponentFactory().CreateExternalMng(*this, 1));
    int started = m_manualMng ? m_manualMng->StartApplication(hosted::kPdfViewerFile, name) : 0;
    // A missing manager and a failed start end the same way: no manager and no state flag. Key
    // mode 0 stays selected.
    if (!started) {
        m_manualMng.reset();
        if (m_owner) m_owner->SetStateFlag(kStateExternalApp, false);
    }
    return started ? 1 : 0;
}

// Shows its own alert when the viewer is missing, so OpenManualViewer can return without a second
// one. An empty path also counts as missing.
int CLayoutMng::CheckPdfViewer() {
    std::u16string viewer =
        hosted::ProgramFolderFile(MultiCoreServices().GetProgramFolder(), hosted::kPdfViewerFile);
    if (!viewer.empty() &&
        ::GetFileAttributesW(reinterpret_cast<const wchar_t*>(viewer.c_str())) != INVALID_FILE_ATTRIBUTES)
        return 1;
    ShowAlertDialog(2, 1, 1000, IDS_NO_REQUIRED_FILE, 0, 0, 1017, 0, 0);
    return 0;
}

// Language 0 gives \USB Memory\fscommand\J\*.pdf; every other language gives the same path with E.
std::wstring CLayoutMng::MakeUsbManualPattern(int language) {
    return std::wstring(kUsbRoot) + L"fscommand\\" + (language == 0 ? L"J\\" : L"E\\") + L"*.pdf";
}

std::wstring CLayoutMng::MakeUsbMakerManualPattern() {
    return std::wstring(kUsbRoot) + kMakerFolder + L"*.pdf";
}

// The second pattern is searched only if the first finds nothing and alsoSecond is nonzero. A
// caller passing 0 can therefore give an empty second pattern.
int CLayoutMng::FileExistsEither(const std::wstring& first, const std::wstring& second, int alsoSecond) {
    return Matches(first) || (alsoSecond && Matches(second)) ? 1 : 0;
}

// Turns the chosen menu position into a name for the viewer. Any path that finds no file leaves
// target empty, and the single test at the end then shows the message selected on the way.
void CLayoutMng::OpenManualViewer() {
    if (!CheckPdfViewer()) return;
    int text = IDS_NO_SELECTED_MANUAL;
    std::u16string target;
    const int chosen = m_chosenManual;
    // Before the menu is built every position is 0, so a choice of 0 is the manual list.
    if (chosen == m_manualListPosition) {
        text = IDS_NO_REQUIRED_FILE;
        if (FileExistsEither(MakeUsbMakerManualPattern(), MakeUsbManualPattern(CQvLanguage().GetLanguageId()),
                             1))
            target = u"*.pdf";
    } else if (chosen == m_usersManualPosition) {
        text = IDS_NO_REQUIRED_FILE;
        // Only the maker's folder counts here, while the manual list above also accepts the folder
        // of the current language.
        if (FileExistsEither(MakeUsbMakerManualPattern(), L"", 0)) target = u"PreviousManual";
    } else if (chosen >= 0 && chosen < static_cast<int>(m_manualMenu.size())) {
        // The remaining positions index m_manualMenu directly, because BuildManualMenu puts its
        // entries first.
        const std::string& file = m_manualMenu[static_cast<std::size_t>(chosen)].file;
        std::u16string wide = MultiCoreServices().SystemTextToWide(file);
        std::wstring path =
            std::wstring(kUsbRoot) + kMakerFolder + reinterpret_cast<const wchar_t*>(wide.c_str());
        // The full path is used only for the existence check; the viewer is given the bare file
        // name from the menu entry.
        if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) target = wide;
    }
    // The empty test comes first, so the viewer is not started without a name. A failed start
    // shows the same text as a missing file would.
    if (target.empty() || StartPdfViewer(target) != 1) DoAlertDialog(kAlertOk, text, 0);
}

void CLayoutMng::BuildManualMenu() {
    if (!GetManualFlags() || m_manualMenuState == 1) return;
    // Set before the load, so a missing menu file is not read again on each call.
    // DecodeTopMenuDisplay sets the state back to 0 when the controller sends a new top menu.
    m_manualMenuState = 1;
    LoadManualMenu();
    CQvLanguage language;
    std::vector<CString> captions;
    for (const manual::MenuEntry& entry : m_manualMenu) {
        std::u16string wide = MultiCoreServices().SystemTextToWide(entry.text);
        captions.emplace_back(reinterpret_cast<const wchar_t*>(wide.c_str()));
    }
    // The fixed entries follow those from the file. With three file entries the positions are 3, 4
    // and 5; without a menu file they are 0, 1 and 2. OpenManualViewer compares against these
    // numbers, so the order here fixes its meaning.
    m_usersManualPosition = static_cast<int32_t>(captions.size());
    captions.emplace_back(language.GetLanguageText(IDS_USERS_MANUAL));
    m_manualListPosition = static_cast<int32_t>(captions.size());
    captions.emplace_back(language.GetLanguageText(IDS_MANUAL_LIST));
    m_manualSettingPosition = static_cast<int32_t>(captions.size());
    captions.emplace_back(language.GetLanguageText(IDS_MANUAL_MENU_SETTING));
    if (!m_mainMenu) return;
    const int count = static_cast<int>(captions.size());
    for (int i = 0; i < count; ++i)
        m_mainMenu->SetSubItem(kManualsItem, i, 0, kManualMenuIcon, captions[static_cast<std::size_t>(i)],
                               m_topMenuSlot);
    // All items are defined first, then the shown list is emptied and refilled in order, and the
    // layout is computed last from the complete list.
    m_mainMenu->ResetSubItems(kManualsItem);
    for (int i = 0; i < count; ++i) m_mainMenu->ShowSubItem(kManualsItem, i);
    m_mainMenu->LayoutSubMenu(kManualsItem);
}

// Asks twice: the first dialog picks the operation, the second confirms it. Leaving either one
// without OK changes no file.
void CLayoutMng::OnManualMenuSetting() {
    CManualSettingDlg dialog(this);
    const INT_PTR chosen = RunModalDialog(dialog, false);
    static constexpr int kQuestions[] = {IDS_MANUAL_LOAD_QUESTION, IDS_MANUAL_SAVE_QUESTION,
                                         IDS_MANUAL_DELETE_QUESTION};
    const int operation = dialog.GetOperation();
    if (chosen != IDOK || operation < CManualSettingDlg::kLoad || operation > CManualSettingDlg::kDelete)
        return;
    CAlertDlg question(this, m_link.modeSwitch);
    question.SetOwner(m_hWnd);
    question.SetType(kAlertYesNo);
    // The index requires the dialog to number load, save and delete from 1 upwards in the order of
    // kQuestions.
    question.SetMessageId(kQuestions[operation - 1]);
    if (RunModalDialog(question, false) != IDOK) return;
    if (operation == CManualSettingDlg::kLoad)
        LoadManualMenuFile();
    else if (operation == CManualSettingDlg::kSave)
        SaveManualMenuFile();
    else
        DeleteManualMenuFile();
}

void CLayoutMng::DoAlertDialog(int type, int textId, int value) {
    CAlertDlg alert(this, m_link.modeSwitch);
    alert.SetOwner(m_hWnd);
    alert.SetType(type);
    alert.SetMessageId(textId);
    alert.SetValue(value);
    RunModalDialog(alert, false);
}

// Returns -1 when there is no menu file, otherwise the result of the section reader. The list is
// cleared first, so a failure leaves it empty and not stale.
int CLayoutMng::LoadManualMenu() {
    m_manualMenu.clear();
    std::string text;
    if (!ReadFileBytes(kMenuFileInUse, text)) return -1;
    const LanguageRow& row = LanguageRowOrEnglish(CQvLanguage().GetLanguageId());
    return manual::ReadManualMenuSection(text, row.name, m_manualMenu);
}

// Copies the menu file from the stick into use, but only after the whole text has passed
// CheckManualMenu. On failure the alert carries lines, which is still 0 if the stick's file could
// not be read at all.
int CLayoutMng::LoadManualMenuFile() {
    std::string text;
    int lines = 0;
    bool valid = ReadFileBytes(UsbMenuFile(), text) && manual::CheckManualMenu(text, lines) == 0;
    // The checked bytes are the ones written, so a stick changed after the check cannot slip a file in.
    if (valid) {
        ::CreateDirectoryW(L"DiskOnChip", nullptr);
        ::CreateDirectoryW(L"DiskOnChip\\PP_Sys", nullptr);
        // An output stream creates no folders, so the two levels above are created first, one at a
        // time. Their results are ignored because they also fail when the folder already exists.
        std::ofstream out(kMenuFileInUse, std::ios::binary | std::ios::trunc);
        valid = out.write(text.data(), static_cast<std::streamsize>(text.size())).good();
    }
    if (!valid) {
        DoAlertDialog(kAlertLine, IDS_MANUAL_LOAD_FAILED, lines);
        return -1;
    }
    // BuildManualMenu returns at once while m_manualMenuState is 1, so the old menu has to be
    // forgotten first.
    ForgetManualMenu();
    BuildManualMenu();
    return 0;
}

int CLayoutMng::SaveManualMenuFile() {
    std::string text;
    bool saved = ReadFileBytes(kMenuFileInUse, text);
    if (saved) {
        // Replaces an existing file on the stick. The maker's folder must already be there, since
        // opening the stream does not create it and the save then fails with the alert.
        std::ofstream out(UsbMenuFile().c_str(), std::ios::binary | std::ios::trunc);
        saved = out.write(text.data(), static_cast<std::streamsize>(text.size())).good();
    }
    if (!saved) {
        DoAlertDialog(kAlertOk, IDS_MANUAL_SAVE_FAILED, 0);
        return -1;
    }
    return 0;
}

int CLayoutMng::DeleteManualMenuFile() {
    // A menu file that does not exist also makes this fail and brings up the alert.
    if (!::DeleteFileW(kMenuFileInUse)) {
        DoAlertDialog(kAlertOk, IDS_MANUAL_DELETE_FAILED, 0);
        return -1;
    }
    ForgetManualMenu();
    // With the file gone, the rebuilt menu holds only the three fixed entries.
    BuildManualMenu();
    return 0;
}
