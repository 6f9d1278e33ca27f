// The operation choice that the held assist key opens: "Disconnect" or "Cancel". The result is 1 when
// "Disconnect" was chosen; the layout window then asks whether to disconnect.
#pragma once
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"
#include "ui/widgets/CBmpButton.h"

#include <memory>

class CAssistDlg : public CDialog {
public:
    explicit CAssistDlg(CWnd* parent = nullptr);

    int GetResult() const { return m_result; }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) override;
    void OnDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CBmpButton m_cancel;
    CBmpButton m_disconnect;
    CBrush m_background{RGB(0x28, 0x32, 0xC8)};
    CBrush m_face{RGB(0xD7, 0xE1, 0xFF)};
    std::unique_ptr<CFont> m_font;
    int32_t m_result = 0;
};
