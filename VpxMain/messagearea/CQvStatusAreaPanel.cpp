/*
 * Keeps a row of status items, where a value selects the icon that an item shows. Items are added
 * first and then given their icons; SetValue just records a value, RecalcLayout places the window
 * and the items, and RefreshIcons brings recorded values to the screen. An item carries three
 * values: pending waits to be shown, current is the one last taken up, and stored is what GetValue
 * answers, with -1 for none. Clicks on the panel or its items are passed to the owner as a request
 * for focus.
 */
#include "VpxMain/messagearea/CQvStatusAreaPanel.h"

#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/messagearea/portable/StatusTables.h"
#include "ui/base/portable/PanelProperties.h"
#include "ui/base/portable/PendantMessages.h"

#include <vector>

CQvStatusAreaPanel::CQvStatusAreaPanel(CWnd* owner) : m_owner(owner) {
    CreateEx(0, RegisterClass(CS_DBLCLKS | CS_NOCLOSE), L"StatusArea",
             WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), owner, kControlId);
}

CQvStatusAreaPanel::~CQvStatusAreaPanel() {
    if (IsWindow()) DestroyWindow();
}

// Goes through SetProperty so that defaults and later changes take the same path. The left edge of
// 338 and the width of 302 end exactly at the parent width of 640. AddItem copies the back colour,
// so this has to run before items are added.
void CQvStatusAreaPanel::InitProperties() {
    static constexpr struct {
        int id;
        int32_t value;
    } kValues[] = {{STATUS_PROP_FROM_BOTTOM, 0},
                   {STATUS_PROP_PARENT_WIDTH, 640},
                   {STATUS_PROP_PARENT_HEIGHT, 480},
                   {STATUS_PROP_LEFT, 338},
                   {STATUS_PROP_TOP, 0},
                   {STATUS_PROP_WIDTH, 302},
                   {STATUS_PROP_HEIGHT, 43},
                   {STATUS_PROP_BACK_COLOR, 0xA0A0A0},
                   {STATUS_PROP_MARGIN, 10},
                   {STATUS_PROP_SPARE_SPACING, 2},
                   {STATUS_PROP_SPARE_SIZE, 24},
                   {STATUS_PROP_ITEM_HEIGHT, 24},
                   {STATUS_PROP_GAP, 8},
                   {STATUS_PROP_SPARE_COLOR, 0xA0A0A0}};
    for (const auto& v : kValues) SetProperty(v.id, v.value);
}

void CQvStatusAreaPanel::SetProperty(int id, int32_t value) {
    switch (id) {
    case STATUS_PROP_FROM_BOTTOM:
        m_bottomAnchor = value;
        break;
    case STATUS_PROP_PARENT_WIDTH:
        SetParentWidth(value);
        break;
    case STATUS_PROP_PARENT_HEIGHT:
        SetParentHeight(value);
        break;
    case STATUS_PROP_LEFT:
        SetLeft(value);
        break;
    case STATUS_PROP_TOP:
        SetTop(value);
        break;
    case STATUS_PROP_WIDTH:
        SetWidth(value);
        break;
    case STATUS_PROP_HEIGHT:
        SetHeight(value);
        break;
    case STATUS_PROP_BACK_COLOR:
        SetBackColor(static_cast<COLORREF>(value));
        break;
    case STATUS_PROP_MARGIN:
        m_margin = value;
        break;
    case STATUS_PROP_SPARE_SPACING:
        m_spareSpacing = value;
        break;
    case STATUS_PROP_SPARE_SIZE:
        m_spareSize = value;
        break;
    case STATUS_PROP_ITEM_HEIGHT:
        m_itemHeight = value;
        break;
    case STATUS_PROP_GAP:
        m_gap = value;
        break;
    case STATUS_PROP_SPARE_COLOR:
        m_spareColor = value;
        break;
    default:
        break;
    }
}

// An unknown id gives -1. The shown count is not stored but counted at each call from the items
// that are both placed and enabled, whether or not their value has an icon.
int32_t CQvStatusAreaPanel::GetProperty(int id) const {
    switch (id) {
    case STATUS_PROP_FROM_BOTTOM:
        return m_bottomAnchor;
    case STATUS_PROP_PARENT_WIDTH:
        return GetParentWidth();
    case STATUS_PROP_PARENT_HEIGHT:
        return GetParentHeight();
    case STATUS_PROP_LEFT:
        return GetLeft();
    case STATUS_PROP_TOP:
        return GetTop();
    case STATUS_PROP_WIDTH:
        return GetWidth();
    case STATUS_PROP_HEIGHT:
        return GetHeight();
    case STATUS_PROP_BACK_COLOR:
        return static_cast<int32_t>(GetBackColor());
    case STATUS_PROP_MARGIN:
        return m_margin;
    case STATUS_PROP_SPARE_SPACING:
        return m_spareSpacing;
    case STATUS_PROP_SPARE_SIZE:
        return m_spareSize;
    case STATUS_PROP_ITEM_HEIGHT:
        return m_itemHeight;
    case STATUS_PROP_GAP:
        return m_gap;
    case STATUS_PROP_SPARE_COLOR:
        return m_spareColor;
    case STATUS_PROP_SHOWN_COUNT: {
        int32_t shown = 0;
        for (int i = 0; i < m_count; ++i) shown += m_items[i].placed && m_items[i].enabled ? 1 : 0;
        return shown;
    }
    default:
        return -1;
    }
}

int CQvStatusAreaPanel::AddItem(int32_t kind, int32_t width) {
    if (m_count >= kItems) return 1;
    // The entry is filled in before m_count grows. If its window cannot be made, the count stays
    // and the next call uses the same entry again.
    CQvStatusItemInfo& item = m_items[m_count];
    item.kind = kind;
    item.width = width;
    item.current = item.pending = item.stored = -1;
    item.placed = 1;
    // A new item starts disabled, so it stays out of sight until SetItemsEnabled turns its kind
    // on.
    item.enabled = 0;
    item.backColor = GetBackColor();
    if (!item.CreateItem(this)) {
        item.kind = -1;
        return 0;
    }
    ++m_count;
    return 1;
}

// Icons go to items that already exist, so AddItem must come first; a kind that was not added is
// passed over silently.
void CQvStatusAreaPanel::AddItemIcon(int32_t kind, int32_t iconId, int32_t value) {
    for (int i = 0; i < m_count; ++i)
        if (m_items[i].kind == kind) m_items[i].AddIcon(iconId, value);
}

CQvStatusItemInfo* CQvStatusAreaPanel::ItemOfKind(int32_t kind) {
    for (int i = 0; i < m_count; ++i)
        if (m_items[i].kind == kind) return &m_items[i];
    return nullptr;
}

// The array must hold 16 entries, indexed by kind and not by the order of adding. This changes
// flags only; a new arrangement needs RecalcLayout.
void CQvStatusAreaPanel::SetItemsEnabled(const int32_t* enabled) {
    for (int kind = 0; kind < 16; ++kind)
        if (CQvStatusItemInfo* item = ItemOfKind(kind)) item->enabled = enabled[kind];
}

// Nothing is drawn here. RefreshIcons uses up the pending value, while the stored one stays for
// GetValue even if the item is hidden.
void CQvStatusAreaPanel::SetValue(int32_t kind, int32_t value) {
    if (CQvStatusItemInfo* item = ItemOfKind(kind)) item->pending = item->stored = value;
}

int32_t CQvStatusAreaPanel::GetValue(int32_t kind) const {
    for (int i = 0; i < m_count; ++i)
        if (m_items[i].kind == kind) return m_items[i].stored;
    return -1;
}

void CQvStatusAreaPanel::RecalcLayout() {
    if (!IsWindow()) return;
    // Only the value 1 anchors to the bottom. With the defaults that gives 480 - 43 - 0, so the
    // panel would start at 437.
    int y = m_bottomAnchor == 1 ? GetParentHeight() - GetHeight() - GetTop() : GetTop();
    CRect rect(GetLeft(), y, GetLeft() + GetWidth(), y + GetHeight());
    CRect client;
    GetClientRect(&client);
    CRect current;
    GetWindowRect(&current);
    GetParent()->ScreenToClient(&current);
    // The window's rectangle is converted to parent coordinates first, since that is how the new
    // one is expressed. The background is rebuilt only for a new rectangle or when there is none
    // yet, but the items are arranged each time because their flags may have changed.
    if (rect != current || !GetMemDC()) {
        CreateMemDC(rect.Width(), rect.Height());
        if (CDC* dc = GetMemDC()) {
            dc->FillSolidRect(0, 0, rect.Width(), rect.Height(), GetBackColor());
            DrawBevel(dc, 0, 0, rect.Width(), rect.Height(), 1);
        }
        MoveWindow(rect, true);
        m_windowRect = rect;
    }
    ArrangeItems();
    Invalidate(false);
}

// Copies the items into plain slots, lets ArrangeStatusSlots work on those, and takes the results
// back by index, so the slots must keep the order of the items. Current and pending come back too,
// which lets the arrangement influence what RefreshIcons does next.
void CQvStatusAreaPanel::ArrangeItems() {
    std::vector<StatusSlot> slots;
    for (int i = 0; i < m_count; ++i) {
        const CQvStatusItemInfo& item = m_items[i];
        slots.push_back({item.kind, item.width, item.enabled, item.placed, item.current, item.pending, 0});
    }
    ArrangeStatusSlots(slots, m_margin, m_gap, GetWidth());
    // Centres the items vertically: (43 - 24) / 2 puts them at 9 with the defaults.
    int top = (GetHeight() - m_itemHeight) / 2;
    for (int i = 0; i < m_count; ++i) {
        CQvStatusItemInfo& item = m_items[i];
        const StatusSlot& slot = slots[static_cast<size_t>(i)];
        bool moved = item.enabled && slot.placed;
        item.placed = slot.placed;
        item.current = slot.current;
        item.pending = slot.pending;
        if (moved && item.IsWindow()) item.MoveWindow(slot.left, top, item.width, m_itemHeight, false);
    }
}

void CQvStatusAreaPanel::RefreshIcons() {
    for (int i = 0; i < m_count; ++i) {
        CQvStatusItemInfo& item = m_items[i];
        // A pending value of -1 means nothing new, and the item is left as it is, shown or hidden.
        if (item.pending == -1) continue;
        if (item.placed && item.enabled) {
            if (item.current == item.pending) continue;
            // Current 2 with pending 5 becomes current 5 with pending -1, and the icon for 5 is
            // looked up. If 5 has no icon the item is hidden but current stays 5, so setting 5
            // again does no further work.
            item.current = item.pending;
            item.pending = -1;
            const CQvStatusItemInfo::IconPair* pair = item.IconOf(item.current);
            if (!pair) {
                if (item.IsWindow()) item.ShowWindow(SW_HIDE);
                item.currentIconId = 0;
                LogItem(item);
                continue;
            }
            item.icon = pair->icon;
            item.currentIconId = pair->iconId;
            if (item.IsWindow()) {
                item.Invalidate(false);
                item.ShowWindow(SW_SHOWNORMAL);
            }
            Invalidate(false);
            LogItem(item);
        } else {
            // An item that is disabled or did not get a place forgets what it showed, so the next
            // value it receives counts as new and makes it visible again.
            item.current = item.pending = -1;
            if (item.IsWindow()) item.ShowWindow(SW_HIDE);
        }
    }
}

// The left edge is traced in the panel's own coordinates, so it does not depend on where the panel
// stands on the screen.
void CQvStatusAreaPanel::LogItem(const CQvStatusItemInfo& item) {
    if (!PendantTraceOn()) return;
    CRect r;
    if (item.IsWindow()) {
        item.GetWindowRect(&r);
        ScreenToClient(&r);
    }
    TraceStatusItem(item.kind, item.current, item.currentIconId, static_cast<int>(r.left),
                    item.currentIconId != 0 ? 1 : 0);
}

// The items are child windows and the panel clips its children, so copying the background does not
// paint over their icons.
void CQvStatusAreaPanel::OnPaint() {
    CPaintDC dc(this);
    if (CDC* image = GetMemDC()) dc.BitBlt(0, 0, GetWidth(), GetHeight(), *image, 0, 0, SRCCOPY);
}

void CQvStatusAreaPanel::OnDestroy() {
    for (int i = 0; i < m_count; ++i) {
        m_items[i].pairs.clear();
        if (m_items[i].IsWindow()) m_items[i].DestroyWindow();
    }
    CQvPanel::OnDestroy();
}

// The request is posted, not sent, so the owner acts on it after the handling of the click has
// finished.
void CQvStatusAreaPanel::AskFocus() {
    if (m_owner && m_owner->IsWindow()) m_owner->PostMessage(WM_PP_STATUS_AREA, PP_CMD_FOCUS, 0);
}

// The pumps offer every message to the windows above its target, so a click on an item arrives here too.
BOOL CQvStatusAreaPanel::PreTranslateMessage(MSG* msg) {
    // Matches the panel itself and its direct children. Returning TRUE keeps the click from being
    // dispatched, so OnLButtonDown does not ask a second time for the same press.
    if ((msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK) &&
        (msg->hwnd == m_hWnd || ::GetParent(msg->hwnd) == m_hWnd)) {
        AskFocus();
        return TRUE;
    }
    return CQvPanel::PreTranslateMessage(msg);
}

// Clicks that arrive without the pump (sent, not posted) get the same answer.
void CQvStatusAreaPanel::OnLButtonDown(UINT, CPoint) { AskFocus(); }
