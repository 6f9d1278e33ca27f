#include "Rqd32/control/CDlgInputRelayNamePcrc.h"

#include "Rqd32/control/CDlgWaiting.h"
#include "Rqd32/control/CRqd32Ctrl.h"
#include "Rqd32/control/resource.h"
#include "Rqd32/model/CLadderFile.h"
#include "Rqd32/model/CRelayNameTable.h"
#include "Rqd32/model/LadderErrorText.h"
#include "Rqd32/model/LadderGrid.h"
#include "Rqd32/model/LadderSearch.h"
#include "Rqd32/model/OperandEntry.h"
#include "Rqd32/model/RelayNameFile.h"

CDlgInputRelayNamePcrc::CDlgInputRelayNamePcrc(CRqd32Ctrl& control)
    : CDialogEx(IDD_RQD32_RELAY_NAME, &control), m_control(control) {}

CLadderCore& CDlgInputRelayNamePcrc::Core() { return m_control; }

void CDlgInputRelayNamePcrc::SetPartsInfo(const LadderCell& cell) {
    m_op = cell.op;
    for (int i = 0; i < 3; ++i) {
        m_kinds[i] = cell.kind[i];
        m_numbers[i] = cell.value[i];
    }
}

BOOL CDlgInputRelayNamePcrc::OnInitDialog() {
    CDialogEx::OnInitDialog();
    const struct {
        int id;
        uint16_t text;
    } texts[] = {{0, LT_RELAY_NAME_CAPTION},
                 {IDC_RELAY_NAME_LIST_LABEL, LT_RELAY_NAME_NUMBER},
                 {IDC_RELAY_NAME_SHORT_LABEL, LT_RELAY_NAME_SHORT},
                 {IDC_RELAY_NAME_LONG_LABEL, LT_RELAY_NAME_LONG},
                 {IDOK, LT_RELAY_NAME_UPDATE},
                 {IDCANCEL, LT_CLOSE},
                 {IDC_RELAY_NAME_CHARACTERS, LT_RELAY_NAME_CHARACTERS}};
    for (const auto& t : texts) SetLanguageText(t.id, t.text);
    HWND list = ::GetDlgItem(m_hWnd, IDC_RELAY_NAME_LIST);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    int indexes[3];
    m_rowCount = NamedOperands(m_op, m_kinds, indexes);
    for (int r = 0; r < m_rowCount; ++r) {
        Row& row = m_rows[r];
        row.kind = m_kinds[indexes[r]];
        row.number = m_numbers[indexes[r]];
        row.label = FormatOperandText(row.kind, row.number);
        row.shortName = Core().GetRelayShortName(row.number, row.kind);
        row.longName = Core().GetRelayLongName(row.number, row.kind);
        ::SendMessageW(list, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(CString::FromUtf16(row.label).GetString()));
    }
    ::SendDlgItemMessageW(m_hWnd, IDC_RELAY_NAME_SHORT, EM_LIMITTEXT, kShortNameChars, 0);
    ::SendDlgItemMessageW(m_hWnd, IDC_RELAY_NAME_LONG, EM_LIMITTEXT, kLongNameChars, 0);
    m_busy = false;
    if (m_rowCount > 0) {
        ::SendMessageW(list, LB_SETCURSEL, 0, 0);
        ShowRow(0);
    }
    return TRUE;
}

void CDlgInputRelayNamePcrc::ShowRow(int row) {
    if (row < 0 || row >= m_rowCount) return;
    m_filling = true;
    SetDlgItemText(IDC_RELAY_NAME_SHORT, CString::FromUtf16(m_rows[row].shortName));
    SetDlgItemText(IDC_RELAY_NAME_LONG, CString::FromUtf16(m_rows[row].longName));
    m_filling = false;
}

void CDlgInputRelayNamePcrc::SetRelayName(const wchar_t* text) {
    if (!m_hWnd) return;
    const int row = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_RELAY_NAME_LIST, LB_GETCURSEL, 0, 0));
    if (row >= 0 && row < m_rowCount) m_rows[row].shortName = CString(text).ToUtf16();
    m_filling = true;
    SetDlgItemText(IDC_RELAY_NAME_SHORT, text);
    m_filling = false;
    ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
}

void CDlgInputRelayNamePcrc::OnUpdate() {
    if (m_busy) return;
    for (int r = 0; r < m_rowCount; ++r) {
        if (m_rows[r].shortName.find(u',') == std::u16string::npos &&
            m_rows[r].longName.find(u',') == std::u16string::npos)
            continue;
        const std::u16string message = InsertLabel(LanguageText(LT_NAME_COMMA).ToUtf16(), m_rows[r].label);
        Core().ShowAlert(message, 0);
        return;
    }
    bool lineBreaks = false;
    for (int r = 0; r < m_rowCount; ++r) {
        std::u16string probe = m_rows[r].longName;
        lineBreaks |= RemoveLineBreaks(probe);
    }
    if (lineBreaks) {
        Core().ShowAlert(LanguageText(LT_NAME_LINE_BREAK).ToUtf16(), 0);
        for (int r = 0; r < m_rowCount; ++r) RemoveLineBreaks(m_rows[r].longName);
    }
    for (int r = 0; r < m_rowCount; ++r) {
        Core().SetRelayShortName(m_rows[r].number, m_rows[r].shortName, m_rows[r].kind);
        Core().SetRelayLongName(m_rows[r].number, m_rows[r].longName, m_rows[r].kind);
        m_control.FireChangeRelayName(m_rows[r].number);
    }
    Core().SetRelayNameAltFlag();
    m_control.Invalidate(TRUE);

    CDlgWaiting waiting;
    waiting.Create(&m_control);
    MSG msg;
    while (::PeekMessageW(&msg, waiting.m_hWnd, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    m_busy = true;
    // The ladder name comes from the controller: the path is made from its sanitised form, so that it
    // cannot name another folder, drive or device.
    CLadderFile& file = m_control;
    const int16_t written =
        file.RelayNameTextOut(MakeRelayNameFilePath(kStorageCardFolder, Core().GetLadName()));
    waiting.DestroyWindow();
    if (written == -1) Core().ReportLadderError(kErrNameFileWrite, 0);
    if (written == -2) Core().ReportLadderError(kErrNameFileReadOnly, 0);
    if (written == -3) Core().ReportLadderError(kErrNameFileOpen, 0);
    m_busy = false;
    EndDialog(IDOK);
}

BOOL CDlgInputRelayNamePcrc::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    const int row = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_RELAY_NAME_LIST, LB_GETCURSEL, 0, 0));
    switch (id) {
    case IDOK:
        OnUpdate();
        return TRUE;
    case IDC_RELAY_NAME_CHARACTERS:
        if (!m_busy) m_control.FireRequsetDlgRelayName(ItemText(IDC_RELAY_NAME_SHORT).GetString());
        return TRUE;
    case IDC_RELAY_NAME_LIST:
        if (code == LBN_SELCHANGE) ShowRow(row);
        return TRUE;
    case IDC_RELAY_NAME_SHORT:
    case IDC_RELAY_NAME_LONG:
        if (code == EN_CHANGE && !m_filling && row >= 0 && row < m_rowCount)
            (id == IDC_RELAY_NAME_SHORT ? m_rows[row].shortName : m_rows[row].longName) =
                ItemText(id).ToUtf16();
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}
