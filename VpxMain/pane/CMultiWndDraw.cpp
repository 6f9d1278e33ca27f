// The drawing of a controller-drawn pane: background, frames, text and attributes on the character-cell
// grid, into the back buffer; the swap that shows a drawing, the paint's copy, and the blink tick.
#include "VpxMain/pane/CJobInputBuff.h"
#include "VpxMain/pane/IPaneFrame.h"
#include "VpxMain/pane/CMultiSubWnd.h"
#include "VpxMain/pane/CMultiTouchMng.h"
#include "VpxMain/pane/CMultiWnd.h"
#include "VpxMain/pane/portable/AreaPalette.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "ui/base/CQvMatrix.h"
#include "ui/base/portable/HelperRules.h"

#include <algorithm>

namespace {

// COLORREF values are laid out as 0x00BBGGRR, blue byte first. 0x963228 is therefore red 0x28,
// green 0x32, blue 0x96, a dark blue, and 0xFFFF80 is a light cyan rather than a yellow.
constexpr COLORREF kRaisedFill = 0xFFFFFF;
constexpr COLORREF kSunkenFill = 0xFFE1D7;
constexpr COLORREF kReverseFill = 0x963228;
constexpr COLORREF kReverseText = 0xFFFFFF;
constexpr COLORREF kMarkFill = 0xFFFF80;
constexpr COLORREF kDarkText = 0x5A0F0A;

// A pen and a brush of one colour selected for a filled box, put back when it goes.
class SolidBox {
public:
    // The pen and brush share one colour so that a single Rectangle call paints border and inside
    // alike. The DC is only borrowed and must outlive the box, because the destructor selects the
    // old objects back into it.
    SolidBox(CDC* dc, COLORREF colour)
        : m_dc(dc), m_pen(::CreatePen(PS_SOLID, 1, colour)), m_brush(::CreateSolidBrush(colour)) {
        m_oldPen = ::SelectObject(dc->GetSafeHdc(), m_pen);
        m_oldBrush = ::SelectObject(dc->GetSafeHdc(), m_brush);
    }
    // The old objects go back first: GDI does not delete a pen or brush that is still selected
    // into a DC, so the reverse order would leak both handles.
    ~SolidBox() {
        ::SelectObject(m_dc->GetSafeHdc(), m_oldPen);
        ::SelectObject(m_dc->GetSafeHdc(), m_oldBrush);
        ::DeleteObject(m_pen);
        ::DeleteObject(m_brush);
    }
    // A copy would own the same two handles and delete them a second time, so copying is ruled
    // out.
    SolidBox(const SolidBox&) = delete;
    SolidBox& operator=(const SolidBox&) = delete;

private:
    CDC* m_dc;
    HPEN m_pen;
    HBRUSH m_brush;
    HGDIOBJ m_oldPen;
    HGDIOBJ m_oldBrush;
};

// Gives callers a reference they can read without a null test: a slot with no control yields the
// shared default one. The store object here is a temporary, so the control it points to has to
// live outside that object.
const WinAreaBuffControl& ControlOf(uint8_t kind, uint8_t slot) {
    static const WinAreaBuffControl none;
    const WinAreaBuffControl* control = CMultiDataMng().GetBuffControl(kind, slot);
    return control ? *control : none;
}

// Outer box of a frame. A cell box of (100,20)-(140,36) becomes (97,17)-(143,38); with a width of
// 0 the left and right edges stay where they are.
CRect WideBox(CRect r, int width) {
    if (width != 0) {
        r.left -= 3;
        r.right += 3;
    }
    r.top -= 3;
    r.bottom += 2;
    return r;
}

// Tighter box for marks and the blinking caret, which leaves the bottom edge alone:
// (100,20)-(140,36) becomes (98,19)-(142,36).
CRect NarrowBox(CRect r, int width) {
    if (width != 0) {
        r.left -= 2;
        r.right += 2;
    }
    r.top -= 1;
    return r;
}

} // namespace

// Rows and columns count from 0 within the drawing. With cw 8, ch 16, pitch 20, spacing 2 and
// margins 4 and 3, column 5, row 2, width 3 gives left 44, top 45, right 68, bottom 61. Width 0
// gives an empty rectangle whose top left corner is still valid.
CRect CMultiWnd::Grid::Cell(int column, int row, int width) const {
    int left = column * cw + mx;
    int top = row * pitch + spacing + my;
    return CRect(left, top, left + width * cw, top + ch);
}

// The cell sizes are taken from the DC, so the text font must already be selected into it.
// DrawRegionInBack, PrepareScroll and DrawBlinkItems each do that before they get here.
CMultiWnd::Grid CMultiWnd::GridOf(CDC* dc, uint8_t kind) const {
    Grid g;
    CQvMatrix matrix(dc, m_bold);
    g.cw = matrix.m_cellWidth;
    g.ch = matrix.m_cellHeight;
    g.pitch = matrix.GetLinePitch();
    g.spacing = matrix.m_lineSpacing;
    GetKindMargins(kind, g.mx, g.my);
    return g;
}

// Measures each character alone and gives it one or two cells. The one pixel of tolerance keeps
// slightly wide glyphs in a single cell: with cw 8, an extent of 9 advances 8 and an extent of 10
// advances 16. A failed measurement leaves the extent at 0 and counts as one cell.
std::vector<int> CMultiWnd::CellAdvances(CDC* dc, const std::u16string& text, int cw) const {
    std::vector<int> dx;
    for (char16_t ch : text) {
        if (!ch) break;
        SIZE extent{};
        wchar_t w = static_cast<wchar_t>(ch);
        ::GetTextExtentPoint32W(dc->GetSafeHdc(), &w, 1, &extent);
        dx.push_back(extent.cx - 1 > cw ? 2 * cw : cw);
    }
    return dx;
}

// The stored column is 1-based and the store is asked with a 0-based one, hence the minus 1. The
// text is cut at the first null and loses its trailing blanks, so a region of blanks comes back
// empty and only its box gets drawn.
std::u16string CMultiWnd::AttributeText(uint8_t kind, uint8_t line, uint8_t storedColumn,
                                        uint8_t width) const {
    std::u16string text = CMultiDataMng().GetLineRegionText(kind, SlotIndex(), line, storedColumn - 1, width);
    size_t end = text.find(u'\0');
    if (end != std::u16string::npos) text.resize(end);
    while (!text.empty() && std::iswspace(static_cast<wchar_t>(text.back()))) text.pop_back();
    return text;
}

// The number of characters drawn is the number of advances, not the text length, so dx must never
// be longer than the text. The explicit advances hold each glyph to the cell grid whatever the
// font's own widths are.
void CMultiWnd::DrawPaneText(CDC* dc, const CRect& cell, const std::u16string& text,
                             const std::vector<int>& dx) {
    if (text.empty()) return;
    ::ExtTextOutW(dc->GetSafeHdc(), cell.left, cell.top, 0, nullptr,
                  reinterpret_cast<const wchar_t*>(text.data()), static_cast<UINT>(dx.size()), dx.data());
}

// The layers are painted bottom up: panel, frames, text, attributes. Frames and attributes fill
// their boxes, so frames must precede the text they surround, and attributes draw their own text
// again after covering it.
void CMultiWnd::DrawAllItem(CDC* dc, uint8_t kind, const PaneRegion* region, int mode, COLORREF title) {
    if (!dc || !dc->GetSafeHdc()) return;
    CRect rect(0, 0, m_windowRect.Width(), m_windowRect.Height());
    // For a nonzero mode the background grows by the right and bottom of the frame's rectangle for
    // this kind. PrepareScroll must therefore store that rectangle before it calls here.
    if (mode != 0 && m_frame) {
        CRect visible = m_frame->GetKindRect(kind);
        rect.right += visible.right;
        rect.bottom += visible.bottom;
    }
    DrawSimplePanel(dc, rect);
    DrawFrameArea(dc, kind, region, mode, title);
    DrawDisplayData(dc, kind, region, mode);
    DrawAttributeArea(dc, kind, region, mode);
}

void CMultiWnd::DrawFrameArea(CDC* dc, uint8_t kind, const PaneRegion* region, int mode, COLORREF title) {
    const uint8_t slot = SlotIndex();
    LineWalk walk = WalkPaneLines(kind, mode, region ? *region : PaneRegion{}, ControlOf(kind, slot),
                                  CMultiDataMng().GetUpdatePrm8());
    // The background colour and mode are saved around the fills and put back at the end, so the
    // text pass that follows finds the DC as it was.
    COLORREF oldBack = ::GetBkColor(dc->GetSafeHdc());
    int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF raised = kind == WINAREA_KIND_TITLE ? title : kRaisedFill;
    const COLORREF sunken = kind == WINAREA_KIND_TITLE ? title : kSunkenFill;
    Grid grid = GridOf(dc, kind);
    CMultiDataMng store;
    for (const DrawnRow& row : walk.rows) {
        const WinAreaFrameList* list = store.FindFrameList(kind, slot, row.line);
        if (!list) continue;
        for (const WinAreaFrameEntry& entry : *list) {
            // Only styles 1 (raised) and 2 (sunken) are drawn; entries of no width or any other
            // style are skipped. The column shift turns stored columns into drawn ones: stored
            // column 12 with a shift of 10 lands in column 2.
            if (!entry.width || (entry.style != 1 && entry.style != 2)) continue;
            CRect box =
                WideBox(grid.Cell(entry.column - walk.columnShift, row.row, entry.width), entry.width);
            dc->FillSolidRect(box, entry.style == 1 ? raised : sunken);
            ::DrawEdge(dc->GetSafeHdc(), &box, entry.style == 1 ? EDGE_BUMP : EDGE_SUNKEN, BF_RECT);
        }
    }
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBack);
}

void CMultiWnd::DrawDisplayData(CDC* dc, uint8_t kind, const PaneRegion* region, int mode) {
    const uint8_t slot = SlotIndex();
    LineWalk walk = WalkPaneLines(kind, mode, region ? *region : PaneRegion{}, ControlOf(kind, slot),
                                  CMultiDataMng().GetUpdatePrm8());
    int oldMode = dc->SetBkMode(TRANSPARENT);
    COLORREF oldText = ::GetTextColor(dc->GetSafeHdc());
    Grid grid = GridOf(dc, kind);
    CMultiDataMng store;
    for (const DrawnRow& row : walk.rows) {
        const WinAreaLine* line = store.FindLine(kind, slot, row.line);
        if (!line) continue;
        dc->SetTextColor(LineTextColor(kind, line->secondColor));
        // The scan stops at WINAREA_MAX_TEXT, so a line that fills its array without a terminator
        // is still read within bounds.
        size_t length = 0;
        while (length < WINAREA_MAX_TEXT && line->wideText[length]) ++length;
        std::vector<int> dx(length);
        // Here the store says how many cells each character takes, unlike CellAdvances, which
        // measures. A cell width of 2 with cw 8 advances 16 pixels.
        for (size_t j = 0; j < length; ++j) dx[j] = line->cellWidths[j] * grid.cw;
        CRect cell = grid.Cell(line->column - walk.columnShift, row.row, 0);
        DrawPaneText(dc, cell, std::u16string(line->wideText, length), dx);
    }
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}

// Each drawing starts with an empty caret and an empty list of blink items, then collects both
// while it walks the lines. Mode 0 uses the first caret, any other mode the second, so a scrolled
// drawing does not disturb the caret of the normal picture.
void CMultiWnd::DrawAttributeArea(CDC* dc, uint8_t kind, const PaneRegion* region, int mode) {
    CCaret* caret = GetCaret(mode == 0 ? 0 : 1);
    if (caret) caret->SetCaret(0, 0, 0, 0, 0);
    m_blinkBuilding.clear();
    const uint8_t slot = SlotIndex();
    LineWalk walk = WalkPaneLines(kind, mode, region ? *region : PaneRegion{}, ControlOf(kind, slot),
                                  CMultiDataMng().GetUpdatePrm8());
    Grid grid = GridOf(dc, kind);
    CMultiDataMng store;
    for (const DrawnRow& row : walk.rows) {
        const WinAreaAttrList* list = store.FindAttrList(kind, slot, row.line);
        if (!list) continue;
        for (const WinAreaAttrEntry& entry : *list) {
            if (!entry.width) continue;
            const int column = entry.column - walk.columnShift;
            // The caret position is set before the entry is drawn, because an entry with both 0x10
            // and 0x01 goes through DrawReverseItem to DrawCaret. If several entries carry 0x10,
            // the last one walked holds the caret.
            if ((entry.bits & 0x10) && caret)
                caret->SetCaret(walk.columnShift, walk.lineShift, column, row.row, entry.width);
            CRect cell = grid.Cell(column, row.row, entry.width);
            // One look wins per entry, in the order mark, reverse, underline: bits 0x0C draw the
            // mark only. Blinking is independent of it, so 0x03 draws the reverse look and also
            // adds a blink item.
            if (entry.bits & 0x0D) {
                std::u16string text = AttributeText(kind, row.line, entry.column, entry.width);
                if (entry.bits & 0x08)
                    DrawMarkItem(dc, grid, cell, text);
                else if (entry.bits & 0x01)
                    DrawReverseItem(dc, grid, cell, text, (entry.bits & 0x10) ? mode : -1);
                else
                    DrawUnderlineItem(dc, cell);
            }
            // The item keeps the shifted column for placing the box and the stored column and line
            // for fetching the text, which DrawBlinkItems reads from the store again at each tick.
            if (entry.bits & 0x02)
                m_blinkBuilding.push_back({column, row.row, entry.width, walk.columnShift, walk.lineShift,
                                           entry.column, row.line, kind});
        }
    }
}

// caretMode: the drawing mode when the entry also holds the caret (then only the caret is drawn), else -1.
void CMultiWnd::DrawReverseItem(CDC* dc, const Grid& grid, const CRect& cell, const std::u16string& text,
                                int caretMode) {
    if (caretMode >= 0) {
        DrawCaret(dc, caretMode == 0 ? 0 : 1);
        return;
    }
    // Opaque mode with the fill colour as background makes the character cells blend into the box
    // drawn beneath them.
    int oldMode = dc->SetBkMode(OPAQUE);
    COLORREF oldText = dc->SetTextColor(kReverseText);
    COLORREF oldBack = dc->SetBkColor(kReverseFill);
    {
        SolidBox box(dc, kReverseFill);
        CRect r(cell.left - 1, cell.top - 2, cell.right + (m_bold ? 1 : 0), cell.bottom + 2);
        dc->Rectangle(r);
    }
    DrawPaneText(dc, cell, text, CellAdvances(dc, text, grid.cw));
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}

// The line lies at cell.bottom, just below the last pixel row of the cell. LineTo leaves out its
// end point, so the line covers exactly the cell's width.
void CMultiWnd::DrawUnderlineItem(CDC* dc, const CRect& cell) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, kDarkText);
    HGDIOBJ old = dc->SelectObject(pen);
    dc->MoveTo(cell.left, cell.bottom);
    dc->LineTo(cell.right, cell.bottom);
    dc->SelectObject(old);
    ::DeleteObject(pen);
}

void CMultiWnd::DrawMarkItem(CDC* dc, const Grid& grid, const CRect& cell, const std::u16string& text) {
    int oldMode = dc->SetBkMode(OPAQUE);
    COLORREF oldText = dc->SetTextColor(kDarkText);
    COLORREF oldBack = dc->SetBkColor(kMarkFill);
    {
        SolidBox box(dc, kMarkFill);
        dc->Rectangle(NarrowBox(cell, cell.Width()));
    }
    DrawPaneText(dc, cell, text, CellAdvances(dc, text, grid.cw));
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}

// Inverting is its own undo: a second call with the same caret and DC restores the picture, so
// calls have to be paired to remove the caret.
void CMultiWnd::InvertCaret(CDC* dc, int which, bool zeroWidth) {
    CCaret* caret = GetCaret(which);
    if (!dc || !caret) return;
    RECT r{};
    caret->GetCaretRect(dc, caret->GetPos(), nullptr, &r, 0, 1, m_bold);
    if (zeroWidth || r.right != r.left) dc->InvertRect(r);
}

// Showing a drawing.

int CMultiWnd::SwapBuffer() {
    // Nothing is exchanged here: the back pair is made anew, large enough for both the client area
    // and m_windowRect. The last argument is a bit mask of pairs, so pair 1 is passed as 2. The
    // other pair keeps its old size until ShowDrawn evens them out.
    int pair = m_back >= 0 ? m_back : 0;
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    int width = std::max<int>(client.Width(), m_windowRect.Width());
    int height = std::max<int>(client.Height(), m_windowRect.Height());
    if (!CreateOffscreen(width, height, 1 << pair)) return 0;
    m_back = pair;
    return 1;
}

// Setting m_drawn is what lets the next ShowDrawn exchange the buffers. Without a back buffer or
// font nothing is drawn and the flag stays as it was.
void CMultiWnd::DrawRegionInBack(uint8_t kind, const PaneRegion& region) {
    CDC* back = GetBackDC();
    if (!back || !m_textFont) return;
    HGDIOBJ old = back->SelectObject(m_textFont.get());
    if (!old) return;
    DrawAllItem(back, kind, &region, 0, 0);
    back->SelectObject(old);
    m_drawn = 1;
}

int CMultiWnd::TakeCompanionRect(const CRect& next) {
    int result = 0;
    if (next.Width() != m_windowRect.Width() || next.Height() != m_windowRect.Height()) {
        // The new rectangle is stored first because SwapBuffer takes the buffer size from it.
        m_windowRect = next;
        if (!SwapBuffer()) return 0xFFFF;
        result = 1;
    } else if (next != m_windowRect) {
        m_windowRect = next;
        result = 1;
    }
    m_regionRect = m_windowRect;
    m_show = 1;
    return result;
}

void CMultiWnd::ShowDrawn(uint8_t kind, const CRect& region) {
    if (m_drawn && m_back >= 0) {
        StopBlink();
        if (m_hWnd) ::ValidateRect(m_hWnd, nullptr);
        const int next = m_back ^ 1;
        // SwapBuffer resizes only the back pair. The other pair is about to become the back
        // buffer, so it must be brought to the same size or the next drawing would be cut.
        if (PairWidth(0) != PairWidth(1) || PairHeight(0) != PairHeight(1)) {
            // The blink lists change places only together with the buffers: a failed recreation keeps
            // the old picture and its blink items.
            if (!CreateOffscreen(PairWidth(m_back), PairHeight(m_back), 1 << next)) return;
        }
        std::swap(m_blinkShown, m_blinkBuilding);
        m_front = m_back;
        m_back = next;
        // Cleared so that another call without a new drawing does not flip back to the older
        // picture; it still updates region, visibility and position.
        m_drawn = 0;
    }
    m_regionRect = region;
    if (!m_hWnd) return;
    if (!m_show) {
        ShowWindow(SW_HIDE);
    } else if (!IsWindowVisible()) {
        ShowWindow(SW_SHOWNA);
    }
    if (kind == WINAREA_KIND_MAIN) {
        const WinAreaBuffControl& control = ControlOf(kind, SlotIndex());
        // With a frame in a nonzero touch mode and bit 0x01 clear, the main pane is neither moved
        // nor repainted here and its blink timer stays off.
        if ((control.windowFlags & 0x01) || !m_frame || m_frame->GetTouchMode() == 0) {
            if (m_frame) m_frame->AddNewData(kind);
            PlaceWindow(0, 0, 0);
            if (!m_blinkShown.empty()) StartBlinkTimer();
        }
    } else {
        PlaceWindow(0, 0, 0);
        if (!m_blinkShown.empty()) StartBlinkTimer();
    }
}

// Only store 1 replaces the remembered offset; otherwise x and y are ignored and the last offset
// applies again. With a region at (10,100) and a stored offset of (0,-30), PlaceWindow(0, 0, 0)
// puts the window at (10,70). The offset is kept even when there is no window yet.
void CMultiWnd::PlaceWindow(int x, int y, int store) {
    if (store == 1) m_offset = CPoint(x, y);
    if (!m_hWnd) return;
    // The window keeps its whole size: the main pane's region stops above its sub window, which is its
    // child and would be clipped away by a window cut to the region. The paint copies only the region.
    CRect at(m_regionRect.TopLeft(), m_windowRect.IsRectEmpty() ? m_regionRect.Size() : m_windowRect.Size());
    at.OffsetRect(m_offset.x, m_offset.y);
    MoveWindow(at, true);
    SetWindowPos(HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate(true);
}

// Copies from the frame's larger buffer while a scrolled view is in use, starting at its origin:
// an origin of (0,40) puts buffer row 40 at the top of the pane. If that buffer is missing, the
// front picture is copied from (0,0).
void CMultiWnd::BlitKind(uint8_t kind, CDC* paint) {
    CDC* front = GetFrontDC();
    if (!paint || !front) return;
    HDC source = front->GetSafeHdc();
    CPoint from(0, 0);
    if (UseScrolledView(kind) && m_frame) {
        if (CDC* buffer = m_frame->GetKindBufferDC(kind)) {
            source = buffer->GetSafeHdc();
            from = m_frame->GetKindOrigin(kind);
        }
    }
    paint->BitBlt(0, 0, m_regionRect.Width(), m_regionRect.Height(), source, from.x, from.y, SRCCOPY);
}

// More than a query: when the decision asks for it, the frame's touch mode and the touch manager's
// state are reset too. As BlitKind calls this, a paint can end a touch.
int CMultiWnd::UseScrolledView(uint8_t kind) {
    if (!m_frame) return 0;
    PaneScrollBits& bits = m_frame->ScrollBits();
    ScrolledView view =
        DecideScrolledView(kind, m_frame->GetTouchMode(), bits, ControlOf(kind, SlotIndex()).windowFlags);
    if (view.resetTouch) {
        m_frame->SetTouchMode(0);
        CMultiTouchMng touch;
        touch.ResetCurrent();
        touch.ResetAll();
    }
    return view.use;
}

void CMultiWnd::PrepareScroll(int touchMode) {
    if (!m_frame || !m_textFont) return;
    CDC* dc = m_frame->PrepareKindBuffer(WINAREA_KIND_MAIN, m_textFont.get(), m_bold);
    if (!dc) return;
    HGDIOBJ old = dc->SelectObject(m_textFont.get());
    if (!old) return;
    Grid grid = GridOf(dc, WINAREA_KIND_MAIN);
    const uint8_t slot = SlotIndex();
    ScrollGrid scroll{grid.cw, grid.pitch, grid.spacing, grid.mx, grid.my};
    ScrollPlan plan = PlanPaneScroll(scroll, ControlOf(WINAREA_KIND_MAIN, slot), PairWidth(m_front),
                                     CMultiDataMng().MaxTextLength(WINAREA_KIND_MAIN, slot));
    if (plan.valid) {
        // Origin and rectangle go to the frame before the drawing, since DrawAllItem reads the
        // rectangle back to size its background. The null region stands for a default PaneRegion.
        m_frame->SetKindOrigin(WINAREA_KIND_MAIN, plan.originX, plan.originY);
        m_frame->SetKindRect(WINAREA_KIND_MAIN, CRect(plan.left, plan.top, plan.right, plan.bottom));
        DrawAllItem(dc, WINAREA_KIND_MAIN, nullptr, touchMode, 0);
    }
    dc->SelectObject(old);
}

// Blinking.

void CMultiWnd::StartBlinkTimer() {
    // A running timer is left alone, so repeated calls do not restart the phase. If SetTimer
    // fails, m_blinkTimer stays 0 and the next call tries again.
    if (m_blinkTimer || !m_hWnd) return;
    // Every drawing's first tick shows the inverted look.
    m_blinkPhase = 1;
    m_blinkText = 0x5A0F0A;
    m_blinkFill = PANE_BACK_COLOR;
    m_blinkTimer = SetTimer(PANE_BLINK_TIMER, 500, nullptr);
}

// The shown items go together with the timer, so restarting the timer alone brings nothing back; a
// new list has to come from a drawing.
void CMultiWnd::StopBlink() {
    if (m_blinkTimer) {
        if (m_hWnd) KillTimer(m_blinkTimer);
        m_blinkTimer = 0;
    }
    m_blinkShown.clear();
}

void CMultiWnd::DrawBlinkItems() {
    // The fonts are refreshed before one is selected, because a refresh may replace the font
    // object, which must not happen while it sits in the DC.
    RefreshFonts();
    CDC* dc = GetFrontDC();
    if (!dc || !m_textFont) return;
    HGDIOBJ old = dc->SelectObject(m_textFont.get());
    if (!old) return;
    CMultiDataMng store;
    const uint8_t slot = SlotIndex();
    const CaretPosition* caret = m_caret0 ? m_caret0->GetPos() : nullptr;
    for (const BlinkItem& item : m_blinkShown) {
        Grid grid = GridOf(dc, item.kind);
        CRect cell = grid.Cell(item.column, item.row, item.width);
        std::u16string text =
            AttributeText(item.kind, item.line, item.storedColumn, static_cast<uint8_t>(item.width));
        // An item that coincides with the first caret is inverted in place instead of redrawn, so
        // it alternates from tick to tick without using the blink colours.
        if (caret && caret->column == item.column && caret->row == item.row && caret->width == item.width) {
            dc->InvertRect(NarrowBox(grid.Cell(caret->column, caret->row, caret->width), caret->width));
            continue;
        }
        // Looks for a frame around exactly this item. Adding the shift back restores the stored
        // column: item column 2 with a shift of 10 matches a frame at column 12 of equal width.
        int style = 0;
        if (const WinAreaFrameList* frames = store.FindFrameList(item.kind, slot, item.line))
            for (const WinAreaFrameEntry& f : *frames)
                if (f.column == item.column + item.columnShift && f.width == item.width) {
                    style = f.style;
                    break;
                }
        COLORREF fill = m_blinkFill;
        // Only the normal background gives way to the frame's own fill, so the pane colour does
        // not show inside a raised or sunken field. Any other blink fill is used unchanged.
        if (fill == PANE_BACK_COLOR && style == 1) fill = kRaisedFill;
        if (fill == PANE_BACK_COLOR && style == 2) fill = kSunkenFill;
        // Stays inside the frame's WideBox: for a cell of (100,20)-(140,36) this is
        // (98,19)-(142,37) against (97,17)-(143,38).
        CRect box(cell.left - 2, cell.top - 1, cell.right + 2, cell.bottom + 1);
        if (style == 1 || style == 2) {
            dc->FillSolidRect(box, fill);
            ::DrawEdge(dc->GetSafeHdc(), &box, style == 1 ? EDGE_BUMP : EDGE_SUNKEN, BF_RECT);
        } else {
            SolidBox solid(dc, fill);
            dc->Rectangle(box);
        }
        int oldMode = dc->SetBkMode(OPAQUE);
        COLORREF oldText = dc->SetTextColor(m_blinkText);
        COLORREF oldBack = dc->SetBkColor(fill);
        DrawPaneText(dc, cell, text, CellAdvances(dc, text, grid.cw));
        dc->SetBkColor(oldBack);
        dc->SetTextColor(oldText);
        dc->SetBkMode(oldMode);
    }
    dc->SelectObject(old);
}

// A companion without a window or with its show flag off gives an empty rectangle, so callers can
// use the result without asking further. Any other kind gives this pane's own rectangle.
CRect CMultiWnd::GetCompanionRect(int which) const {
    if (which == WINAREA_KIND_SUB) {
        if (m_subWnd && m_subWnd->m_hWnd && m_subWnd->GetShowFlag()) return m_subWnd->GetPanelRect();
        return CRect();
    }
    if (which == WINAREA_KIND_JOBBUF) {
        if (m_jobBuff && m_jobBuff->m_hWnd && m_jobBuff->GetShowFlag()) return m_jobBuff->GetPanelRect();
        return CRect();
    }
    return m_windowRect;
}

// Focus goes only to a visible companion. If both flags are set, the job input buffer is served
// last and ends up with the focus.
void CMultiWnd::RefreshCompanions(int focusSub, int focusJob) {
    if (m_subWnd && m_subWnd->m_hWnd && m_subWnd->IsWindowVisible()) {
        if (focusSub) m_subWnd->SetFocus();
        m_subWnd->Invalidate();
    }
    if (m_jobBuff && m_jobBuff->m_hWnd && m_jobBuff->IsWindowVisible()) {
        if (focusJob) m_jobBuff->SetFocus();
        m_jobBuff->Invalidate();
    }
}
