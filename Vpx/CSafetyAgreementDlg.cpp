/*
 * Fills the dialog with Japanese or English words, English standing for every language that is not
 * Japanese, and reads the agreement text from the matching file. OnInitDialog sets the caption and
 * the buttons before it loads the text. The answer is the dialog's result: IDOK for agree,
 * IDCANCEL for disagree. When the file cannot be opened, a message appears and the dialog stays
 * open with its title and contents unchanged.
 */
#include "Vpx/CSafetyAgreementDlg.h"

#include "Vpx/portable/AgreementText.h"
#include "Vpx/res/resource.h"
#include "classlib/AfxResource.h"
#include "classlib/CFile.h"
#include "classlib/ModalHook.h"

#include <algorithm>

namespace {

struct AgreementWords {
    const wchar_t* caption;
    const wchar_t* agree;
    const wchar_t* disagree;
    const wchar_t* file;
};
constexpr AgreementWords kJapanese = {L"安全上の注意事項", L"同意する。", L"同意しない。",
                                      L"Safety_Agreement_jp.txt"};
constexpr AgreementWords kEnglish = {L"Safety Precautions", L"agree", L"disagree",
                                     L"Safety_Agreement_us.txt"};

// Bounds the memory taken for the file: 1 << 20 is 1,048,576 bytes, and a longer file is cut
// there.
constexpr size_t kMostAgreementBytes = 1 << 20;

} // namespace

CSafetyAgreementDlg::CSafetyAgreementDlg(LANGID language, CWnd* parent)
    : CDialog(IDD_SAFETY_AGREEMENT, parent), m_language(language) {
    // Windows paints with this brush after OnCtlColor has returned, so it has to live as long as
    // the dialog.
    m_white.CreateSolidBrush(RGB(255, 255, 255));
}

bool CSafetyAgreementDlg::UsesJapanese() const { return IsJapaneseLanguage(m_language); }

CString CSafetyAgreementDlg::AgreementFile() const {
    // From the program folder, never the current directory: a file planted there is not shown.
    return AfxGetModuleFolder() + (UsesJapanese() ? kJapanese : kEnglish).file;
}

BOOL CSafetyAgreementDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const AgreementWords& words = UsesJapanese() ? kJapanese : kEnglish;
    SetWindowText(words.caption);
    SetDlgItemText(IDC_AGREE, words.agree);
    SetDlgItemText(IDC_DISAGREE, words.disagree);
    LoadAgreementText(m_language);
    // The focus on "agree" rather than in the text, which would show all of it selected.
    GetDlgItem(IDC_AGREE)->SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to its own default.
    return FALSE;
}

void CSafetyAgreementDlg::LoadAgreementText(LANGID language) {
    // Stored first, because AgreementFile picks the file by m_language.
    m_language = language;
    CFile file;
    if (!file.Open(AgreementFile(), CFile::modeRead | CFile::shareDenyWrite)) {
        AfxMessageBoxOwned(m_hWnd, L"txtfile open error!!", nullptr, MB_OK);
        return;
    }
    std::string content(static_cast<size_t>(std::min<uint64_t>(file.GetLength(), kMostAgreementBytes)), '\0');
    // Shrinks the buffer to the bytes really read, so that a short read leaves no zero bytes at
    // the end.
    content.resize(file.Read(content.data(), static_cast<unsigned>(content.size())));
    AgreementText text = ReadAgreementText(content);
    // The file's bytes are taken to be in the system's ANSI code page.
    SetDlgItemText(IDC_AGREEMENT_TITLE, CString::FromCodePage(text.title.c_str(), -1, CP_ACP));
    SetDlgItemText(IDC_AGREEMENT_CONTENTS, CString::FromCodePage(text.contents.c_str(), -1, CP_ACP));
}

BOOL CSafetyAgreementDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_AGREE:
        EndDialog(IDOK);
        return TRUE;
    case IDC_DISAGREE:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

HBRUSH CSafetyAgreementDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) {
    // The contents are read-only, so the edit box asks as a static control does.
    if (wnd && wnd->GetDlgCtrlID() == IDC_AGREEMENT_CONTENTS) {
        // The background colour covers the area behind the characters and the returned brush the
        // rest of the box, so both have to be white.
        dc->SetBkColor(RGB(255, 255, 255));
        return m_white;
    }
    return CDialog::OnCtlColor(dc, wnd, ctlType);
}
