/*
 * Connects a finger on a pane with the requests sent to the controller. FillGesture records the
 * window, font, view position and scroll limits at touch-down; SendTouchCell and SendTouchScroll
 * later measure that same window again and turn screen points into cells. The record is shared by
 * the whole program, so a new touch replaces the one before.
 */
#include "VpxMain/pane/CMultiTouchMng.h"

#include "VpxMain/pane/IPaneFrame.h"
#include "VpxMain/pane/CMultiWnd.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "ui/base/CQvMatrix.h"

TouchGrid CMultiTouchMng::MeasureGrid(HWND window, HFONT font, int bold) {
    TouchGrid grid;
    if (!window || !font) return grid;
    HDC hdc = ::GetDC(window);
    if (!hdc) return grid;
    HGDIOBJ old = ::SelectObject(hdc, font);
    if (old) {
        CDC dc;
        dc.Attach(hdc);
        CQvMatrix matrix(&dc, bold);
        // The DC came from GetDC and is released below, so the local CDC must let go of it before
        // its destructor runs.
        dc.Detach();
        grid = {matrix.m_cellWidth, matrix.GetLinePitch(), matrix.m_lineSpacing};
        ::SelectObject(hdc, old);
    }
    ::ReleaseDC(window, hdc);
    return grid;
}

int CMultiTouchMng::SendTouchCell(POINT screen) {
    const TouchGesture& g = CurrentTouchGesture();
    if (!IsTouchGestureActive(g) || !g.window || !g.font) return -1;
    HWND window = reinterpret_cast<HWND>(g.window);
    POINT at = screen;
    ::ScreenToClient(window, &at);
    TouchGrid grid = MeasureGrid(window, reinterpret_cast<HFONT>(g.font), g.bold);
    if (grid.cellWidth <= 0 || grid.pitch <= 0) return -1;
    RequestTouchCell(g.slot, g.kind, static_cast<uint16_t>(TouchColumnAt(grid, at.x, true)),
                     static_cast<uint16_t>(TouchRowAt(grid, at.y, true)), g.cellFlag);
    return 0;
}

int CMultiTouchMng::SendTouchScroll(int x, int y) {
    const TouchGesture& g = CurrentTouchGesture();
    if (!IsTouchGestureActive(g) || !g.window || !g.font) return -1;
    TouchGrid grid = MeasureGrid(reinterpret_cast<HWND>(g.window), reinterpret_cast<HFONT>(g.font), g.bold);
    TouchScroll scroll = TouchScrollCells(g, grid, x, y);
    if (!scroll.send) return -1;
    // Names the main plane whatever kind the gesture started on.
    RequestTouchScroll(g.slot, WINAREA_KIND_MAIN, scroll.columns, scroll.lines);
    return 0;
}

void CMultiTouchMng::FillGesture(CMultiWnd& window, int x, int y, uint8_t kind, uint8_t cellFlag) {
    IPaneFrame* frame = window.GetFrame();
    CFont* font = window.GetTextFont();
    if (!frame || !font || !window.m_hWnd) return;
    TouchGrid grid = MeasureGrid(window.m_hWnd, static_cast<HFONT>(font->m_hObject), window.GetBold());
    // Returning before SetCurrent leaves the earlier record as it was.
    if (grid.cellWidth <= 0 || grid.pitch <= 0) return;
    uint8_t slot = frame->GetSlotIndex();
    CMultiDataMng store;
    TouchGesture g;
    g.slot = slot;
    g.kind = kind;
    g.downX = x;
    g.downY = y;
    g.cellFlag = cellFlag;
    g.touchMode = frame->GetTouchMode();
    if (const WinAreaBuffControl* control = store.GetBuffControl(kind, slot)) {
        g.viewColumn = control->viewColumn;
        g.viewLine = control->viewLine;
        g.viewLines = control->viewLines;
        // Capped before the cast, because an unsigned count such as 0x80000000 would turn negative
        // and break the comparisons below.
        g.ringCount = static_cast<int32_t>(std::min<uint32_t>(control->ringCount, 0x7FFFFFFF));
        g.width = static_cast<int32_t>(std::min<uint32_t>(control->width, 0x7FFFFFFF));
    }
    g.visibleColumns = TouchVisibleColumns(window.GetRegionRect().Width(), grid);
    g.longestText = g.width == 200 ? store.MaxTextLength(kind, slot) : 0;
    // Scrolling is possible only when the stored plane is larger than the visible part, so these
    // two lines need the control's values read above.
    g.canScrollSideways = g.visibleColumns < g.width;
    g.canScrollVertically = g.viewLines < g.ringCount;
    g.window = reinterpret_cast<uintptr_t>(window.m_hWnd);
    g.font = reinterpret_cast<uintptr_t>(font->m_hObject);
    g.bold = window.GetBold();
    g.lastX = x;
    g.lastY = y;
    g.direction = TOUCH_DIRECTION_UNDECIDED;
    g.keyHeld = frame->ArePcKeysHeld() ? 1 : 0;
    SetCurrent(g);
}
