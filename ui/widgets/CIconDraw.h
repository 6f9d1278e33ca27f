// A static window that paints one icon and hands mouse presses and moves on to a target window (the
// handles of the text-selection marker pass them to the general-area window under them).
#pragma once
#include "classlib/CStatic.h"

class CIconDraw : public CStatic {
public:
    explicit CIconDraw(CWnd* target) : m_target(target) {}

    // The icon (not owned) becomes the window's big icon too.
    void SetIcon(HICON icon);
    HICON GetDrawnIcon() const { return m_icon; }

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    void Forward(UINT message, UINT flags, CPoint point);

    HICON m_icon = nullptr;
    CWnd* m_target;
};
