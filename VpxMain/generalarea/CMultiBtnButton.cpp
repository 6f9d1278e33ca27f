#include "VpxMain/generalarea/CMultiBtnButton.h"

void CMultiBtnButton::DrawItem(DRAWITEMSTRUCT* item) {
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    bool disabled = (item->itemState & ODS_DISABLED) != 0;
    bool focused = (item->itemState & ODS_FOCUS) != 0 && !disabled;
    bool pushed = (item->itemState & ODS_SELECTED) != 0;
    COLORREF text;
    if (focused) {
        HBRUSH face = ::CreateSolidBrush(kFocusFace);
        ::FillRect(dc, &r, face);
        ::DeleteObject(face);
        text = kFocusText;
    } else {
        ::DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
        text = ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    }
    wchar_t caption[64] = {};
    ::GetWindowTextW(item->hwndItem, caption, 64);
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    COLORREF oldText = ::SetTextColor(dc, text);
    ::DrawTextW(dc, caption, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SetTextColor(dc, oldText);
    ::SetBkMode(dc, oldMode);
}
