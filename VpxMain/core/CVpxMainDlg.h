// The main dialog: the pendant screen under its strip of switch buttons.
#pragma once
#include "classlib/CDialog.h"

class CVpxMainDlg : public CDialog {
public:
    CVpxMainDlg();

    BOOL OnInitDialog() override;
    void ExitProgram();

protected:
    void OnClose() override;
};
