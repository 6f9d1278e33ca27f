// The control's alert: a message box of its own, so that the text, the button labels and the font follow
// the pendant's language. One object for the whole module (theAlertDlg), run modally.
#pragma once
#include "classlib/CDialog.h"

class CRqd32AlertDlg : public CDialog {
public:
    CRqd32AlertDlg();
    ~CRqd32AlertDlg() override;

    // The text and the message-box style of the next run; the labels come from the language texts.
    void SetMessage(const wchar_t* text, UINT style);
    // Runs modally over `over` (the control's window, or none); 1 first button, 2 second button or Esc.
    INT_PTR Run(CWnd* over);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnDestroy() override;

private:
    void Layout();

    CString m_message;
    UINT m_buttons = 0; // the style's low 4 bits
    bool m_secondEnabled = false;
    CString m_firstLabel;
    CString m_secondLabel;
    HFONT m_font = nullptr;
    CWnd* m_over = nullptr;
};

extern CRqd32AlertDlg theAlertDlg;
