// A text line of the confirmation dialog, painted by itself: centred and word-wrapped in its font, or,
// for a controller line that holds a backslash, in one line on the controller's fixed character cells.
#pragma once
#include "classlib/CStatic.h"
#include "classlib/CString.h"

class CInputStatic : public CStatic {
public:
    static constexpr int kCells = 44;

    void SetTextFont(HFONT font) { m_font = font; }
    // The text, its 44 character advances in pixels (nullptr: none) and whether the cells are used.
    void SetTextData(const wchar_t* text, const int* advances, int fixedCells);
    const CString& GetText() const { return m_text; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    HFONT m_font = nullptr;
    CString m_text;
    int m_advances[kCells] = {};
    int m_fixedCells = 0;
};
