#include "Rqd32/control/CDlgRelayLineList.h"

#include "Rqd32/control/CRqd32Ctrl.h"
#include "Rqd32/control/ControlUtil.h"
#include "Rqd32/control/resource.h"
#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderSearch.h"
#include "Rqd32/model/PartsTable.h"

#include <string>

namespace {

// What the target entry stands for.
struct Target {
    int kind;
    int32_t number;
};

constexpr int kLineColumns = 5;
constexpr int kInitialRows = 200;
constexpr uint32_t kAllParts = 0xFFFFFFFFu;
constexpr COLORREF kLegendColours[2] = {0x0000FF, 0xFF0000};

} // namespace

CDlgRelayLineList::CDlgRelayLineList(CRqd32Ctrl& control)
    : CDialogEx(IDD_RQD32_LINE_LIST, &control), m_control(control) {}

CDlgRelayLineList::~CDlgRelayLineList() {
    for (HBRUSH b : m_legend)
        if (b) ::DeleteObject(b);
}

CLadderCore& CDlgRelayLineList::Core() { return m_control; }

void CDlgRelayLineList::SetTarget(int kind, int32_t number) {
    m_kind = kind == kKindRelay || kind == kKindWordRelay ? kSearchRelayOrWord : kind;
    m_number = number;
}

BOOL CDlgRelayLineList::OnInitDialog() {
    CDialogEx::OnInitDialog();
    const struct {
        int id;
        uint16_t text;
    } texts[] = {{0, LT_LINE_LIST_CAPTION},
                 {IDC_LINE_LIST_TARGET_LABEL, LT_LINE_LIST_TARGET},
                 {IDC_LINE_LIST_PARTS_LABEL, LT_LINE_LIST_PARTS},
                 {IDC_LINE_LIST_LINES_LABEL, LT_LINE_LIST_LINES},
                 {IDC_LINE_LIST_SYSTEM_LABEL, LT_LEGEND_SYSTEM},
                 {IDC_LINE_LIST_USER_LABEL, LT_LEGEND_USER},
                 {IDC_LINE_LIST_CLOSE, LT_CLOSE}};
    for (const auto& t : texts) SetLanguageText(t.id, t.text);
    for (int i = 0; i < 2; ++i) m_legend[i] = ::CreateSolidBrush(kLegendColours[i]);

    m_tree.SubclassDlgItem(IDC_LINE_LIST_PARTS, this);
    m_images.Create(IDB_PART_KINDS, 16, 0, 0xFFFFFF);
    m_tree.SetImageList(m_images);
    HTREEITEM root = m_tree.InsertItem(LanguageText(LT_LINE_LIST_ALL).GetString(), 0, 1, TVI_ROOT,
                                       static_cast<LPARAM>(kAllParts));
    for (int row = FirstPalettePart(); row >= 0; row = NextPalettePart(row)) {
        const PartsTableRow& part = PartsTable()[static_cast<size_t>(row)];
        m_tree.InsertItem(CString::FromUtf16(part.label).GetString(), part.image, part.image + 1, root,
                          static_cast<LPARAM>(part.partBit));
    }
    m_tree.Expand(root, TVE_EXPAND);
    m_tree.SelectItem(root);

    m_table.SubclassDlgItem(IDC_LINE_LIST_TABLE, this);
    m_table.SetExtendedStyle(m_table.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_table.SetFirstStateColumn(1);
    m_table.SetDrawMode(2);
    RECT client{};
    ::GetClientRect(m_table.m_hWnd, &client);
    const int width = client.right - ::GetSystemMetrics(SM_CXVSCROLL) - ::GetSystemMetrics(SM_CXBORDER);
    m_table.InsertColumn(0, L"", LVCFMT_LEFT, 0);
    for (int c = 1; c <= kLineColumns; ++c) m_table.InsertColumn(c, L"", LVCFMT_RIGHT, width / kLineColumns);
    for (int r = 0; r < kInitialRows; ++r) m_table.InsertItem(r, L"");
    m_table.SelectCell(0, 1);
    Refresh();
    return TRUE;
}

void CDlgRelayLineList::Refresh() {
    HWND targets = ::GetDlgItem(m_hWnd, IDC_LINE_LIST_TARGET);
    FreeListItemData<Target>(targets);
    ::SendMessageW(targets, LB_RESETCONTENT, 0, 0);
    if (m_number >= 0) {
        const int shownKind = m_kind == kSearchRelayOrWord ? kKindRelay : m_kind;
        const CString text = CString::FromUtf16(FormatOperandText(shownKind, m_number));
        const LRESULT at =
            ::SendMessageW(targets, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        if (at >= 0) {
            ::SendMessageW(targets, LB_SETITEMDATA, static_cast<WPARAM>(at),
                           reinterpret_cast<LPARAM>(new Target{m_kind, m_number}));
            ::SendMessageW(targets, LB_SETCURSEL, 0, 0);
        }
    }
    Fill(SelectedMask());
}

uint32_t CDlgRelayLineList::SelectedMask() const {
    HTREEITEM item = m_tree.GetSelectedItem();
    return item ? static_cast<uint32_t>(m_tree.GetItemData(item)) : kAllParts;
}

void CDlgRelayLineList::Fill(uint32_t mask) {
    const int rows = m_table.GetItemCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 1; c <= kLineColumns; ++c) m_table.SetItemText(r, c, L"");
    m_table.ClearStates();
    HWND targets = ::GetDlgItem(m_hWnd, IDC_LINE_LIST_TARGET);
    const LRESULT at = ::SendMessageW(targets, LB_GETCURSEL, 0, 0);
    const LRESULT data = at >= 0 ? ::SendMessageW(targets, LB_GETITEMDATA, static_cast<WPARAM>(at), 0) : 0;
    if (data == LB_ERR || data == 0) return;
    const Target target = *reinterpret_cast<const Target*>(data);
    if (target.number < 0) return;
    const LadderLineStore saved = Core().Store();
    int index = 0;
    for (uint16_t section = 0; section < 2; ++section) {
        Core().Store().currentSection = section;
        for (int32_t line =
                 Core().GetFindFirstRelayLineNo(target.kind, target.number, mask == kAllParts ? 0 : mask, 0);
             line >= 0; line = Core().GetFindNextRelayLineNo(), ++index) {
            // Rows are added as lines are found, so that no line is left out and no cell written past the
            // end.
            const int row = index / kLineColumns, column = 1 + index % kLineColumns;
            while (m_table.GetItemCount() <= row) m_table.InsertItem(m_table.GetItemCount(), L"");
            m_table.SetItemText(row, column, std::to_wstring(line).c_str());
            m_table.SetCellState(row, column, section == 0 ? kGridRed : kGridBlue);
        }
    }
    Core().Store() = saved;
    m_table.Invalidate(FALSE);
}

void CDlgRelayLineList::OnLineDblClk(int row, int column) {
    const CString text = m_table.GetItemText(row, column);
    if (text.IsEmpty()) return;
    if (!m_control.Display().previewMode) {
        Core().ShowAlert(LanguageText(LT_SINGLE_LINE_EDITING).ToUtf16(), 0);
        return;
    }
    const int state = m_table.GetCellState(row, column);
    const int current = Core().Store().currentSection;
    if (state == GridStateOfPalette(kGridRed) && current == 1 && m_control.SetSystemLadder() != 0) return;
    if (state == GridStateOfPalette(kGridBlue) && current == 0 && m_control.SetUserLadder() != 0) return;
    m_control.PostMessage(WM_USER + 2, static_cast<WPARAM>(std::wcstol(text.GetString(), nullptr, 10)), 0);
}

BOOL CDlgRelayLineList::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_LINE_LIST_CLOSE && code == BN_CLICKED) {
        EndDialog(IDOK);
        return TRUE;
    }
    if (id == IDC_LINE_LIST_TARGET && code == LBN_SELCHANGE) {
        Fill(SelectedMask());
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgRelayLineList::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    if (nm->idFrom != IDC_LINE_LIST_PARTS || nm->code != TVN_SELCHANGEDW) return FALSE;
    const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
    Fill(change->itemNew.hItem ? static_cast<uint32_t>(m_tree.GetItemData(change->itemNew.hItem))
                               : kAllParts);
    *result = 0;
    return TRUE;
}

LRESULT CDlgRelayLineList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GRID_CELL_DBLCLK) {
        OnLineDblClk(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    if (message == WM_CTLCOLORSTATIC) {
        const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (id == IDC_LEGEND_SYSTEM && m_legend[0]) return reinterpret_cast<LRESULT>(m_legend[0]);
        if (id == IDC_LEGEND_USER && m_legend[1]) return reinterpret_cast<LRESULT>(m_legend[1]);
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

void CDlgRelayLineList::OnDestroy() {
    FreeListItemData<Target>(::GetDlgItem(m_hWnd, IDC_LINE_LIST_TARGET));
    CDialogEx::OnDestroy();
}
