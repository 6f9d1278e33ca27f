// The about box and the version dialog: the program's icon, name and version on template 100.
#pragma once
#include "classlib/CDialog.h"

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* owner = nullptr);
    BOOL OnInitDialog() override;
};
