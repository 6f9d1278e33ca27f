#include "VpxMain/base/CQvPpMessageBox.h"

#include "VpxMain/res/resource.h"
#include "shared/Foreground.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/PendantMessages.h"

namespace {

struct ModeLook {
    int mode;
    bool errorIcon, informationIcon, ok;
    int text, japaneseText;
};

// What each mode shows; the second text number is the Japanese one where the wording differs.
constexpr ModeLook kLooks[] = {
    {1, false, true, true, 2042, 2042},        {2, true, false, false, 2043, 2043},
    {3, false, true, true, 2201, 2201},        {0x1001, true, false, false, 3034, 3035},
    {0x1002, false, false, false, 3043, 3044}, {0x1004, true, false, false, 2201, 2201},
    {0x1005, true, false, false, 3034, 3035},  {0x1006, true, false, false, 3034, 3035},
    {0x1007, true, false, false, 3034, 3035},  {0x1008, true, false, false, 3034, 3035},
};

const ModeLook* FindLook(int mode) {
    for (const ModeLook& look : kLooks)
        if (look.mode == mode) return &look;
    return nullptr;
}

void Show(CWnd* dialog, int id, bool show) {
    if (HWND item = ::GetDlgItem(dialog->m_hWnd, id)) ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

} // namespace

CQvPpMessageBox::CQvPpMessageBox(CWnd* parent) : CDialog(IDD_QV_PP_MESSAGEBOX, parent) {}

CQvPpMessageBox::~CQvPpMessageBox() { delete m_font; }

bool CQvPpMessageBox::IsLocked() const {
    // Mode 2 ("cycle the power") cannot be closed either: Alt+F4 and WM_CLOSE end in OnCancel.
    return m_mode == 2 || m_mode == 0x1001 || m_mode == 0x1002 || (m_mode >= 0x1004 && m_mode <= 0x1008);
}

BOOL CQvPpMessageBox::OnInitDialog() {
    CDialog::OnInitDialog();
    BringToFront(m_hWnd);
    const ModeLook* look = FindLook(m_mode);
    if (!look) return TRUE;
    Show(this, IDC_PP_ICON_ERROR, look->errorIcon);
    Show(this, IDC_PP_ICON_INFORMATION, look->informationIcon);
    Show(this, IDOK, look->ok);
    CQvLanguage language;
    if (m_mode == 1 || m_mode == 2 || m_mode == 3) {
        CString face;
        language.GetFontName(face);
        m_font = new CFont;
        if (m_font->CreatePointFont(130, face)) {
            SetFont(*m_font);
            for (int id : {IDC_PP_MESSAGE_TEXT, IDOK, IDCANCEL})
                ::SendDlgItemMessageW(m_hWnd, id, WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(*m_font)), TRUE);
        }
        SetWindowText(L"Pendant Information");
    }
    int text = language.GetLanguageId() == 0 ? look->japaneseText : look->text;
    SetDlgItemText(IDC_PP_MESSAGE_TEXT, language.GetLanguageText(text));
    return TRUE;
}

void CQvPpMessageBox::OnOK() {
    if (!IsLocked()) CDialog::OnOK();
}

void CQvPpMessageBox::OnCancel() {
    if (!IsLocked()) CDialog::OnCancel();
}

BOOL CQvPpMessageBox::PreTranslateMessage(MSG* msg) {
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        if (!IsClosable()) return TRUE;
        break;
    default:
        break;
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CQvPpMessageBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PP_ERROR_DIALOG) {
        EndDialog(kEndedByError);
        return 0;
    }
    if (message == WM_PP_CLOSE_DIALOG) {
        EndDialog(kEndedByRequest);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CQvPpMessageBox::OnDestroy() {
    CDialog::OnDestroy();
    delete m_font;
    m_font = nullptr;
}
