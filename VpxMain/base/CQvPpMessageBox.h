// The pendant's message box about the controller link: the lost link and how to reconnect, a failed
// disconnection, and the communication-error boxes that the operator cannot close (they end only when
// the layout window ends them or the program ends).
#pragma once
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

class CQvPpMessageBox : public CDialog {
public:
    explicit CQvPpMessageBox(CWnd* parent = nullptr);
    ~CQvPpMessageBox() override;

    // Modes: 1 lost link (OK reconnects), 2 lost link (cycle the power), 3 failed disconnection,
    // 0x1001, 0x1002 and 0x1004 to 0x1008 the communication errors.
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    // True in the modes the operator can close (1 and 3).
    bool IsClosable() const { return m_mode == 1 || m_mode == 3; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    static constexpr INT_PTR kEndedByError = 100;
    static constexpr INT_PTR kEndedByRequest = 101;

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

private:
    // Modes whose box stays until the layout window or the program ends it.
    bool IsLocked() const;
    int m_mode = 1;
    CFont* m_font = nullptr;
};
