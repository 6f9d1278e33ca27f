// The interface panel's page rules.
#include "VpxMain/interfacepanel/portable/IfPanelPageState.h"
#include "VpxMain/interfacepanel/portable/IfPanelRules.h"

// Keeps a page's items, its focus and its pressed cell, and turns definitions, states, mouse and
// keys into draw calls on the sink. Focus and press are separate cell indices, with kNone for
// neither. HitTest or Space in MoveFocus starts a press, and ReleaseByMouse ends it, also for the
// Space key. When the focus moves, the old cell is drawn normal before the new one is drawn
// focused.
void IfpItem::Define(const IfpItemEntry& entry) {
    shown = entry.shown;
    type = entry.type;
    IfpKinds kinds;
    // A type without known kinds leaves the icon and press kinds as they were.
    if (IfpTypeKinds(type, kinds)) {
        iconKind = kinds.icon;
        pressKind = kinds.press;
    }
    colourCode = entry.colourCode;
    // The state outlives a new definition, so the colour is worked out from both here and in
    // SetState, and either may arrive first.
    itemColour = IfpItemColour(colourCode, type, state);
    caption = entry.caption;
    textColour = IfpCodeColour(entry.textColourCode, true);
    valueFlags = entry.valueFlags;
}

void IfpItem::SetState(uint16_t value) {
    state = value;
    itemColour = IfpItemColour(colourCode, type, state);
}

bool IfpItem::SendsPresses() const { return operable && IfpPressSends(pressKind); }

IfPanelPageState::IfPanelPageState(uint8_t number) : m_number(number) {}

void IfPanelPageState::Measure(int panelHeight) {
    // A height of 0 (no main menu yet) would leave cells that can never be hit.
    if (panelHeight / 5 > 0) m_cellHeight = panelHeight / 5;
}

IfpCellRect IfPanelPageState::CellRect(int row, int column) const {
    int top = kIfpHeaderHeight + row * m_cellHeight;
    return {kIfpCellWidth * column, top, kIfpCellWidth * (column + 1), top + m_cellHeight};
}

int IfPanelPageState::ApplyDefinitions(const IfpItemInfo& info) {
    // Stores without drawing; entries outside the grid are skipped.
    for (const IfpItemEntry& entry : info.entries)
        if (entry.InGrid()) Item(entry.row, entry.column).Define(entry);
    return info.lastOutside;
}

int IfPanelPageState::ApplyStates(const IfpStates& states) {
    // Stays -1 without a main switch entry; with several, the last one counts.
    int mainEntry = -1;
    for (size_t k = 0; k < states.entries.size(); ++k) {
        const IfpStateEntry& e = states.entries[k];
        if (e.IsMainSwitch()) {
            mainEntry = static_cast<int>(k);
            continue;
        }
        Item(e.row, e.column).SetState(e.value);
        int index = Index(e.row, e.column);
        // A cell that is held or focused keeps that look when its state changes.
        DrawItem(e.row, e.column,
                 (index == m_pressed ? kIfpDrawPressed : kIfpDrawNormal) |
                     (index == m_focused ? kIfpDrawFocused : 0));
    }
    return mainEntry;
}

void IfPanelPageState::SetOperableMask(const std::array<uint8_t, kIfpRows>& masks) {
    // Bit 0 is column 0: a mask of 0x05 makes columns 0 and 2 operable.
    for (int row = 0; row < kIfpRows; ++row)
        for (int column = 0; column < kIfpColumns; ++column)
            Item(row, column).operable = (masks[row] >> column) & 1;
}

int IfPanelPageState::HitTest(int x, int y, int& row, int& column) {
    int hit = kNone;
    // The `break` below leaves just the inner loop, so the outer one tests `hit` as well.
    for (int r = 0; r < kIfpRows && hit == kNone; ++r)
        for (int c = 0; c < kIfpColumns; ++c) {
            IfpCellRect cell = CellRect(r, c);
            if (x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom) {
                hit = Index(r, c);
                break;
            }
        }
    // A miss leaves focus, press, `row` and `column` untouched.
    if (hit == kNone) return kIfpHitNone;
    int result = m_items[hit].SendsPresses() ? 0 : kIfpHitSendsNothing;
    // No focus on the page counts as focus on the main switch, and the caller is told so.
    if (m_focused == kNone)
        result |= kIfpHitFromMainSwitch;
    else if (m_focused != hit)
        DrawIndex(m_focused, kIfpDrawNormal);
    m_focused = hit;
    m_pressed = hit;
    row = hit / kIfpColumns;
    column = hit % kIfpColumns;
    // An item that sends nothing takes the focus but is not drawn sunken.
    DrawIndex(hit, kIfpDrawFocused | ((result & kIfpHitSendsNothing) ? kIfpDrawNormal : kIfpDrawPressed));
    return result;
}

int IfPanelPageState::MoveFocus(int key) {
    if (key == kIfpKeySpace) {
        if (m_focused == kNone || !m_items[m_focused].SendsPresses()) return 0;
        m_pressed = m_focused;
        DrawIndex(m_focused, kIfpDrawFocused | kIfpDrawPressed);
        return 1;
    }
    int target;
    // Down enters the page at the top right cell, the same cell from which Up leads to the main
    // switch.
    if (m_focused == kNone) {
        if (key != kIfpKeyDown) return 0;
        target = Index(0, kIfpColumns - 1);
    } else {
        int row = m_focused / kIfpColumns, column = m_focused % kIfpColumns;
        switch (key) {
        case kIfpKeyLeft:
            if (column == 0) return 0;
            --column;
            break;
        case kIfpKeyUp:
            if (row == 0) return 0;
            --row;
            break;
        case kIfpKeyRight:
            if (column == kIfpColumns - 1) return 0;
            ++column;
            break;
        case kIfpKeyDown:
            if (row == kIfpRows - 1) return 0;
            ++row;
            break;
        default:
            return 0;
        }
        target = Index(row, column);
        // Reached after the border checks, so a key that cannot move the focus redraws nothing.
        DrawIndex(m_focused, kIfpDrawNormal);
    }
    m_focused = target;
    DrawIndex(target, kIfpDrawFocused | kIfpDrawNormal);
    return 1;
}

int IfPanelPageState::ReleaseByMouse(int& row, int& column) {
    if (m_pressed == kNone) return 0;
    int index = m_pressed;
    // Cleared before the early return below, so a second release finds no press and returns 0.
    m_pressed = kNone;
    if (!IfpPressSends(m_items[index].pressKind)) return 0;
    DrawIndex(index, kIfpDrawFocused | kIfpDrawReleased);
    row = index / kIfpColumns;
    column = index % kIfpColumns;
    return 1;
}

int IfPanelPageState::ReleaseBySpace(int key) {
    if (key != kIfpKeySpace) return 0;
    // Space needs no position, so these are dropped.
    int row, column;
    return ReleaseByMouse(row, column);
}

void IfPanelPageState::Unfocus() {
    if (m_focused == kNone) return;
    int index = m_focused;
    m_focused = kNone;
    DrawIndex(index, kIfpDrawNormal);
}

void IfPanelPageState::DrawAll() {
    for (int i = 0; i < kIfpRows * kIfpColumns; ++i)
        DrawIndex(i, i == m_focused ? kIfpDrawFocused | kIfpDrawNormal : kIfpDrawNormal);
}

void IfPanelPageState::DrawItem(int row, int column, uint32_t flags) {
    // A disabled page hides its focus in the drawing but keeps `m_focused`, so it can show again
    // later.
    if (!m_enabled) flags &= ~kIfpDrawFocused;
    if (m_sink) m_sink->DrawItem(row, column, flags);
}
