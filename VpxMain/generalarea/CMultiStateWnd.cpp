/*
 * Passes painting to the frame; CPaintDC validates the window even without one.
 */
#include "VpxMain/generalarea/CMultiStateWnd.h"

#include "VpxMain/generalarea/CMultiFrame.h"

void CMultiStateWnd::OnPaint() {
    CPaintDC dc(this);
    if (m_frame) m_frame->PaintStateMessage(dc);
}
