// The control's second property page: the display properties (line width, long OUT names, matrix frame,
// relay names).
#pragma once
#include "classlib/COlePropertyPage.h"

// {A4CFD604-00D2-11D2-94F1-00C04FCD1064}
inline constexpr GUID CLSID_Rqd32PropPage2 = {
    0xA4CFD604, 0x00D2, 0x11D2, {0x94, 0xF1, 0x00, 0xC0, 0x4F, 0xCD, 0x10, 0x64}};

class CRqd32PropPage2 : public COlePropertyPage {
public:
    CRqd32PropPage2();
    static IUnknown* CreateObject();

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    short m_drawLinePoint = 1;
    int m_dispOutLongName = 0;
    int m_dispTopSideFrame = 0;
    int m_dispRelayName = 0;
};
