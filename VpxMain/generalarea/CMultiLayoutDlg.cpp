#include "VpxMain/generalarea/CMultiLayoutDlg.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/generalarea/portable/PatternTables.h"
#include "VpxMain/res/DisplaySettingsResource.h"
#include "VpxMain/res/MessageResource.h"
#include "VpxMain/res/resource.h"
#include "classlib/LayoutScale.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"
#include "ui/base/portable/PendantMessages.h"

#include <cwchar>

namespace {

// The preview's top-left corner is measured from the dialog's outer corner (its frame and caption), its
// bottom-right corner from the client area.
constexpr POINT kPreviewFromWindow{339, 25};
constexpr POINT kPreviewEnd{462, 93};

void DrawDividers(HWND button, int pattern) {
    if (pattern < 0 || pattern >= kPatternCount || !::IsWindowVisible(button)) return;
    HDC dc = ::GetDC(button);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    for (const PatternRect& line : kPatternButtons[pattern].lines) {
        if (!line.left && !line.top && !line.right && !line.bottom) continue;
        ::MoveToEx(dc, line.left, line.top, nullptr);
        ::LineTo(dc, line.right, line.bottom);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(button, dc);
}

void Place(HWND dialog, int id, int x, int y, int width, int height, HFONT font, const wchar_t* text) {
    HWND control = ::GetDlgItem(dialog, id);
    ::MoveWindow(control, x, y, width, height, TRUE);
    if (font) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (text) ::SetWindowTextW(control, text);
}

} // namespace

LRESULT CMultiLayoutDlg::CPatternButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = CButton::WindowProc(message, wParam, lParam);
    switch (message) {
    // The button paints itself outside WM_PAINT too (hot tracking, press, focus, check): the lines
    // follow each of those looks.
    case WM_PAINT:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case BM_SETSTATE:
    case BM_SETCHECK:
    case WM_KEYUP:
        if (m_hWnd) DrawDividers(m_hWnd, pattern);
        break;
    default:
        break;
    }
    return result;
}

CMultiLayoutDlg::CMultiLayoutDlg(CWnd* parent) : CDialog(IDD_MULTI_LAYOUT, parent) { MakeFont(); }

void CMultiLayoutDlg::MakeFont() {
    LOGFONTW lf;
    MakeLogFont(&lf, m_face.c_str(), GetFontPointSize(2), 0);
    m_font.DeleteObject();
    m_font.CreatePointFontIndirect(&lf);
}

void CMultiLayoutDlg::SetFaceName(const wchar_t* face) {
    m_face = face && *face ? face : L"MS Gothic";
    MakeFont();
}

void CMultiLayoutDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_LAYOUT_COMBO, m_combo); }

BOOL CMultiLayoutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_font.GetSafeHandle()) MakeFont();
    HFONT font = m_font;
    CQvLanguage language;
    MoveFramedWindow(m_hWnd, 70, 65, 500, 350, false);
    CString caption;
    caption.LoadString(IDS_PENDANT_WINDOW);
    SetWindowText(caption);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    Place(m_hWnd, IDC_LAYOUT_HEADING, 20, 20, 270, 15, font, language.GetLanguageText(IDS_LAYOUT_CHOOSE));
    Place(m_hWnd, IDC_LAYOUT_COMBO_LABEL, 20, 50, 115, 15, font,
          language.GetLanguageText(IDS_LAYOUT_PATTERN));
    // The arrow is the system's and grows with the display's scaling; the field keeps its width at 96.
    Place(m_hWnd, IDC_LAYOUT_COMBO, 135, 45, 150 + SystemPartGrowth(SM_CXVSCROLL), 150, font, nullptr);
    CString window = language.GetLanguageText(IDS_LAYOUT_WINDOW);
    m_combo.ResetContent();
    for (int i = 0; i < kPatternCount; ++i) {
        wchar_t entry[64];
        std::swprintf(entry, 64, L"%d: %d %ls", i + 1, kPatternButtons[i].windows, window.GetString());
        m_combo.AddString(entry);
    }
    m_combo.SetCurSel(m_preview.GetPattern());
    Place(m_hWnd, IDC_LAYOUT_SEPARATOR, 0, 100, 500, 2, nullptr, nullptr);

    for (int i = 0; i < kPatternCount; ++i) {
        const PatternRect& r = kPatternButtons[i].button;
        wchar_t label[64];
        std::swprintf(label, 64, L"%d %ls", i + 1, window.GetString());
        Place(m_hWnd, IDC_LAYOUT_LABEL_FIRST + i, r.left, r.top - 15, r.right - r.left, 15, font, label);
        m_buttons[i].pattern = i;
        m_buttons[i].SubclassDlgItem(IDC_LAYOUT_PATTERN_FIRST + i, this);
        m_buttons[i].MoveWindow(CRect(r.left, r.top, r.right, r.bottom));
        m_buttons[i].ShowWindow(SW_SHOW);
        m_buttons[i].EnableWindow(TRUE);
        m_buttons[i].SetCheck(i == m_preview.GetPattern() ? BST_CHECKED : BST_UNCHECKED);
    }
    m_buttonPattern = m_preview.GetPattern();
    Place(m_hWnd, IDOK, 100, 280, 100, 30, font, language.GetLanguageText(IDS_ALERT_OK));
    Place(m_hWnd, IDCANCEL, 300, 280, 100, 30, font, language.GetLanguageText(IDS_ALERT_CANCEL));

    if (!m_preview.m_hWnd) {
        // Measured from the window's outer corner, with the frame the layout was drawn for.
        const POINT outer = LayoutFrameOrigin(m_hWnd);
        const RECT preview{outer.x + kPreviewFromWindow.x, outer.y + kPreviewFromWindow.y, kPreviewEnd.x,
                           kPreviewEnd.y};
        m_preview.SetDrawFont(font);
        m_preview.CreatePreview(preview, this);
        ::SetWindowPos(m_preview.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    CenterWindow();
    m_keyArmed = 0;
    ::SetFocus(m_combo.m_hWnd);
    return FALSE;
}

void CMultiLayoutDlg::ConfirmPattern() {
    m_buttonPattern = m_preview.GetPattern();
    RefreshPatternButtons();
}

void CMultiLayoutDlg::RefreshPatternButtons() {
    if (m_mode != 2) return;
    for (int i = 0; i < kPatternCount; ++i) {
        if (!m_buttons[i].m_hWnd) continue;
        m_buttons[i].SetCheck(i == m_buttonPattern ? BST_CHECKED : BST_UNCHECKED);
        ::RedrawWindow(m_buttons[i].m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        DrawDividers(m_buttons[i].m_hWnd, i);
    }
}

void CMultiLayoutDlg::ShowPreview(int pattern) {
    m_preview.SetPattern(pattern);
    if (m_preview.m_hWnd) ::RedrawWindow(m_preview.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CMultiLayoutDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    if (id == IDC_LAYOUT_COMBO) {
        int selection = m_combo.GetCurSel();
        if (code == CBN_SELCHANGE && selection != CB_ERR) {
            ShowPreview(selection);
            Invalidate(FALSE);
        } else if (code == CBN_SELENDOK && selection != CB_ERR) {
            ShowPreview(selection);
            ConfirmPattern();
        }
        return TRUE;
    }
    if (id >= IDC_LAYOUT_PATTERN_FIRST && id < IDC_LAYOUT_PATTERN_FIRST + kPatternCount &&
        code == BN_CLICKED) {
        int pattern = id - IDC_LAYOUT_PATTERN_FIRST;
        ShowPreview(pattern);
        m_combo.SetCurSel(pattern);
        ConfirmPattern();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CMultiLayoutDlg::OnPaint() {
    CDialog::OnPaint();
    RefreshPatternButtons();
}

void CMultiLayoutDlg::OnDestroy() {
    CDialog::OnDestroy();
    if (m_preview.m_hWnd) m_preview.DestroyWindow();
    for (CPatternButton& button : m_buttons)
        if (button.m_hWnd) button.UnsubclassWindow();
}

BOOL CMultiLayoutDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP) return CDialog::PreTranslateMessage(msg);
    HWND focus = ::GetFocus();
    bool onCombo = focus && (focus == m_combo.m_hWnd || ::IsChild(m_combo.m_hWnd, focus));
    HWND ok = ::GetDlgItem(m_hWnd, IDOK);
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    bool onPatternButton = false;
    for (const CPatternButton& button : m_buttons) onPatternButton |= focus && focus == button.m_hWnd;
    UINT key = static_cast<UINT>(msg->wParam);
    if (msg->message == WM_KEYDOWN) {
        switch (key) {
        case VK_TAB:
            RefreshPatternButtons();
            break;
        case VK_RETURN:
        case VK_SPACE:
            if (onCombo) {
                m_keyArmed = 1;
                return TRUE;
            }
            break;
        case VK_ESCAPE:
            return TRUE;
        case VK_LEFT:
        case VK_RIGHT:
            if (onCombo) return TRUE;
            if (focus == ok || focus == cancel) {
                ::SetFocus(focus == ok ? cancel : ok);
                return TRUE;
            }
            break;
        case VK_UP:
        case VK_DOWN:
            if (onPatternButton) return TRUE;
            break;
        default:
            break;
        }
        return CDialog::PreTranslateMessage(msg);
    }
    switch (key) {
    case VK_TAB:
        RefreshPatternButtons();
        break;
    case VK_RETURN:
        if (onCombo && m_keyArmed) {
            m_keyArmed = 0;
            if (m_combo.GetDroppedState()) {
                m_combo.ShowDropDown(false);
                int selection = m_combo.GetCurSel();
                if (selection != CB_ERR) ShowPreview(selection);
                ConfirmPattern();
            } else {
                EndDialog(IDOK);
            }
            return TRUE;
        }
        break;
    case VK_ESCAPE:
        if (onCombo && m_combo.GetDroppedState()) {
            m_combo.ShowDropDown(false);
            m_combo.SetCurSel(m_preview.GetPattern());
            return TRUE;
        }
        EndDialog(IDCANCEL);
        return TRUE;
    case VK_SPACE:
        if (onCombo && m_keyArmed) {
            m_keyArmed = 0;
            if (m_combo.GetDroppedState()) {
                m_combo.ShowDropDown(false);
                int selection = m_combo.GetCurSel();
                if (selection != CB_ERR) ShowPreview(selection);
            } else {
                m_combo.ShowDropDown(true);
            }
            Invalidate(FALSE);
            return TRUE;
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (onCombo || focus == ok || focus == cancel) return TRUE;
        break;
    case VK_UP:
    case VK_DOWN:
        if (onPatternButton) return TRUE;
        break;
    default:
        break;
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CMultiLayoutDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PP_ERROR_DIALOG || message == WM_PP_CLOSE_DIALOG) {
        EndDialog(message == WM_PP_ERROR_DIALOG ? 100 : 101);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
