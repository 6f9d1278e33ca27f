// The operator's question whether a remote client may connect. It keeps the button the operator chose
// inside the process: the alert-closed message it posts only wakes the hosting window, which then takes the
// answer from this dialog, so that a message posted by another process cannot admit a client.
#pragma once
#include "VpxMain/messagearea/CAlertDlg.h"

class CRemotePermissionDlg : public CAlertDlg {
public:
    using CAlertDlg::CAlertDlg;

    // The button chosen (2109 allow, 2110 refuse), or 0 while the operator has not answered.
    int GetAnswer() const { return m_answer; }

protected:
    void ReportButton(int id) override;

private:
    int m_answer = 0;
};
