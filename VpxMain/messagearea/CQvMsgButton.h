// The buttons of the message list (Help, Close and the list's scroll arrows): pendant buttons that report
// a click to their parent at once and draw their face from three stacked looks.
#pragma once
#include "ui/widgets/CQvButton.h"
#include "ui/widgets/CQvPanel.h"

class CQvMsgButton : public CQvButton {
public:
    static constexpr DWORD kStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | BS_CENTER | BS_OWNERDRAW;

    bool CreateButton(const wchar_t* caption, DWORD style, const CRect& rect, CWnd* parent, UINT id);
    // The panel's font and colours, captions drawn centred (icon mode 0).
    void TakeLook(const CQvPanel& panel);
    // (Re)renders the three looks at the button's size.
    void BuildImages();
    void DrawItem(DRAWITEMSTRUCT* item) override;

protected:
    void OnSetFocus(CWnd* old) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    CDC m_imageDC;
    CBitmap m_imageBitmap;
    CBitmap m_imagePrevious;
    int m_pendingFocus = 0;
};
