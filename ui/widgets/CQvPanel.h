// The base window of every pendant panel. A panel draws its whole face into its own off-screen DC and
// copies that to the screen in its WM_PAINT (the derived panels' business); the base keeps the surface,
// the geometry and colours the menu facades set, the pendant's HSV bevel, and paints button-sized boxes
// by copying them out of the layout window's shared pre-rendered frame image.
#pragma once
#include "classlib/CWnd.h"
#include "ui/widgets/portable/BevelColours.h"
#include "ui/widgets/portable/WidgetProfile.h"

class CQvPanel : public CWnd {
public:
    // The program's widget profile (kPendantWidgets, kEditorWidgets), which outlives the panel.
    explicit CQvPanel(const WidgetProfile& profile = kPendantWidgets) : m_profile(profile) {}
    ~CQvPanel() override;

    // (Re)creates the off-screen surface: a compatible bitmap, else a DIB section at the window DC's
    // colour depth. Without a surface the program ends.
    void CreateMemDC(int width, int height);
    // The same, always with a DIB section.
    void CreateMemDCDib(int width, int height);
    void DeleteMemDC();
    CDC* GetMemDC() { return m_memDC.GetSafeHdc() ? &m_memDC : nullptr; }

    // Geometry; width and height count from the left and top set before them. None moves the window.
    void SetTop(int y);
    void SetLeft(int x);
    void SetWidth(int w);
    void SetHeight(int h);
    int GetTop() const { return m_top; }
    int GetLeft() const { return m_left; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const CRect& GetPanelRect() const { return m_windowRect; }

    void SetBackColor(COLORREF c) { m_backColor = c; }
    COLORREF GetBackColor() const { return m_backColor; }
    void SetTextColor(COLORREF c) { m_textColor = c; }
    COLORREF GetTextColor() const { return m_textColor; }
    void SetTextColor2(COLORREF c) { m_textColor2 = c; }
    COLORREF GetTextColor2() const { return m_textColor2; }
    void SetFaceColor(COLORREF c) { m_faceColor = c; }
    COLORREF GetFaceColor() const { return m_faceColor; }
    void SetFrameColor(COLORREF c) { m_frameColor = c; }
    COLORREF GetFrameColor() const { return m_frameColor; }
    // Title bars and general-area windows: the base colour becomes the background too.
    void SetBaseBackColor(COLORREF c) {
        m_baseBackColor = c;
        m_backColor = c;
    }

    // The panel's text font (not owned); a null font is ignored.
    void SetFont(CFont* font) {
        if (font) m_font = font;
    }
    CFont* GetPanelFont() const { return m_font; }

    void SetOwner(void* owner) { m_owner = owner; }
    void* GetOwner() const { return m_owner; }
    void SetPopupDirection(int d) { m_popupDirection = d; }
    int GetPopupDirection() const { return m_popupDirection; }
    void SetAreaHeight(int h) { m_areaHeight = h; }
    int GetAreaHeight() const { return m_areaHeight; }
    void SetParentWidth(int w) { m_parentWidth = w; }
    int GetParentWidth() const { return m_parentWidth; }
    void SetParentHeight(int h) { m_parentHeight = h; }
    int GetParentHeight() const { return m_parentHeight; }
    void SetActive(int active) { m_active = active; }
    int IsActive() const { return m_active; }

    // The layout window's frame image: two stacked images of width x height.
    void SetBackgroundSource(CDC* source, int width, int height);
    CDC* GetBackgroundSource() const { return m_backgroundSource; }
    CSize GetBackgroundSize() const { return {m_imageWidth, m_imageHeight}; }

    // Solid fill in the background colour.
    void DrawSimplePanel(CDC* dc, const CRect& rect);
    // The three-line bevel on the background colour: mode 1 sunken, any other mode raised.
    void DrawBevel(CDC* dc, int left, int top, int right, int bottom, int mode);
    // The frame image pair: width x height in the frame colour, and below it the same in the face
    // colour, both raised. Leaves the background colour at the face colour.
    void PaintFrameImages(CDC* dc, int width, int height);
    // A bevelled box of rect's size copied from the frame image (second: the lower, selected image).
    void DrawBackground(CDC* dc, const CRect& rect, int second);
    // Paints the window from its memory image, whose rows from sourceTop on show (a panel may keep an
    // inactive and an active image one above the other); nothing without one.
    void PaintMemoryImage(int sourceTop);
    // Size of "A" in the font; (0, 0) for no font.
    CSize GetCharSize(CFont* font);
    // Width of text in a client DC of the panel, in the panel's font where its profile measures with it.
    int MeasureText(const CString& text);

protected:
    void OnDestroy() override;

    const WidgetProfile& m_profile;
    CRect m_windowRect;
    void* m_owner = nullptr;
    CDC m_memDC;
    CBitmap m_bitmap;
    CBitmap m_prevBitmap;
    CFont* m_font = nullptr;
    COLORREF m_backColor = 0xA0A0A0;
    COLORREF m_textColor = 0xFFFFFF;
    COLORREF m_textColor2 = 0;
    COLORREF m_faceColor = 0xB44632;
    COLORREF m_frameColor = 0xA0A0A0;
    COLORREF m_baseBackColor = 0xA0A0A0;
    CDC* m_backgroundSource = nullptr;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_height = 0;
    int m_width = 0;
    int m_left = 0;
    int m_top = 0;
    int m_popupDirection = 0;
    int m_areaHeight = 0;
    int m_parentWidth = 0;
    int m_parentHeight = 0;
    ShadingFactors m_shading;
    int m_active = 0;
};
