/*
 * Shows the job line being entered as a strip at the bottom of its parent pane. PlaceWindow fixes
 * the strip's rectangle, SetLineData draws the region into the back buffer, and OnPaint copies
 * that picture to the screen and adds a ring while the frame's operation mode is 2. Carets, fonts,
 * buffers and touch handling come from CMultiWnd. A region or layout without lines only clears the
 * show flag.
 */
#include "VpxMain/pane/CJobInputBuff.h"

#include "VpxMain/pane/IPaneFrame.h"
#include "VpxMain/pane/portable/PaneDrawRules.h"
#include "ui/widgets/portable/BevelColours.h"

namespace {

constexpr COLORREF kStripBack = 0xFFFFFF;
constexpr COLORREF kBevelGrey = 0xA0A0A0;
// A COLORREF keeps blue in its high byte, so this is red 0x46, green 0x5A, blue 0xFF.
constexpr COLORREF kFocusColor = 0xFF5A46;
constexpr int kFocusPen = 3;
constexpr int kBevelHeight = 6;
constexpr uint8_t kJobSelected = 2; // the slot frame's operation mode while the buffer has the operator

// Outlines a rounded rectangle with a 1-pixel pen, leaving the inside as it is.
void RoundOutline(CDC* dc, const CRect& r, int corner, COLORREF colour) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldPen = dc->SelectObject(pen);
    HGDIOBJ oldBrush = dc->SelectObject(::GetStockObject(NULL_BRUSH));
    ::RoundRect(dc->GetSafeHdc(), r.left, r.top, r.right, r.bottom, corner, corner);
    // The old objects go back in before the pen is deleted, because GDI does not delete a pen that
    // is still selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    ::DeleteObject(pen);
}

} // namespace

CJobInputBuff::CJobInputBuff(IPaneFrame* frame, CMultiWnd* parentPane)
    : CMultiWnd(frame), m_parentPane(parentPane) {
    // Must be set before the window is created: CMultiWnd::OnCreatePanel builds both carets from
    // this kind.
    m_caretKind = WINAREA_KIND_JOBBUF;
    SetBaseBackColor(kStripBack);
}

bool CJobInputBuff::CreateWnd(CWnd* parentPane) {
    if (!m_hWnd) {
        // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, which PreTranslateMessage hands
        // to TakeDoubleClick.
        const wchar_t* cls = CWnd::RegisterClass(CS_DBLCLKS | CS_NOCLOSE);
        // The window starts empty and without WS_VISIBLE; its size comes later from PlaceWindow.
        if (CreateEx(0, cls, L"InputBuffer Window", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(),
                     parentPane, 0)) {
            CreateFonts();
            m_fontsChanged = 0;
        }
    }
    return m_hWnd != nullptr;
}

int CJobInputBuff::PlaceWindow(int lines, const CRect& rect, int /*cellWidth*/, int cellHeight) {
    if (lines == 0) {
        m_show = 0;
        return 0;
    }
    // Picks up a font change marked by SetFontsChanged before the strip is laid out.
    RefreshFonts();
    // The strip grows upward from the bottom edge. Two lines of 20 in a pane ending at 300 give a
    // top of 300 - 40 - 6 = 254.
    return TakeCompanionRect(
        CRect(rect.left, rect.bottom - lines * cellHeight - kBevelHeight, rect.right, rect.bottom));
}

void CJobInputBuff::SetLineData(const PaneRegion& region) {
    if (region.lineCount == 0) {
        m_show = 0;
        return;
    }
    m_show = 1;
    DrawRegionInBack(WINAREA_KIND_JOBBUF, region);
}

void CJobInputBuff::DrawAllItem(CDC* dc, uint8_t kind, const PaneRegion* region, int mode, COLORREF title) {
    if (!dc || !dc->GetSafeHdc()) return;
    SetBaseBackColor(kStripBack);
    const int w = m_windowRect.Width(), h = m_windowRect.Height();
    // The corners outside the rounded strip show the main pane's colour around it.
    dc->FillSolidRect(CRect(0, 0, w, h), PANE_BACK_COLOR);
    HPEN pen = ::CreatePen(PS_SOLID, 1, kStripBack);
    HBRUSH brush = ::CreateSolidBrush(kStripBack);
    HGDIOBJ oldPen = dc->SelectObject(pen);
    HGDIOBJ oldBrush = dc->SelectObject(brush);
    ::RoundRect(dc->GetSafeHdc(), 3, 3, w - 3, h - 3, 3, 3);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
    // Frame, text and attributes go over the white fill, and the bevel comes last so that they
    // cannot cover its lines.
    DrawFrameArea(dc, kind, region, mode, title);
    DrawDisplayData(dc, kind, region, mode);
    DrawAttributeArea(dc, kind, region, mode);
    DrawStripBevel(dc, w, h);
}

void CJobInputBuff::DrawStripBevel(CDC* dc, int width, int height) {
    // The first pass shares the top left corner and moves the right and bottom lines inward: a
    // width of 100 gives right edges 100, 99 and 98, with corners 6, 4 and 2.
    for (int s = 0; s < 3; ++s)
        RoundOutline(dc, CRect(0, 0, width - s, height - s), 2 * (3 - s),
                     BevelLineColour(kBevelGrey, m_shading, true, s));
    // The second pass shares the bottom right corner and moves the left and top lines inward. It
    // must follow the first, because both draw a left and top line at 0 and this one has to stay
    // visible.
    for (int s = 0; s < 3; ++s)
        RoundOutline(dc, CRect(s, s, width - 3, height - 3), 2 * (3 - s),
                     BevelLineColour(kBevelGrey, m_shading, false, s));
}

void CJobInputBuff::DrawCaret(CDC* dc, int which) { InvertCaret(dc, which, false); }

BOOL CJobInputBuff::PreTranslateMessage(MSG* msg) {
    // TRUE comes back only while messages are locked; otherwise the double click has been recorded
    // and the message goes on.
    if (TakeDoubleClick(msg, WINAREA_KIND_JOBBUF)) return TRUE;
    return CMultiWnd::PreTranslateMessage(msg);
}

void CJobInputBuff::OnPaint() {
    CPaintDC dc(this);
    BlitKind(WINAREA_KIND_JOBBUF, &dc);
    if (!m_frame || m_frame->GetOperationMode() != kJobSelected) return;
    // The ring lies on the strip's own edge: a child window cannot draw outside its client area.
    const int w = m_windowRect.Width(), h = m_windowRect.Height();
    HPEN pen = ::CreatePen(PS_SOLID, kFocusPen, kFocusColor);
    HGDIOBJ old = dc.SelectObject(pen);
    // The 3-pixel pen is centred on these points, so a line at 1 covers 0 to 2 and stays inside
    // the client area. The first point is repeated to close the ring.
    POINT ring[] = {{1, 1}, {w - 2, 1}, {w - 2, h - 2}, {1, h - 2}, {1, 1}};
    dc.Polyline(ring, 5);
    dc.SelectObject(old);
    ::DeleteObject(pen);
}

void CJobInputBuff::OnLButtonDown(UINT /*flags*/, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    // The 2 is kept for this plane and CMultiWnd::OnTouchUpAt passes it to SelectPart after a tap.
    // The base handler is not called, since it would start the gesture again for the main plane.
    OnTouchDownAt(screen.x, screen.y, 2, WINAREA_KIND_JOBBUF);
}
