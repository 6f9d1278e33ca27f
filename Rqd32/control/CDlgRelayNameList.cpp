/*
 * Fills a table with one row per number of the chosen kind and edits the two names of the number
 * entered in the form. The kind has to be set before the dialog opens, since it decides the rows,
 * the title and the kind passed to the core. A click or an arrow key copies a row into the form;
 * Update and Delete then act on the number in the form, not on the selected row, and write to the
 * core first and the table after. m_numbers ties rows to numbers, so the rows must keep its order.
 */
#include "Rqd32/control/CDlgRelayNameList.h"

#include "Rqd32/control/resource.h"
#include "Rqd32/model/CLadderCore.h"
#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderSearch.h"
#include "Rqd32/model/OperandEntry.h"
#include "Rqd32/model/RelayReference.h"
#include "classlib/AfxResource.h"

#include <algorithm>
#include <string>

CDlgRelayNameList::CDlgRelayNameList(CLadderCore& core, CWnd* owner, int accessLevel)
    : CDialogEx(IDD_RQD32_NAME_LIST, owner), m_core(core), m_owner(owner), m_accessLevel(accessLevel) {}

// A refused kind leaves the one set before in place.
int CDlgRelayNameList::SetListType(int kind) {
    if (kind != kKindRegister && kind != kKindRelay && kind != kKindWordRelay) return -1;
    m_kind = kind;
    return 0;
}

BOOL CDlgRelayNameList::OnInitDialog() {
    CDialogEx::OnInitDialog();
    m_list.SubclassDlgItem(IDC_NAME_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, ResourceText(IDS_NAME_LIST_NUMBER).GetString(), LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, ResourceText(IDS_NAME_LIST_SHORT).GetString(), LVCFMT_LEFT, 100);
    m_list.InsertColumn(2, ResourceText(IDS_NAME_LIST_LONG).GetString(), LVCFMT_LEFT, 300);
    // Word relays share the relay title here, just as they share the relay number format in Fill.
    SetWindowText(ResourceText(m_kind == kKindRegister ? IDS_NAME_LIST_REGISTERS : IDS_NAME_LIST_RELAYS));
    ::SendDlgItemMessageW(m_hWnd, IDC_NAME_SHORT, EM_LIMITTEXT, kShortNameChars, 0);
    ::SendDlgItemMessageW(m_hWnd, IDC_NAME_LONG, EM_LIMITTEXT, kLongNameChars, 0);
    // The columns must exist by now, because Fill sets texts in columns 1 and 2.
    Fill();
    // At level -1 only the form is disabled, so a click still shows a row's names in it.
    if (m_accessLevel == -1)
        for (int id : {IDC_NAME_NUMBER, IDC_NAME_SHORT, IDC_NAME_LONG, IDC_NAME_UPDATE, IDC_NAME_DELETE})
            ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    return TRUE;
}

// Rebuilds the table and m_numbers together, so that an index is both the row and the position of
// its number. Drawing stays off until the last row is in, which spares a repaint for each
// insertion.
void CDlgRelayNameList::Fill() {
    m_list.SendMessage(WM_SETREDRAW, FALSE);
    m_list.DeleteAllItems();
    // Rows follow the valid relay ranges, so that every row can take a name.
    m_numbers = NameListNumbers(m_kind);
    // Lets the list view reserve room for the rows in one step; it adds none itself.
    m_list.SendMessage(LVM_SETITEMCOUNT, m_numbers.size());
    // Only the number format treats word relays as relays; the name lookups below still pass the
    // real kind.
    const int kind = m_kind == kKindRegister ? kKindRegister : kKindRelay;
    for (size_t i = 0; i < m_numbers.size(); ++i) {
        const int32_t n = m_numbers[i];
        const int row = static_cast<int>(i);
        m_list.InsertItem(row, CString::FromUtf16(FormatOperandText(kind, n)).GetString());
        m_list.SetItemData(row, static_cast<DWORD_PTR>(n));
        const std::u16string shortName = m_core.GetRelayShortName(n, m_kind);
        const std::u16string longName = m_core.GetRelayLongName(n, m_kind);
        if (!shortName.empty()) m_list.SetItemText(row, 1, CString::FromUtf16(shortName).GetString());
        if (!longName.empty()) m_list.SetItemText(row, 2, CString::FromUtf16(longName).GetString());
    }
    m_list.SendMessage(WM_SETREDRAW, TRUE);
    m_list.Invalidate(FALSE);
}

// Binary search, so m_numbers must be ascending. With rows for 1, 2 and 5, number 5 gives row 2,
// while 3 lands on the entry 5, differs from it and gives -1.
int CDlgRelayNameList::RowOf(int32_t number) const {
    const auto it = std::lower_bound(m_numbers.begin(), m_numbers.end(), number);
    return it != m_numbers.end() && *it == number ? static_cast<int>(it - m_numbers.begin()) : -1;
}

// Takes the names from the table and not from the core, so Update and Delete have to keep the
// cells current. A row outside the table leaves the form's texts as they were.
void CDlgRelayNameList::ShowRow(int row) {
    m_selected = row;
    if (row < 0 || row >= static_cast<int>(m_numbers.size())) return;
    SetDlgItemText(IDC_NAME_NUMBER, std::to_wstring(m_numbers[static_cast<size_t>(row)]).c_str());
    SetDlgItemText(IDC_NAME_SHORT, m_list.GetItemText(row, 1));
    SetDlgItemText(IDC_NAME_LONG, m_list.GetItemText(row, 2));
}

// The owner may be null or have no window, in which case only the flag in the core is set.
void CDlgRelayNameList::NamesChanged() {
    m_core.SetRelayNameAltFlag();
    if (m_owner && m_owner->m_hWnd) m_owner->Invalidate(TRUE);
}

// An empty or unreadable number ends this silently. A number without a row is still offered to the
// core, and only the table update is left out.
void CDlgRelayNameList::Update() {
    const CString numberText = ItemText(IDC_NAME_NUMBER);
    if (numberText.IsEmpty()) return;
    int32_t number = 0;
    if (!ParseEntryNumber(numberText.ToUtf16(), number)) return;
    const int row = RowOf(number);
    const std::u16string shortName = ItemText(IDC_NAME_SHORT).ToUtf16();
    const std::u16string longName = ItemText(IDC_NAME_LONG).ToUtf16();
    // Both names are checked before either is stored, so a comma in one leaves both unchanged.
    if (shortName.find(u',') != std::u16string::npos || longName.find(u',') != std::u16string::npos) {
        const std::u16string message =
            InsertLabel(LanguageText(LT_NAME_COMMA).ToUtf16(), numberText.ToUtf16());
        m_core.ShowAlert(message, 0x40);
        return;
    }
    // A cell changes only when the core answers 0, so that a refused name does not appear in the
    // table.
    if (m_core.SetRelayShortName(number, shortName, m_kind) == 0 && row >= 0)
        m_list.SetItemText(row, 1, CString::FromUtf16(shortName).GetString());
    if (m_core.SetRelayLongName(number, longName, m_kind) == 0 && row >= 0)
        m_list.SetItemText(row, 2, CString::FromUtf16(longName).GetString());
    NamesChanged();
}

void CDlgRelayNameList::Delete() {
    const CString numberText = ItemText(IDC_NAME_NUMBER);
    int32_t number = 0;
    if (numberText.IsEmpty() || !ParseEntryNumber(numberText.ToUtf16(), number)) return;
    m_core.SetRelayShortName(number, u"", m_kind);
    m_core.SetRelayLongName(number, u"", m_kind);
    if (const int row = RowOf(number); row >= 0) {
        m_list.SetItemText(row, 1, L"");
        m_list.SetItemText(row, 2, L"");
    }
    NamesChanged();
}

BOOL CDlgRelayNameList::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_NAME_UPDATE:
        Update();
        return TRUE;
    case IDC_NAME_DELETE:
        Delete();
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

BOOL CDlgRelayNameList::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    if (nm->idFrom != IDC_NAME_LIST) return FALSE;
    if (nm->code == NM_CLICK) {
        // With no row or several rows selected, -1 goes to ShowRow and the form keeps its last
        // number.
        const bool one = m_list.SendMessage(LVM_GETSELECTEDCOUNT) == 1;
        ShowRow(one ? m_list.GetSelectedItem() : -1);
    } else if (nm->code == LVN_KEYDOWN) {
        // The key is seen before the list moves its selection.
        int row = m_list.GetSelectedItem();
        const WORD key = reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey;
        const int last = static_cast<int>(m_numbers.size()) - 1;
        // The row is held inside the table: Up on row 0 stays at 0, and with 10 rows Down on row 9
        // stays at 9. Any other key shows the current row again.
        if (key == VK_UP) row = std::max(row - 1, 0);
        if (key == VK_DOWN) row = std::min(row + 1, last);
        ShowRow(row);
    } else {
        return FALSE;
    }
    *result = 0;
    return TRUE;
}

BOOL CDlgRelayNameList::PreTranslateMessage(MSG* msg) {
    // The long name takes no blanks typed on the pendant's Space key.
    if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) && msg->wParam == VK_SPACE &&
        msg->hwnd == ::GetDlgItem(m_hWnd, IDC_NAME_LONG))
        return TRUE;
    return CDialogEx::PreTranslateMessage(msg);
}
