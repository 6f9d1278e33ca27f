// The owner-drawn push button of every pendant menu and button panel. It renders its three looks
// (normal, selected, pressed) once into an image strip and draws a state by copying one look and laying
// its caption (at most two lines) and icon over it. It never acts on navigation keys or double clicks
// itself: it posts them to its parent panel, which decides. Derived buttons supply DrawItem (usually
// DrawButton over their own image strip).
#pragma once
#include "classlib/CButton.h"
#include "ui/widgets/ButtonFace.h"

class CQvButton : public CButton, public ButtonFace {
public:
    // Window style the panels create buttons with: child, visible, clip siblings and children, tab stop,
    // owner-drawn.
    static constexpr DWORD kStyle = 0x5601000B;

    // The program's widget profile (kPendantWidgets, kEditorWidgets), which outlives the button.
    explicit CQvButton(const WidgetProfile& profile = kPendantWidgets) : ButtonFace(profile) {}

    // The face's, not the window's.
    using ButtonFace::SetFont;
    using ButtonFace::SetIcon;
    // Plain fields; none repaints.
    CFont* GetButtonFont() const { return m_font; }
    void SetControlId(int id) { m_controlId = id; }
    int GetControlId() const { return m_controlId; }
    void SetDisabledIcon(int id) { m_disabledIcon = id; }
    int GetDisabledIcon() const { return m_disabledIcon; }
    void SetFocusLook(int focus) { m_focus = focus ? 1 : 0; }
    int GetFocusLook() const { return m_focus; }

    // (Re)creates the caller's image strip: width x (height x image count), compatible with the
    // button's client DC. Without it the program ends.
    void CreateImageDC(CDC& memDC, CBitmap& bitmap, CBitmap& previous);
    // The common owner-draw: the look by the flags, the caption, and the icon in icon mode 2.
    void DrawButton(DRAWITEMSTRUCT* item, CDC* imageDC);
    // The caption layout over the client area.
    void LayoutCaption(CDC* dc);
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

    int m_controlId = 0;
    int m_disabledIcon = 0;
    int m_focus = 0;
};
