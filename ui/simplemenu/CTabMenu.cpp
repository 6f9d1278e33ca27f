/*
 * Holds the pages as child windows that all fill the same rectangle, and decides which one is
 * current. Layout hands the stored rectangle, colours, font and button settings to the pages;
 * ShowMenu then shows the window and activates the current page. Pages report back through
 * WM_PP_TAB messages, which WindowProc turns into a tab change or an event posted to the owner.
 */
#include "ui/simplemenu/CTabMenu.h"

#include "shared/PostedMessage.h"
#include "ui/base/portable/CSimpleMenuData.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/widgets/portable/SmallControlRules.h"
#include "ui/widgets/portable/WidgetMessages.h"

CTabMenu::CTabMenu(CWnd* owner) : m_owner(owner) {}

// Destroying the window already clears the pages through OnDestroy; the explicit clear serves a
// menu that has no window. The fonts go last because the pages were given pointers to them.
CTabMenu::~CTabMenu() {
    if (GetSafeHwnd()) DestroyWindow();
    m_panels.clear();
    if (m_fonts) m_fonts->DeleteFonts();
}

bool CTabMenu::CreateMenuWindow() {
    if (GetSafeHwnd()) return true;
    const wchar_t* cls = RegisterClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
    if (!CreateEx(0, cls, L"TabMenu Window", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), m_owner,
                  0))
        return false;
    if (!m_fonts) m_fonts = std::make_unique<CComponentFont>(kComponentTabMenu);
    return true;
}

CTabPanel* CTabMenu::Panel(int index) const {
    return index >= 0 && index < TabCount() ? m_panels[static_cast<size_t>(index)].get() : nullptr;
}

CTabPanel* CTabMenu::FindTab(int key) const {
    for (const auto& panel : m_panels)
        if (panel->GetKey() == key) return panel.get();
    return nullptr;
}

// Keys are unique: a known key only gets the new caption, and its menuId stays as it was. A new
// page takes over the current selector, so it shows the same caption slot as the others.
CTabPanel* CTabMenu::AddTab(int key, int menuId, const CString& caption, int selector) {
    if (CTabPanel* panel = FindTab(key)) {
        panel->SetTabCaption(caption, selector);
        return panel;
    }
    auto panel = std::make_unique<CTabPanel>(this, key, menuId);
    panel->SetTabCaption(caption, selector);
    panel->SetSelector(m_selector);
    if (GetSafeHwnd()) panel->CreatePanel();
    m_panels.push_back(std::move(panel));
    return m_panels.back().get();
}

void CTabMenu::DestroyPanels() {
    m_panels.clear();
    // Keeps the index from pointing past the pages that are added next.
    m_current = 0;
}

void CTabMenu::SetSelector(int selector) {
    m_selector = selector;
    for (auto& panel : m_panels) panel->SetSelector(selector);
}

void CTabMenu::ApplyFont(CFont* font) {
    if (!font) return;
    SetFont(font);
    for (auto& panel : m_panels) {
        panel->SetFont(font);
        // REGISTER and EDIT have their captions drawn into bitmaps, so a new font shows only after
        // these are drawn again.
        panel->PrepareFixedCaptions();
    }
}

void CTabMenu::Layout() {
    if (!GetSafeHwnd()) return;
    CRect client;
    // Read before MoveWindow, so that the comparison below sees the old size.
    GetClientRect(&client);
    MoveWindow(m_stored.left, m_stored.top, m_stored.Width(), m_stored.Height(), IsWindowVisible());
    SetLeft(m_stored.left);
    SetTop(m_stored.top);
    SetWidth(m_stored.Width());
    SetHeight(m_stored.Height());
    if (client.Size() != m_stored.Size() || !GetMemDC()) {
        // Two frames lie one above the other, for inactive and active pages: with a height of 200
        // the image is 400 high and an active page copies from row 200 on.
        CreateMemDCDib(m_stored.Width(), 2 * m_stored.Height());
        PaintFrameImages(GetMemDC(), m_stored.Width(), m_stored.Height());
    }
    // The shared values and each page's font must be set before Place, which derives the tab width
    // from the count and measures the caption with the font.
    CTabPanel::s_tabCount = TabCount();
    CTabPanel::s_rows = m_rows;
    CTabPanel::s_buttonWidth = m_buttonWidth;
    CRect area(0, 0, m_stored.Width(), m_stored.Height());
    for (int i = 0; i < TabCount(); ++i) {
        CTabPanel* panel = Panel(i);
        panel->SetTextColor(GetTextColor());
        panel->SetFaceColor(GetFaceColor());
        panel->SetTextColor2(GetTextColor2());
        panel->SetFrameColor(GetFrameColor());
        panel->SetFont(GetPanelFont());
        panel->SetItemLook(m_textMargin, m_iconLeft);
        panel->Place(i, area);
        panel->PrepareFixedCaptions();
    }
    // The pages overlap completely except for their tabs, so the stacking order decides whose body
    // is seen.
    if (CTabPanel* current = Panel(m_current))
        current->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CTabMenu::ShowMenu() {
    if (!GetSafeHwnd()) return;
    if (!IsWindowVisible()) {
        // The paint below erases what needs it; an erase at the show would cost as much again.
        SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_DEFERERASE);
        Invalidate(false);
        UpdateWindow();
    }
    if (CTabPanel* panel = Panel(m_current)) panel->ActivatePage();
    PostEvent(PP_CMD_FOCUS, 0, 0);
}

void CTabMenu::HideMenu() {
    if (GetSafeHwnd() && IsWindowVisible()) ShowWindow(SW_HIDE);
}

void CTabMenu::ActivateCurrent(int activate) {
    // While the menu is hidden SelectTab therefore only records the index, and ShowMenu activates
    // that page later.
    if (!GetSafeHwnd() || !IsWindowVisible()) return;
    CTabPanel* panel = Panel(m_current);
    if (!panel) return;
    if (activate)
        panel->ActivatePage();
    else
        panel->DeactivatePage();
}

void CTabMenu::SelectTab(int index) {
    if (index < 0 || index >= TabCount()) return;
    // Must run before m_current changes, or the old page would keep its active look.
    ActivateCurrent(0);
    m_current = index;
    ActivateCurrent(1);
}

void CTabMenu::ChangeTab(int step) {
    int next = m_current + step;
    // There is no wrap-around: with 3 tabs, a step of +1 from index 2 gives 3 and is refused.
    if (next < 0 || next >= TabCount()) return;
    SelectTab(next);
}

void CTabMenu::PostEvent(uint32_t event, int item, int subItem) {
    if (!m_owner || !m_owner->GetSafeHwnd()) return;
    // The focus event carries no record; the others pass theirs to the receiver, which owns it
    // from then on.
    if (event == PP_CMD_FOCUS)
        m_owner->PostMessage(WM_PP_SIMPLE_MENU, event, 0);
    else
        PostItemInLParam(m_owner->GetSafeHwnd(), WM_PP_SIMPLE_MENU, event,
                         std::make_unique<CSimpleMenuData>(item, subItem));
}

LRESULT CTabMenu::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PP_TAB_SELECT:
        SelectTab(static_cast<int>(lParam));
        return 0;
    case WM_PP_TAB_ITEM:
        PostEvent(PP_CMD_SIMPLE_ITEM, static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case WM_PP_TAB_RELAY:
        PostEvent(PP_CMD_SIMPLE_RELAY, static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    // Windows sends this message to the menu alone and not to its children, so the buttons' own
    // check does not run when the whole menu is hidden.
    case WM_SHOWWINDOW:
        // A hidden menu leaves none of its buttons holding the mouse.
        if (!wParam && ::GetCapture() && ::IsChild(m_hWnd, ::GetCapture())) ::ReleaseCapture();
        break;
    default:
        break;
    }
    return CQvPanel::WindowProc(message, wParam, lParam);
}

// The pages do the drawing. Without the validation Windows would keep sending WM_PAINT.
void CTabMenu::OnPaint() { ::ValidateRect(m_hWnd, nullptr); }

// A parent gets WM_DESTROY before its children, so the pages can still destroy their own windows
// here.
void CTabMenu::OnDestroy() {
    CQvPanel::OnDestroy();
    m_panels.clear();
}
