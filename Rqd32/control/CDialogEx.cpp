/*
 * Gives dialogs a font built from the application's font name and fills their texts by language
 * text id. The dialog owns the font from OnInitDialog until OnDestroy, or the destructor if that
 * did not run.
 */
#include "Rqd32/control/CDialogEx.h"

#include "Rqd32/control/CRqd32App.h"
#include "Rqd32/control/ControlUtil.h"
#include "classlib/AfxResource.h"

#include <string>

CDialogEx::~CDialogEx() {
    if (m_font) ::DeleteObject(m_font);
}

BOOL CDialogEx::OnInitDialog() {
    CDialog::OnInitDialog();
    CRqd32App* app = Rqd32App();
    // Frees the font of an earlier run if the dialog is initialised again.
    if (m_font) ::DeleteObject(m_font);
    m_font = CreateDialogFont(app ? app->GetFontName().GetString() : L"");
    SetFont(m_font);
    // Reaches direct children only; they borrow the handle, so it must outlive their use.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    if (m_pParentWnd && m_pParentWnd->m_hWnd)
        CenterWindowOn(this, m_pParentWnd);
    else
        CenterWindow();
    return TRUE;
}

void CDialogEx::OnDestroy() {
    if (m_font) ::DeleteObject(m_font);
    // Without this the destructor would delete the same handle again.
    m_font = nullptr;
    CDialog::OnDestroy();
}

CString CDialogEx::LanguageText(uint16_t textId) {
    CRqd32App* app = Rqd32App();
    return app ? app->LookupLanguageText(textId) : CString();
}

void CDialogEx::SetLanguageText(int controlId, uint16_t textId) {
    const CString text = LanguageText(textId);
    if (controlId == 0)
        SetWindowText(text);
    else
        SetDlgItemText(controlId, text);
}

CString CDialogEx::ItemText(int controlId) const {
    HWND item = ::GetDlgItem(m_hWnd, controlId);
    const int n = item ? ::GetWindowTextLengthW(item) : 0;
    if (n <= 0) return CString();
    // The extra place is for the terminating zero, and resize then trims to the count really
    // copied.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(item, text.data(), n + 1)));
    return CString(text.c_str());
}

CString CDialogEx::ResourceText(UINT id) {
    // Longer strings are cut to 127 characters; a failed load leaves the zeroed buffer, hence an
    // empty text.
    wchar_t text[128] = {};
    ::LoadStringW(AfxGetResourceHandle(), id, text, 128);
    return CString(text);
}
