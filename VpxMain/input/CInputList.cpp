/*
 * Measures, fills, places and shows a list box dialog, and turns key releases into posted answers.
 * Both show methods follow one path: SizeFor measures the font and stores m_size and m_cellHeight,
 * PlaceList yields a rectangle, Fill loads the rows, and ShowSized clamps the rectangle and shows
 * the window. SizeFor has to run first, because Fill takes the row height and ShowSized the list
 * inset from what it stored. RecalcLayout repeats the placing from that stored size and
 * m_placement. PreTranslateMessage sees the keys before the list box does and works with
 * OnKeyDown, which arms an answer that the release then posts.
 */
#include "VpxMain/input/CInputList.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/link/PendantKeys.h"
#include "ui/base/CQvLanguage.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Bit 30 of a key message's lParam is the previous key state: clear on a fresh press, set on
// auto-repeat.
bool IsFirstPress(LPARAM flags) { return (flags & (1 << 30)) == 0; }
bool ShiftHeld() { return GetPendantKeyState(VK_SHIFT) < 0; }

SIZE CellOf(HWND window, HFONT font) {
    SIZE size{};
    HDC dc = ::GetDC(window);
    // Without a font the context's default one is measured; old is then null and nothing is put
    // back.
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    ::GetTextExtentPoint32W(dc, L"W", 1, &size);
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return size;
}

ListRect ToListRect(const CRect& r) { return {r.left, r.top, r.right, r.bottom}; }

} // namespace

SIZE CInputList::OwnerSize() const {
    RECT client{};
    if (m_owner) ::GetClientRect(m_owner, &client);
    // A client rectangle starts at 0,0, so right and bottom are the width and height; without an
    // owner both are 0.
    return {client.right, client.bottom};
}

ListRect CInputList::SizeFor(int32_t maxLength, int32_t count, HFONT font, const CRect* anchor,
                             const CRect* available) {
    SIZE cell = CellOf(m_hWnd, font);
    m_cellHeight = cell.cy;
    std::optional<ListRect> anchorRect, availableRect;
    if (anchor) anchorRect = ToListRect(*anchor);
    if (available) availableRect = ToListRect(*available);
    m_size = SizeList(maxLength, count, cell.cx, cell.cy, anchorRect, availableRect);
    m_visibleRows = m_size.visibleRows;
    return m_size.dialog;
}

void CInputList::Fill(const std::vector<std::string_view>& items, size_t width, HFONT font) {
    SetDialogFont(font);
    // Index 0 sets the height shared by the rows of a list box that is not variable owner-drawn.
    if (m_cellHeight > 0) m_list.SetItemHeight(0, m_cellHeight);
    m_list.ResetContent();
    int language = CQvLanguage().GetLanguageId();
    for (std::string_view item : items) {
        // The conversion prepares its text in place: a zeroed copy bounded by the field.
        char bytes[64] = {};
        // The smallest of item length, field width and 63 is copied, so a terminating zero stays:
        // a 50-byte item with width 44 gives 44 bytes.
        std::memcpy(bytes, item.data(), std::min({item.size(), width, sizeof bytes - 1}));
        wchar_t wide[64] = {};
        ControllerTextToWide(bytes, 63, language, wide, 0, nullptr);
        m_list.AddString(wide);
    }
}

void CInputList::ShowSized(const ListRect& wanted) {
    SIZE owner = OwnerSize();
    ListRect rect = wanted;
    int32_t width = rect.Width(), height = rect.Height();
    // Held inside the owner, the left and top edges winning.
    if (rect.right > owner.cx) rect.left = owner.cx - width;
    // For a list wider than its owner the right edge is given up: owner 640, width 700 gives left
    // -60, then 0.
    if (rect.left < 0) rect.left = 0;
    if (rect.top + height > owner.cy) rect.top = owner.cy - height;
    if (rect.top < 0) rect.top = 0;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    if (IsWindowVisible())
        MoveWindow(rect.left, rect.top, width, height, TRUE);
    else
        SetWindowPos(HWND_TOP, rect.left, rect.top, width, height, SWP_SHOWWINDOW);
    // The list sits in the dialog as the size rule put it, or in a 3-pixel frame of a moved dialog.
    int32_t inset = rect == wanted ? m_size.list.left - m_size.dialog.left : 3;
    m_list.MoveWindow(inset, inset, width - 10, height - 10, TRUE);
    Invalidate();
}

void CInputList::ShowList(int32_t mode, int32_t selected, const CRect* anchor, const CRect* available,
                          int32_t maxLength, int32_t count, const std::vector<std::string_view>& items,
                          HFONT font) {
    if (!m_hWnd) return;
    ListRect dialog = SizeFor(maxLength, count, font, anchor, available);
    SIZE owner = OwnerSize();
    std::optional<ListRect> anchorRect;
    if (anchor) anchorRect = ToListRect(*anchor);
    ListRect rect = PlaceList(mode, dialog, owner.cx, owner.cy, anchorRect);
    m_placement = static_cast<uint8_t>(mode);
    // Kept for RecalcLayout, which gets no anchor from its caller.
    if (mode == LIST_AT_ANCHOR && anchor) m_frameRect = *anchor;
    Fill(items, 44, font);
    m_list.SetCurSel(selected >= 0 && selected < count ? selected : 0);
    ShowSized(rect);
}

void CInputList::SetListText(uint32_t count, std::string_view text, HFONT font) {
    if (!m_hWnd) return;
    m_list.ResetContent();
    ListText lines = SplitListText(text, count);
    // Sized by the lines the split produced, which can differ from the requested count.
    ListRect dialog =
        SizeFor(lines.maxLength, static_cast<int32_t>(lines.lines.size()), font, nullptr, nullptr);
    SIZE owner = OwnerSize();
    // This placement also makes PreTranslateMessage swallow left clicks.
    m_placement = LIST_JOB_STACK;
    Fill(lines.lines, 40, font);
    m_list.SetCurSel(0);
    ShowSized(PlaceList(LIST_JOB_STACK, dialog, owner.cx, owner.cy, std::nullopt));
}

void CInputList::RecalcLayout() {
    // A hidden list is left alone, because ShowSized would show it.
    if (!m_hWnd || !IsWindowVisible()) return;
    SIZE owner = OwnerSize();
    ListRect dialog = m_size.dialog;
    ListRect rect;
    if (m_placement == LIST_TOP_RIGHT) {
        // This placement takes the owner's full height instead of the sized one.
        rect = {owner.cx - dialog.Width(), 0, owner.cx, owner.cy};
    } else {
        std::optional<ListRect> anchor;
        if (!m_frameRect.IsRectEmpty()) anchor = ToListRect(m_frameRect);
        rect = PlaceList(m_placement, dialog, owner.cx, owner.cy, anchor);
    }
    ShowSized(rect);
}

void CInputList::OnKeyDown(UINT key, UINT, UINT flags) {
    if ((key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE) &&
        IsFirstPress(static_cast<LPARAM>(flags) << 16))
        m_keyArmed = 1;
}

void CInputList::Page(bool forward) {
    ListPage page =
        PageList(forward, m_list.GetCurSel(), m_list.GetTopIndex(), m_visibleRows, m_list.GetCount());
    m_list.SetCurSel(page.selected);
    m_list.SetTopIndex(page.top);
}

BOOL CInputList::PreTranslateMessage(MSG* msg) {
    UINT message = msg->message;
    if (m_placement == LIST_JOB_STACK &&
        (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK))
        return TRUE;
    if (message != WM_KEYDOWN && message != WM_KEYUP) return CInputBase::PreTranslateMessage(msg);
    WPARAM key = msg->wParam;
    bool arrow = key == VK_UP || key == VK_DOWN;
    if (key == VK_LEFT || key == VK_RIGHT) return TRUE;
    if (message == WM_KEYDOWN) {
        if (key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE) {
            // Sent to the dialog itself, since the key was addressed to the focused list and
            // OnKeyDown would not see it.
            SendMessage(WM_KEYDOWN, key, msg->lParam);
            return TRUE;
        }
        // Shift pages on the release.
        if (arrow && ShiftHeld()) return TRUE;
        return CInputBase::PreTranslateMessage(msg);
    }
    if (key == VK_RETURN || key == VK_SPACE) {
        if (m_keyArmed) {
            // GetCurSel gives -1 without a selection, which would become 65535 in the unsigned
            // field.
            m_answer.value = static_cast<uint16_t>(std::max(m_list.GetCurSel(), 0));
            PostAnswer(0);
            m_keyArmed = 0;
        }
        return TRUE;
    }
    if (key == VK_ESCAPE) {
        if (m_keyArmed) {
            PostAnswer(1);
            m_keyArmed = 0;
        }
        return TRUE;
    }
    if (arrow && ShiftHeld()) {
        Page(key == VK_DOWN);
        return TRUE;
    }
    return CInputBase::PreTranslateMessage(msg);
}
