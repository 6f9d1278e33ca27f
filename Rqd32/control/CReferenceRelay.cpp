#include "Rqd32/control/CReferenceRelay.h"

#include "Rqd32/control/CRqd32Ctrl.h"
#include "Rqd32/control/ControlUtil.h"
#include "Rqd32/control/resource.h"
#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderSearch.h"
#include "Rqd32/model/OperandEntry.h"
#include "Rqd32/model/PartsTable.h"
#include "Rqd32/model/RelayReference.h"

#include <cstdio>
#include <string>

namespace {

// What a used-line entry leads to.
struct UsedLine {
    int16_t section;
    int32_t line;
};

constexpr COLORREF kLegendColours[3] = {0x0000FF, 0xFF0000, 0xFF00FF};
constexpr int kLegendIds[3] = {IDC_LEGEND_SYSTEM, IDC_LEGEND_USER, IDC_LEGEND_BOTH};

} // namespace

CReferenceRelay::CReferenceRelay(CRqd32Ctrl& control)
    : CDialogEx(IDD_RQD32_REFERENCE, &control), m_control(control) {}

CReferenceRelay::~CReferenceRelay() {
    for (HBRUSH b : m_legend)
        if (b) ::DeleteObject(b);
}

CLadderCore& CReferenceRelay::Core() { return m_control; }

void CReferenceRelay::SetKind(int kind) { m_kind = kind == kKindRegister ? 0 : kind; }

BOOL CReferenceRelay::OnInitDialog() {
    CDialogEx::OnInitDialog();
    const struct {
        int id;
        uint16_t text;
    } texts[] = {{0, Relays() ? LT_REFERENCE_CAPTION : LT_REFERENCE_REGISTER_CAPTION},
                 {IDCANCEL, LT_CLOSE},
                 {IDC_REFERENCE_AREA_LABEL, LT_REFERENCE_AREA},
                 {IDC_REFERENCE_SEARCH_LABEL, LT_REFERENCE_SEARCH_NUMBER},
                 {IDC_REFERENCE_SEARCH, LT_REFERENCE_SEARCH},
                 {IDC_REFERENCE_LINES_LABEL, LT_REFERENCE_LINES},
                 {IDC_LEGEND_SYSTEM_LABEL, LT_LEGEND_SYSTEM},
                 {IDC_LEGEND_USER_LABEL, LT_LEGEND_USER},
                 {IDC_LEGEND_BOTH_LABEL, LT_LEGEND_BOTH},
                 {IDC_REFERENCE_NUMBER_LABEL, Relays() ? LT_REFERENCE_RELAY : LT_REFERENCE_REGISTER}};
    for (const auto& t : texts) SetLanguageText(t.id, t.text);
    for (int i = 0; i < 3; ++i) m_legend[i] = ::CreateSolidBrush(kLegendColours[i]);

    m_table.SubclassDlgItem(IDC_REFERENCE_TABLE, this);
    m_table.SetExtendedStyle(m_table.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_table.SetFirstStateColumn(1);
    m_table.SetDrawMode(2);
    HWND combo = ::GetDlgItem(m_hWnd, IDC_REFERENCE_AREA);
    for (int i = 0; i < (Relays() ? kRelayReferenceItems : 10); ++i) {
        const std::u16string text = Relays() ? RelayAreaItemText(i) : RegisterHundredItemText(i);
        ::SendMessageW(combo, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(CString::FromUtf16(text).GetString()));
    }
    const int n = Relays() ? kRelayStateColumns : kRegisterStateColumns;
    RECT client{};
    ::GetClientRect(m_table.m_hWnd, &client);
    const int width = client.right - ::GetSystemMetrics(SM_CXVSCROLL) - ::GetSystemMetrics(SM_CXBORDER);
    const ReferenceColumnWidths w = ReferenceWidths(width, n);
    m_table.InsertColumn(0, L"", LVCFMT_CENTER, w.header);
    for (int k = 1; k <= n; ++k)
        m_table.InsertColumn(k, std::to_wstring(n - k).c_str(), LVCFMT_CENTER, w.state);
    const int rows = Relays() ? kRelayReferenceRows : kRegisterReferenceRows;
    for (int r = 0; r < rows; ++r) m_table.InsertItem(r, L"");

    ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
    if (Relays())
        ShowArea(0);
    else
        ShowRegisters();
    m_table.SelectCell(0, 1);
    ListUsedLines(1, 1);
    return TRUE;
}

void CReferenceRelay::ShowArea(int area) {
    const auto areas = RelayReferenceAreas();
    if (area < 0 || area >= static_cast<int>(areas.size())) return;
    const LadderLineStore saved = Core().Store();
    m_table.ClearStates();
    Core().UpdateRelayNoUseingTable(kKindRelay, true);
    ::SendDlgItemMessageW(m_hWnd, IDC_REFERENCE_AREA, CB_SETCURSEL, 0, 0);
    m_table.SendMessage(WM_SETREDRAW, FALSE);
    m_table.DeleteAllItems();
    const RelayReferenceArea& a = areas[static_cast<size_t>(area)];
    for (int i = 0; i < a.blocks; ++i) {
        const int32_t first = a.first + i * 10;
        m_table.InsertItem(i, std::to_wstring(first).c_str());
        for (int j = 0; j < kRelayStateColumns; ++j) {
            uint16_t bits = 0;
            if (Core().IsRelayNoUsed(first + 7 - j, &bits))
                m_table.SetCellState(i, j + 1, GridPaletteOfUse(bits));
        }
    }
    m_table.SendMessage(WM_SETREDRAW, TRUE);
    m_table.Invalidate(FALSE);
    m_shownArea = area;
    m_table.SelectCell(0, kRelayStateColumns);
    Core().Store() = saved;
}

void CReferenceRelay::ShowRegisters() {
    const LadderLineStore saved = Core().Store();
    m_table.ClearStates();
    Core().UpdateRelayNoUseingTable(kKindRegister, true);
    for (int i = 0; i < kRegisterReferenceRows; ++i) {
        const int32_t first = i * 10;
        m_table.SetItemText(i, 0, std::to_wstring(first).c_str());
        for (int j = 0; j < kRegisterStateColumns; ++j) {
            uint16_t bits = 0;
            if (Core().IsRegisterNoUsed(first + 9 - j, &bits))
                m_table.SetCellState(i, j + 1, GridPaletteOfUse(bits));
        }
    }
    m_table.Invalidate(FALSE);
    m_table.UpdateWindow();
    Core().Store() = saved;
}

void CReferenceRelay::FreeUsedLines() {
    HWND list = ::GetDlgItem(m_hWnd, IDC_REFERENCE_USED_LINES);
    if (!list) return;
    FreeListItemData<UsedLine>(list);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
}

void CReferenceRelay::ListUsedLines(int column, int row) {
    if (column < 1 || row < 1) return;
    // The number follows the area the table shows, which a search may have moved past the combo's items.
    int32_t number;
    if (Relays()) {
        if (::SendDlgItemMessageW(m_hWnd, IDC_REFERENCE_AREA, CB_GETCURSEL, 0, 0) < 0) return;
        number =
            RelayOfReferenceCell(RelayReferenceAreas()[static_cast<size_t>(m_shownArea)].first, row, column);
    } else {
        number = RegisterOfReferenceCell(row, column);
    }
    if (number < 0) return;
    const LadderLineStore saved = Core().Store();
    FreeUsedLines();
    SetDlgItemText(IDC_REFERENCE_NUMBER, std::to_wstring(number).c_str());
    if (m_table.GetCellState(row - 1, column) == 0) return;
    HWND list = ::GetDlgItem(m_hWnd, IDC_REFERENCE_USED_LINES);
    const int kind = Relays() ? kSearchRelayOrWord : kKindRegister;
    for (int16_t section = 0; section < 2; ++section) {
        Core().Store().currentSection = static_cast<uint16_t>(section);
        for (int32_t line = Core().GetFindFirstRelayLineNo(kind, number, 0, 1); line >= 0;
             line = Core().GetFindNextRelayLineNo()) {
            const uint32_t op = static_cast<uint32_t>(Core().GetFoundWord()) << 24;
            const char16_t* symbol = GetPartSymbol(op);
            wchar_t entry[64];
            std::swprintf(entry, 64, L"%c:%05d %ls", section == 0 ? L'S' : L'U', static_cast<int>(line),
                          CString::FromUtf16(symbol ? symbol : u"").GetString());
            if (::SendMessageW(list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(entry)) != LB_ERR)
                continue;
            const LRESULT at = ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
            if (at >= 0)
                ::SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(at),
                               reinterpret_cast<LPARAM>(new UsedLine{section, line}));
        }
    }
    Core().Store() = saved;
}

void CReferenceRelay::OnComboChange(bool closeUp) {
    HWND combo = ::GetDlgItem(m_hWnd, IDC_REFERENCE_AREA);
    if (closeUp && m_cancelled) {
        m_cancelled = false;
        ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(m_droppedItem), 0);
        m_table.SetFocus();
        return;
    }
    const int item = static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
    if (item < 0) return;
    m_table.ClearStates();
    if (Relays()) {
        ShowArea(item);
        ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    } else {
        ShowRegisters();
        m_table.SelectCell(item * 10, kRegisterStateColumns);
        ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    }
    m_table.SetFocus();
    ListUsedLines(m_table.GetSelectedColumn(), m_table.GetSelectedRow());
}

void CReferenceRelay::Search() {
    HWND focus = ::GetFocus();
    if (focus != ::GetDlgItem(m_hWnd, IDC_REFERENCE_SEARCH) &&
        focus != ::GetDlgItem(m_hWnd, IDC_REFERENCE_NUMBER_EDIT))
        return;
    int32_t number = 0;
    if (!ParseEntryNumber(ItemText(IDC_REFERENCE_NUMBER_EDIT).ToUtf16(), number)) {
        AfxMessageBoxOwned(m_hWnd, L"Enter an integer.", nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (number < 10 || number > 99999)
        AfxMessageBoxOwned(m_hWnd, L"Enter an integer between 10 and 99999.", nullptr,
                           MB_OK | MB_ICONEXCLAMATION);
    HWND combo = ::GetDlgItem(m_hWnd, IDC_REFERENCE_AREA);
    if (Relays()) {
        if (number < 10 || number > 99999) return;
        const ReferenceHit hit = FindRelayReference(number);
        if (!hit.accepted) {
            const std::u16string message = InsertLabel(LanguageText(LT_OPERAND_WRONG).ToUtf16(),
                                                       LanguageText(LT_REFERENCE_SEARCH_NUMBER).ToUtf16());
            Core().ShowAlert(message, 0x30);
            return;
        }
        if (hit.area != m_shownArea) ShowArea(hit.area);
        m_table.SelectCell(hit.row, hit.column);
        ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(hit.item), 0);
    } else {
        const ReferenceHit hit = FindRegisterReference(number);
        if (!hit.accepted) return;
        m_table.SelectCell(hit.row, hit.column);
        ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(hit.item), 0);
    }
    m_table.SetFocus();
    ListUsedLines(m_table.GetSelectedColumn(), m_table.GetSelectedRow());
}

void CReferenceRelay::OnUsedLineDblClk() {
    HWND list = ::GetDlgItem(m_hWnd, IDC_REFERENCE_USED_LINES);
    const LRESULT at = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (at < 0) return;
    const LRESULT data = ::SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0);
    if (data == LB_ERR || data == 0) return;
    const UsedLine used = *reinterpret_cast<const UsedLine*>(data);
    if (!m_control.Display().previewMode) {
        Core().ShowAlert(LanguageText(LT_SINGLE_LINE_EDITING).ToUtf16(), 0);
        return;
    }
    if (used.section != Core().Store().currentSection) {
        const short r = used.section == 0 ? m_control.SetSystemLadder() : m_control.SetUserLadder();
        if (r != 0) return;
    }
    m_control.PostMessage(WM_USER + 2, static_cast<WPARAM>(used.line), 0);
}

BOOL CReferenceRelay::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_REFERENCE_AREA) {
        HWND combo = ::GetDlgItem(m_hWnd, IDC_REFERENCE_AREA);
        switch (code) {
        case CBN_DROPDOWN:
            m_droppedItem = static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
            return TRUE;
        case CBN_SELENDCANCEL:
            if (::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) m_cancelled = true;
            return TRUE;
        case CBN_CLOSEUP:
            OnComboChange(true);
            return TRUE;
        case CBN_SELCHANGE:
            if (!::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) OnComboChange(false);
            return TRUE;
        default:
            return TRUE;
        }
    }
    if (id == IDC_REFERENCE_SEARCH && code == BN_CLICKED) {
        Search();
        return TRUE;
    }
    if (id == IDOK) { // Enter: the default button's search
        Search();
        return TRUE;
    }
    if (id == IDC_REFERENCE_USED_LINES && code == LBN_DBLCLK) {
        OnUsedLineDblClk();
        return TRUE;
    }
    if (id == IDC_REFERENCE_NUMBER_EDIT && code == EN_SETFOCUS) {
        ::SendMessageW(reinterpret_cast<HWND>(lParam), EM_SETSEL, 0, -1);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CReferenceRelay::PreTranslateMessage(MSG* msg) {
    // The search edit takes no blanks.
    if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) && msg->wParam == VK_SPACE &&
        msg->hwnd == ::GetDlgItem(m_hWnd, IDC_REFERENCE_NUMBER_EDIT))
        return TRUE;
    return CDialogEx::PreTranslateMessage(msg);
}

LRESULT CReferenceRelay::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GRID_CELL_SELECTED) {
        ListUsedLines(static_cast<int>(lParam), static_cast<int>(wParam) + 1); // first state column 1
        return 0;
    }
    if (message == WM_CTLCOLORSTATIC) {
        const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        for (int i = 0; i < 3; ++i)
            if (id == kLegendIds[i] && m_legend[i]) return reinterpret_cast<LRESULT>(m_legend[i]);
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

void CReferenceRelay::OnDestroy() {
    FreeUsedLines();
    CDialogEx::OnDestroy();
}
