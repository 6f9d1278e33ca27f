#include "VpxMain/CMULTIMNG/CMultiStateWnd.h"

#include "VpxMain/CMULTIMNG/CMultiFrame.h"

void CMultiStateWnd::OnPaint() {
    CPaintDC dc(this);
    if (m_frame) m_frame->PaintStateMessage(dc);
}
