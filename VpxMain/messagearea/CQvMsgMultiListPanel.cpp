/*
 * Shows a scrolling list of messages and moves the selection by arrow key, row click or scroll
 * button. Setup comes first, then RecalcLayout, which creates the row windows, then DrawRows,
 * which measures the messages into a table, renders the rows in view into one buffer and lets
 * PlaceRows hand out the slices. Selection changes from keys and clicks end in EnsureVisible,
 * which redraws only when the selection has left the view. The row table, the first visible row
 * and the buffer's top are shared by these steps and must agree with each other.
 */
#include "VpxMain/messagearea/CQvMsgMultiListPanel.h"

#include "VpxMain/messagearea/portable/CQvMsgInfo.h"
#include "VpxMain/messagearea/portable/MessageHighlight.h"
#include "VpxMain/messagearea/portable/MessageRecords.h"
#include "classlib/AfxResource.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <algorithm>

namespace {

constexpr COLORREF kRowFrame = 0xA0A0A0;
constexpr COLORREF kGroove = 0xD2D2D2;
constexpr COLORREF kTrackBase = 0xA0A0A0; // the scroll track's outlines are shades of it
constexpr int kTrackOutlines = 4;

// Reinterprets the buffer without converting it, so the text must consist of 16-bit units like
// wchar_t on Windows.
const wchar_t* Wide(const CQvMessages& m) { return reinterpret_cast<const wchar_t*>(m.text.c_str()); }

} // namespace

bool CQvMsgMultiListPanel::CreatePanel(CWnd* parent) {
    return CreateEx(0, RegisterClass(CS_DBLCLKS | CS_NOCLOSE), L"Multi Message List Panel",
                    WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent, 0);
}

CQvMsgMultiListPanel::~CQvMsgMultiListPanel() {
    if (IsWindow()) DestroyWindow();
}

int CQvMsgMultiListPanel::OnCreate(CREATESTRUCTW* cs) {
    if (CQvPanel::OnCreate(cs) == -1) return -1;
    // Both buttons start with empty rectangles; RecalcLayout gives them their place, look and
    // images.
    m_up.CreateButton(L"\u25B2", CQvMsgButton::kStyle | WS_VISIBLE, CRect(0, 0, 0, 0), this, kUpId);
    m_down.CreateButton(L"\u25BC", CQvMsgButton::kStyle | WS_VISIBLE, CRect(0, 0, 0, 0), this, kDownId);
    // The messages' icons are loaded now, once for the process (shared): the first packet of messages
    // after start-up is drawn as fast as the later ones.
    for (uint8_t kind = 0; kind <= 3; ++kind)
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(MessageIconOfKind(kind)), IMAGE_ICON, 32, 32,
                     LR_SHARED);
    return 0;
}

void CQvMsgMultiListPanel::OnDestroy() {
    // Clearing the vector deletes the row objects, and each destructor destroys its own window
    // while the panel still exists.
    m_rowWindows.clear();
    if (m_up.IsWindow()) m_up.DestroyWindow();
    if (m_down.IsWindow()) m_down.DestroyWindow();
    m_rows.clear();
    CQvPanel::OnDestroy();
}

// The list is borrowed: the panel keeps the pointer and never deletes it. After a change of the
// row count RecalcLayout must run before DrawRows, because PlaceRows indexes the row windows up to
// m_visibleRows.
void CQvMsgMultiListPanel::Setup(CQvMsgInfo* list, int visibleRows, int iconX, int textX) {
    m_list = list;
    // At least one row, since RecalcLayout divides by this number.
    m_visibleRows = std::max(visibleRows, 1);
    m_iconX = iconX;
    m_textX = textX;
}

int CQvMsgMultiListPanel::MessageCount() const { return m_list ? m_list->Count() : 0; }

void CQvMsgMultiListPanel::RecalcLayout(const CRect& rect) {
    m_messageCount = MessageCount();
    m_windowRect = rect;
    MoveWindow(rect, false);
    // Leaves room for the 24-pixel scroll buttons and a gap of two pixels: in a panel 400 wide the
    // rows end at 374 and the buttons start at 376.
    m_rowWidth = rect.Width() - 26;
    m_minRowHeight = rect.Height() / m_visibleRows;
    // The row windows are kept unless the number of rows has changed. Their ids count up from
    // kFirstId, which lets OnRowClick work out the row from the id.
    if (static_cast<int>(m_rowWindows.size()) != m_visibleRows) {
        m_rowWindows.clear();
        for (int i = 0; i < m_visibleRows; ++i) {
            auto row = std::make_unique<CQvMsgMultiList>();
            row->CreateRow(this, CQvMsgMultiList::kFirstId + static_cast<UINT>(i));
            m_rowWindows.push_back(std::move(row));
        }
    }
    int share = rect.Height() / m_visibleRows;
    for (int i = 0; i < m_visibleRows; ++i) {
        m_rowWindows[static_cast<size_t>(i)]->MoveWindow(0, i * share, m_rowWidth, share, false);
        m_rowWindows[static_cast<size_t>(i)]->SetHighlight(i == m_selected);
    }
    for (CQvMsgButton* b : {&m_up, &m_down}) b->TakeLook(*this);
    m_up.MoveWindow(rect.Width() - kScrollButtonSize, 0, kScrollButtonSize, kScrollButtonSize);
    m_down.MoveWindow(rect.Width() - kScrollButtonSize, rect.Height() - kScrollButtonSize, kScrollButtonSize,
                      kScrollButtonSize);
    // Only now do the buttons have their final size, which BuildImages reads from the client area.
    m_up.BuildImages();
    m_down.BuildImages();
    m_up.ShowWindow(SW_SHOWNA);
    m_down.ShowWindow(SW_SHOWNA);
    ShowWindow(SW_SHOWNA);
    Invalidate(false);
}

// Expects the caller to have selected the list's font into the DC. The line count is the text
// width divided by the row width, rounded up: 800 over 374 gives 3 lines, and at 16 pixels each
// the row needs 3 * 16 + 6 = 54. A larger minimum height wins.
int CQvMsgMultiListPanel::MeasureRow(const CQvMessages& message, CDC& dc) {
    CSize size = dc.GetTextExtent(Wide(message), static_cast<int>(message.text.size()));
    int lines = 1;
    if (m_rowWidth > 0 && size.cx > m_rowWidth) lines = size.cx / m_rowWidth + (size.cx % m_rowWidth ? 1 : 0);
    return std::max(static_cast<int>(size.cy) * lines + 6, m_minRowHeight);
}

void CQvMsgMultiListPanel::BuildRowTable() {
    int count = MessageCount();
    // Without messages the previous table stays as it is; ResetRows is what empties it.
    if (count == 0) return;
    // Short lists are padded so that the view is filled: 2 messages with 3 visible rows give a
    // third entry with message -1 and the minimum height.
    int tableRows = std::max(m_visibleRows, count);
    CClientDC dc(this);
    HGDIOBJ oldFont = m_font ? dc.SelectObject(m_font) : nullptr;
    m_rows.clear();
    int top = 0;
    for (int i = 0; i < tableRows; ++i) {
        int height = i < count ? MeasureRow(*m_list->At(i), dc) : m_minRowHeight;
        m_rows.push_back({i < count ? i : -1, top, height});
        top += height;
    }
    if (oldFont) dc.SelectObject(oldFont);
    bool emptyLast = m_rows.back().message < 0;
    m_bufferWidth = 2 * (emptyLast ? m_windowRect.Width() : m_rowWidth);
}

void CQvMsgMultiListPanel::DrawRow(CDC& dc, const CRect& rect, const CQvMessages* message, bool selected) {
    COLORREF back = selected ? GetFaceColor() : 0xFFFFFF;
    COLORREF text = selected ? GetTextColor() : GetTextColor2();
    dc.FillSolidRect(rect, kRowFrame);
    dc.FillSolidRect(CRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1), back);
    // A padding row or an empty text ends here with just the framed box.
    if (!message || message->text.empty()) return;
    int iconId = message->iconId ? message->iconId : 504;
    if (HICON icon = static_cast<HICON>(
            ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(iconId), IMAGE_ICON, 32, 32, LR_SHARED)))
        dc.DrawIcon(rect.left + m_iconX, rect.top + (rect.Height() - 32) / 2, icon);
    HGDIOBJ oldFont = m_font ? dc.SelectObject(m_font) : nullptr;
    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    int lineHeight = std::max<int>(tm.tmHeight, 1);
    CRect textRect(rect.left + m_textX, rect.top, rect.right, rect.bottom);
    // Only whole lines count, and the rest is split between top and bottom: a height of 60 with
    // 16-pixel lines fits 3, so the margin is 6 and the text area runs from 6 to 54.
    int fit = textRect.Height() / lineHeight;
    int margin = (textRect.Height() - fit * lineHeight) / 2;
    textRect.top += margin;
    textRect.bottom -= margin;
    CSize size = dc.GetTextExtent(Wide(*message), static_cast<int>(message->text.size()));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text);
    if (textRect.Width() < size.cx) {
        dc.DrawText(Wide(*message), static_cast<int>(message->text.size()), &textRect,
                    DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    } else {
        // The rectangle itself is narrowed to the centred line, because the highlight cells below
        // are placed relative to its top.
        int top = textRect.top + (textRect.Height() - lineHeight) / 2;
        textRect = CRect(textRect.left, top, textRect.right, top + lineHeight);
        dc.DrawText(Wide(*message), static_cast<int>(message->text.size()), &textRect,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    // The list gets this font's metrics before it is asked for the half cell width.
    if (m_list) m_list->SetMetrics(tm.tmMaxCharWidth, tm.tmHeight);
    int halfCell = m_list ? m_list->HalfCellWidth() : tm.tmMaxCharWidth / 2;
    // Marked characters take the colours of the opposite look, so they stand out in both.
    COLORREF markBack = selected ? 0xFFFFFF : GetFaceColor();
    COLORREF markText = selected ? GetTextColor2() : GetTextColor();
    for (const HighlightCell& cell :
         HighlightCells(message->text, message->data, message->dataLength, halfCell, true)) {
        CRect r(textRect.left + cell.x, textRect.top + cell.line * lineHeight,
                textRect.left + cell.x + cell.width, textRect.top + (cell.line + 1) * lineHeight);
        dc.FillSolidRect(r, markBack);
        dc.SetTextColor(markText);
        dc.DrawText(Wide(*message) + cell.index, 1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
    }
    if (oldFont) dc.SelectObject(oldFont);
}

void CQvMsgMultiListPanel::ClampFirstVisible() {
    int count = MessageCount();
    // Stops the view at the last message: with 10 messages and 3 visible rows, a first row of 9
    // becomes 7.
    if (count > m_visibleRows && m_firstVisible + m_visibleRows > count)
        m_firstVisible = count - m_visibleRows;
    int tableRows = static_cast<int>(m_rows.size());
    // The same limit against the table, padding included; a list that fits the view starts at row
    // 0.
    if (m_firstVisible >= tableRows - m_visibleRows) m_firstVisible = std::max(tableRows - m_visibleRows, 0);
}

// A packet holds up to 255 messages and three rows show: only the rows in view are drawn, into a buffer
// that starts at the first of them; scrolling draws the rows that come into view.
void CQvMsgMultiListPanel::DrawRows(int rebuild) {
    if (MessageCount() == 0) return;
    // Scrolling passes 0 and reuses the measured table; changed messages need a nonzero rebuild.
    if (rebuild || m_rows.empty()) BuildRowTable();
    if (m_rows.empty()) return;
    ClampFirstVisible();
    size_t first = static_cast<size_t>(m_firstVisible);
    size_t end = std::min(m_rows.size(), first + static_cast<size_t>(m_visibleRows));
    // Table positions become buffer positions by subtracting this top. With rows 60 high and row 2
    // first of three, the top is 120, the bottom 300 and the buffer 180 high, and row 3 is drawn
    // at 60.
    m_bufferTop = m_rows[first].top;
    int bottom = m_rows[end - 1].top + std::max(m_rows[end - 1].height, m_minRowHeight);
    CSize size(m_bufferWidth, std::max(bottom - m_bufferTop, 1));
    if (size != m_bufferSize || !GetMemDC()) {
        m_bufferSize = size;
        CreateMemDC(size.cx, size.cy);
    }
    CDC* dc = GetMemDC();
    if (!dc) return;
    for (size_t i = first; i < end; ++i) {
        const RowEntry& row = m_rows[i];
        int top = row.top - m_bufferTop;
        int height = std::max(row.height, m_minRowHeight);
        const CQvMessages* message = row.message >= 0 ? m_list->At(row.message) : nullptr;
        DrawRow(*dc, CRect(0, top, m_rowWidth, top + height), message, false);
        // The offset of one column past the row width must match the one CQvMsgMultiList uses when
        // it paints its highlight.
        DrawRow(*dc, CRect(m_rowWidth + 1, top, 2 * m_rowWidth + 1, top + height), message, true);
    }
    // Comes after the drawing, because Place copies the pixels out of the buffer.
    PlaceRows();
    Invalidate(false);
}

void CQvMsgMultiListPanel::PlaceRows() {
    int tableRows = static_cast<int>(m_rows.size());
    int y = 0;
    for (int i = 0; i < m_visibleRows; ++i) {
        CQvMsgMultiList* window = m_rowWindows[static_cast<size_t>(i)].get();
        int index = m_firstVisible + i;
        if (index >= tableRows) {
            window->ShowWindow(SW_HIDE);
            continue;
        }
        const RowEntry& row = m_rows[static_cast<size_t>(index)];
        window->Place(CRect(0, y, m_rowWidth, y + row.height), GetMemDC(), row.top - m_bufferTop, m_rowWidth);
        y += row.height;
        bool selected = row.message >= 0 && row.message == m_selected;
        // SelectNth is given the index plus one, so row 0 is passed as 1.
        if (selected) m_list->SelectNth(m_selected + 1);
        window->SetHighlight(selected ? 1 : 0);
    }
}

// Scrolls just far enough: with 3 visible rows from row 0, selecting row 5 makes row 3 the first.
// A selection still in view redraws nothing and leaves the highlights alone, but the parent is
// sent the change message either way.
void CQvMsgMultiListPanel::EnsureVisible() {
    if (m_selected < m_firstVisible) {
        m_firstVisible = std::max(m_selected, 0);
        m_selected = std::max(m_selected, 0);
        DrawRows(0);
    } else if (m_selected >= m_firstVisible + m_visibleRows) {
        m_firstVisible = std::max(m_selected + 1 - m_visibleRows, 0);
        DrawRows(0);
    }
    ::PostMessageW(::GetParent(m_hWnd), WM_PP_MSGLIST_CHANGED, 0, 0);
}

// A flag of 0 removes the highlight from the row windows but keeps the selection; a nonzero flag
// also takes the focus, so that the keys reach OnKeyDown.
void CQvMsgMultiListPanel::HighlightRows(int flag) {
    for (int i = 0; i < static_cast<int>(m_rowWindows.size()); ++i)
        m_rowWindows[static_cast<size_t>(i)]->SetHighlight(flag && m_firstVisible + i == m_selected ? 1 : 0);
    if (flag) SetFocus();
}

void CQvMsgMultiListPanel::ResetRows() {
    m_firstVisible = 0;
    // An empty table makes the next DrawRows measure again even when it is called with 0. The
    // selection is not reset here.
    m_rows.clear();
    m_bufferSize = CSize();
    DeleteMemDC();
}

void CQvMsgMultiListPanel::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, GetFaceColor());
    int left = client.Width() - kScrollButtonSize;
    CRect track(left, kScrollButtonSize, client.Width(), client.Height() - kScrollButtonSize);
    if (track.Height() <= 0) return;
    int centre = left + kScrollButtonSize / 2;
    CRect groove(centre - 6, track.top, centre + 6, track.bottom);
    // Four nested rounded outlines on each half of the groove, the lighter shades on the left and the
    // darker on the right; the light grey groove fills what they enclose.
    HGDIOBJ oldBrush = dc.SelectStockObject(NULL_BRUSH);
    for (int i = 0; i < kTrackOutlines; ++i) {
        // The corners shrink inwards through 8, 6, 4 and 2, so the outlines stay nested.
        int corner = 2 * (kTrackOutlines - i);
        for (bool light : {true, false}) {
            CPen pen(PS_SOLID, 1, BevelLineColour(kTrackBase, m_shading, light, i));
            HGDIOBJ oldPen = dc.SelectObject(&pen);
            if (light)
                dc.RoundRect(groove.left + i, groove.top + i, centre, groove.bottom - i, corner, corner);
            else
                dc.RoundRect(centre, groove.top + i, groove.right - i, groove.bottom - i, corner, corner);
            // The pen must leave the DC before it is destroyed at the end of this pass.
            dc.SelectObject(oldPen);
        }
    }
    dc.SelectObject(oldBrush);
    dc.FillSolidRect(CRect(groove.left + kTrackOutlines, groove.top + kTrackOutlines,
                           groove.right - kTrackOutlines, groove.bottom - kTrackOutlines),
                     kGroove);
}

void CQvMsgMultiListPanel::MoveSelection(int delta) {
    int count = MessageCount();
    // Also protects the clamp, whose upper bound would be -1 for an empty list.
    if (count == 0) return;
    m_selected = std::clamp(m_selected + delta, 0, count - 1);
}

void CQvMsgMultiListPanel::OnRowClick(UINT id) {
    int count = MessageCount();
    if (count == 0) return;
    if (id == kUpId)
        MoveSelection(-1);
    else if (id == kDownId)
        MoveSelection(1);
    else if (id >= CQvMsgMultiList::kFirstId)
        m_selected = m_firstVisible + static_cast<int>(id - CQvMsgMultiList::kFirstId);
    // A click on a padding row selects the last message.
    m_selected = std::min(m_selected, count - 1);
    EnsureVisible();
}

void CQvMsgMultiListPanel::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (MessageCount() == 0) return;
    HWND owner = ::GetParent(m_hWnd);
    switch (key) {
    case VK_TAB:
    case VK_ESCAPE:
        ::PostMessageW(owner, WM_PP_MSGLIST_KEY, key, m_selected + 1);
        return;
    case VK_LEFT:
    case VK_RIGHT:
        ::PostMessageW(owner, WM_PP_MSGLIST_KEY, key, 0);
        return;
    case VK_UP:
    case VK_DOWN:
        MoveSelection(key == VK_UP ? -1 : 1);
        EnsureVisible();
        // EnsureVisible reaches SelectNth only when it scrolls, so a move within the view has to
        // tell the list here.
        m_list->SelectNth(m_selected + 1);
        return;
    default:
        return;
    }
}

LRESULT CQvMsgMultiListPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Scroll buttons and row windows send the same message and differ only in the id.
    if (message == WM_PP_BUTTON_CLICK) {
        OnRowClick(static_cast<UINT>(wParam));
        return 0;
    }
    // Keeps dialog navigation from taking Tab, Escape and the arrows before OnKeyDown sees them.
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    return CQvPanel::WindowProc(message, wParam, lParam);
}
