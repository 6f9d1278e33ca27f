/*
 * Runs one page of the menu: its tab, its caption and, for the grid menu id, the item buttons with
 * REGISTER and EDIT. Place cuts the window to its body and its own tab, and LayoutPage then
 * arranges the buttons. m_current numbers the n displayed items from 0, with REGISTER at n and
 * EDIT at n + 1. Button messages arrive in WindowProc, move m_current and go on to the menu as
 * posted events.
 */
#include "ui/simplemenu/CTabPanel.h"

#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/simplemenu/CTabMenu.h"
#include "ui/simplemenu/SimpleMenuTexts.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/portable/WidgetMessages.h"

// Shared by all pages and written by CTabMenu::Layout; Place and LayoutPage rely on them being
// current.
int CTabPanel::s_tabCount = 0;
int CTabPanel::s_rows = 0;
int CTabPanel::s_buttonWidth = 0;

namespace {

constexpr DWORD kPanelStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x000B;
// WS_VISIBLE is left out on purpose of order: these buttons stay hidden until PlaceFixed gives
// them a size and shows them.
constexpr DWORD kFixedStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | BS_OWNERDRAW;

} // namespace

// REGISTER and EDIT exist as objects from the start but get windows only in Place, and only on a
// grid page. Code that uses them therefore tests for a window first.
CTabPanel::CTabPanel(CTabMenu* menu, int key, int menuId)
    : m_menu(menu), m_key(key), m_menuId(menuId), m_register(std::make_unique<CSimpleMenuButton>()),
      m_edit(std::make_unique<CSimpleMenuButton>()) {
    m_register->SetControlId(CSimpleMenuButton::kRegisterId);
    m_edit->SetControlId(CSimpleMenuButton::kEditId);
}

CTabPanel::~CTabPanel() {
    // Done here and not left to the base destructor, because OnDestroy of this class can only run
    // while the object is still a CTabPanel.
    if (GetSafeHwnd()) DestroyWindow();
    DestroyAllButtons();
    ReleaseImageSurface(m_image, m_imageBitmap, m_imagePrevious);
}

bool CTabPanel::CreatePanel() {
    const wchar_t* cls = RegisterClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
    return CreateEx(0, cls, L"TabMenu Panel", kPanelStyle, CRect(), m_menu, kControlId) != FALSE;
}

void CTabPanel::SetTabCaption(const CString& caption, int selector) { m_caption[selector ? 1 : 0] = caption; }

CString CTabPanel::GetTabCaption() const {
    CString caption = m_caption[GetAltCaption() ? 1 : 0];
    // An empty caption in the chosen slot falls back to the language text, so the tab is not left
    // blank by a missing name.
    if (caption.IsEmpty()) caption = CQvLanguage().GetLanguageText(IDS_USER_DEFINITION);
    return caption;
}

// An item id occurs once per page: adding it again resets the icons and renews the caption in the
// chosen slot, leaving its used flag alone. A new button starts hidden and unused until ShowItem
// marks it, and is dropped if the page has no window.
void CTabPanel::AddItem(int itemId, const CString& caption, int selector) {
    int slot = selector ? 1 : 0;
    for (int i = 0; i < GetButtonCount(); ++i) {
        CQvButton* b = GetButton(i);
        if (b->GetItemData() != itemId) continue;
        // SetItemId receives the page's key, while the item's own id is kept in the item data,
        // which the searches here compare.
        b->SetItemId(m_key);
        b->SetIcon(0);
        b->SetDisabledIcon(0);
        if (b->GetCaption(slot) != caption) b->SetCaption(caption, slot);
        return;
    }
    auto* button = new CSimpleMenuButton;
    button->SetCaption(caption, slot);
    button->SetItemId(m_key);
    button->SetItemData(itemId);
    button->SetUsed(0);
    if (!GetSafeHwnd() || !AddButtonWindow(button, itemId)) {
        // The button is not in m_buttons yet, so its window and object have to be removed here.
        if (button->GetSafeHwnd()) button->DestroyWindow();
        delete button;
        return;
    }
    button->ShowWindow(SW_HIDE);
    m_buttons.Add(button);
}

// Sets the used flag and the caption slot only; it neither shows nor places the window.
void CTabPanel::ShowItem(int itemId) {
    for (int i = 0; i < GetButtonCount(); ++i) {
        CQvButton* b = GetButton(i);
        if (b->GetItemData() != itemId) continue;
        b->SetUsed(1);
        b->SetAltCaption(GetAltCaption());
        return;
    }
}

void CTabPanel::SetSelector(int selector) {
    SetAltCaption(selector);
    m_register->SetAltCaption(selector);
    m_edit->SetAltCaption(selector);
}

// Takes the whole client area for each page and leaves room for the other tabs by means of the
// region. The caption is measured last, once the tab width is known.
void CTabPanel::Place(int index, const CRect& client) {
    m_index = index;
    if (!GetSafeHwnd()) return;
    SetLeft(client.left);
    SetTop(client.top);
    SetWidth(client.Width());
    SetHeight(client.Height());
    MoveWindow(client.left, client.top, client.Width(), client.Height(), true);
    int w = client.Width(), h = client.Height();
    m_tabWidth = TabWidth(w, s_tabCount);
    HRGN body = ::CreateRectRgn(0, 0, w, h - kTabRowHeight);
    // With a tab width of 100, page 1 keeps x from 100 to 200 of the tab row; clicks elsewhere in
    // that row reach the page whose tab lies there.
    HRGN tab = ::CreateRectRgn(m_tabWidth * index, h - kTabRowHeight, m_tabWidth * (index + 1), h);
    ::CombineRgn(body, body, tab, RGN_OR);
    ::DeleteObject(tab);
    // The window owns the region from here on.
    ::SetWindowRgn(m_hWnd, body, TRUE);
    if (m_menuId == kGridMenuId) {
        for (CSimpleMenuButton* b : {m_register.get(), m_edit.get()}) {
            // Later layouts keep the windows made by the first one.
            if (b->GetSafeHwnd()) continue;
            // A size of 0 x 0 makes PlaceFixed see a change at the first layout, which is what
            // gets the button shown.
            b->SetSize(0, 0);
            b->Create(L"TABMENU Button", kFixedStyle, CRect(), this, static_cast<UINT>(b->GetControlId()));
        }
    }
    // The caption centred in the panel's tab.
    CClientDC dc(this);
    // The extent depends on the selected font, so the one used in OnPaint has to be selected for
    // the measurement.
    HGDIOBJ old = GetPanelFont() ? dc.SelectObject(GetPanelFont()) : nullptr;
    CSize extent = dc.GetTextExtent(GetTabCaption());
    if (old) dc.SelectObject(old);
    TabRect r = TabCaptionRect(m_tabWidth, index, h, extent.cx, extent.cy);
    m_captionRect = CRect(r.left, r.top, r.right, r.bottom);
    if (m_menuId == kGridMenuId) LayoutPage();
}

// Arranges the displayed items, the separator and the two fixed buttons. Each successful run puts
// the focus back at index 0; an invalid layout returns before anything is changed.
void CTabPanel::LayoutPage() {
    TabPageLayout page = LayoutTabPage(GetWidth(), GetHeight(), s_rows, s_buttonWidth);
    if (!page.valid) return; // the page keeps its buttons where they were
    m_current = 0;
    RebuildDisplayed();
    bool imageMade = false;
    for (int k = 0; k < GetDisplayedCount(); ++k) {
        auto* item = static_cast<CSimpleMenuButton*>(GetDisplayed(k));
        // Items past the page's limit are hidden, and the loop goes on so that this reaches all of
        // them. A captured mouse is released first.
        if (k >= kTabPageMaxItems) {
            if (::GetCapture() == item->GetSafeHwnd()) ::ReleaseCapture();
            item->ShowWindow(SW_HIDE);
            continue;
        }
        TabRect r = TabItemRect(page, s_rows, s_buttonWidth, k);
        item->SetFont(GetPanelFont());
        item->SetTextMargin(m_itemTextMargin);
        item->SetIconLeft(m_itemIconLeft);
        item->SetPos(r.left, r.top);
        item->SetSize(r.right - r.left, r.bottom - r.top);
        // The first item makes the strip that all items copy from, so the slots have to be equal
        // in size.
        if (!imageMade) {
            item->CreateImageDC(m_image, m_imageBitmap, m_imagePrevious);
            item->DrawBody(&m_image, 0);
            imageMade = true;
        }
        item->SetImageSource(&m_image);
        item->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, true);
        if (k == m_current) SetFocusButton(item, 1);
    }
    m_separator = CRect(page.separator.left, page.separator.top, page.separator.right, page.separator.bottom);
    PlaceFixed(m_register.get(), page.registerButton);
    PlaceFixed(m_edit.get(), page.editButton);
    int n = GetDisplayedCount();
    // On a page without items n is 0, so index 0 already means REGISTER, which then takes the
    // focus.
    if (m_current == n) {
        SetFocusButton(m_register.get(), 1);
        ResetButton(m_edit.get());
    } else if (m_current > n) {
        ResetButton(m_register.get());
        SetFocusButton(m_edit.get(), 1);
    } else {
        ResetButton(m_register.get());
        ResetButton(m_edit.get());
    }
}

void CTabPanel::PlaceFixed(CSimpleMenuButton* button, const TabRect& at) {
    if (!button->GetSafeHwnd()) return;
    CSize size(at.right - at.left, at.bottom - at.top);
    button->SetPos(at.left, at.top);
    if (button->GetSize() == size) return;
    button->SetSize(size.cx, size.cy);
    button->SetWindowPos(HWND_TOP, at.left, at.top, size.cx, size.cy, SWP_SHOWWINDOW);
    // The caption strip has the size of the button and must be drawn again after a resize. While
    // REGISTER is first placed, EDIT is still 0 x 0 and PrepareCaptionStrip passes over it.
    PrepareFixedCaptions();
}

void CTabPanel::PrepareFixedCaptions() {
    CQvLanguage language;
    int slot = GetAltCaption() ? 1 : 0;
    for (auto [button, text] :
         {std::pair{m_register.get(), IDS_SIMPLE_REGISTER}, std::pair{m_edit.get(), IDS_SIMPLE_EDIT}}) {
        CString caption = language.GetLanguageText(text);
        button->SetCaption(caption, slot);
        button->SetFont(GetPanelFont());
        // Caption and font are stored even without a window; only the drawing needs one.
        if (!button->GetSafeHwnd()) continue;
        button->PrepareCaptionStrip(caption);
        button->Invalidate(false);
    }
}

// Turns an index into a button: with 5 items, 0 to 4 are items, 5 is REGISTER and 6 is EDIT. The
// result is null for a fixed button without a window, and FocusAt and ResetAt pass that null on.
CQvButton* CTabPanel::At(int index) {
    int n = GetDisplayedCount();
    if (index == n) return m_register->GetSafeHwnd() ? m_register.get() : nullptr;
    if (index == n + 1) return m_edit->GetSafeHwnd() ? m_edit.get() : nullptr;
    return GetDisplayed(index);
}

void CTabPanel::FocusAt(int index) { SetFocusButton(At(index), 1); }

void CTabPanel::ResetAt(int index) { ResetButton(At(index)); }

void CTabPanel::ActivatePage() {
    // Has to precede the painting, because OnPaint chooses frame and colours by the active state.
    Activate(1);
    if (GetSafeHwnd()) {
        // The paint below erases what needs it; an erase at the show would cost as much again.
        SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_DEFERERASE);
        FocusAt(m_current);
        Invalidate(false);
        UpdateWindow();
    }
}

// Repaints the page with the inactive frame but leaves it where it is in the stacking order; the
// page activated next is raised above it.
void CTabPanel::DeactivatePage() {
    Activate(0);
    if (GetSafeHwnd()) {
        Invalidate(false);
        UpdateWindow();
    }
}

// MoveOnTabPage works out the target, and a negative one means that the key does nothing. With 5
// items, a target of 5 from index 4 resets the last item and focuses REGISTER.
void CTabPanel::OnKey(UINT key) {
    int n = GetDisplayedCount(), c = m_current;
    TabKeyMove move = MoveOnTabPage(key, c, n, m_menuId == kGridMenuId);
    if (move.target < 0) return;
    if (move.target != c) {
        ResetAt(c);
        m_current = move.target;
    }
    FocusAt(m_current);
    // Comes last, because ChangeTab deactivates and repaints this page at once.
    if (move.tabStep) m_menu->ChangeTab(move.tabStep);
}

// Handles Return and Space on the button that has the focus, so m_current is taken as it stands.
// REGISTER and EDIT go to the owner with the page's key and -1 as sub-item; an item goes through
// the menu's WM_PP_TAB_ITEM with its id.
void CTabPanel::OnChoose(int controlId) {
    if (controlId == CSimpleMenuButton::kRegisterId || controlId == CSimpleMenuButton::kEditId) {
        CSimpleMenuButton* b = controlId == CSimpleMenuButton::kRegisterId ? m_register.get() : m_edit.get();
        SelectButton(b, 1);
        m_menu->PostEvent(controlId == CSimpleMenuButton::kRegisterId ? PP_CMD_SIMPLE_REGISTER
                                                                      : PP_CMD_SIMPLE_EDIT,
                          m_key, -1);
        SetFocusButton(b, 1);
        return;
    }
    CQvButton* item = GetDisplayed(m_current);
    if (!item) return;
    SelectButton(item, 1);
    m_menu->PostMessage(WM_PP_TAB_ITEM, static_cast<WPARAM>(m_key), controlId);
    SetFocusButton(item, 1);
}

// The mouse can hit a button other than the current one, so unlike OnChoose this first resets the
// old button and moves m_current. With 5 items, a click on EDIT sets it to 6.
void CTabPanel::OnClick(int controlId) {
    int n = GetDisplayedCount();
    if (controlId == CSimpleMenuButton::kRegisterId || controlId == CSimpleMenuButton::kEditId) {
        bool reg = controlId == CSimpleMenuButton::kRegisterId;
        ResetButton(GetDisplayed(m_current));
        ResetButton(reg ? m_edit.get() : m_register.get());
        m_current = reg ? n : n + 1;
        CSimpleMenuButton* b = reg ? m_register.get() : m_edit.get();
        SelectButton(b, 1);
        m_menu->PostEvent(reg ? PP_CMD_SIMPLE_REGISTER : PP_CMD_SIMPLE_EDIT, m_key, -1);
        SetFocusButton(b, 1);
        return;
    }
    int hit = -1;
    // Items beyond the limit are hidden and are not searched. An id that is not found leaves focus
    // and selection untouched.
    for (int k = 0; k < n && k < kTabPageMaxItems && hit < 0; ++k)
        if (GetDisplayed(k)->GetControlId() == controlId) hit = k;
    if (hit < 0) return;
    ResetButton(m_register.get());
    ResetButton(m_edit.get());
    if (hit != m_current) ResetButton(GetDisplayed(m_current));
    m_current = hit;
    SelectButton(GetDisplayed(hit), 1);
    m_menu->PostMessage(WM_PP_TAB_ITEM, static_cast<WPARAM>(m_key), controlId);
    SetFocusButton(GetDisplayed(hit), 1);
}

LRESULT CTabPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PP_BUTTON_KEY:
        OnKey(static_cast<UINT>(wParam));
        return 0;
    case WM_PP_BUTTON_KEYUP:
        // The control id comes in lParam here but in wParam for a click, as the buttons send them.
        if (wParam == VK_RETURN || wParam == VK_SPACE) OnChoose(static_cast<int>(lParam));
        return 0;
    case WM_PP_BUTTON_CLICK:
        OnClick(static_cast<int>(wParam));
        return 0;
    default:
        return CQvButtonsPanel::WindowProc(message, wParam, lParam);
    }
}

// OnPaint copies the frame over the page, so erasing first would only cause flicker.
BOOL CTabPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CTabPanel::OnPaint() {
    CPaintDC dc(this);
    CDC* source = m_menu->GetMemDC();
    int w = GetWidth(), h = GetHeight(), tw = m_tabWidth, i = m_index, n = s_tabCount;
    if (source && source->GetSafeHdc()) {
        HDC s = source->GetSafeHdc();
        // The inactive frame starts at row 0 and the active one at row h of the menu's image.
        int y = IsActive() ? h : 0;
        dc.BitBlt(0, 0, w, h - kTabRowHeight, s, 0, y, SRCCOPY);
        // The frame's last 4 rows become the lower edge of the body: with h = 200, rows 196 to 199
        // of the frame land on rows 156 to 159 of the page.
        dc.BitBlt(0, h - 44, w, 4, s, 0, y + h - 4, SRCCOPY);
        // The tab is the frame's lower left corner moved to the tab's place; the next copy closes
        // it with the frame's right edge.
        dc.BitBlt(tw * i, h - 44, tw, 44, s, 0, y + h - 44, SRCCOPY);
        dc.BitBlt(tw * i + tw - 4, h - 44, 4, 44, s, w - 4, y + h - 44, SRCCOPY);
        // Joins where the tab meets the body's bottom edge.
        if (i == 0) {
            dc.BitBlt(tw - 4, h - 44, 4, 1, s, 0, y + h - 4, SRCCOPY);
        } else if (i == n - 1) {
            dc.BitBlt(tw * i, h - 44, 3, 1, s, tw * i, y + h - 4, SRCCOPY);
        } else {
            // With tw = 100 and i = 2, an active page reads its joins from x = 200 and 300, an
            // inactive one from 100 and 200.
            int a = IsActive() ? tw * i : tw, b = IsActive() ? tw * i + tw : 2 * tw;
            dc.BitBlt(tw * i, h - 44, 3, 1, s, a, y + h - 4, SRCCOPY);
            dc.BitBlt(tw * i + tw - 3, h - 44, 3, 1, s, b, y + h - 4, SRCCOPY);
        }
    }
    if (CFont* font = GetPanelFont()) {
        HGDIOBJ old = dc.SelectObject(font);
        COLORREF oldText = dc.SetTextColor(IsActive() ? m_textColor : m_textColor2);
        COLORREF oldBack = dc.SetBkColor(IsActive() ? m_faceColor : m_frameColor);
        CString caption = GetTabCaption();
        // The position was computed in Place, so a caption changed afterwards is centred again
        // only at the next layout.
        dc.ExtTextOut(m_captionRect.left, m_captionRect.top, 0, nullptr, caption, caption.GetLength());
        dc.SetBkColor(oldBack);
        dc.SetTextColor(oldText);
        dc.SelectObject(old);
    }
    if (m_menuId == kGridMenuId) {
        SetBackColor(0xFFFFFF);
        DrawSimplePanel(&dc, m_separator);
    }
}

void CTabPanel::OnLButtonDown(UINT flags, CPoint point) {
    // Posted, so the tab changes after this handler has returned. The menu uses the index in
    // lParam, and a press on the body counts as well as one on the tab.
    m_menu->PostMessage(WM_PP_TAB_SELECT, static_cast<WPARAM>(m_key), m_index);
    Default();
}

void CTabPanel::OnDestroy() {
    CQvButtonsPanel::OnDestroy();
    // REGISTER and EDIT are not in m_buttons, so DestroyAllButtons would not reach them.
    for (CSimpleMenuButton* b : {m_register.get(), m_edit.get()})
        if (b->GetSafeHwnd()) b->DestroyWindow();
    DestroyAllButtons();
    // Released after the items, which hold a pointer to this surface as their image source.
    ReleaseImageSurface(m_image, m_imageBitmap, m_imagePrevious);
}
