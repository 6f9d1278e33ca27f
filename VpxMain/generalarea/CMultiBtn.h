// The dialog of the general area's button bar (dialog 2008): four push buttons that the controller
// captions with QV_BTN_INFO_DATA_CODE. A press posts the button's code to the general-area manager,
// which passes it to the layout window and so to the controller. Keys reach the buttons through
// PreTranslateMessage: Left and Right move between the enabled buttons, Enter sends on its release,
// the pendant-wide keys go to the manager.
#pragma once
#include "VpxMain/generalarea/CMultiBtnButton.h"
#include "VpxMain/generalarea/portable/GeneralAreaRules.h"
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

#include <memory>
#include <string>

class CMultiMng;

class CMultiBtn : public CDialog {
public:
    explicit CMultiBtn(CMultiMng* manager);
    ~CMultiBtn() override;

    struct Button {
        CRect rect;
        std::wstring caption;
        uint16_t code = 0;
        int id = 0;
        int enabled = 0;
    };

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnSetFont(CFont* font);
    // Captions the buttons from the record; 1 when at least one button got a caption. Null clears them.
    int SetButtons(const uint8_t* record);
    void ClearButtons();
    // Rows the buttons over the frame's client rectangle shrunk by 4 pixels.
    void LayoutButtons();
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    int HasEnabledButtonForCode(uint16_t code) const;
    int FocusFirstEnabled(int flag);
    void PostButtonCode(int index);
    void SetFontRebuild(int value) { m_fontRebuild = value; }
    const Button& GetButton(int index) const { return m_records[index & 3]; }
    int GetLastPressed() const { return m_lastPressed; }

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int IndexOfWindow(HWND window) const;
    void MoveFocus(int from, int step);

    CMultiMng* m_manager;
    CMultiBtnButton m_buttons[4];
    Button m_records[4];
    int m_lastPressed = -1;
    std::unique_ptr<CFont> m_font;
    int m_fontRebuild = 0;
    int m_mode = 1;
};
