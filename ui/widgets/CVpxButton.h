// A menu button without a window of its own: it holds an item's captions, icon, colours, geometry and
// looks, and its panel draws it into the panel's memory DC (from one three-look strip that all buttons
// of the panel share) and hit-tests it.
#pragma once
#include "classlib/CDC.h"
#include "classlib/CObject.h"
#include "ui/widgets/portable/BevelColours.h"
#include "ui/widgets/portable/WidgetProfile.h"

class CVpxButton : public CObject {
public:
    // The program's widget profile (kPendantWidgets, kEditorWidgets), which outlives the button.
    explicit CVpxButton(const WidgetProfile& profile = kPendantWidgets) : m_profile(profile) {}

    void SetFont(CFont* font) { m_font = font; }
    void SetIconFile(const CString& path) { m_iconFile = path; }
    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void SetItemData(int data) { m_itemData = data; }
    int GetItemData() const { return m_itemData; }
    void SetItemId(int id) { m_itemId = id; }
    int GetItemId() const { return m_itemId; }
    void SetMenuValue1(int v) { m_menuValue1 = v; }
    int GetMenuValue1() const { return m_menuValue1; }
    void SetMenuValue2(int v) { m_menuValue2 = v; }
    int GetMenuValue2() const { return m_menuValue2; }
    void SetAltCaption(int selector) { m_altCaption = selector; }
    void SetValue(int v) { m_value = v; }
    int GetValue() const { return m_value; }
    void SetTextMargin(int m) { m_textMargin = m; }
    void SetIconLeft(int x) { m_iconLeft = x; }
    void SetIconWidth(int w) { m_iconWidth = w; }
    void SetIconHeight(int h) { m_iconHeight = h; }
    void SetIcon(int id) { m_icon = id; }
    void SetIcon2(int id) { m_icon2 = id; }
    void SetSize(int cx, int cy) { m_size = {cx, cy}; }
    CSize GetSize() const { return m_size; }
    void SetPos(int x, int y) { m_pos = {x, y}; }
    CPoint GetPos() const { return m_pos; }
    void SetTextColor(COLORREF c) { m_textColor = c; }
    void SetTextColor2(COLORREF c) { m_textColor2 = c; }
    void SetFaceColor(COLORREF c) { m_faceColor = c; }
    void SetFrameColor(COLORREF c) { m_frameColor = c; }
    void SetIconMode(int mode) { m_iconMode = mode; }
    void SetPressed(int pressed) { m_pressed = pressed; }
    int GetPressed() const { return m_pressed; }
    void SetSelected(int selected) { m_selected = selected ? 1 : 0; }
    int GetSelected() const { return m_selected; }
    void SetCaption(const CString& text, int selector) { m_caption[selector == 0 ? 0 : 1] = text; }
    CString GetCaption(int selector) const { return m_caption[selector == 0 ? 0 : 1]; }
    void SetUsed(int used) { m_used = used; }
    int IsUsed() const { return m_used; }
    COLORREF GetCurrentTextColor() const { return m_currentTextColor; }
    COLORREF GetCurrentBackColor() const { return m_currentBackColor; }
    const CString& GetDisplayCaption() const { return m_displayCaption; }
    const CRect& GetTextRect() const { return m_textRect; }

    // The caller's shared strip of the three looks, compatible with client; without it the program
    // ends.
    void CreateImageDC(CDC* client, CDC& memDC, CBitmap& bitmap, CBitmap& previous);
    void DrawBody(CDC* dc, int selected);
    void DrawImage(CDC* dc, const CRect& rect, int lit, int sunken);
    void DrawBevel(CDC* dc, const CRect& rect, int sunken);
    // The caption layout in panel coordinates.
    void LayoutCaption(CDC* dc);
    CString FitSecondLine(CDC* dc, const CString& text, int width);
    // Draws the button into the panel's DC: its look from the strip, caption and icon.
    void Draw(CDC* dc, CDC* imageDC);

private:
    const WidgetProfile& m_profile;
    CFont* m_font = nullptr;
    CString m_iconFile;
    int m_id = 0;
    int m_itemData = 0;
    int m_itemId = 0;
    int m_menuValue1 = 0;
    int m_menuValue2 = 0;
    int m_altCaption = 0;
    int m_value = 0;
    COLORREF m_currentTextColor = 0;
    COLORREF m_currentBackColor = 0xA0A0A0;
    COLORREF m_bodyColor = 0xA0A0A0;
    int m_textMargin = 0;
    int m_iconLeft = 0;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    int m_icon = 0;
    int m_icon2 = 0;
    CSize m_size;
    CPoint m_pos;
    COLORREF m_textColor = m_profile.vpxButtonStartsWithColours ? 0xFFFFFF : 0;
    COLORREF m_textColor2 = 0;
    COLORREF m_faceColor = m_profile.vpxButtonStartsWithColours ? 0xB44632 : 0;
    COLORREF m_frameColor = m_profile.vpxButtonStartsWithColours ? 0xA0A0A0 : 0;
    int m_iconMode = 0;
    int m_pressed = 0;
    int m_selected = 0;
    int m_imageCount = 3;
    CString m_displayCaption;
    CRect m_textRect;
    ShadingFactors m_shading;
    CString m_caption[2];
    int m_used = 1;
};
