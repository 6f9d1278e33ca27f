#include "VpxMain/generalarea/CMultiMainWnd.h"

#include "VpxMain/pane/IPaneFrame.h"
#include "VpxMain/pane/CMultiSubWnd.h"
#include "VpxMain/input/CInputEdit.h"
#include "VpxMain/input/CInputList.h"

CMultiMainWnd::CMultiMainWnd(IPaneFrame* frame) : CMultiWnd(frame) {
    m_caretKind = WINAREA_KIND_MAIN;
    SetBaseBackColor(PANE_BACK_COLOR);
}

bool CMultiMainWnd::CreateWnd(CWnd* parent, const wchar_t* name) {
    if (!m_hWnd) {
        const wchar_t* cls = CWnd::RegisterClass(CS_DBLCLKS | CS_NOCLOSE);
        if (!CreateEx(0, cls, name, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), parent, 0))
            return false;
    }
    SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetBaseBackColor(PANE_BACK_COLOR);
    return true;
}

int CMultiMainWnd::SetLayout(int titleHeight, int force) {
    RefreshFonts();
    SetAlarmDetailFont();
    if (!m_frame) return 0xFFFF;
    CRect next = m_frame->GetContentRect();
    next.top += titleHeight;
    if (!force && next.Width() == m_windowRect.Width() && next.Height() == m_windowRect.Height()) {
        int result = next != m_windowRect ? 1 : 0;
        m_windowRect = next;
        m_show = 1;
        return result;
    }
    m_windowRect = next;
    if (next.IsRectEmpty() || !SwapBuffer()) return 0xFFFF;
    m_show = 1;
    return 1;
}

void CMultiMainWnd::UpdateLayout(int titleHeight) {
    if (!m_frame) return;
    CRect content = m_frame->GetContentRect();
    CPoint at(content.left, content.top + titleHeight);
    if (at != m_windowRect.TopLeft()) m_windowRect.MoveToXY(at.x, at.y);
    CRect region = m_windowRect;
    region.bottom -= GetCompanionRect(WINAREA_KIND_SUB).Height();
    region.bottom -= GetCompanionRect(WINAREA_KIND_JOBBUF).Height();
    ShowDrawn(WINAREA_KIND_MAIN, region);
    RelayoutOpenInputs();
    if (m_alarmDetail) m_alarmDetail->RecalcLayout();
}

void CMultiMainWnd::DrawRegion(const PaneRegion& region) { DrawRegionInBack(WINAREA_KIND_MAIN, region); }

void CMultiMainWnd::DrawCaret(CDC* dc, int which) { InvertCaret(dc, which, true); }

BOOL CMultiMainWnd::PreTranslateMessage(MSG* msg) {
    if (TakeDoubleClick(msg, WINAREA_KIND_MAIN)) return TRUE;
    return CMultiWnd::PreTranslateMessage(msg);
}

void CMultiMainWnd::GetFrameValues(int32_t out[2]) const {
    out[0] = out[1] = 0;
    if (m_frame) m_frame->GetFrameValues(out);
}

void CMultiMainWnd::OnPaint() {
    CPaintDC dc(this);
    BlitKind(WINAREA_KIND_MAIN, &dc);
}

void CMultiMainWnd::RelayoutOpenInputs() {
    if (m_listDlg && m_listDlg->m_hWnd) m_listDlg->RecalcLayout();
    if (m_valueEdit && m_valueEdit->m_hWnd) {
        CRect placed = m_valueEdit->RecalcLayout();
        if (!placed.IsRectEmpty()) m_valueEdit->MoveWindow(placed, TRUE);
    }
    // Above the field it was opened for: the pane's region is in the manager's coordinates, not the box's.
    if (m_captionBox && m_captionBox->m_hWnd)
        m_captionBox->RecalcLayoutWithCaption(m_captionBox->GetFieldRect());
}
