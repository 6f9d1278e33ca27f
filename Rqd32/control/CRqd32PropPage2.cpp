#include "Rqd32/control/CRqd32PropPage2.h"

#include "Rqd32/control/resource.h"

CRqd32PropPage2::CRqd32PropPage2() : COlePropertyPage(IDD_RQD32_PPG2, IDS_PPG2_CAPTION) {}

IUnknown* CRqd32PropPage2::CreateObject() { return static_cast<IPropertyPage*>(new CRqd32PropPage2()); }

void CRqd32PropPage2::DoDataExchange(CDataExchange* dx) {
    DDP_Text(dx, IDC_PPG_LINE_SIZE, m_drawLinePoint, L"DrawLinePoint");
    DDX_Text(dx, IDC_PPG_LINE_SIZE, m_drawLinePoint);
    DDV_MinMaxShort(dx, m_drawLinePoint, 1, 10);
    DDP_Check(dx, IDC_PPG_OUT_LONG_NAME, m_dispOutLongName, L"DispOutLongName");
    DDX_Check(dx, IDC_PPG_OUT_LONG_NAME, m_dispOutLongName);
    DDP_Check(dx, IDC_PPG_TOP_FRAME, m_dispTopSideFrame, L"DispTopSideFrame");
    DDX_Check(dx, IDC_PPG_TOP_FRAME, m_dispTopSideFrame);
    // The box is labelled with the relay names' display, so it shows and sets that property.
    DDP_Check(dx, IDC_PPG_RELAY_NAME, m_dispRelayName, L"DispRelayName");
    DDX_Check(dx, IDC_PPG_RELAY_NAME, m_dispRelayName);
}
