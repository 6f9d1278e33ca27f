// An owner-drawn button painted from three bitmaps (normal, focused, pressed; magenta is transparent),
// stretched to the button, with an optional icon and a caption.
#pragma once
#include "classlib/CButton.h"
#include "classlib/CImageList.h"

class CBmpButton : public CButton {
public:
    CBmpButton() = default;

    // The three looks and the icon drawn over them. Nothing happens when an id is 0 or all three are
    // the ones already loaded.
    void SetImages(int normalId, int focusedId, int pressedId, int iconId, int iconX, int iconY);
    // The caption becomes the language text of the id; x and y below 0 place it at the default inset.
    void SetCaption(int textId, UINT format, int x, int y);
    void SetCaptionText(const CString& text, UINT format, int x, int y);
    void MoveButton(int x, int y, int width, int height);
    void SetCaptionFont(CFont* font) { m_font = font; }
    int GetLoadCount() const { return m_loadCount; }
    const CString& GetCaption() const { return m_caption; }

    void DrawItem(DRAWITEMSTRUCT* item) override;

private:
    CImageList m_images;
    CBitmap m_surface;
    BITMAP m_size{};
    CFont* m_font = nullptr;
    int m_bitmapIds[3] = {};
    int m_iconId = 0;
    int m_iconX = 0;
    int m_iconY = 0;
    CString m_caption;
    int m_captionX = -1;
    int m_captionY = -1;
    UINT m_format = DT_CENTER | DT_SINGLELINE;
    int m_loadCount = 0; // how often the images were loaded (tests)
};
