// The pendant's question box (dialog 2022): up to four centred text lines over up to three buttons,
// answered with Enter, Esc or a button. It lives as a child of the main window for the controller's
// confirmation request, and it is the base of the pendant's own alerts and questions, which run it
// modally. An answer goes to the owner as WM_PP_INPUT_RESULT with the end code of the button (2109 0,
// 2110 2, 2111 3, Esc 1).
#pragma once
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/input/CInputStatic.h"
#include "VpxMain/input/portable/CInputDataMng.h"
#include "classlib/CButton.h"
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

class CInputConfirm : public CDialog {
public:
    explicit CInputConfirm(CWnd* owner = nullptr);

    void SetOwner(HWND owner) { m_owner = owner; }
    HWND GetOwner() const { return m_owner; }
    // One font for the four lines and the three buttons.
    void SetDialogFont(HFONT font);
    // Item 1-4 a text line, 10 the caption of button 2109, 11 that of 2110, from a language text, shown
    // or hidden with the show command; any other item changes nothing.
    void SetItemText(int item, int textId, int showCommand = SW_SHOW);
    // The same with a text of the caller's.
    void SetItemString(int item, const wchar_t* text, int showCommand = SW_SHOW);
    // The controller's confirmation request: three lines (a line holding 0x5C on the controller's 9-pixel
    // cells), the three button captions and the button to focus.
    void SetConfirmText(const ConfirmRequestData& request);
    // A line's text with every '&' doubled (0-2).
    const CString& GetLineText(int line) const { return m_lineTexts[line]; }
    int GetFocusButton() const { return m_focusButton; }
    // Places every button that has a caption, shown or hidden.
    void ArrangeButtons();
    // Centre button 2109 or 2110 in the window, keeping its height and top.
    void CenterButton1() { CenterButton(0); }
    void CenterButton2() { CenterButton(1); }
    // As a child of the main window; clears the key arming and makes 2110 the button to focus.
    bool CreateChild();
    void DestroyChild();
    // Shows the dialog and its lines, places and shows the buttons, and centres it in the main window.
    void RecalcLayout(int showCommand);
    void SetRequestValue(int value) { m_requestValue = value; }
    int GetRequestValue() const { return m_requestValue; }
    int IsEmbedded() const { return m_embedded; }
    const InputResult& GetAnswer() const { return m_answer; }

    BOOL PreTranslateMessage(MSG* msg) override;

    static constexpr int kButtonIds[3] = {2109, 2110, 2111};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSetFocus(CWnd* old) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The answer block with the end code, posted to the owner.
    void PostAnswer(uint16_t endCode);
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    // 0, 2 or 3 for the focused button; -1 when the focus is elsewhere.
    int FocusedButtonCode() const;

    CInputStatic m_lines[4];
    CButton m_buttons[3];
    HWND m_owner = nullptr;
    HFONT m_font = nullptr;
    int32_t m_keyArmed = 0;
    int32_t m_embedded = 0;
    int32_t m_focusButton = 2110;
    int32_t m_requestValue = 0;
    InputResult m_answer{};
    CString m_lineTexts[3];

private:
    void CenterButton(int index);
    bool HasCaption(int index) const;
    CBrush m_dialogBrush{RGB(40, 50, 200)};
    CBrush m_lightBrush{RGB(215, 225, 255)};
};
