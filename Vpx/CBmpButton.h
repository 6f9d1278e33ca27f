// The launcher's bitmap button: drawn by its owner from two pictures (normal and pressed, magenta
// transparent) stretched over the button, with an icon and a caption on top. Configured from a row of
// the button tables.
#pragma once
#include "Vpx/portable/LauncherPages.h"
#include "classlib/CButton.h"
#include "classlib/CImageList.h"

class CBmpButton : public CButton {
public:
    // Pictures, icon, font, caption (in the language asked) and place of a button description; the
    // caption also becomes the window's text.
    void Configure(const ButtonDescription& description, bool english);
    void SetImages(unsigned normalBitmap, unsigned pressedBitmap);
    void SetTextColour(COLORREF colour) { m_textColour = colour; }
    const CString& GetCaption() const { return m_caption; }

    void DrawItem(DRAWITEMSTRUCT* item) override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

protected:
    virtual bool ShowsPressed(const DRAWITEMSTRUCT& item) const {
        return (item.itemState & ODS_SELECTED) != 0;
    }

private:
    CImageList m_images;
    SIZE m_imageSize{};
    unsigned m_normalBitmap = 0;
    unsigned m_pressedBitmap = 0;
    unsigned m_icon = 0;
    POINT m_iconAt{};
    CString m_caption;
    POINT m_captionAt{-1, -1};
    UINT m_format = TEXT_CENTRED;
    int m_fontHeight = 20;
    bool m_bold = false;
    COLORREF m_textColour = RGB(0, 0, 0);
};
