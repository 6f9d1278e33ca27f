// The control's first property page: access level, automatic change mode and the behaviour switches.
#pragma once
#include "classlib/COlePropertyPage.h"

// {3D5D4EA6-299E-4E55-970C-D0A7090ECAB1}
inline constexpr GUID CLSID_Rqd32PropPage = {
    0x3D5D4EA6, 0x299E, 0x4E55, {0x97, 0x0C, 0xD0, 0xA7, 0x09, 0x0E, 0xCA, 0xB1}};

class CRqd32PropPage : public COlePropertyPage {
public:
    CRqd32PropPage();
    static IUnknown* CreateObject();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    int m_accessLevel = 0;
    int m_autoAltMode = 0;
    int m_autoAltCheck = 0;
    int m_autoTempFileOutput = 0;
    int m_autoSaveRelayName = 0;
    int m_dispRelayRefOutLineNo = 0;
};
