/*
 * Overrides placement for the second row; box 12 lands at 13w, box 4 at 9w.
 */
#include "VpxMain/input/CInputBit16Dlg.h"

void CInputBit16Dlg::BoxPlace(int i, int w, int h, int& x, int& y) const {
    if (i < 8) {
        CInputBitDlg::BoxPlace(i, w, h, x, y);
        return;
    }
    x = 2 * w * (i - 6) + (i >= 12 ? w : 0);
    y = h + h / 4 + 2;
}
