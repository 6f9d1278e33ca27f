// What the application's command line says. CWinApp::ParseCommandLine splits the line by the system's
// rules (CommandLineToArgvW) and calls ParseParam for each argument after the program name.
#pragma once
#include "classlib/CObject.h"
#include "classlib/CString.h"

class CCommandLineInfo : public CObject {
public:
    enum AppCommand { FileNew, FileOpen, FileNothing };

    // param: the argument, without its "/" or "-" when flag is true; last: the final argument.
    virtual void ParseParam(const wchar_t* param, BOOL flag, BOOL last);

    CString m_strFileName;
    AppCommand m_nShellCommand = FileNew;
};
