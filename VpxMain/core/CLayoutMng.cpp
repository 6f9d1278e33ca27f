#include "VpxMain/core/CLayoutMng.h"

CLayoutMng::CLayoutMng() = default;
CLayoutMng::~CLayoutMng() = default;

BOOL CLayoutMng::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(client, RGB(0, 0, 0));
    return TRUE;
}
