/*
 * Shows the wait text in the application's language and font, and records for IsPainted that a
 * paint message has arrived.
 */
#include "Rqd32/control/CDlgWaiting.h"

#include "Rqd32/control/CRqd32App.h"
#include "Rqd32/control/ControlUtil.h"
#include "Rqd32/control/resource.h"

CDlgWaiting::~CDlgWaiting() {
    if (m_font) ::DeleteObject(m_font);
}

bool CDlgWaiting::Create(CWnd* parent) {
    if (!CDialog::Create(IDD_RQD32_WAITING, parent)) return false;
    ShowWindow(SW_SHOW);
    return true;
}

BOOL CDlgWaiting::OnInitDialog() {
    CDialog::OnInitDialog();
    CRqd32App* app = Rqd32App();
    // Without an application object the dialog still opens, with an empty font name and an empty
    // text.
    m_font = CreateDialogFont(app ? app->GetFontName().GetString() : L"");
    SetFont(m_font);
    ::SendDlgItemMessageW(m_hWnd, IDC_WAITING_TEXT, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    SetDlgItemText(IDC_WAITING_TEXT, app ? app->LookupLanguageText(LT_WAITING).GetString() : L"");
    return TRUE;
}

void CDlgWaiting::OnPaint() {
    m_painted = true;
    Default();
}

void CDlgWaiting::OnDestroy() {
    if (m_font) ::DeleteObject(m_font);
    // Cleared so that the destructor does not delete the same font again.
    m_font = nullptr;
    CDialog::OnDestroy();
}
