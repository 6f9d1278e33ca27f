// The division-pattern dialog: the seven patterns as a combo box, as picture buttons and in a preview.
// OK ends with 1 and the preview's pattern is the choice; Cancel ends with 2.
#pragma once
#include "VpxMain/generalarea/CMultiSampleLayout.h"
#include "classlib/CButton.h"
#include "classlib/CComboBox.h"
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

#include <string>

class CMultiLayoutDlg : public CDialog {
public:
    explicit CMultiLayoutDlg(CWnd* parent = nullptr);

    void SetMode(int mode) { m_mode = mode; }
    void SetPattern(int pattern) { m_preview.SetPattern(pattern); }
    int GetPattern() const { return m_preview.GetPattern(); }
    // Stores the face and makes the dialog font again.
    void SetFaceName(const wchar_t* face);

    BOOL PreTranslateMessage(MSG* msg) override;

    // A pattern button that draws its pattern's divider lines over every look the button takes.
    class CPatternButton : public CButton {
    public:
        int pattern = 0;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    };

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MakeFont();
    void RefreshPatternButtons();
    void ConfirmPattern();
    void ShowPreview(int pattern);

    CComboBox m_combo;
    CMultiSampleLayout m_preview;
    CPatternButton m_buttons[7];
    int32_t m_mode = 1;
    CFont m_font;
    std::wstring m_face = L"MS Gothic";
    int32_t m_keyArmed = 0;
    // The pattern the buttons show: the preview's once a choice is confirmed, so that browsing the combo
    // box moves only the preview.
    int32_t m_buttonPattern = 0;
};
