// The 16-bit pattern dialog (2006): two rows of eight boxes, the second row four cells further right;
// the first row holds bits 0 to 7.
#pragma once
#include "VpxMain/input/CInputBitDlg.h"

class CInputBit16Dlg : public CInputBitDlg {
public:
    explicit CInputBit16Dlg(CWnd* owner) : CInputBitDlg(owner, 16, 2006, 2131) {}

protected:
    void BoxPlace(int i, int w, int h, int& x, int& y) const override;
};
