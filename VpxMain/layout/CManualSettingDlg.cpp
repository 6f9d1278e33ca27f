/*
 * Shows a dialog whose buttons each end it with a stored operation code. Load, Save, Delete and
 * Cancel go through Choose, which records the code before ending the dialog, while two pendant
 * messages clear the code and end it with results of their own. Arrow keys are taken before normal
 * dialog handling and move the focus by a fixed table.
 */
#include "VpxMain/layout/CManualSettingDlg.h"

#include "VpxMain/res/ExternalProgramsResource.h"
#include "VpxMain/res/MessageResource.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/PendantMessages.h"

namespace {

// Where an arrow key moves the focus from each of Load, Save, Delete and Cancel; 0 keeps it.
struct FocusMove {
    int from, left, right, up, down;
};
// Left and Right run in a ring: Right from Load goes to Save, then Delete, then Load again. Up
// from these three reaches Cancel, and Down from Cancel lands on Delete.
constexpr FocusMove kFocusMoves[] = {
    {IDC_MANUAL_LOAD, IDC_MANUAL_DELETE, IDC_MANUAL_SAVE, IDCANCEL, 0},
    {IDC_MANUAL_SAVE, IDC_MANUAL_LOAD, IDC_MANUAL_DELETE, IDCANCEL, 0},
    {IDC_MANUAL_DELETE, IDC_MANUAL_SAVE, IDC_MANUAL_LOAD, IDCANCEL, 0},
    {IDCANCEL, IDC_MANUAL_LOAD, IDC_MANUAL_DELETE, 0, IDC_MANUAL_DELETE},
};

} // namespace

CManualSettingDlg::CManualSettingDlg(CWnd* parent) : CDialog(IDD_MANUAL_SETTING, parent) {}

BOOL CManualSettingDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CQvLanguage language;
    CString face;
    language.GetFontName(face);
    // The size is in tenths of a point, so 130 means 13 points; MS Gothic is used when the
    // language names no face.
    m_font.CreatePointFont(130, face.IsEmpty() ? L"MS Gothic" : face.GetString());
    const struct {
        int control, text;
    } texts[] = {{IDC_MANUAL_SETTING_TEXT, IDS_MANUAL_SETTING_HEADING},
                 {IDC_MANUAL_LOAD, IDS_MANUAL_LOAD},
                 {IDC_MANUAL_SAVE, IDS_MANUAL_SAVE},
                 {IDC_MANUAL_DELETE, IDS_MANUAL_DELETE},
                 {IDCANCEL, IDS_ALERT_CANCEL}};
    for (const auto& t : texts) {
        HWND control = ::GetDlgItem(m_hWnd, t.control);
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(m_font)), FALSE);
        ::SetWindowTextW(control, language.GetLanguageText(t.text));
    }
    return TRUE;
}

void CManualSettingDlg::Choose(int operation) {
    m_operation = operation;
    // Only kNone gives IDCANCEL; for example kSave (2) ends with IDOK, and the caller tells the
    // operations apart through GetOperation.
    EndDialog(operation == kNone ? IDCANCEL : IDOK);
}

BOOL CManualSettingDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_MANUAL_LOAD:
        Choose(kLoad);
        return TRUE;
    case IDC_MANUAL_SAVE:
        Choose(kSave);
        return TRUE;
    case IDC_MANUAL_DELETE:
        Choose(kDelete);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CManualSettingDlg::OnCancel() { Choose(kNone); }

void CManualSettingDlg::OnDestroy() {
    CDialog::OnDestroy();
    m_font.DeleteObject();
}

BOOL CManualSettingDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYUP && msg->wParam == VK_ESCAPE) {
        OnCancel();
        return TRUE;
    }
    if (msg->message != WM_KEYDOWN) return CDialog::PreTranslateMessage(msg);
    const WPARAM key = msg->wParam;
    if (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN)
        return CDialog::PreTranslateMessage(msg);
    const int focused = ::GetDlgCtrlID(::GetFocus());
    for (const FocusMove& move : kFocusMoves) {
        // Control IDs are unique only within one dialog, so the focused window must also be a
        // child of this one.
        if (move.from != focused || !::IsChild(m_hWnd, ::GetFocus())) continue;
        const int to = key == VK_LEFT    ? move.left
                       : key == VK_RIGHT ? move.right
                       : key == VK_UP    ? move.up
                                         : move.down;
        if (to != 0) ::SetFocus(::GetDlgItem(m_hWnd, to));
        break;
    }
    // Arrow keys are consumed even when nothing moves, so the base class never applies its own
    // arrow handling.
    return TRUE;
}

LRESULT CManualSettingDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PP_ERROR_DIALOG || message == WM_PP_CLOSE_DIALOG) {
        m_operation = kNone;
        // 100 and 101 differ from IDOK and IDCANCEL, so the caller can tell these endings from a
        // user's choice.
        EndDialog(message == WM_PP_ERROR_DIALOG ? 100 : 101);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
