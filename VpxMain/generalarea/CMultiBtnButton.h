// One push button of the general area's button bar. Push buttons take no control colours, so the
// button draws itself (the dialog reflects WM_DRAWITEM to it): the focused enabled button white on
// 0xC84632, the others as raised buttons.
#pragma once
#include "classlib/CButton.h"

class CMultiBtnButton : public CButton {
public:
    static constexpr COLORREF kFocusFace = 0xC84632;
    static constexpr COLORREF kFocusText = 0xFFFFFF;

    void DrawItem(DRAWITEMSTRUCT* item) override;
};
