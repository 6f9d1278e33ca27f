#include "VpxMain/displaysettings/CSizeDlg.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/res/DisplaySettingsResource.h"
#include "VpxMain/res/MessageResource.h"
#include "VpxMain/res/resource.h"
#include "classlib/CDC.h"
#include "classlib/LayoutScale.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"
#include "ui/base/portable/PendantMessages.h"

namespace {

constexpr int kTargets = 3;
constexpr int kSizes = 4;
constexpr wchar_t kSample[] = L"ABCDE";
// The sample buttons' cell: four side by side below the target buttons.
constexpr int kSampleWidth = 130;
constexpr int kSampleHeight = 70;

void Place(HWND dialog, int id, int x, int y, int width, int height) {
    ::MoveWindow(::GetDlgItem(dialog, id), x, y, width, height, TRUE);
}

} // namespace

CSizeDlg::CSizeDlg(CWnd* parent) : CDialog(IDD_SIZE, parent) {}

void CSizeDlg::SetSizes(const int sizes[3]) {
    for (int i = 0; i < kTargets; ++i) m_sizes[i] = sizes[i];
    if (m_target >= 0 && m_target < kTargets) m_size = m_sizes[m_target];
}

void CSizeDlg::SetBoldFlags(const int bolds[3]) {
    for (int i = 0; i < kTargets; ++i) m_bolds[i] = bolds[i];
    if (m_target >= 0 && m_target < kTargets) m_bold = m_bolds[m_target];
}

BOOL CSizeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CString caption;
    caption.LoadString(IDS_PENDANT_WINDOW);
    SetWindowText(caption);
    CQvLanguage language;
    CString face;
    language.GetFontName(face);
    m_font.CreatePointFont(130, face.IsEmpty() ? L"MS Gothic" : face.GetString());
    for (int id : {IDC_SIZE_HEADING, IDC_SIZE_TARGET_FIRST, IDC_SIZE_TARGET_FIRST + 1,
                   IDC_SIZE_TARGET_FIRST + 2, IDC_SIZE_BOLD, IDCANCEL})
        ::SendMessageW(::GetDlgItem(m_hWnd, id), WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(m_font)), FALSE);
    m_captionText = language.GetLanguageText(IDS_SIZE_CHOOSE);
    const int targetTexts[kTargets] = {IDS_SIZE_MAIN_MENU, IDS_SIZE_PULLDOWN, IDS_SIZE_INST_LIST};
    for (int i = 0; i < kTargets; ++i) {
        ::SetDlgItemTextW(m_hWnd, IDC_SIZE_TARGET_FIRST + i, language.GetLanguageText(targetTexts[i]));
        Place(m_hWnd, IDC_SIZE_TARGET_FIRST + i, 10 + 135 * i, 35, 130, 40);
    }
    ::SetDlgItemTextW(m_hWnd, IDC_SIZE_BOLD, language.GetLanguageText(IDS_BOLD_TYPE));
    ::SetDlgItemTextW(m_hWnd, IDCANCEL, language.GetLanguageText(IDS_ALERT_CANCEL));
    Place(m_hWnd, IDC_SIZE_HEADING, 10, 8, 510, 22);
    Place(m_hWnd, IDCANCEL, 425, 35, 100, 40);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SIZE_FIRST), FALSE);

    Place(m_hWnd, IDC_SIZE_FIRST, 0, 82, kSampleWidth, kSampleHeight);
    Place(m_hWnd, IDC_SIZE_FIRST + 1, kSampleWidth, 82, kSampleWidth, kSampleHeight);
    RECT client{};
    ::GetClientRect(::GetDlgItem(m_hWnd, IDC_SIZE_FIRST + 1), &client);
    int w = client.right, h = client.bottom;
    for (int i = 0; i < kSizes; ++i) m_samples[i] = {w * i, 82, w * i + w, 82 + h};
    Place(m_hWnd, IDC_SIZE_FIRST + 2, m_samples[2].left + w / 6, 82 + h / 6, w - 2 * (w / 6),
          h - 2 * (h / 6));
    Place(m_hWnd, IDC_SIZE_FIRST + 3, m_samples[3].left + w / 4, 82 + h / 4, w - 2 * (w / 4),
          h - 2 * (h / 4));
    // The check box sits on the blank Special Large button.
    HWND bold = ::GetDlgItem(m_hWnd, IDC_SIZE_BOLD);
    RECT boldRect{};
    ::GetWindowRect(bold, &boldRect);
    ::SetWindowPos(bold, HWND_TOP, 10, 110, boldRect.right - boldRect.left, boldRect.bottom - boldRect.top,
                   0);

    UpdateSampleFonts();
    RECT at{};
    ::GetWindowRect(m_hWnd, &at);
    MoveFramedWindow(m_hWnd, at.left, at.top, 535, 195, false);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    CenterWindow();
    WriteControls();
    m_arrowHeld = 0;
    return TRUE;
}

void CSizeDlg::UpdateSampleFonts() {
    for (int i = 0; i < kSizes; ++i) {
        LOGFONTW lf;
        MakeLogFont(&lf, L"MS Gothic", GetFontPointSize(static_cast<uint8_t>(i)), m_bold);
        CFont font;
        font.CreatePointFontIndirect(&lf);
        HWND button = ::GetDlgItem(m_hWnd, IDC_SIZE_FIRST + i);
        ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(font)), TRUE);
        // The button holds the new font before the old one goes.
        m_sampleFonts[i].Attach(font.Detach());
        ::SetWindowTextW(button, i == 0 ? L"" : kSample);
    }
}

void CSizeDlg::ReadControls() {
    m_captionText = [&] {
        wchar_t text[256] = {};
        ::GetDlgItemTextW(m_hWnd, IDC_SIZE_HEADING, text, 256);
        return CString(text);
    }();
    m_bold = ::IsDlgButtonChecked(m_hWnd, IDC_SIZE_BOLD) == BST_CHECKED;
    m_target = -1;
    for (int i = 0; i < kTargets; ++i)
        if (::IsDlgButtonChecked(m_hWnd, IDC_SIZE_TARGET_FIRST + i) == BST_CHECKED) m_target = i;
    m_size = -1;
    for (int i = 0; i < kSizes; ++i)
        if (::IsDlgButtonChecked(m_hWnd, IDC_SIZE_FIRST + i) == BST_CHECKED) m_size = i;
}

void CSizeDlg::WriteControls() {
    ::SetDlgItemTextW(m_hWnd, IDC_SIZE_HEADING, m_captionText);
    ::CheckDlgButton(m_hWnd, IDC_SIZE_BOLD, m_bold ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < kTargets; ++i)
        ::CheckDlgButton(m_hWnd, IDC_SIZE_TARGET_FIRST + i, i == m_target ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < kSizes; ++i)
        ::CheckDlgButton(m_hWnd, IDC_SIZE_FIRST + i, i == m_size ? BST_CHECKED : BST_UNCHECKED);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CSizeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (id == IDCANCEL) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (HIWORD(wParam) != BN_CLICKED) return TRUE;
    ReadControls();
    if (id >= IDC_SIZE_TARGET_FIRST && id < IDC_SIZE_TARGET_FIRST + kTargets) {
        int bold = m_bold;
        m_size = m_sizes[m_target];
        m_bold = m_bolds[m_target];
        if (bold != m_bold) UpdateSampleFonts();
        WriteControls();
        return TRUE;
    }
    if (id == IDC_SIZE_BOLD) {
        UpdateSampleFonts();
        return TRUE;
    }
    if (id >= IDC_SIZE_FIRST && id < IDC_SIZE_FIRST + kSizes) {
        // Moving onto a size with the arrow keys only previews it.
        if (!m_arrowHeld) {
            ReadControls();
            EndDialog(IDOK);
        }
        return TRUE;
    }
    return TRUE;
}

void CSizeDlg::OnPaint() {
    CPaintDC paint(this);
    for (int i = 2; i < kSizes; ++i)
        ::FillRect(paint.GetSafeHdc(), &m_samples[i], static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

HBRUSH CSizeDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) {
    int id = wnd && wnd->m_hWnd ? ::GetDlgCtrlID(wnd->m_hWnd) : 0;
    if (m_target >= 0 && id == IDC_SIZE_TARGET_FIRST + m_target) {
        ::SetTextColor(dc->GetSafeHdc(), RGB(0xFF, 0xFF, 0xFF));
        ::SetBkColor(dc->GetSafeHdc(), RGB(40, 50, 150));
        return m_selectedBrush;
    }
    if (id >= IDC_SIZE_FIRST && id < IDC_SIZE_FIRST + kSizes)
        ::SetTextColor(dc->GetSafeHdc(), RGB(10, 15, 90));
    return CDialog::OnCtlColor(dc, wnd, ctlType);
}

void CSizeDlg::OnDestroy() {
    CDialog::OnDestroy();
    for (CFont& font : m_sampleFonts) font.DeleteObject();
}

BOOL CSizeDlg::PreTranslateMessage(MSG* msg) {
    bool down = msg->message == WM_KEYDOWN;
    if (down || msg->message == WM_KEYUP) {
        switch (msg->wParam) {
        case VK_UP:
        case VK_DOWN:
            return TRUE;
        case VK_LEFT:
        case VK_RIGHT:
            m_arrowHeld = down ? 1 : 0;
            break;
        default:
            break;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CSizeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PP_ERROR_DIALOG || message == WM_PP_CLOSE_DIALOG) {
        EndDialog(message == WM_PP_ERROR_DIALOG ? 100 : 101);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
