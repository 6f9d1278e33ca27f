#include "VpxMain/app/CMyCommandLineInfo.h"

#include "VpxMain/app/portable/SwitchScan.h"

void CMyCommandLineInfo::ParseParam(const wchar_t* param, BOOL flag, BOOL last) {
    CCommandLineInfo::ParseParam(param, flag, last);
    if (!flag) return;
    std::u16string name = m_controllerName.ToUtf16();
    ApplyFlagToken(CString(param).ToUtf16(), m_offline, name);
    m_controllerName = CString::FromUtf16(name);
}
