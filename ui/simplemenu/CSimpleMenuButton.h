// A button of the simple menu: an item of a page, or the page's REGISTER (1005) or EDIT (1006). Items draw
// over their page's image strip; REGISTER and EDIT carry their captions in strips of their own. Keys and
// clicks go to the page; the mouse is never left captured by a button that is released, hidden, disabled
// or destroyed.
#pragma once
#include "ui/widgets/CQvButton.h"

class CSimpleMenuButton : public CQvButton {
public:
    static constexpr int kRegisterId = 1005;
    static constexpr int kEditId = 1006;

    CSimpleMenuButton();
    ~CSimpleMenuButton() override;

    void SetImageSource(CDC* source) { m_imageSource = source; }
    bool IsFixedButton() const { return m_controlId == kRegisterId || m_controlId == kEditId; }
    // REGISTER and EDIT: the caption drawn into the three looks of the button's own strip.
    void PrepareCaptionStrip(const CString& caption);

    void DrawItem(DRAWITEMSTRUCT* item) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnDestroy() override;

private:
    CDC m_own;
    CBitmap m_ownBitmap;
    CBitmap m_ownPrevious;
    CDC* m_imageSource = nullptr;
};
