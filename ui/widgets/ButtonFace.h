// What the windowed button (CQvButton) and the windowless one (CVpxButton) share: an item's captions,
// icon, colours and geometry, the three looks drawn into a strip, the caption laid out over them, and
// the choice of look by the pressed and selected flags. Both draw the same pixels through it.
#pragma once
#include "classlib/CDC.h"
#include "classlib/CGdiObject.h"
#include "classlib/CString.h"
#include "ui/widgets/portable/BevelColours.h"
#include "ui/widgets/portable/WidgetProfile.h"

class ButtonFace {
public:
    // The program's widget profile (kPendantWidgets, kEditorWidgets), which outlives the button.
    explicit ButtonFace(const WidgetProfile& profile) : m_profile(profile) {}

    // Plain fields; none repaints.
    void SetFont(CFont* font) { m_font = font; }
    void SetIconFile(const CString& path) { m_iconFile = path; }
    void SetItemId(int id) { m_itemId = id; }
    int GetItemId() const { return m_itemId; }
    void SetItemData(int data) { m_itemData = data; }
    int GetItemData() const { return m_itemData; }
    void SetAltCaption(int selector) { m_altCaption = selector; }
    int GetAltCaption() const { return m_altCaption; }
    void SetPos(int x, int y) { m_pos = {x, y}; }
    CPoint GetPos() const { return m_pos; }
    void SetSize(int cx, int cy) { m_size = {cx, cy}; }
    CSize GetSize() const { return m_size; }
    void SetTextColor(COLORREF c) { m_textColor = c; }
    void SetTextColor2(COLORREF c) { m_textColor2 = c; }
    void SetFaceColor(COLORREF c) { m_faceColor = c; }
    void SetFrameColor(COLORREF c) { m_frameColor = c; }
    COLORREF GetFaceColor() const { return m_faceColor; }
    COLORREF GetFrameColor() const { return m_frameColor; }
    void SetIconMode(int mode) { m_iconMode = mode; }
    int GetIconMode() const { return m_iconMode; }
    void SetIcon(int id) { m_icon = id; }
    int GetIcon() const { return m_icon; }
    void SetIconLeft(int x) { m_iconLeft = x; }
    void SetIconWidth(int w) { m_iconWidth = w; }
    void SetIconHeight(int h) { m_iconHeight = h; }
    void SetTextMargin(int m) { m_textMargin = m; }
    void SetUsed(int used) { m_used = used; }
    int IsUsed() const { return m_used; }
    void SetPressed(int pressed) { m_pressed = pressed; }
    int GetPressed() const { return m_pressed; }
    void SetSelected(int selected) { m_selected = selected ? 1 : 0; }
    int GetSelected() const { return m_selected; }
    void SetCurrentTextColor(COLORREF c) { m_currentTextColor = c; }
    void SetCurrentBackColor(COLORREF c) { m_currentBackColor = c; }
    COLORREF GetCurrentTextColor() const { return m_currentTextColor; }
    COLORREF GetCurrentBackColor() const { return m_currentBackColor; }
    void SetBodyColor(COLORREF c) { m_bodyColor = c; }
    COLORREF GetBodyColor() const { return m_bodyColor; }
    void SetImageCount(int n) { m_imageCount = n; }
    // Selector 0 the first caption, any other the second.
    void SetCaption(const CString& text, int selector) { m_caption[selector == 0 ? 0 : 1] = text; }
    CString GetCaption(int selector) const { return m_caption[selector == 0 ? 0 : 1]; }
    const CString& GetDisplayCaption() const { return m_displayCaption; }
    const CRect& GetTextRect() const { return m_textRect; }

    // Renders normal, selected and pressed looks one below the other; selected makes the face colour
    // the body colour.
    void DrawBody(CDC* dc, int selected);
    // One look: lit or sunken take the face colour, else the frame colour.
    void DrawImage(CDC* dc, const CRect& rect, int lit, int sunken);
    void DrawBevel(CDC* dc, const CRect& rect, int sunken);
    CString FitSecondLine(CDC* dc, const CString& text, int width);

protected:
    // The shown caption laid out in a width x height box whose top left is origin.
    void LayoutCaptionIn(CDC* dc, int width, int height, CPoint origin);
    // The look's row in the strip (0 normal, 1 selected, 2 pressed, times the height), with the current
    // text and back colours of that look.
    int ChooseLook(bool pressed, bool selected);
    // The shown caption in its rectangle, in the button's font.
    void DrawDisplayCaption(CDC* dc) const;

    const WidgetProfile& m_profile;
    CFont* m_font = nullptr;
    CString m_iconFile;
    int m_itemId = 0;
    int m_itemData = 0;
    int m_altCaption = 0;
    COLORREF m_currentTextColor = 0;
    COLORREF m_currentBackColor = 0xA0A0A0;
    COLORREF m_bodyColor = 0xA0A0A0;
    int m_textMargin = 0;
    int m_iconLeft = 0;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    int m_icon = 0;
    CSize m_size;
    CPoint m_pos;
    COLORREF m_textColor = 0xFFFFFF;
    COLORREF m_textColor2 = 0;
    COLORREF m_faceColor = 0xB44632;
    COLORREF m_frameColor = 0xA0A0A0;
    int m_iconMode = 0;
    int m_pressed = 0;
    int m_selected = 0;
    int m_imageCount = 3;
    ShadingFactors m_shading;
    CString m_caption[2];
    int m_used = 1;
    CString m_displayCaption;
    CRect m_textRect;
};
