// The pendant's alerts and questions on the confirmation dialog. In alert modes 1 to 5 it is a modal
// message or question built from language texts (IDOK for the first button, IDCANCEL for the second or
// Esc); with the REMOTE check (type bit 0x10) the question is only offered while the mode switch is at
// REMOTE, watched every 70 ms. In mode 0 its creator fills it and it reports its buttons to the owner
// with WM_PP_ALERT_CLOSED, staying open until the owner destroys it.
#pragma once
#include "VpxMain/input/CInputConfirm.h"
#include "VpxMain/link/LinkRoles.h"
#include "classlib/CGdiObject.h"

#include <memory>

class CAlertDlg : public CInputConfirm {
public:
    // modeSwitch: the link's mode switch, which the alert that asks for REMOTE watches and holds.
    CAlertDlg(CWnd* owner, ILinkModeSwitch& modeSwitch);

    void SetMessageId(int textId) { m_messageId = textId; }
    void SetType(int type) { m_type = type; }
    int GetType() const { return m_type; }
    // Mode 4: the line number, 0 for none.
    void SetValue(int32_t value) { m_value = value; }

    BOOL PreTranslateMessage(MSG* msg) override;

    static constexpr UINT_PTR kRemoteTimer = 23;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    // Mode 0: tells the owner which button the operator chose.
    virtual void ReportButton(int id);

private:
    int Mode() const { return m_type & 0x0F; }
    void ShowRemoteState(uint8_t position);

    int32_t m_type = 0;
    std::unique_ptr<CFont> m_ownFont;
    int32_t m_messageId = 0;
    int32_t m_value = 0;
    ILinkModeSwitch& m_modeSwitch;
    uint8_t m_lastPosition = 0;
};
