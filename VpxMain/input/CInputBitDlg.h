// A row of push-like check boxes, one per bit, for an 8-bit pattern (dialog 2005); the 16-bit dialog
// derives from it. Enter's release answers one '1' or '0' per bit, Esc's release cancels; a release only
// counts after its press was seen here.
#pragma once
#include "VpxMain/base/portable/InputResult.h"
#include "classlib/CDialog.h"

#include <vector>

class CDC;

class CInputBitDlg : public CDialog {
public:
    explicit CInputBitDlg(CWnd* owner) : CInputBitDlg(owner, 8, 2005, 2123) {}

    // Creates the dialog window under the owner, hidden.
    bool CreateUnder(CWnd* owner);
    // Places and sizes the boxes for the font's cells, sets the font on each and fits the dialog to them.
    void LayoutBits(CDC* dc, HFONT font);
    // '_' removed; character i sets bit i ('1' on, anything else off); the length after the removal.
    int SetBitText(const wchar_t* text);
    int BitCount() const { return m_count; }
    int GetBit(int i) const { return m_bits[i]; }
    HWND Box(int i) const { return ::GetDlgItem(m_hWnd, m_firstBox + i); }
    const InputResult& GetAnswer() const { return m_answer; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    CInputBitDlg(CWnd* owner, int count, UINT templateId, int firstBox);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) override;
    // The left edge of box i in cells of width w and its row (0 or 1).
    virtual void BoxPlace(int i, int w, int h, int& x, int& y) const;

private:
    void ReadBits();
    void ShowBit(int i);

    int m_count;
    int m_firstBox;
    HWND m_owner;
    std::vector<int32_t> m_bits;
    int32_t m_enterArmed = 0;
    int32_t m_escapeArmed = 0;
    InputResult m_answer{};
};
