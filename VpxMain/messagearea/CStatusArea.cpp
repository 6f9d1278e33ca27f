/*
 * Builds the strip's panel object in the constructor, owns it, and hands each operation straight
 * to it. Without a panel the two value queries give -1 and AddItem gives 0. The panel object can
 * exist before its window does, so the calls that show, hide or repaint it ask IsWindow first.
 */
#include "VpxMain/messagearea/CStatusArea.h"

#include "VpxMain/messagearea/CQvStatusAreaPanel.h"

CStatusArea::CStatusArea(CWnd* owner)
    : m_owner(owner), m_panel(std::make_unique<CQvStatusAreaPanel>(owner)) {}

// Defaulted here because unique_ptr needs the complete panel type to delete it, and the header
// only declares the class.
CStatusArea::~CStatusArea() = default;

void CStatusArea::InitProperties() {
    if (m_panel) m_panel->InitProperties();
}
void CStatusArea::SetProperty(int id, int32_t value) {
    if (m_panel) m_panel->SetProperty(id, value);
}
int32_t CStatusArea::GetProperty(int id) { return m_panel ? m_panel->GetProperty(id) : -1; }
int CStatusArea::AddItem(int32_t kind, int32_t width) { return m_panel ? m_panel->AddItem(kind, width) : 0; }
void CStatusArea::AddItemIcon(int32_t kind, int32_t iconId, int32_t value) {
    if (m_panel) m_panel->AddItemIcon(kind, iconId, value);
}
void CStatusArea::SetItemsEnabled(const int32_t* enabled) {
    if (m_panel) m_panel->SetItemsEnabled(enabled);
}
void CStatusArea::SetValue(int32_t kind, int32_t value) {
    if (m_panel) m_panel->SetValue(kind, value);
}
int32_t CStatusArea::GetValue(int32_t kind) { return m_panel ? m_panel->GetValue(kind) : -1; }
void CStatusArea::RecalcLayout() {
    if (m_panel) m_panel->RecalcLayout();
}
void CStatusArea::ArrangeItems() {
    if (m_panel) m_panel->ArrangeItems();
}
void CStatusArea::RefreshIcons() {
    if (m_panel) m_panel->RefreshIcons();
}
void CStatusArea::ShowArea(int flag) {
    if (!m_panel || !m_panel->IsWindow()) return;
    // SW_SHOWNORMAL also activates a window, so one that is already visible is left alone.
    if (!flag)
        m_panel->ShowWindow(SW_HIDE);
    else if (!m_panel->IsWindowVisible())
        m_panel->ShowWindow(SW_SHOWNORMAL);
}
void CStatusArea::UpdateWindow() {
    if (m_panel && m_panel->IsWindow()) m_panel->UpdateWindow();
}
