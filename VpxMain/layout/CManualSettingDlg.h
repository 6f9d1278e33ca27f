// Asks which operation to run on the manual menu file: load it from the memory stick, save it there, or
// delete the one in use. Choosing ends the dialog with OK; the caller reads the operation.
#pragma once

#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

class CManualSettingDlg : public CDialog {
public:
    enum Operation { kNone = -1, kLoad = 1, kSave = 2, kDelete = 3 };

    explicit CManualSettingDlg(CWnd* parent = nullptr);
    int GetOperation() const { return m_operation; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    void OnDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Choose(int operation);

    CFont m_font;
    int32_t m_operation = kNone;
};
