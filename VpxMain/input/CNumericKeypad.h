// The 640 x 170 touch keypad across the bottom of the pendant screen that comes with a value edit. It holds
// no value: digits and commands reach the edit as injected keys, letters are appended to the edit's text,
// and the radix buttons convert the edit's text between hexadecimal, decimal and binary.
#pragma once
#include "VpxMain/input/CInputEdit.h"
#include "VpxMain/input/portable/KeypadRules.h"
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"
#include "ui/widgets/CFlatButton.h"

class CNumericKeypad : public CDialog {
public:
    CNumericKeypad(CWnd* owner, CInputEdit* edit, CWnd* reference);

    void SetFontName(const wchar_t* face) { m_faceName = face ? face : L""; }
    // The window whose top left places the keypad (the layout window), when it was not known at first.
    void SetReferenceWindow(HWND reference) { m_reference = reference; }
    // Before the window is made: the entry's set-up, and the edit's radix.
    void SetInputMode(int16_t dataType, uint16_t attribute, int32_t maxChars, uint32_t scale, double minimum);
    // A hidden child of the reference window (of the owner while none is known), so that it stays in the
    // screen's own stacking above the owner's pane; PlaceWindow and ShowKeypad follow.
    bool CreateKeypad();
    // Shown above its siblings, without taking the activation.
    void ShowKeypad();
    // 640 x 170 at the reference window's left, 311 + 2 x offset below its top.
    void PlaceWindow(int offset);
    // Clear, then Esc: the empty edit cancels at once.
    void CancelInput();
    int32_t GetRadix() const { return m_radix; }
    const KeypadMode& GetMode() const { return m_mode; }
    CFlatButton& Button(int row) { return m_buttons[row]; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) override;
    void OnDestroy() override;

private:
    void SwitchRadix(int32_t radix, bool initial);
    void PressRow(int row);
    void Inject(UINT key);
    void Append(const std::u16string& letter);
    void Clear();
    int RowOfControl(int id) const;

    CFont m_font;
    CString m_faceName;
    CFlatButton m_buttons[kKeypadButtonCount];
    HWND m_owner;
    CInputEdit* m_edit;
    HWND m_reference;
    KeypadMode m_mode;
    int32_t m_radix = RADIX_DEC;
    int32_t m_initialising = 0;
    CBrush m_backBrush{RGB(0, 86, 185)};
    CBrush m_lightBrush{RGB(242, 242, 242)};
};
