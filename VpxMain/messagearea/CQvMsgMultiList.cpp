/*
 * Keeps a private copy of one list row in both looks, so a change of highlight needs no text
 * drawing. Place must have run with a valid buffer before a row can appear, because OnPaint draws
 * nothing without the copy. A click goes to the parent as this window's id.
 */
#include "VpxMain/messagearea/CQvMsgMultiList.h"

#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/portable/WidgetMessages.h"

bool CQvMsgMultiList::CreateRow(CWnd* parent, UINT id) {
    return CreateEx(0, RegisterClass(CS_DBLCLKS), L"Multi Message List",
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent, id);
}

CQvMsgMultiList::~CQvMsgMultiList() {
    ReleaseImageSurface(m_memDC, m_bitmap, m_previous);
    if (IsWindow()) DestroyWindow();
}

void CQvMsgMultiList::Place(const CRect& rect, CDC* buffer, int bufferTop, int rowWidth) {
    m_rect = rect;
    m_rowWidth = rowWidth;
    MoveWindow(rect, false);
    if (!IsWindowVisible()) ShowWindow(SW_SHOWNA);
    if (buffer && buffer->GetSafeHdc() && rect.Width() > 0 && rect.Height() > 0) {
        CClientDC dc(this);
        // The selected look starts at rowWidth + 1, one column after the normal look ends, so a
        // width of 300 needs 601 columns.
        if (CreateImageSurface(&dc, m_memDC, m_bitmap, m_previous, 2 * rowWidth + 1, rect.Height()))
            m_memDC.BitBlt(0, 0, 2 * rowWidth + 1, rect.Height(), *buffer, 0, bufferTop, SRCCOPY);
    }
    Invalidate(false);
}

void CQvMsgMultiList::SetHighlight(int flag) {
    m_highlight = flag;
    Invalidate(false);
    // Paints at once instead of waiting for the message queue.
    UpdateWindow();
}

void CQvMsgMultiList::OnPaint() {
    CPaintDC dc(this);
    if (!m_memDC.GetSafeHdc()) return;
    dc.BitBlt(0, 0, m_rect.Width(), m_rect.Height(), m_memDC, m_highlight ? m_rowWidth + 1 : 0, 0, SRCCOPY);
}

void CQvMsgMultiList::OnLButtonDown(UINT flags, CPoint point) {
    UINT id = static_cast<UINT>(GetDlgCtrlID());
    ::PostMessageW(::GetParent(m_hWnd), WM_PP_BUTTON_CLICK, id, id);
    Default();
}
