// A menu button without a window of its own: it holds an item's captions, icon, colours, geometry and
// looks, and its panel draws it into the panel's memory DC (from one three-look strip that all buttons
// of the panel share) and hit-tests it.
#pragma once
#include "classlib/CObject.h"
#include "ui/widgets/ButtonFace.h"

class CVpxButton : public CObject, public ButtonFace {
public:
    // The program's widget profile (kPendantWidgets, kEditorWidgets), which outlives the button.
    explicit CVpxButton(const WidgetProfile& profile = kPendantWidgets);

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void SetMenuValue1(int v) { m_menuValue1 = v; }
    int GetMenuValue1() const { return m_menuValue1; }
    void SetMenuValue2(int v) { m_menuValue2 = v; }
    int GetMenuValue2() const { return m_menuValue2; }
    void SetValue(int v) { m_value = v; }
    int GetValue() const { return m_value; }
    void SetIcon2(int id) { m_icon2 = id; }

    // The caller's shared strip of the three looks, compatible with client; without it the program
    // ends.
    void CreateImageDC(CDC* client, CDC& memDC, CBitmap& bitmap, CBitmap& previous);
    // The caption layout in panel coordinates.
    void LayoutCaption(CDC* dc);
    // Draws the button into the panel's DC: its look from the strip, caption and icon.
    void Draw(CDC* dc, CDC* imageDC);

private:
    int m_id = 0;
    int m_menuValue1 = 0;
    int m_menuValue2 = 0;
    int m_value = 0;
    int m_icon2 = 0;
};
