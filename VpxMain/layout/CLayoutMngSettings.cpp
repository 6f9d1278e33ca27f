// The layout window's operations that change the pendant's own presentation: the menus' button sizes and
// their settings file, the display-setup and launcher commands of the main menu, the operator's questions
// and the language switch that the controller triggers.
#include "VpxMain/layout/CLayoutMng.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/base/portable/LinkCodes.h"
#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/displaysettings/CSizeDlg.h"
#include "VpxMain/displaysettings/CTouchFuncDlg.h"
#include "VpxMain/generalarea/CMultiFontDlg.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/layout/LayoutHeapRecords.h"
#include "VpxMain/layout/portable/ButtonSettings.h"
#include "VpxMain/layout/portable/LayoutMessages.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/messagearea/CAlertDlg.h"
#include "VpxMain/messagearea/CAssistDlg.h"
#include "VpxMain/res/LayoutResource.h"
#include "VpxMain/res/MessageResource.h"
#include "classlib/ModalHook.h"
#include "shared/Foreground.h"
#include "shared/PostedMessage.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/LanguageText.h"
#include "ui/base/portable/PanelProperties.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The same item number by which OnMenuItemExecuted recognises a display-setup choice; the two have
// to agree.
constexpr int kDisplaySetupItem = 1002;
constexpr int kAlertStandardLayout = 1;
constexpr int kAlertDisconnect = 0x13;
constexpr uint8_t kLinkRequestDisconnect = 5;
constexpr int kOneTouchButton = 4;
// Settings files are a few hundred bytes; a larger one is not a settings file of ours.
constexpr uint64_t kMaxSettingsBytes = 1u << 20;

// The position doubles as the sub-item number that OnDisplaySetup switches on. The text is a
// number in the language texts, and the icon key is looked up in the second icon table.
struct DisplaySetupItem {
    int position;
    int text;
    int iconKey;
};
constexpr DisplaySetupItem kDisplaySetupItems[] = {
    {0, 2002, 76}, {1, 2003, 77}, {2, 2006, 97}, {3, 2041, 103}, {4, 2075, 197}};
constexpr int kWindowPatternPosition = 3;

// Expects a terminated text. Each 16-bit unit becomes one wchar_t, which has the same width on
// Windows, so the characters come through unchanged.
std::wstring Wide(const char16_t* text) {
    return std::wstring(text, text + std::char_traits<char16_t>::length(text));
}

// Gives the folder with its closing backslash: C:\App\main.exe becomes C:\App\. An empty result
// means that the path could not be read.
CString ProgramFolder() {
    wchar_t module[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    // A path that does not fit is cut and reported with the full buffer size, so this length
    // counts as a failure too.
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring path(module, length);
    return CString(path.substr(0, path.find_last_of(L"\\/") + 1).c_str());
}

} // namespace

// Settings file.

int CLayoutMng::ReadButtonSetting(int target, const char* key) {
    // The default is looked up first because it also tells whether the key is known: a negative
    // one means an unknown key, which is answered with -1. A file that is missing or too large
    // yields the default.
    int fallback = ButtonSettingDefault(key);
    if (fallback < 0) return -1;
    CFile file;
    if (!file.Open(kPendantSettingsFile, CFile::modeRead | CFile::shareDenyNone)) return fallback;
    uint64_t size = file.GetLength();
    if (size > kMaxSettingsBytes) return fallback;
    std::string content(static_cast<size_t>(size), '\0');
    UINT read = content.empty() ? 0 : file.Read(content.data(), static_cast<UINT>(content.size()));
    // Cut to the bytes actually read, so that a short read leaves no zero bytes for the parser.
    content.resize(read);
    return ReadButtonSettingText(content, target, key);
}

void CLayoutMng::WriteButtonSetting(int target, const char* key, int value) {
    // A target without a section writes nothing and creates no folder.
    const char* section = ButtonSettingSection(target);
    if (!section) return;
    ::CreateDirectoryW(L"DiskOnChip", nullptr);
    ::CreateDirectoryW(kPendantSettingsFolder, nullptr);
    // A file that cannot be written keeps its old settings; the new one lives in memory until then.
    WriteProfileEntry(kPendantSettingsFile, CString(section), CString(key),
                      CString(std::to_wstring(value).c_str()), true);
}

// Index 0 is the main menu, 1 the pull-down bar and 2 the instruction list. Sizes, bold flags and
// the file's sections all use this numbering.
void CLayoutMng::ReadButtonSettings() {
    for (int target = 0; target < 3; ++target) {
        m_buttonSize[target] = ReadButtonSetting(target, kButtonSizeKey);
        m_buttonBold[target] = ReadButtonSetting(target, kButtonBoldKey);
    }
}

// Presets.

void CLayoutMng::ApplyButtonSettings() {
    // The bar's preset comes first because the main menu's top and height follow the bar.
    // ApplyMainMenuButtons already ends with the instruction list, so that is called separately
    // only when there is no main menu.
    SetPulldownPreset();
    ApplyMainMenuButtons();
    if (!m_mainMenu) ApplyInstListButtons();
}

void CLayoutMng::SetPulldownPreset() {
    if (!m_pulldown) return;
    // The plan depends on the size, the bold flag and the bar's present top. If there is none for
    // the combination, neither the status byte nor the bar is changed.
    std::optional<PresetPlan> plan =
        PulldownPresetPlan(m_buttonSize[1], m_buttonBold[1], m_pulldown->GetProperty(PULLDOWN_PROP_TOP));
    if (!plan) return;
    m_link.status.SetPulldownSizeStatus(plan->statusByte);
    ApplyPresetWrites(*plan);
}

void CLayoutMng::ApplyInstListButtons() {
    const InstListPreset* preset = FindInstListPreset(m_buttonSize[2]);
    // An unknown size or a missing general area leaves both the status byte and the list as they
    // were.
    if (!m_generalArea || !preset) return;
    m_link.status.SetInstListSizeStatus(preset->statusByte);
    m_generalArea.instructions->PlaceInstMenu(preset->width, preset->height, preset->subWidth,
                                              preset->subHeight, preset->fontSize, m_buttonBold[2]);
}

// The order matters: the menu takes its new size, then the general area is laid out around it, and
// the instruction list is placed last because it lies in that area.
void CLayoutMng::ApplyMainMenuButtons() {
    if (!m_mainMenu) return;
    SetMainMenuPreset();
    m_mainMenu->ApplyButtonSize();
    LayoutGeneralArea();
    m_mainMenu->Update();
    ApplyInstListButtons();
}

// The bar's size affects everything below it, so the main menu and the status area are adjusted
// before the general area is laid out again.
void CLayoutMng::ApplyPulldownButtons() {
    if (!m_pulldown) return;
    SetPulldownPreset();
    if (m_mainMenu) m_mainMenu->Refresh(1);
    m_pulldown->ApplyButtonSize();
    if (m_statusArea) m_statusArea->RecalcLayout();
    LayoutGeneralArea();
    if (m_mainMenu) m_mainMenu->Update();
    ApplyInstListButtons();
}

// Applies, then stores, the values already held in memory. m_buttonTarget indexes the arrays, so
// it has to be 0 to 2; ChangeButtonSize checks that before calling. The owner is marked busy for
// the whole time.
void CLayoutMng::ApplyButtonSetting() {
    if (m_owner) m_owner->SetBusy(1);
    switch (m_buttonTarget) {
    case 0:
        ApplyMainMenuButtons();
        break;
    case 1:
        ApplyPulldownButtons();
        break;
    case 2:
        ApplyInstListButtons();
        break;
    default:
        break;
    }
    WriteButtonSetting(m_buttonTarget, kButtonSizeKey, m_buttonSize[m_buttonTarget]);
    WriteButtonSetting(m_buttonTarget, kButtonBoldKey, m_buttonBold[m_buttonTarget]);
    // A visible panel is shown again so that it fits the layout that has just changed.
    if (IsIfPanelVisible()) ShowIfPanel(SW_SHOW, 255);
    if (m_owner) m_owner->SetBusy(0);
}

// Only what differs from the standard is reset and written, so that a layout already standard leaves the
// settings file as it is.
void CLayoutMng::RestoreDefaultLayout() {
    HCURSOR saved = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    UpdateWindow();
    // Returns whether the target differed from the standard and sets only the values in memory;
    // applying and writing them is left to the caller.
    auto reset = [this](int target) {
        if (m_buttonSize[target] == kButtonSizeStandard && m_buttonBold[target] == 0) return false;
        m_buttonSize[target] = kButtonSizeStandard;
        m_buttonBold[target] = 0;
        return true;
    };
    auto write = [this](int target) {
        WriteButtonSetting(target, kButtonSizeKey, kButtonSizeStandard);
        WriteButtonSetting(target, kButtonBoldKey, 0);
    };
    bool changed = false;
    // The bar is reset before the main menu, because the menu's preset is calculated from the bar.
    if (reset(1)) {
        if (m_pulldown) {
            SetPulldownPreset();
            m_pulldown->ApplyButtonSize();
            if (m_statusArea) m_statusArea->RecalcLayout();
        }
        write(1);
        changed = true;
    }
    // Nothing is applied to the menu here; the step below does it once for a change of the bar, of
    // the menu or of both.
    if (reset(0)) {
        write(0);
        changed = true;
    }
    if (changed && m_mainMenu) {
        // Also when only the bar changed: the main menu's top and height follow the bar.
        SetMainMenuPreset();
        m_mainMenu->ApplyButtonSize();
    }
    if (m_generalArea) {
        if (changed) LayoutGeneralArea();
        // Size 2 without bold is the standard font, so a font that already matches is not reset.
        if (m_generalArea.fonts->GetActiveFontSize() != 2 || m_generalArea.fonts->GetActiveFontBold())
            m_generalArea.fonts->ResetFonts();
        if (reset(2)) {
            ApplyInstListButtons();
            write(2);
        } else if (changed) {
            // The general area has just been laid out again, so the instruction list is placed
            // anew even though its own settings were already standard.
            ApplyInstListButtons();
            write(2);
        }
    }
    ::SetCursor(saved);
}

// Main-menu commands.

void CLayoutMng::BuildDisplaySetupMenu() {
    if (!m_mainMenu) return;
    CQvLanguage language;
    // Any slot other than 1 is counted as slot 0 for the built marks, while m_topMenuSlot itself
    // goes to the menu unchanged.
    int slot = m_topMenuSlot == 1 ? 1 : 0;
    // Items are filled in until both slots are marked as built; after that only the order and the
    // layout are renewed.
    if (!m_setupBuilt[0] || !m_setupBuilt[1]) {
        for (const DisplaySetupItem& item : kDisplaySetupItems) {
            // The reduced menu has no window pattern entry.
            if (item.position == kWindowPatternPosition && IsReducedMenu()) continue;
            m_mainMenu->SetSubItem(kDisplaySetupItem, item.position, 0,
                                   LookUpMenuIcon(m_menuIcons[1], item.iconKey),
                                   language.GetLanguageText(item.text), m_topMenuSlot);
        }
        m_setupBuilt[slot] = 1;
    }
    m_mainMenu->ResetSubItems(kDisplaySetupItem);
    // The order shown differs from the numbering: button size, default layout, font, window
    // pattern, touch settings.
    for (int position : {1, 2, 0, 3, 4}) m_mainMenu->ShowSubItem(kDisplaySetupItem, position);
    m_mainMenu->LayoutSubMenu(kDisplaySetupItem);
}

// A known command is followed by a repaint of the panel and the window, since its dialog may have
// covered them. An unknown sub-item returns before that.
void CLayoutMng::OnDisplaySetup(int subItem) {
    switch (subItem) {
    case 0:
        ChangeFont();
        break;
    case 1:
        ChangeButtonSize();
        break;
    case 2: {
        // The question runs in a frame inside this one: its own frame saves no area (8) and so hands the
        // focus back to the general area, where the focus of the default layout belongs whatever area
        // the operator came from.
        const int former = m_focus.GetCurrentArea();
        LeaveArea(former, 1);
        m_focus.SetCurrentArea(AREA_NONE);
        CAlertDlg alert(this, m_link.modeSwitch);
        alert.SetOwner(m_hWnd);
        alert.SetType(kAlertStandardLayout);
        // The layout is restored after the question's frame has ended, so the menus are not
        // rebuilt beneath an open dialog.
        if (RunModalDialog(alert, false) == IDOK) RestoreDefaultLayout();
        if (m_focus.GetCurrentArea() == AREA_NONE) ResolveFocusArea(AREA_NONE);
        // The former area is only the fallback for the case that no area could be resolved.
        SetFocusArea(m_focus.GetCurrentArea() == AREA_NONE ? former : m_focus.GetCurrentArea());
        break;
    }
    case 3:
        ChangeWindowPattern();
        break;
    case 4:
        ShowTouchSettings();
        break;
    default:
        return;
    }
    if (IsIfPanelVisible()) m_ifPanel->Redraw(1);
    Invalidate(true);
    UpdateWindow();
}

void CLayoutMng::ChangeFont() {
    if (!m_generalArea) return;
    CMultiFontDlg dialog(this);
    // The general area runs this dialog, so it goes through RunInDialogFrame directly;
    // RunModalDialog would call the dialog's own DoModal.
    RunInDialogFrame(dialog, false, [&] { return m_generalArea.dialogs->DoFontDialog(dialog); });
}

void CLayoutMng::ChangeButtonSize() {
    CSizeDlg dialog(this);
    dialog.SetMode(2);
    dialog.SetTarget(m_buttonTarget);
    dialog.SetSizes(m_buttonSize);
    dialog.SetBoldFlags(m_buttonBold);
    if (RunModalDialog(dialog, false) != IDOK) return;
    UpdateWindow();
    int target = dialog.GetTarget();
    int size = dialog.GetSize();
    // Only a menu and a size the presets know are taken: anything else would index past the settings.
    if (target < 0 || target > 2 || size < 1 || size > 3) return;
    // Remembered even when size and bold turn out unchanged, so the dialog opens on the same menu
    // next time.
    m_buttonTarget = target;
    // Reduced to 0 or 1, so that the comparison with the stored flag and the value in the file are
    // well defined.
    int bold = dialog.GetBold() ? 1 : 0;
    if (size == m_buttonSize[target] && bold == m_buttonBold[target]) return;
    m_buttonSize[target] = size;
    m_buttonBold[target] = bold;
    ApplyButtonSetting();
}

void CLayoutMng::ChangeWindowPattern() {
    if (!m_generalArea) return;
    // The dialog belongs to the general area, which may answer with none; then nothing happens. It
    // is passed to the frame only to be registered while it runs.
    if (CDialog* dialog = m_generalArea.dialogs->GetLayoutDlg())
        RunInDialogFrame(*dialog, false, [this] { return m_generalArea.dialogs->DoLayoutDialog(); });
}

int CLayoutMng::ShowTouchSettings() {
    CTouchFuncDlg dialog(this);
    return RunModalDialog(dialog, false) == IDOK ? 1 : 0;
}

void CLayoutMng::RunLauncherCommand(int subItem) {
    HWND main = m_owner ? m_owner->GetOwnerWindow() : nullptr;
    switch (subItem) {
    case 1002:
        if (!(m_extMng || m_manualMng)) break;
        ActivateExternalApplication(1);
        // The main window goes to the bottom of the stack so that it does not cover the program
        // just activated.
        if (main) ::SetWindowPos(main, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        break;
    case 1003: {
        if (!main) break;
        RECT rect{};
        ::GetWindowRect(main, &rect);
        // Switches the main window between two places: a left edge at 0 moves to 100, and any
        // other moves back to 0 and is raised as well. The top edge becomes 0 in both cases.
        bool atLeft = rect.left == 0;
        ::SetWindowPos(main, nullptr, atLeft ? 100 : 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        if (!atLeft) BringToFront(main);
        break;
    }
    case 1000:
    case 1001:
    case 1004:
    case 1005:
        StartLauncherProgram(subItem);
        break;
    default:
        break;
    }
}

// The launcher's debug and KOLVA programs: in a window of their own (1000, 1004) or in slot 0 of the
// general area (1001, 1005), started through the current program record.
void CLayoutMng::StartLauncherProgram(int subItem) {
    // Record 0 is the current program record and is overwritten here; both ways of starting below
    // read the program from it.
    CPpAppInfo* current = CMultiDataMng().BuiltInProgramInfo(0);
    if (!current) return;
    // Odd and even decide nothing here: 1000 and 1001 are DEBUG, 1004 and 1005 are KOLVA.EXE, and
    // the first of each pair gets its own window.
    bool ownWindow = subItem == 1000 || subItem == 1004;
    const char* name = subItem <= 1001 ? "DEBUG" : "KOLVA.EXE";
    current->m_topMenuId = 1001;
    current->m_menuItemId = subItem;
    current->m_type = ownWindow ? 1 : 2;
    std::snprintf(current->m_path, sizeof current->m_path, "%s", name);
    // The wide path is made by widening each character, which is right only for plain ASCII names
    // such as these two. Both forms of the path have to name the same program.
    current->m_widePath.assign(name, name + std::strlen(name));
    // Both forms of the arguments are cleared, or the new program would inherit those of the one
    // that used the record before.
    current->m_args[0] = '\0';
    current->m_wideArgs.clear();
    if (ownWindow) {
        StartExternalApplication(0);
        return;
    }
    if (!m_generalArea) return;
    // A window command as the controller would send it: slot 0, size mode 0, program 128 (the current
    // record).
    constexpr uint16_t kDataBytes = 24; // bytes 8-31: slot, size mode, program and the plane groups
    // Filled with zeros, so the bytes not set below, among them the plane groups, count as 0.
    std::vector<uint8_t> record(RecordView::kSlotSize, 0);
    // 24 data bytes plus 2 for the code and 2 sub-code bytes' shared place in the count give a
    // length of 26.
    record[0] = kDataBytes + 2; // the length counts the code and sub-code
    // The code is stored with its low byte first.
    record[2] = static_cast<uint8_t>(VPX_WINAREA_DRAW_CODE);
    record[3] = static_cast<uint8_t>(VPX_WINAREA_DRAW_CODE >> 8);
    record[4] = record[6] = 1; // part 1 of 1
    record[8] = 0;
    record[10] = 0;
    record[11] = 128;
    m_generalArea.records->StartAreaProgram(record.data());
}

// Operator questions.

int CLayoutMng::AskQuestion(int textId, int type) {
    // Runs through RunModalDialog with the simple menu closed first, and returns the button's
    // result, such as IDOK.
    CAlertDlg alert(this, m_link.modeSwitch);
    alert.SetOwner(m_hWnd);
    alert.SetMessageId(textId);
    alert.SetType(type);
    return static_cast<int>(RunModalDialog(alert, true));
}

void CLayoutMng::ShowAssistMenu() {
    CAssistDlg assist(this);
    // OK alone is not enough: the assist dialog also has to report choice 1. The disconnect
    // request then still depends on a second question.
    if (RunModalDialog(assist, true) != IDOK || assist.GetResult() != 1) return;
    if (AskQuestion(IDS_DISCONNECT_QUESTION, kAlertDisconnect) == IDOK)
        m_link.control.SetLinkRequest(kLinkRequestDisconnect);
}

// Language.

int CLayoutMng::GetLanguageIndex(int number) { return LanguageRowOrEnglish(number).number; }
// A number without a row of its own gets the English one. The temporary wide string lives until
// the returned CString has copied its characters.
CString CLayoutMng::GetLanguageFontFace(int number) {
    return Wide(LanguageRowOrEnglish(number).font).c_str();
}
CString CLayoutMng::GetLanguageFileName(int number) {
    return Wide(LanguageRowOrEnglish(number).file).c_str();
}
CString CLayoutMng::GetLanguageName(int number) { return Wide(LanguageRowOrEnglish(number).name).c_str(); }
int CLayoutMng::GetLanguageCharBytes(int number) { return LanguageRowOrEnglish(number).charBytes; }

// One language at a time, the last one ordered at the end: a language that waited for the one applied
// is applied after it, with the latest value the link holds.
void CLayoutMng::OnLanguageEvent(int number) {
    // Applying a language can show a message box, which handles messages meanwhile, so another
    // language order may arrive before this one is finished. The flag marks that time.
    m_applyingLanguage = true;
    ApplyLanguage(number);
    // The window may have been destroyed while a language was being applied, so it is tested
    // before each further round.
    while (m_languageWaiting && ::IsWindow(m_hWnd)) {
        // Cleared before the language is applied, so that one arriving during this round is
        // noticed in the next.
        m_languageWaiting = false;
        ApplyLanguage(
            static_cast<int>(m_link.inbox.TakeLinkEvent(LINK_EVENT_LANGUAGE, m_languageWaitingPosted)));
    }
    m_applyingLanguage = false;
}

// Number, text file, font name and character width are set first, because UpdateProgramTitles and
// SwitchLanguage read them back through CQvLanguage objects of their own.
void CLayoutMng::ApplyLanguage(int number) {
    const LanguageRow& row = LanguageRowOrEnglish(number);
    CQvLanguage language;
    language.SetLanguageId(row.number);
    OpenLanguageFile(Wide(row.file).c_str());
    language.SetFontName(Wide(row.font).c_str());
    language.SetCharBytes(row.charBytes);
    UpdateProgramTitles();
    SwitchLanguage();
    if (m_owner) m_owner->SetKeySheetLanguage(number);
    if (PendantTraceOn()) {
        CString face;
        language.GetFontName(face);
        TraceLanguageApplied(number, language.GetLanguageId(), language.GetCharBytes(), face.GetString());
    }
}

void CLayoutMng::OpenLanguageFile(const wchar_t* fileName) {
    CString path;
    // Built from the program's folder, so the file is found whatever the current directory is.
    path.Format(L"%s%s%s", ProgramFolder().GetString(), L"DiskOnChip\\", fileName);
    CQvLanguage language;
    CFileException error;
    if (language.LoadFile(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        language.ParseLanguageText();
        language.CloseFile();
        return;
    }
    // The program goes on with the string table's texts.
    CString text;
    text.Format(L"Failed to open language file(%d)\nfile: %s", static_cast<int>(error.m_cause), fileName);
    TraceLanguageBox(true, fileName);
    // The box belongs to the main window when there is one. The trace calls around it mark when it
    // opens and when it is closed.
    AfxMessageBoxOwned(m_owner ? m_owner->GetOwnerWindow() : m_hWnd, text, nullptr, MB_OK | MB_ICONERROR);
    TraceLanguageBox(false, fileName);
}

void CLayoutMng::SwitchLanguage() {
    CString face;
    CQvLanguage().GetFontName(face);
    if (m_mainMenu) m_mainMenu->SetFontName(face);
    if (m_pulldown) m_pulldown->SetFontName(face);
    if (m_messageArea) m_messageArea->SetLanguage(face);
    if (m_simpleMenu) m_simpleMenu->SetLanguage(face);
    if (m_launcher) m_launcher->ChangeLanguage(face);
    if (m_launcher2) {
        m_launcher2->ChangeLanguage(face);
        // During start-up the one-touch title is left alone here.
        if (!(m_owner && m_owner->IsStartingUp())) {
            if (TestStartupFlag(1))
                SetOneTouchTitle(nullptr);
            else
                UpdateOneTouchTitle();
        }
    }
    if (m_ifPanel) m_ifPanel->SetFontName(face);
    if (m_generalArea) m_generalArea.fonts->OnLanguageChanged(face);
    // The external programs are told only while the state flag says that one is in use, not merely
    // because a manager object exists.
    if ((m_extMng || m_manualMng) && (StateFlags() & kStateExternalApp)) {
        const int language = CQvLanguage().GetLanguageId();
        if (m_extMng) m_extMng->SendLanguage(language);
        if (m_manualMng) m_manualMng->SendLanguage(language);
    }
}

void CLayoutMng::UpdateProgramTitles() {
    CMultiDataMng store;
    int language = CQvLanguage().GetLanguageId();
    CPpAppInfo* current = store.BuiltInProgramInfo(0);
    for (int i = 0; i < store.GetProgramCount(); ++i) {
        CPpAppInfo* program = store.GetProgram(i);
        if (!program) continue;
        program->UpdateWideTexts(language);
        // The current record is a copy of one listed program, recognised by both menu numbers. It
        // is copied again after that program's texts were renewed, so its title changes language
        // too; the pointer test keeps a record from being copied onto itself.
        if (current && current != program && program->m_topMenuId == current->m_topMenuId &&
            program->m_menuItemId == current->m_menuItemId)
            current->CopyFrom(program);
    }
}

void CLayoutMng::UpdateOneTouchTitle() {
    // The title is set only when start-up flag 1 is off, start-up mode 1 is on, the menu is not
    // the reduced one and the second launcher exists.
    if (TestStartupFlag(1) || !TestStartupMode(1) || IsReducedMenu() || !m_launcher2) return;
    // The title in the current language only: the fallback language's title that the program menu shows
    // is not taken here, so a program without one shows an empty button.
    CPpAppInfo* program = CMultiDataMng().FindAutoRunProgram(2);
    std::u16string title = program ? program->TitleIn(CQvLanguage().GetLanguageId()) : std::u16string();
    m_launcher2->SetItemText(kOneTouchButton, CString(std::wstring(title.begin(), title.end()).c_str()));
}

// Start-up record.

int CLayoutMng::TestStartupFlag(uint32_t mask) const { return StartupItemDefined(m_params, mask); }
int CLayoutMng::TestStartupMode(int mode) const { return StartupModeEnabled(m_params, mode); }
int CLayoutMng::GetManualFlags() const { return StartupManualFlags(m_params); }

// Starts nothing itself: it posts the program as if its menu item had been chosen, and
// OnMainMenuEvent takes the record and carries it out later.
void CLayoutMng::RunAutoStartProgram(int kind) {
    IPendantApp* app = PendantApp();
    // Kind 2 is what the launcher's button 4 asks for; it is ignored while the message lock is on.
    // Other kinds pass.
    if (kind == 2 && app && app->GetMessageLock()) return;
    // Kind 1 tests mask 2 and any other kind mask 1. If the flag is set, data 131 is posted and
    // the registered programs are not searched.
    if (TestStartupFlag(kind == 1 ? 2 : 1)) {
        PostItemInLParam(m_hWnd, WM_PP_MAIN_MENU, PP_CMD_ITEM_EXECUTED,
                         std::make_unique<CMenuData>(0, 0, 131));
        return;
    }
    if (!TestStartupMode(1)) return;
    // When no program is registered for this kind, nothing is posted.
    if (CPpAppInfo* program = CMultiDataMng().FindAutoRunProgram(kind))
        PostItemInLParam(m_hWnd, WM_PP_MAIN_MENU, PP_CMD_ITEM_EXECUTED,
                         std::make_unique<CMenuData>(program->m_topMenuId, program->m_menuItemId, 128));
}
