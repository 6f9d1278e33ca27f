/*
 * Shows a few lines at the bottom of the main pane in a child window of their own. SetLayout sets
 * its rectangle, DrawRegion fills the back buffer and OnPaint copies it out, adding a thick border
 * while the operation mode is 9. A touch on it hands over the same 9, so a tap can select this
 * part.
 */
#include "VpxMain/pane/CMultiSubWnd.h"

#include "VpxMain/pane/IPaneFrame.h"

namespace {
constexpr int kSubBorderPen = 9;
constexpr COLORREF kSubBorderColor = 0xFF5A46;
constexpr int kSubExtraHeight = 16;
} // namespace

CMultiSubWnd::CMultiSubWnd(IPaneFrame* frame) : CMultiWnd(frame) {
    // Set before creation, because the carets are built with it in OnCreatePanel.
    m_caretKind = WINAREA_KIND_SUB;
    SetBaseBackColor(PANE_BACK_COLOR);
}

bool CMultiSubWnd::CreateWnd(CWnd* mainPane) {
    if (!m_hWnd) {
        const wchar_t* cls = CWnd::RegisterClass(CS_DBLCLKS | CS_NOCLOSE);
        if (CreateEx(0, cls, L"Sub Window", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), mainPane,
                     0)) {
            CreateFonts();
            m_fontsChanged = 0;
        }
    }
    SetBaseBackColor(PANE_BACK_COLOR);
    return m_hWnd != nullptr;
}

int CMultiSubWnd::SetLayout(uint8_t lines, const CRect& rect, int pitch) {
    // Clamped first, so a count that clamps to 0 hides the window like a real 0.
    lines = ClampPlaneLines(WINAREA_KIND_SUB, lines);
    if (lines == 0) {
        m_show = 0;
        return 0;
    }
    RefreshFonts();
    // Three lines with pitch 20 in a pane ending at 400 give a top of 400 - 60 - 16 = 324.
    return TakeCompanionRect(
        CRect(rect.left, rect.bottom - lines * pitch - kSubExtraHeight, rect.right, rect.bottom));
}

void CMultiSubWnd::DrawRegion(const PaneRegion& region) {
    if (ClampPlaneLines(WINAREA_KIND_SUB, region.lineCount) == 0) {
        m_show = 0;
        return;
    }
    m_show = 1;
    DrawRegionInBack(WINAREA_KIND_SUB, region);
}

void CMultiSubWnd::DrawAllItem(CDC* dc, uint8_t kind, const PaneRegion* region, int mode, COLORREF title) {
    if (!dc || !dc->GetSafeHdc()) return;
    CRect rect(0, 0, m_windowRect.Width(), m_windowRect.Height());
    // The panel and both etched edges go down before the text, so the region is drawn over them.
    DrawSimplePanel(dc, rect);
    ::DrawEdge(dc->GetSafeHdc(), &rect, EDGE_ETCHED, BF_RECT);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    ::DrawEdge(dc->GetSafeHdc(), &inner, EDGE_ETCHED, BF_RECT);
    DrawFrameArea(dc, kind, region, mode, title);
    DrawDisplayData(dc, kind, region, mode);
    DrawAttributeArea(dc, kind, region, mode);
}

void CMultiSubWnd::DrawCaret(CDC* dc, int which) { InvertCaret(dc, which, false); }

BOOL CMultiSubWnd::PreTranslateMessage(MSG* msg) {
    if (TakeDoubleClick(msg, WINAREA_KIND_SUB)) return TRUE;
    return CMultiWnd::PreTranslateMessage(msg);
}

void CMultiSubWnd::OnPaint() {
    CPaintDC dc(this);
    BlitKind(WINAREA_KIND_SUB, &dc);
    if (!m_frame || m_frame->GetOperationMode() != 9) return;
    // The sub window is the slot's selected part.
    int w = m_windowRect.Width(), h = m_windowRect.Height();
    HPEN pen = ::CreatePen(PS_SOLID, kSubBorderPen, kSubBorderColor);
    HGDIOBJ old = dc.SelectObject(pen);
    // The 9-pixel pen is centred on the window's edge, so its outer half is clipped and 5 pixels
    // remain at the left and top.
    POINT ring[] = {{0, 0}, {w - 2, 0}, {w - 2, h - 2}, {0, h - 2}, {0, 0}};
    dc.Polyline(ring, 5);
    dc.SelectObject(old);
    ::DeleteObject(pen);
    RECT edge{0, 0, w - 2, h - 2};
    ::DrawEdge(dc.GetSafeHdc(), &edge, EDGE_SUNKEN, BF_RECT);
}

void CMultiSubWnd::OnLButtonDown(UINT flags, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    // Does not call the base handler, which would replace this gesture with one for the main
    // plane.
    OnTouchDownAt(screen.x, screen.y, 9, WINAREA_KIND_SUB);
}
