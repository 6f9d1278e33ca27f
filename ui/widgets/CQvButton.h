// The owner-drawn push button of every pendant menu and button panel. It renders its three looks
// (normal, selected, pressed) once into an image strip and draws a state by copying one look and laying
// its caption (at most two lines) and icon over it. It never acts on navigation keys or double clicks
// itself: it posts them to its parent panel, which decides. Derived buttons supply DrawItem (usually
// DrawButton over their own image strip).
#pragma once
#include "classlib/CButton.h"
#include "ui/widgets/portable/BevelColours.h"
#include "ui/widgets/portable/WidgetProfile.h"

class CQvButton : public CButton {
public:
    // Window style the panels create buttons with: child, visible, clip siblings and children, tab stop,
    // owner-drawn.
    static constexpr DWORD kStyle = 0x5601000B;

    // The program's widget profile (kPendantWidgets, kEditorWidgets), which outlives the button.
    explicit CQvButton(const WidgetProfile& profile = kPendantWidgets) : m_profile(profile) {}

    // Plain fields; none repaints.
    void SetFont(CFont* font) { m_font = font; }
    CFont* GetButtonFont() const { return m_font; }
    void SetIconFile(const CString& path) { m_iconFile = path; }
    void SetControlId(int id) { m_controlId = id; }
    int GetControlId() const { return m_controlId; }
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
    void SetDisabledIcon(int id) { m_disabledIcon = id; }
    int GetDisabledIcon() const { return m_disabledIcon; }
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
    void SetFocusLook(int focus) { m_focus = focus ? 1 : 0; }
    int GetFocusLook() const { return m_focus; }
    void SetCurrentTextColor(COLORREF c) { m_currentTextColor = c; }
    void SetCurrentBackColor(COLORREF c) { m_currentBackColor = c; }
    COLORREF GetCurrentTextColor() const { return m_currentTextColor; }
    COLORREF GetCurrentBackColor() const { return m_currentBackColor; }
    void SetBodyColor(COLORREF c) { m_bodyColor = c; }
    COLORREF GetBodyColor() const { return m_bodyColor; }
    void SetImageCount(int n) { m_imageCount = n; }
    // Selector 0 the first caption, any other the second.
    void SetCaption(const CString& text, int selector);
    CString GetCaption(int selector) const;
    const CString& GetDisplayCaption() const { return m_displayCaption; }
    const CRect& GetTextRect() const { return m_textRect; }

    // (Re)creates the caller's image strip: width x (height x image count), compatible with the
    // button's client DC. Without it the program ends.
    void CreateImageDC(CDC& memDC, CBitmap& bitmap, CBitmap& previous);
    // Renders normal, selected and pressed looks one below the other; selected makes the face colour
    // the body colour.
    void DrawBody(CDC* dc, int selected);
    // One look: lit or sunken take the face colour, else the frame colour.
    void DrawImage(CDC* dc, const CRect& rect, int lit, int sunken);
    void DrawBevel(CDC* dc, const CRect& rect, int sunken);
    // The common owner-draw: the look by the flags, the caption, and the icon in icon mode 2.
    void DrawButton(DRAWITEMSTRUCT* item, CDC* imageDC);
    void LayoutCaption(CDC* dc);
    CString FitSecondLine(CDC* dc, const CString& text, int width);
    // One line with ExtTextOut, centred or from the left, vertically centred.
    void DrawText(CDC* dc, const CString& text, const CRect& rect, int centred);
    // Caption for buttons with an icon above or below the text.
    void DrawCaption(CDC* dc, const CRect& rect);
    void DrawCaptionIcon(CDC* dc, const CRect& rect, int disabled);

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void PostToParent(UINT message, WPARAM wParam, LPARAM lParam) const;
    void DrawIconAt(CDC* dc, int id, int x, int y) const;

    const WidgetProfile& m_profile;
    CFont* m_font = nullptr;
    CString m_iconFile;
    int m_controlId = 0;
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
    int m_disabledIcon = 0;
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
    int m_focus = 0;
    int m_imageCount = 3;
    ShadingFactors m_shading;
    CString m_caption[2];
    int m_used = 1;
    CString m_displayCaption;
    CRect m_textRect;
};
