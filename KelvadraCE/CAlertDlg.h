// The editor's one message dialog: a language text with the buttons and icon a message-box style asks
// for, sized to its text.
#pragma once
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"
#include "classlib/CString.h"

class CAlertDlg : public CDialog {
public:
    CAlertDlg();

    // Results of the buttons.
    static constexpr INT_PTR kOk = 1, kCancel = 2, kNo = 7;

    // Chooses the icon and the buttons from the style (MB_ values) and keeps the text.
    void SetMessage(const CString& text, UINT style);
    void SetOwnerView(CWnd* view) { m_ownerView = view; }
    HICON Icon() const { return m_icon; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnDestroy() override;

private:
    void Arrange();

    CString m_text;
    UINT m_buttons = 0;
    HICON m_icon = nullptr;
    CWnd* m_ownerView = nullptr;
    CFont m_font;
};
