#include "VpxMain/remote/CRemotePermissionDlg.h"

void CRemotePermissionDlg::ReportButton(int id) {
    // The first answer stands; the dialog goes as soon as its owner reads it.
    if (m_answer == 0) m_answer = id;
    CAlertDlg::ReportButton(id);
}
