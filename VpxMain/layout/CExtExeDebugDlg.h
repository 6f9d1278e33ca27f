// Stands in for the external program named "DEBUG": shows the command line that program would get, so that a
// developer can start it under a debugger, and starts the two connection programs of that debugger.
#pragma once

#include "classlib/CDialog.h"

#include <string>

class CExtExeDebugDlg : public CDialog {
public:
    explicit CExtExeDebugDlg(CWnd* parent = nullptr);
    void SetArgument(std::u16string argument) { m_argument = std::move(argument); }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::u16string m_argument;
};
