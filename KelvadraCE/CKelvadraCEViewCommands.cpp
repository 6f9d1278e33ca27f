// The view's commands: the two menus' events with their access gates, the main menu's command groups,
// the palette, applying the edited line, compiling and the write through the host.
#include "KelvadraCE/CAboutDlg.h"
#include "KelvadraCE/CKelvadraCEApp.h"
#include "KelvadraCE/CKelvadraCEView.h"
#include "KelvadraCE/CMainFrame.h"
#include "KelvadraCE/portable/EditorMenus.h"
#include "KelvadraCE/portable/EditorTextIds.h"
#include "KelvadraCE/portable/StatusTexts.h"
#include "shared/LadderEditorProtocol.h"
#include "shared/PostedMessage.h"
#include "ui/base/CMainMenuData.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/CPullDownMenu.h"

#include <memory>

using namespace editor_menus;

namespace {

// Both menus' events are turned into calls on the ladder control here. Each notification handler
// takes over the record posted with the event, checks the user's level, and passes the command
// number to a dispatcher. The main menu is gated as a whole only while a line is being edited,
// whereas the pull-down bar is gated all the time, apart from the way out of editing. Writing runs
// from compiling to a save request whose result arrives later from the host, so nothing here may
// assume the ladder is stored when WriteLadder returns.
constexpr UINT kWarning = MB_ICONWARNING;
constexpr UINT kYesNoCancel = MB_YESNOCANCEL | MB_ICONQUESTION;
const wchar_t kUnderConstruction[] = L"Under construction";
// Shown as it stands in every language.
const wchar_t kSystemSectionRefused[] =
    L"Error:  2064 At the present user level,  the system section can neither be displayed nor edited. "
    L"\nEnter password to change the user level. ";

// Focus targets of the view: the control, the main menu, the pull-down bar.
constexpr int kFocusControl = 1, kFocusMainMenu = 2, kFocusBar = 3;
// The font sizes of the three font commands.
constexpr int kFontSizes[] = {7, 8, 9};
// PasteLine's mode that inserts the clipboard's lines.
constexpr short kPasteInsert = 1;

} // namespace

// Menu events ---------------------------------------------------------------------------------------------

bool CKelvadraCEView::LevelMayUseMenus() const { return edit_access::MayWrite(m_app->AccessLevel()); }

void CKelvadraCEView::RefuseCommand(uint16_t textId, int focusTarget) {
    ShowAlert(textId, kWarning);
    SetFocusTarget(focusTarget);
}

// Answers -1 to refuse the focus and 0 to grant it. While the view is inactive it only asks the
// host for activation; m_active changes when the host's TELA_ACTIVE request comes back through
// OnHostRequest.
LRESULT CKelvadraCEView::OnMenuFocusRequest(int activeTarget) {
    if (m_active != 1) {
        if (CMainFrame* frame = Frame()) frame->NotifyHost(WM_TELA_NOTIFY, TELA_ACTIVE, 1);
        SetFocusTarget(kFocusControl);
        return -1;
    }
    SetFocusTarget(activeTarget);
    return 0;
}

LRESULT CKelvadraCEView::OnMainMenuNotify(WPARAM event, LPARAM lParam) {
    // The focus request carries 0 or 1, not a record.
    if (event == PP_CMD_FOCUS) return OnMenuFocusRequest(kFocusMainMenu);
    // The record is a CMainMenuData; deleted through its base, whose destructor is virtual.
    const std::unique_ptr<CMenuData> record = TakePosted<CMenuData>(WM_PP_MAIN_MENU, lParam);
    Invalidate();
    if (!record) return 0;
    // Outside the edit state the menu stays open to every level; there the commands that change or
    // copy lines ask MayEdit themselves.
    if (m_edit && !LevelMayUseMenus()) {
        RefuseCommand(TEXT_LEVEL_MAY_NOT_WRITE, kFocusMainMenu);
        return 0;
    }
    const int top = record->m_item;
    const int item = record->m_subItem;
    // The host's monitor pauses while a command runs, but the app's flag stays set, so the end of
    // this method can tell a pause from a real switch-off. The monitor entry is left out because
    // SetMonitor sends its own start or stop.
    const bool monitorStopped = m_app->GetMonitorFlag() && top != kTopMonitor;
    if (monitorStopped) StartMonitor(false, false);
    switch (top) {
    case kTopEdit:
        OnEditCommand(item);
        break;
    case kTopView:
        OnViewCommand(item);
        break;
    case kTopDisplay:
        OnDisplayCommand(item);
        break;
    case kTopMonitor:
        SetMonitor(!m_app->GetMonitorFlag());
        break;
    case kTopHelp:
        OnHelpCommand(item);
        break;
    default:
        ShowAlertText(kUnderConstruction, kWarning);
        break;
    }
    // The command may have cleared the flag, as WriteLadder does, and then the monitor stays off.
    // The restart passes false because the line was already sent when monitoring was switched on.
    if (monitorStopped && m_app->GetMonitorFlag()) StartMonitor(true, false);
    SetFocusTarget(kFocusControl);
    return 0;
}

LRESULT CKelvadraCEView::OnPullDownNotify(WPARAM event, LPARAM lParam) {
    // Unlike in the main menu's handler, the record is taken before the event is looked at, so it
    // is freed on each way out, the focus event included.
    const std::unique_ptr<CMenuData> record = TakePosted<CMenuData>(WM_PP_PULLDOWN, lParam);
    const int index = record ? record->m_subItem : -1;
    switch (event) {
    case PP_CMD_ITEM_EXECUTED: {
        if (!record) return 0;
        const int command = record->m_data;
        // Leaving stays allowed at any level: the host can lower the level during an edit, and the
        // user must still be able to get out of it.
        if (!LevelMayUseMenus() && command != kCmdLeaveEdit)
            RefuseCommand(TEXT_LEVEL_MAY_NOT_EDIT, kFocusBar);
        else
            OnPaletteCommand(command);
        return 0;
    }
    case PP_CMD_SUBMENU_CLOSED:
        if (m_pullDown && record) m_pullDown->HideSubMenu(index);
        return 0;
    case PP_CMD_TOP_ITEM_EXECUTED:
        if (!record) return 0;
        // kEditEntry opens at any level for the same reason; the commands inside it still pass the
        // check for executed items.
        if (!LevelMayUseMenus() && index != kEditEntry)
            RefuseCommand(TEXT_LEVEL_MAY_NOT_WRITE, kFocusBar);
        else if (m_pullDown)
            m_pullDown->OpenSubMenu(index);
        return 0;
    case PP_CMD_FOCUS:
        return OnMenuFocusRequest(kFocusBar);
    default:
        return 0;
    }
}

// A view that goes with menu events still queued frees their records.
void CKelvadraCEView::FreeQueuedMenuEvents() {
    for (const UINT message : {WM_PP_MAIN_MENU, WM_PP_PULLDOWN}) {
        MSG msg;
        while (::PeekMessageW(&msg, m_hWnd, message, message, PM_REMOVE)) {
            // PeekMessage delivers WM_QUIT whatever the filter says, and PM_REMOVE takes it off
            // the queue. It is posted again so that the application's loop still ends, and the
            // break is needed because this loop would otherwise fetch it again and again.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            // The lParam of this event is a plain number, so it must not reach DropPosted as a
            // pointer.
            if (message == WM_PP_MAIN_MENU && msg.wParam == PP_CMD_FOCUS) continue;
            DropPosted<CMenuData>(msg.lParam);
        }
    }
}

// Main-menu commands ---------------------------------------------------------------------------------------

void CKelvadraCEView::OnEditCommand(int item) {
    switch (item) {
    case kCmdUndo:
        if (!m_control.IsUndoTop()) m_control.UndoLineInfo();
        break;
    case kCmdRedo:
        if (!m_control.IsUndoBottom()) m_control.RedoLineInfo();
        break;
    case kCmdInsertLine:
        if (MayEdit()) {
            m_control.InsertNewLine(static_cast<short>(m_control.GetCurrentLineNo() + 1));
            UpdateStatusTexts();
        }
        break;
    case kCmdCutLines:
        if (MayEdit()) CutLines();
        break;
    case kCmdCopyLines:
        if (MayEdit()) CopyLines();
        break;
    case kCmdPasteLines:
        if (MayEdit()) PasteLines();
        break;
    case kCmdOverwriteLine:
        // Zero means the line was taken over. On any other result the edit state stays on and the
        // edited line is kept for another attempt.
        if (m_control.AltLine() == 0) SetEditState(0);
        break;
    case kCmdInsertEditedLine:
        if (m_control.InsLine() == 0) SetEditState(0);
        break;
    case kCmdClearLine:
        m_control.Clear();
        m_control.ReDraw();
        break;
    case kCmdWrite:
        // There is no level check at this point; BeginSave receives the control's level and
        // SaveTry reports a refusal.
        WriteLadder();
        break;
    case kCmdFindFirstValue:
        m_control.FindFirstValue(-1, -1);
        break;
    case kCmdFindBackValue:
        m_control.FindBackValue();
        break;
    case kCmdFindNextValue:
        m_control.FindNextValue();
        break;
    case kCmdFindOutRelay:
        m_control.FindOutRelay(-1);
        break;
    case kCmdFindFirstLine:
        m_control.FindFirstLine(-1);
        break;
    default:
        break;
    }
    SetFocusTarget(kFocusControl);
}

void CKelvadraCEView::OnViewCommand(int item) {
    switch (item) {
    case kCmdHeaderInfo:
        m_control.ShowHeaderInfo(CString());
        break;
    case kCmdRelayUseLines:
        m_control.DisplayRelayUseLineList(-1);
        break;
    case kCmdRelayList:
        m_control.DisplayRelayList();
        break;
    case kCmdMnemonic:
        // The flag keeps the command from entering a second time while ShowLineMnemonic is still
        // running.
        if (!m_mnemonicShown) {
            m_mnemonicShown = true;
            ShowLineMnemonic();
            m_mnemonicShown = false;
        }
        break;
    case kCmdTopLine:
        m_control.TopLine();
        return;
    case kCmdLastLine:
        m_control.LastLine();
        return;
    case kCmdRegisterList:
        m_control.DisplayRegisterList();
        break;
    default:
        return;
    }
    // The window is tested because it may have gone by the time a list or dialog returns.
    if (IsWindow()) SetFocus();
}

void CKelvadraCEView::OnDisplayCommand(int item) {
    switch (item) {
    case kCmdSystemLadder:
        // SwitchLadder toggles between the two sections, so it is called only when the wanted one
        // is not already displayed.
        if (!m_control.IsSystemLadType()) SwitchLadder();
        break;
    case kCmdUserLadder:
        if (!m_control.IsUserLadType()) SwitchLadder();
        break;
    case kCmdFontSmall:
    case kCmdFontMedium:
    case kCmdFontLarge:
        // The three font commands must stay consecutive and in the order of kFontSizes:
        // kCmdFontMedium minus kCmdFontSmall is 1, which picks size 8.
        SetControlFont(m_app->GetFontName(), kFontSizes[item - kCmdFontSmall], false);
        break;
    case kCmdNamesOn:
    case kCmdNamesOff:
        SetNameMode(item == kCmdNamesOn);
        break;
    case kCmdLoadNames:
        m_control.OpenRelayName(RelayNameFilePath());
        m_control.ReDraw();
        break;
    default:
        break;
    }
}

void CKelvadraCEView::OnHelpCommand(int item) {
    if (item == kCmdVersion) ShowVersionDialog();
}

void CKelvadraCEView::ShowVersionDialog() {
    if (m_versionDialog) return;
    CAboutDlg dialog(this);
    // The pointer blocks a second dialog and lets CloseForHost end this one from outside. It is
    // cleared before the local object goes out of scope.
    m_versionDialog = &dialog;
    dialog.DoModal();
    m_versionDialog = nullptr;
    if (IsWindow()) SetFocus();
}

void CKelvadraCEView::CopyLines() {
    // CopyLine takes an array of line numbers and its length; a single line is passed as an array
    // of one.
    long line = m_control.GetCurrentLineNo();
    if (m_control.CopyLine(&line, 1) != 0) ShowAlert(TEXT_LINE_NOT_DRAWABLE, kWarning);
}

void CKelvadraCEView::CutLines() {
    long line = m_control.GetCurrentLineNo();
    m_control.CutLine(&line, 1);
    UpdateStatusTexts();
}

void CKelvadraCEView::PasteLines() {
    m_control.PasteLine(static_cast<short>(m_control.GetCurrentLineNo()), kPasteInsert);
    UpdateStatusTexts();
}

void CKelvadraCEView::SetNameMode(bool names) {
    m_control.SetNameMode(names ? TRUE : FALSE);
    SetFocusTarget(kFocusControl);
}

// The palette -----------------------------------------------------------------------------------------------

void CKelvadraCEView::OnPaletteCommand(int command) {
    const PaletteRow* row = FindPaletteRow(command);
    if (!row) {
        ShowAlertText(kUnderConstruction, kWarning);
        SetTitle(0, 0);
        return;
    }
    // ApplyLine and LeaveEdit return early because they place the focus themselves; the other
    // actions end with the focus on the control.
    switch (row->action) {
    case PaletteAction::ApplyLine:
        ApplyEditLine();
        return;
    case PaletteAction::LeaveEdit:
        SetEditState(0);
        SetFocusTarget(kFocusControl);
        return;
    case PaletteAction::ResetMode:
        m_control.ResetMode();
        SetTitle(0, 0);
        break;
    case PaletteAction::CallMember:
        m_control.CallMember(row->member);
        SetTitle(row->text, static_cast<UINT>(row->titleIcon));
        break;
    }
    SetFocusTarget(kFocusControl);
}

void CKelvadraCEView::ApplyEditLine() {
    if (m_confirmShown) return;
    m_confirmShown = true;
    // Overwrite and insert leave the edit state only when the control accepts the line, so a
    // rejected line can be corrected. Discard goes straight to the end without touching the
    // ladder. Any other answer keeps the edit and puts the focus back on the bar.
    const INT_PTR answer = m_confirm.DoModal();
    m_confirmShown = false;
    switch (answer) {
    case CEditConfirm::kOverwrite:
        if (m_control.AltLine() != 0) return;
        break;
    case CEditConfirm::kInsert:
        if (m_control.InsLine() != 0) return;
        break;
    case CEditConfirm::kDiscard:
        break;
    default:
        SetFocusTarget(kFocusBar);
        return;
    }
    if (m_edit) {
        SetEditState(0);
        SetFocusTarget(0);
    }
}

// Compiling and writing -----------------------------------------------------------------------------------

int CKelvadraCEView::CompileLadder() {
    // The result is 0 when the ladder compiled, 1 when an unapplied line stopped the attempt, and
    // -1 on a compile error. WriteLadder goes on only with 0. A "no" to the question compiles the
    // ladder without the edited line.
    if (m_control.IsLineAltFlag()) {
        const INT_PTR answer = ShowAlert(TEXT_APPLY_LINE_FIRST, kYesNoCancel);
        if (answer == CAlertDlg::kOk) {
            // A line that cannot be applied stops the write: the ladder would go out without the edit
            // the user chose to keep.
            const short applied = m_control.GetAutoAltMode() ? m_control.InsLine() : m_control.AltLine();
            if (applied != 0) return 1;
        } else if (answer != CAlertDlg::kNo) {
            return 1;
        }
    }
    BOOL jump = FALSE;
    if (m_control.Compile2(&jump) == 0) return 0;
    // Compile2 sets jump when there is an error position to show.
    if (jump) {
        const long line = m_control.GetErrLineNo();
        const short type = m_control.GetErrLadderType();
        if (type != m_control.GetCurrentLadderType()) {
            // An error in the system section is not shown at level 0 or 1: the message appears and
            // the display stays where it was.
            if (type == edit_access::kSystemLadder && m_control.GetAccessLevel() <= 1) {
                ShowAlertText(kSystemSectionRefused, kWarning);
                return -1;
            }
            // The section is switched before the line is selected, because the line number counts
            // within the section that holds the error.
            m_control.SetLadderType(type);
        }
        m_control.SelectLine(static_cast<short>(line), TRUE);
        m_control.ReDraw();
    }
    return -1;
}

void CKelvadraCEView::WriteLadder() {
    if (m_savePending) return;
    if (CompileLadder() != 0) return;
    // The flag is cleared directly since SetMonitor refuses to act on a ladder with unsaved
    // changes. For a write from the main menu the host has already been told to stop, and the
    // cleared flag prevents the restart after the command.
    m_app->SetMonitorFlag(0);
    m_control.SetMonitoring(FALSE);
    RequestLadderSave(TELA_SAVE_STORE);
}
