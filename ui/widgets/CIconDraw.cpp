/*
 * Paints an icon and relays mouse input: the handlers first let the control process the message,
 * then Forward posts it to the target.
 */
#include "ui/widgets/CIconDraw.h"

void CIconDraw::SetIcon(HICON icon) {
    m_icon = icon;
    if (m_hWnd) SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

void CIconDraw::OnPaint() {
    // Constructed even without an icon, because this validates the window; otherwise WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    if (m_icon) dc.DrawIcon(0, 0, m_icon);
}

void CIconDraw::Forward(UINT message, UINT flags, CPoint point) {
    if (!m_target || !m_target->GetSafeHwnd()) return;
    // Mouse points are relative to this window, so they are mapped to the target's client area
    // before posting.
    POINT p = point;
    ::MapWindowPoints(m_hWnd, m_target->GetSafeHwnd(), &p, 1);
    m_target->PostMessage(message, flags, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

void CIconDraw::OnLButtonDown(UINT flags, CPoint point) {
    Default();
    Forward(WM_LBUTTONDOWN, flags, point);
}

void CIconDraw::OnMouseMove(UINT flags, CPoint point) {
    Default();
    Forward(WM_MOUSEMOVE, flags, point);
}
