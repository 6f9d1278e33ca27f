#include "Rqd32/control/CTabCtrlEx.h"

#include <algorithm>

void CTabCtrlEx::Init(CDialog* owner) {
    m_owner = owner;
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    m_size = {rc.right - rc.left, rc.bottom - rc.top};
}

void CTabCtrlEx::AddPage(CDialog* page, UINT templateId) {
    if (!m_owner || !page->Create(templateId, m_owner)) return;
    HWND w = page->m_hWnd;
    LONG style = ::GetWindowLongW(w, GWL_STYLE);
    style =
        (style & ~static_cast<LONG>(WS_CAPTION | WS_POPUP)) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    ::SetWindowLongW(w, GWL_STYLE, style);
    ::SetParent(w, m_owner->m_hWnd);
    RECT tab{}, first{}, page_rc{};
    ::GetWindowRect(m_hWnd, &tab);
    ::MapWindowPoints(nullptr, m_owner->m_hWnd, reinterpret_cast<POINT*>(&tab), 2);
    ::GetWindowRect(w, &page_rc);
    const int width = page_rc.right - page_rc.left;
    const int height = page_rc.bottom - page_rc.top - ::GetSystemMetrics(SM_CYCAPTION);
    // The first tab's rectangle exists once the page's tab is in.
    wchar_t caption[128] = {};
    ::GetWindowTextW(w, caption, 128);
    InsertItem(GetItemCount(), caption);
    GetItemRect(0, &first);
    ::SetWindowPos(w, nullptr, tab.left + 5, tab.top + first.bottom + 5, width, height,
                   SWP_NOZORDER | SWP_FRAMECHANGED | SWP_HIDEWINDOW);
    m_pages.push_back(page);
    m_largestPage = {std::max<LONG>(m_largestPage.cx, width), std::max<LONG>(m_largestPage.cy, height)};
    page->UpdateData(false);
}

int CTabCtrlEx::SelectPage(int index) {
    if (index < 0 || index >= static_cast<int>(m_pages.size())) return -1;
    SetCurSel(index);
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (static_cast<int>(i) != index) m_pages[i]->ShowWindow(SW_HIDE);
    ::SetWindowPos(m_pages[static_cast<size_t>(index)]->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    return index;
}

BOOL CTabCtrlEx::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_NOTIFY) return FALSE;
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    const int current = GetCurSel();
    if (nm->code == TCN_SELCHANGING) {
        if (current >= 0 && current < static_cast<int>(m_pages.size()))
            m_pages[static_cast<size_t>(current)]->ShowWindow(SW_HIDE);
        *result = FALSE;
        return TRUE;
    }
    if (nm->code == TCN_SELCHANGE) {
        SelectPage(current);
        *result = 0;
        return TRUE;
    }
    return FALSE;
}

void CTabCtrlEx::OnSize(UINT type, int cx, int cy) {
    Default();
    if (m_size.cx == 0 && m_size.cy == 0) return;
    const int dx = cx - m_size.cx, dy = cy - m_size.cy;
    for (CDialog* page : m_pages) {
        RECT rc{};
        ::GetWindowRect(page->m_hWnd, &rc);
        ::SetWindowPos(page->m_hWnd, nullptr, 0, 0, rc.right - rc.left + dx, rc.bottom - rc.top + dy,
                       SWP_NOMOVE | SWP_NOZORDER);
    }
    m_size = {cx, cy};
    (void)type;
}

void CTabCtrlEx::OnClose() {
    if (HWND parent = ::GetParent(m_hWnd)) ::SendMessageW(parent, WM_CLOSE, 0, 0);
    Default();
}
