// The paging button at a panel's top right (control ids 2001 and 2002): a square pendant button that
// shows its page icon, or its disabled icon while paging that way is not possible, and then ignores
// clicks.
#pragma once
#include "ui/widgets/CQvButton.h"
#include "ui/widgets/WidgetResources.h"

// How a panel dresses its paging buttons.
struct PagingLook {
    COLORREF frame = 0xA0A0A0; // also face and current back colour
    COLORREF text = 0;         // also second text and current text colour
    COLORREF body = 0xA0A0A0;
    int icon = 0;
    int disabledIcon = 0;
    int iconLeft = 0;
    int textMargin = 0;
};

class CQvScrollButton : public CQvButton {
public:
    explicit CQvScrollButton(const WidgetProfile& profile = kPendantWidgets);
    ~CQvScrollButton() override;

    // A new paging button of a panel, page-enabled, with icon mode 1 and 32 by 32 icons; its window is
    // created at rect and brought to the top when it is not visible. The button stays without a window
    // when that fails.
    static CQvScrollButton* CreateFor(CWnd* panel, int id, const CString& caption, const PagingLook& look,
                                      const CRect& rect, const WidgetProfile& profile = kPendantWidgets);

    void SetPageEnabled(int enabled) { m_pageEnabled = enabled; }
    int IsPageEnabled() const { return m_pageEnabled; }
    // (Re)renders the button's own normal look over its client area.
    void CreateImage();

    void DrawItem(DRAWITEMSTRUCT* item) override;

protected:
    void OnDestroy() override;
    void OnSetFocus(CWnd* old) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    CDC m_imageDC;
    CBitmap m_imageBitmap;
    CBitmap m_imagePrevious;
    int m_pageEnabled = 0;
};
