#include "VpxMain/input/CInputTagList.h"

#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/res/InputResource.h"

int CInputTagList::SetItems(const RecordView& record) {
    for (const TagItem& item : DecodeTagList(record)) m_items.push_back(item);
    return GetItemCount();
}

void CInputTagList::ShowList(const CRect& menu, HFONT font) {
    if (!m_hWnd) return;
    SizeFor(12, GetItemCount(), font, nullptr, nullptr);
    std::vector<std::string_view> names;
    for (const TagItem& item : m_items) names.emplace_back(item.name);
    Fill(names, TagListField::kNameWidth, font);
    m_list.SetCurSel(0);
    RecalcLayout(menu);
    if (!IsWindowVisible()) ShowSized(m_size.dialog);
    m_list.SetFocus();
}

void CInputTagList::RecalcLayout(const CRect& menu) {
    if (!m_hWnd) return;
    SIZE owner = OwnerSize();
    auto rect = PlaceTagList(m_size.dialog, {menu.left, menu.top, menu.right, menu.bottom}, owner.cy);
    if (rect) ShowSized(*rect);
}

void CInputTagList::Close() {
    m_closing = true;
    CInputBase::Close();
    m_closing = false;
}

void CInputTagList::Post(WPARAM event, LPARAM value) const {
    if (m_answerWnd) ::PostMessageW(m_answerWnd, WM_PP_TAG_LIST, event, value);
}

BOOL CInputTagList::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_INPUT_LIST && HIWORD(wParam) == LBN_KILLFOCUS && !m_closing) {
        Post(PP_CMD_FOCUS_LEFT, 0);
        return TRUE;
    }
    return CInputList::OnCommand(wParam, lParam);
}

BOOL CInputTagList::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYUP) {
        WPARAM key = msg->wParam;
        if (key == VK_RETURN || key == VK_SPACE) {
            if (m_keyArmed) {
                m_keyArmed = 0;
                int selected = m_list.GetCurSel();
                if (selected >= 0 && selected < GetItemCount()) {
                    // The choice goes first; hiding then reports the focus the list loses, on which the
                    // answer window gives the focus back to the menu. Hiding the dialog leaves the focus on
                    // its hidden list (measured under Wine 8), so the list hands it to the dialog's parent.
                    Post(PP_CMD_TAG_CHOSEN, m_items[static_cast<size_t>(selected)].value);
                    ShowWindow(SW_HIDE);
                    if (::GetFocus() == m_list.m_hWnd) ::SetFocus(::GetParent(m_hWnd));
                }
            }
            return TRUE;
        }
        // Esc answers whether its press was seen here or not.
        if (key == VK_ESCAPE) {
            Post(PP_CMD_RESUME_MENU, 0);
            return TRUE;
        }
    }
    return CInputList::PreTranslateMessage(msg);
}
