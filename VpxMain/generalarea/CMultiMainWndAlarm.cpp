// The main pane as owner of the alarm-detail window: the controller's alarm-help request reaches it
// through the slot frame when the slot shows alarm detail, and the pane keeps the window placed, in its
// font and in the focus while it is shown.
#include "VpxMain/generalarea/CMultiMainWnd.h"

#include "VpxMain/base/portable/RecordView.h"

int CMultiMainWnd::ShowAlarmDetail(const uint8_t* record) {
    if (!record || !m_hWnd) return -1;
    if (!m_alarmDetail) {
        auto detail = std::make_unique<CMultiFileWnd>();
        if (!detail->CreateDlg(this, this)) return -1;
        m_alarmDetail = std::move(detail);
        SetAlarmDetailFont();
    }
    // The record lies in its mailbox slot: read no further than its header admits.
    return m_alarmDetail->StartLoad(record, RecordView(record).DataEnd());
}

void CMultiMainWnd::HideAlarmDetail() {
    if (m_alarmDetail) m_alarmDetail->CancelAndHide();
}

void CMultiMainWnd::SetAlarmDetailFont() {
    if (m_alarmDetail && m_alarmDetail->GetSafeHwnd() && GetTextFont())
        m_alarmDetail->SetTextFont(GetTextFont());
}

// The window's own visibility: a hidden pane must not hide a shown detail from the frame's checks.
bool CMultiMainWnd::IsAlarmDetailVisible() const {
    return m_alarmDetail && m_alarmDetail->GetSafeHwnd() &&
           (::GetWindowLongPtrW(m_alarmDetail->GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void CMultiMainWnd::GetFrameValues(int& cellWidth, int& lineHeight) {
    int32_t values[2] = {0, 0};
    GetFrameValues(values);
    cellWidth = values[0];
    lineHeight = values[1];
}

void CMultiMainWnd::OnSetFocus(CWnd* old) {
    CMultiWnd::OnSetFocus(old);
    if (IsAlarmDetailVisible()) m_alarmDetail->RestoreFocus();
}

void CMultiMainWnd::OnDestroy() {
    if (m_alarmDetail) {
        if (m_alarmDetail->GetSafeHwnd()) m_alarmDetail->DestroyWindow();
        m_alarmDetail.reset();
    }
    CMultiWnd::OnDestroy();
}
