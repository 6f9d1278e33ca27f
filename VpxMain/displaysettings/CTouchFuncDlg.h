// The touch-operation dialog: ENABLE/DISABLE for the controller's touch operations, the job cursor
// movement, the numeric keypad and the error dialog. It shows what the controller last sent and, on OK,
// sends the settings back when they changed.
#pragma once
#include "VpxMain/displaysettings/portable/TouchSettingsRules.h"
#include "classlib/CComboBox.h"
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"
#include "ui/widgets/CFlatButton.h"

class CTouchFuncDlg : public CDialog {
public:
    explicit CTouchFuncDlg(CWnd* owner = nullptr);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LayoutControls();
    void LoadSettings();
    void SaveSettings();
    void OnPairButton(int id);
    int PairIndex(int id) const; // -1 when id is no pair button
    HWND ControlAt(int row, int column) const;
    bool FocusedAt(int* row, int* column) const;

    CWnd* m_owner;
    int32_t m_labelWidth = 0;
    int32_t m_longestLabel = 0;
    int32_t m_rememberRight = 0;
    int32_t m_savedSelection = 0;
    CFont m_font;
    CFlatButton m_pairs[14];
    CComboBox m_list;
    TouchValues m_read;
};
