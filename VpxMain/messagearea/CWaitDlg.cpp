/*
 * Plays the wait animation by showing one of three stacked controls per timer tick; the timer runs
 * from OnInitDialog to OnDestroy.
 */
#include "VpxMain/messagearea/CWaitDlg.h"

#include "VpxMain/res/LayoutResource.h"

namespace {
constexpr int kFrames[3] = {IDC_WAIT_FRAME_0, IDC_WAIT_FRAME_1, IDC_WAIT_FRAME_2};
} // namespace

CWaitDlg::CWaitDlg(CWnd* parent) : CDialog(IDD_WAIT, parent) {}

BOOL CWaitDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_frame = -1;
    SetTimer(kAnimationTimer, 500);
    return TRUE;
}

void CWaitDlg::OnTimer(UINT_PTR id) {
    if (id != kAnimationTimer) return CDialog::OnTimer(id);
    for (int frame : kFrames) ::ShowWindow(::GetDlgItem(m_hWnd, frame), SW_HIDE);
    // Starting at -1, the ticks show frames 0, 1, 2 and then 0 again; the range test keeps the
    // index inside kFrames.
    m_frame = m_frame >= 0 && m_frame < 2 ? m_frame + 1 : 0;
    ::ShowWindow(::GetDlgItem(m_hWnd, kFrames[m_frame]), SW_SHOW);
    // After the last frame the count starts again.
    if (m_frame == 2) m_frame = -1;
    UpdateWindow();
}

void CWaitDlg::OnDestroy() {
    KillTimer(kAnimationTimer);
    CDialog::OnDestroy();
}
