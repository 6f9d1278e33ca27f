// Asks what becomes of an edited grid line before the control leaves it: overwrite the stored line,
// insert the grid as a new line, discard the edit, or stay on the line.
#pragma once
#include "Rqd32/control/CDialogEx.h"

class CDlgAltCheck : public CDialogEx {
public:
    enum Result { Overwrite = 0, Discard = 1, Cancel = 2, Insert = 3 };

    explicit CDlgAltCheck(CWnd* parent);

    bool IsOverwrite() const { return m_result == Overwrite; }
    bool IsDiscard() const { return m_result == Discard; }
    bool IsInsert() const { return m_result == Insert; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

private:
    int m_result = Cancel;
};
