/*
 * Takes the first non-flag argument as the file to open.
 */
#include "classlib/CCommandLineInfo.h"

void CCommandLineInfo::ParseParam(const wchar_t* param, BOOL flag, BOOL) {
    if (!flag && m_strFileName.IsEmpty()) {
        m_strFileName = param;
        m_nShellCommand = FileOpen;
    }
}
