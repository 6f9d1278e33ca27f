#include "Rqd32/control/CRqd32PropPage.h"

#include "Rqd32/control/resource.h"

CRqd32PropPage::CRqd32PropPage() : COlePropertyPage(IDD_RQD32_PPG, IDS_PPG_CAPTION) {}

IUnknown* CRqd32PropPage::CreateObject() { return static_cast<IPropertyPage*>(new CRqd32PropPage()); }

BOOL CRqd32PropPage::OnInitDialog() {
    // The entries come before the exchange that selects the current values.
    const struct {
        int combo;
        UINT first, last;
    } lists[] = {{IDC_PPG_ACCESS_LEVEL, IDS_ACCESS_USER, IDS_ACCESS_MAKER},
                 {IDC_PPG_ALT_MODE, IDS_ALT_MODE_OVERWRITE, IDS_ALT_MODE_INSERT}};
    for (const auto& list : lists) {
        for (UINT id = list.first; id <= list.last; ++id) {
            CString text;
            text.LoadString(id);
            ::SendDlgItemMessageW(m_hWnd, list.combo, CB_ADDSTRING, 0,
                                  reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text)));
        }
    }
    return COlePropertyPage::OnInitDialog();
}

void CRqd32PropPage::DoDataExchange(CDataExchange* dx) {
    DDP_CBIndex(dx, IDC_PPG_ACCESS_LEVEL, m_accessLevel, L"AccessLevel");
    DDX_CBIndex(dx, IDC_PPG_ACCESS_LEVEL, m_accessLevel);
    DDP_CBIndex(dx, IDC_PPG_ALT_MODE, m_autoAltMode, L"AutoAltMode");
    DDX_CBIndex(dx, IDC_PPG_ALT_MODE, m_autoAltMode);
    DDP_Check(dx, IDC_PPG_ALT_CHECK, m_autoAltCheck, L"AutoAltCheck");
    DDX_Check(dx, IDC_PPG_ALT_CHECK, m_autoAltCheck);
    DDP_Check(dx, IDC_PPG_TEMP_FILE, m_autoTempFileOutput, L"AutoTempFileOutput");
    DDX_Check(dx, IDC_PPG_TEMP_FILE, m_autoTempFileOutput);
    DDP_Check(dx, IDC_PPG_SAVE_RELAY_NAME, m_autoSaveRelayName, L"AutoSaveRelayName");
    DDX_Check(dx, IDC_PPG_SAVE_RELAY_NAME, m_autoSaveRelayName);
    DDP_Check(dx, IDC_PPG_REF_OUT_LINE, m_dispRelayRefOutLineNo, L"DispRelayRefOUTLineNo");
    DDX_Check(dx, IDC_PPG_REF_OUT_LINE, m_dispRelayRefOutLineNo);
}
