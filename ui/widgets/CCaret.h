// The text caret of a general-area window: its position on the window's character-cell grid and the
// pixel rectangle of a caret position.
#pragma once
#include "classlib/CDC.h"

struct CaretPosition {
    int column = 0;
    int row = 0;
    int width = 0; // in cells; 0 is a bar between cells
};

class CCaret {
public:
    explicit CCaret(int windowKind) : m_kind(windowKind) {}
    virtual ~CCaret() = default;

    // Stores the position and the two values the owner keeps with it.
    void SetCaret(int a, int b, int column, int row, int width);
    CaretPosition* GetPos() { return &m_pos; }
    int GetValueA() const { return m_a; }
    int GetValueB() const { return m_b; }

    // The cells of a position in the DC with the font selected, moved by the window kind's margins.
    // grow widens it by (2, 1) when narrow, else (3, 3); a bar only grows in height. A bold font's cell
    // is one pixel narrower, so the owner's bold flag keeps the box on the drawn text.
    void GetCaretRect(CDC* dc, const CaretPosition* pos, CFont* font, RECT* out, int narrow, int grow,
                      int bold = 0);

private:
    int m_kind;
    CaretPosition m_pos;
    int m_a = 0;
    int m_b = 0;
};
