// The "Register" button beside the keyboard's result field: it captures the mouse while pressed and its
// release asks the panel to register the result field's text. Greyed and deaf without word editing.
#pragma once
#include "classlib/CWnd.h"

#include <string>

class CRegWordButton : public CWnd {
public:
    static constexpr UINT kId = 102;
    // A child of the keyboard dialog, beside its result field.
    bool Create(HWND panel, HWND dialog, int group, HFONT font);
    void SetMode(int inputMode, int group);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    // Made only through the Create above: CWnd's general one would leave it without its panel.
    using CWnd::Create;
    HWND m_panel = nullptr;
    HFONT m_font = nullptr;
    int m_inputMode = 0;
    bool m_pressed = false;
    std::wstring m_text;
};
