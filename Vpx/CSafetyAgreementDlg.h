// The safety precautions the operator has to agree to before the launcher opens: title and text from
// the agreement file of the system's language beside the program, "agree" or "disagree".
#pragma once
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

class CSafetyAgreementDlg : public CDialog {
public:
    explicit CSafetyAgreementDlg(LANGID language, CWnd* parent = nullptr);

    // Reads the language's agreement file into the title and the contents; tells the operator when the
    // file cannot be opened.
    void LoadAgreementText(LANGID language);
    bool UsesJapanese() const;
    // The file of the language, beside the program.
    CString AgreementFile() const;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) override;

private:
    LANGID m_language;
    CBrush m_white;
};
