#include "Rqd32/control/CDlgHeaderPcrc.h"

#include "Rqd32/control/resource.h"
#include "Rqd32/model/CLadderCore.h"

#include <string>

namespace {
constexpr uint16_t kNameItems[] = {LT_HEADER_NAME_ITEM1, LT_HEADER_NAME_ITEM2, LT_HEADER_NAME_ITEM3,
                                   LT_HEADER_NAME_ITEM4, LT_HEADER_NAME_ITEM5};
constexpr int kNameChars = 8;
} // namespace

CDlgHeaderPcrc::CDlgHeaderPcrc(CWnd* parent, int accessLevel)
    : CDialogEx(IDD_RQD32_HEADER, parent), m_accessLevel(accessLevel) {}

void CDlgHeaderPcrc::SetLadderCore(CLadderCore* core) {
    if (core == m_core) return;
    m_core = core;
    Refresh();
}

BOOL CDlgHeaderPcrc::OnInitDialog() {
    // The base's first exchange fills the fields before Refresh shows the image's values: not a change.
    m_refreshing = true;
    CDialogEx::OnInitDialog();
    m_refreshing = false;
    SetLanguageText(0, LT_HEADER_CAPTION);
    SetLanguageText(IDC_HEADER_NAME_LABEL, LT_HEADER_NAME_LABEL);
    SetLanguageText(IDC_HEADER_REGISTERS_LABEL, LT_HEADER_REGISTERS_LABEL);
    SetLanguageText(IDCANCEL, LT_HEADER_CLOSE);
    HWND combo = ::GetDlgItem(m_hWnd, IDC_HEADER_NAME);
    ::SendMessageW(combo, CB_LIMITTEXT, kNameChars, 0);
    for (uint16_t id : kNameItems)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LanguageText(id).GetString()));
    Refresh();
    return TRUE;
}

void CDlgHeaderPcrc::Refresh() {
    if (!m_hWnd) return;
    UpdateNameEnabled();
    if (!m_core) return;
    m_refreshing = true;
    const std::u16string name16 = m_core->GetLadName();
    const CString name = name16.empty() ? CString(L"???") : CString::FromUtf16(name16);
    HWND combo = ::GetDlgItem(m_hWnd, IDC_HEADER_NAME);
    const LRESULT at = ::SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(name.GetString()));
    if (at >= 0)
        ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    else
        ::SetWindowTextW(combo, name);
    for (int n = 0; n < kHeaderRegisters; ++n) {
        const int32_t value = m_core->GetSystemRegister(n + 1);
        m_present[n] = value >= 0;
        m_shown[n] = m_present[n] ? static_cast<UINT>(value) : 0;
        const int id = IDC_HEADER_REGISTER_FIRST + n;
        ::SendDlgItemMessageW(m_hWnd, id, EM_SETREADONLY, m_present[n] ? FALSE : TRUE, 0);
        SetDlgItemText(id, m_present[n] ? std::to_wstring(value).c_str() : L"");
    }
    m_refreshing = false;
}

// Without an image header there is no name to store: a name typed there would show and never be kept.
void CDlgHeaderPcrc::UpdateNameEnabled() {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_HEADER_NAME),
                   m_core && m_core->HasImageHeader() && m_accessLevel != -1);
}

BOOL CDlgHeaderPcrc::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == EN_CHANGE && id >= IDC_HEADER_REGISTER_FIRST &&
        id < IDC_HEADER_REGISTER_FIRST + kHeaderRegisters) {
        if (!m_refreshing) OnRegisterChange(id - IDC_HEADER_REGISTER_FIRST);
        return TRUE;
    }
    if (id == IDC_HEADER_NAME && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) {
        if (!m_refreshing) OnNameChange(code == CBN_SELCHANGE);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgHeaderPcrc::DoDataExchange(CDataExchange* dx) {
    for (int n = 0; n < kHeaderRegisters; ++n) {
        if (!m_present[n]) continue;
        DDX_Text(dx, IDC_HEADER_REGISTER_FIRST + n, m_registers[n]);
        DDV_MinMaxUInt(dx, m_registers[n], 0, 0xFFFF);
    }
}

void CDlgHeaderPcrc::OnRegisterChange(int changed) {
    if (!m_core) return;
    // Every field is read back: one that is no number of 0-65535 is told (the exchange's message, the
    // focus put back on it) and nothing is stored until it is mended. Then the field the user typed into
    // is stored whatever it showed before (the image may hold another value by now), and with it every
    // field changed since it was shown, so that a value typed while another field was refused is not lost.
    const int typed = FocusedRegister() == changed ? changed : -1;
    if (!UpdateData(true)) return;
    for (int n = 0; n < kHeaderRegisters; ++n)
        if (m_present[n] && (n == typed || m_registers[n] != m_shown[n])) StoreRegister(n, m_registers[n]);
}

void CDlgHeaderPcrc::OnCancel() {
    for (int n = 0; m_core && n < kHeaderRegisters; ++n) {
        long long value = 0;
        if (m_present[n] && ReadDlgItemNumber(this, IDC_HEADER_REGISTER_FIRST + n, 0, 0xFFFF, &value) &&
            static_cast<UINT>(value) != m_shown[n])
            StoreRegister(n, static_cast<UINT>(value));
    }
    CDialogEx::OnCancel();
}

int CDlgHeaderPcrc::FocusedRegister() const {
    const HWND focus = ::GetFocus();
    if (!focus || ::GetParent(focus) != m_hWnd) return -1;
    const int n = ::GetDlgCtrlID(focus) - IDC_HEADER_REGISTER_FIRST;
    return n >= 0 && n < kHeaderRegisters ? n : -1;
}

void CDlgHeaderPcrc::StoreRegister(int n, UINT value) {
    if (m_core->SetSystemRegister(n + 1, static_cast<uint16_t>(value)) == 0) m_shown[n] = value;
}

void CDlgHeaderPcrc::OnNameChange(bool selection) {
    if (!m_core) return;
    HWND combo = ::GetDlgItem(m_hWnd, IDC_HEADER_NAME);
    CString text;
    if (selection) {
        const LRESULT at = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
        if (at < 0) return;
        const LRESULT n = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0);
        if (n < 0) return;
        std::wstring item(static_cast<size_t>(n) + 1, L'\0');
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(item.data()));
        text = CString(item.c_str());
    } else {
        text = ItemText(IDC_HEADER_NAME);
    }
    m_core->SetLadName(text.ToUtf16());
}
