// The registered words' command column: six labelled rows 40 pixels high (Back space, Cancel, the sort
// order, Delete, Delete all, Enter or Exit), greyed when unavailable, with the pressed row and the cursor
// frame. Its clicks go to the panel.
#pragma once
#include "VpxMain/input/portable/RegWordRules.h"
#include "classlib/CWnd.h"

#include <array>
#include <string>

class CRegWord;

class CRegWordButtonArea : public CWnd {
public:
    bool Create(CRegWord* panel, HWND keyboard, const RECT& rect, HFONT font);
    void SetLabels(const std::array<std::wstring, kRegWordColumnRows>& labels) { m_labels = labels; }
    void SetState(const std::array<bool, kRegWordColumnRows>& available, int cursorRow, bool frame,
                  int pressedRow);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    // Made only through the Create above: CWnd's general one would leave it without its panel.
    using CWnd::Create;
    CRegWord* m_panel = nullptr;
    HFONT m_font = nullptr;
    std::array<std::wstring, kRegWordColumnRows> m_labels;
    std::array<bool, kRegWordColumnRows> m_available{};
    int m_cursorRow = 5;
    bool m_frame = false;
    int m_pressedRow = -1;
};
