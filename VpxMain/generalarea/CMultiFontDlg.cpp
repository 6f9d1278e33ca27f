#include "VpxMain/generalarea/CMultiFontDlg.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/generalarea/portable/PatternTables.h"
#include "VpxMain/res/DisplaySettingsResource.h"
#include "VpxMain/res/MessageResource.h"
#include "VpxMain/res/resource.h"
#include "classlib/LayoutScale.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"
#include "ui/base/portable/PendantMessages.h"

namespace {

void Place(HWND dialog, int id, const RECT& rect, const wchar_t* text) {
    HWND control = ::GetDlgItem(dialog, id);
    ::MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    if (text) ::SetWindowTextW(control, text);
}

void SetControlFont(HWND dialog, int id, HFONT font) {
    ::SendMessageW(::GetDlgItem(dialog, id), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

constexpr RECT kSizeButtons[4] = {
    {25, 185, 125, 225}, {125, 185, 225, 225}, {225, 185, 325, 225}, {325, 185, 425, 225}};

} // namespace

CMultiFontDlg::CMultiFontDlg(CWnd* parent) : CDialog(IDD_MULTI_FONT, parent) {}

void CMultiFontDlg::SetPattern(int pattern) {
    m_pattern = pattern >= 0 && pattern < kPatternCount ? pattern : 0;
    m_windows = kPatternButtons[m_pattern].windows;
}

void CMultiFontDlg::SetSlotSize(int slot, int size) {
    if (slot >= 0 && slot < 4) m_size[slot] = size;
}

void CMultiFontDlg::SetSlotBold(int slot, int bold) {
    if (slot >= 0 && slot < 4) m_bold[slot] = bold;
}

HFONT CMultiFontDlg::SlotFont(int size, int bold) const {
    return m_fonts[bold ? 1 : 0][size >= 0 && size < 4 ? size : 2];
}

BOOL CMultiFontDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    MoveFramedWindow(m_hWnd, 90, 95, 450, 300, false);
    CString caption;
    caption.LoadString(IDS_PENDANT_WINDOW);
    SetWindowText(caption);
    for (int bold = 0; bold < 2; ++bold)
        for (int size = 0; size < 4; ++size) {
            LOGFONTW lf;
            MakeLogFont(&lf, m_face.c_str(), GetFontPointSize(static_cast<uint8_t>(size)), bold);
            m_fonts[bold][size].DeleteObject();
            m_fonts[bold][size].CreatePointFontIndirect(&lf);
        }
    if (m_currentSlot < 0 || m_currentSlot >= m_windows) m_currentSlot = 0;
    for (int j = 0; j < 4; ++j) Place(m_hWnd, IDC_FONT_SIZE_FIRST + j, kSizeButtons[j], nullptr);
    for (int k = 0; k < 4; ++k) {
        const PatternRect& r = kFontSlotButtons[m_pattern][k];
        HWND button = ::GetDlgItem(m_hWnd, IDC_FONT_SLOT_FIRST + k);
        bool used = r.right > r.left;
        if (used) ::MoveWindow(button, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        ::ShowWindow(button, used ? SW_SHOW : SW_HIDE);
        ::EnableWindow(button, used);
    }
    CQvLanguage language;
    HFONT text = SlotFont(2, 0);
    Place(m_hWnd, IDC_FONT_SEPARATOR, {0, 155, 450, 157}, nullptr);
    Place(m_hWnd, IDC_FONT_BOLD, {25, 160, 175, 180}, language.GetLanguageText(IDS_BOLD_TYPE));
    Place(m_hWnd, IDOK, {75, 235, 175, 265}, language.GetLanguageText(IDS_ALERT_OK));
    Place(m_hWnd, IDCANCEL, {275, 235, 375, 265}, language.GetLanguageText(IDS_ALERT_CANCEL));
    Place(m_hWnd, IDC_FONT_HEADING, {25, 5, 475, 25}, language.GetLanguageText(IDS_FONT_CHOOSE));
    for (int id : {IDC_FONT_BOLD, IDOK, IDCANCEL, IDC_FONT_HEADING}) SetControlFont(m_hWnd, id, text);
    ShowCurrentSlot();
    CenterWindow();
    ::SetFocus(::GetDlgItem(m_hWnd, m_windows > 1 ? IDC_FONT_SLOT_FIRST + m_currentSlot : IDC_FONT_BOLD));
    return FALSE;
}

// The check marks, the bold check and the fonts of the size and slot buttons from the current slot.
void CMultiFontDlg::ShowCurrentSlot() {
    ::CheckDlgButton(m_hWnd, IDC_FONT_BOLD, m_bold[m_currentSlot] ? BST_CHECKED : BST_UNCHECKED);
    RefreshSizeButtons();
    RefreshSlotButtons();
}

void CMultiFontDlg::RefreshSizeButtons() {
    int bold = ::IsDlgButtonChecked(m_hWnd, IDC_FONT_BOLD) == BST_CHECKED;
    for (int j = 0; j < 4; ++j) {
        HWND button = ::GetDlgItem(m_hWnd, IDC_FONT_SIZE_FIRST + j);
        ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(SlotFont(j, bold)), TRUE);
        ::SendMessageW(button, BM_SETCHECK, j == m_size[m_currentSlot] ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void CMultiFontDlg::RefreshSlotButtons() {
    for (int k = 0; k < 4; ++k) {
        HWND button = ::GetDlgItem(m_hWnd, IDC_FONT_SLOT_FIRST + k);
        ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(SlotFont(m_size[k], m_bold[k])), TRUE);
        ::SendMessageW(button, BM_SETCHECK, k == m_currentSlot ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void CMultiFontDlg::ChooseSlot(int slot) {
    if (slot < 0 || slot >= m_windows) return;
    m_currentSlot = slot;
    ShowCurrentSlot();
}

void CMultiFontDlg::ChooseSize(int size) {
    m_size[m_currentSlot] = size;
    RefreshSizeButtons();
    RefreshSlotButtons();
}

void CMultiFontDlg::ChooseBold(int bold) {
    m_bold[m_currentSlot] = bold;
    RefreshSizeButtons();
    RefreshSlotButtons();
}

BOOL CMultiFontDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    int bold = ::IsDlgButtonChecked(m_hWnd, IDC_FONT_BOLD) == BST_CHECKED;
    if (id >= IDC_FONT_SLOT_FIRST && id < IDC_FONT_SLOT_FIRST + 4) {
        ChooseSlot(id - IDC_FONT_SLOT_FIRST);
        return TRUE;
    }
    if (id == IDC_FONT_BOLD) {
        ChooseBold(bold);
        return TRUE;
    }
    if (id >= IDC_FONT_SIZE_FIRST && id < IDC_FONT_SIZE_FIRST + 4) {
        ChooseSize(id - IDC_FONT_SIZE_FIRST);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CMultiFontDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP) return CDialog::PreTranslateMessage(msg);
    UINT key = static_cast<UINT>(msg->wParam);
    if (msg->message == WM_KEYDOWN) {
        if (key == VK_RETURN || key == VK_SPACE || key == VK_UP || key == VK_DOWN) return TRUE;
        return CDialog::PreTranslateMessage(msg);
    }
    HWND focus = ::GetFocus();
    int id = focus ? ::GetDlgCtrlID(focus) : 0;
    switch (key) {
    case VK_RETURN:
    case VK_SPACE: {
        bool enter = key == VK_RETURN;
        if (id >= IDC_FONT_SLOT_FIRST && id < IDC_FONT_SLOT_FIRST + 4) {
            ChooseSlot(id - IDC_FONT_SLOT_FIRST);
            if (enter) EndDialog(IDOK);
        } else if (id >= IDC_FONT_SIZE_FIRST && id < IDC_FONT_SIZE_FIRST + 4) {
            ChooseSize(id - IDC_FONT_SIZE_FIRST);
            if (enter) EndDialog(IDOK);
        } else if (id == IDC_FONT_BOLD) {
            if (enter) {
                EndDialog(IDOK);
            } else {
                int checked = ::IsDlgButtonChecked(m_hWnd, IDC_FONT_BOLD) != BST_CHECKED;
                ::CheckDlgButton(m_hWnd, IDC_FONT_BOLD, checked ? BST_CHECKED : BST_UNCHECKED);
                ChooseBold(checked);
            }
        } else if (id == IDOK || id == IDCANCEL) {
            EndDialog(id);
        }
        return TRUE;
    }
    case VK_LEFT:
    case VK_RIGHT:
        if (id == IDOK || id == IDCANCEL) {
            ::SetFocus(::GetDlgItem(m_hWnd, id == IDOK ? IDCANCEL : IDOK));
            return TRUE;
        }
        break;
    case VK_UP:
    case VK_DOWN:
        return TRUE;
    default:
        break;
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CMultiFontDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PP_ERROR_DIALOG || message == WM_PP_CLOSE_DIALOG) {
        EndDialog(message == WM_PP_ERROR_DIALOG ? 100 : 101);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
