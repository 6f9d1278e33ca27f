// Shows a ladder line as mnemonic text; a line the edit grid cannot show may be edited here and updated.
#pragma once
#include "KelvadraCE/CDialogEx.h"
#include "classlib/CString.h"

class CRqd32;

class CDlgLineMnemonic : public CDialogEx {
public:
    CDlgLineMnemonic();

    // Before showing: the kind (the view passes 0), the line and the control.
    void Setup(int kind, int line, CRqd32* control);
    bool Succeeded() const { return m_success; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) override;
    void OnDestroy() override;

private:
    void Load();
    void Update();
    void Arrange(int cx, int cy);

    CRqd32* m_control = nullptr;
    int m_kind = 0;
    int m_line = 0;
    bool m_success = true;
};
