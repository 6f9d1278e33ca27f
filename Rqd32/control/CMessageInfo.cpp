/*
 * Holds the alarm page and the message page and gives both the same first number, language and
 * core, on opening and after each language change. The core has to be set before the dialog opens,
 * or the pages list empty texts.
 */
#include "Rqd32/control/CMessageInfo.h"

#include "Rqd32/control/resource.h"

CMessageInfo::CMessageInfo(CWnd* over, int accessLevel)
    : CDialogEx(IDD_RQD32_MESSAGE_SHEET, over), m_accessLevel(accessLevel), m_alarms(0, accessLevel),
      m_messages(1, accessLevel) {}

BOOL CMessageInfo::OnInitDialog() {
    CDialogEx::OnInitDialog();
    m_tab.SubclassDlgItem(IDC_MESSAGE_TABS, this);
    m_tab.Init(this);
    m_tab.AddPage(&m_alarms, IDD_RQD32_ALARM_PAGE);
    m_tab.AddPage(&m_messages, IDD_RQD32_MESSAGE_PAGE);
    m_tab.SelectPage(0);
    // Users below level 2 see and edit only the last eight numbers.
    m_first = m_accessLevel < 2 ? 24 : 0;
    HWND combo = ::GetDlgItem(m_hWnd, IDC_MESSAGE_LANGUAGE);
    // The order of the entries is the language number: the first is 0, the second 1.
    for (UINT id : {IDS_FIRST_LANGUAGE, IDS_SECOND_LANGUAGE})
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResourceText(id).GetString()));
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(m_language), 0);
    Refresh();
    return TRUE;
}

// Refills the hidden page too, so that it does not keep the texts of the other language.
void CMessageInfo::Refresh() {
    m_alarms.Fill(m_first, m_language, m_core);
    m_messages.Fill(m_first, m_language, m_core);
    SetWindowText(ResourceText(IDS_MESSAGE_SHEET));
}

BOOL CMessageInfo::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_MESSAGE_LANGUAGE && HIWORD(wParam) == CBN_SELCHANGE) {
        const int item =
            static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_MESSAGE_LANGUAGE, CB_GETCURSEL, 0, 0));
        // The combo box answers a negative value when nothing is selected, and the old language
        // then stays.
        if (item >= 0) m_language = item;
        Refresh();
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}
