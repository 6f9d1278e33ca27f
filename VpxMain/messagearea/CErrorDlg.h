// The controller's error dialog: a borderless dark-blue window over the middle of the pendant screen with
// an icon, the code line, the word-wrapped message, a detail line with inverted characters and one
// acknowledgement button. The button does not close it: the layout window answers the controller, whose
// end record closes it. Modeless; its window exists only while it is open.
#pragma once
#include "VpxMain/messagearea/portable/ErrorLayout.h"
#include "classlib/CDialog.h"
#include "classlib/CStatic.h"
#include "ui/widgets/CFlatButton.h"

#include <cstdint>

class CErrorDlg : public CDialog {
public:
    static constexpr COLORREF kBackColour = 0xA03020;
    static constexpr COLORREF kTextColour = 0xF2F2F2;

    explicit CErrorDlg(CWnd* owner);
    ~CErrorDlg() override;

    // 0 (the record not taken) while open; a null record shows the data already set.
    int Open(const uint8_t* record);
    void Close();
    void SetErrorData(const uint8_t* record);
    void FocusOkButton();
    bool IsOpen() const { return m_open != 0; }

    int IconId() const { return m_iconId; }
    const CString& Title() const { return m_title; }
    const CString& Detail() const { return m_detail; }
    const CString& Message() const { return m_message; }
    const CString& Caption() const { return m_caption; }
    const ErrorDialogLayout& Layout() const { return m_layout; }
    const uint8_t* Marks() const { return m_marks; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type) override;

private:
    void CreateFonts();
    void DeleteFonts();
    void ComputeLayout();
    void PlaceAndShow();
    void DrawTexts(CDC& dc);

    CWnd* m_owner;
    int m_iconId = 504;
    CStatic m_icon;
    CFlatButton m_button;
    int m_open = 0;
    uint8_t m_marks[128] = {};
    CBrush m_backBrush;
    CFont m_titleFont;
    CFont m_detailFont;
    CFont m_messageFont;
    CFont m_buttonFont;
    ErrorDialogLayout m_layout;
    CString m_title;
    CString m_detail;
    CString m_message;
    CString m_caption;
};
