// The token parser of the main program's command line: /M0, /M1 and /N<name>.
#pragma once
#include "classlib/CCommandLineInfo.h"

class CMyCommandLineInfo : public CCommandLineInfo {
public:
    CMyCommandLineInfo(int32_t& offline, CString& controllerName)
        : m_offline(offline), m_controllerName(controllerName) {}
    void ParseParam(const wchar_t* param, BOOL flag, BOOL last) override;

private:
    int32_t& m_offline;
    CString& m_controllerName;
};
