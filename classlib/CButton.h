// Push buttons, check boxes and radio buttons.
#pragma once
#include "classlib/CWnd.h"

// Each method is a thin wrapper that sends a button message to the window, so the control itself
// holds the state and the window must exist first.
class CButton : public CWnd {
public:
    using CWnd::Create;
    // WS_CHILD is always added; the caller's style supplies the button type and visibility.
    bool Create(const wchar_t* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, L"BUTTON", caption, style | WS_CHILD, rect, parent, id);
    }
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int state) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(state)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    // Changes only the pushed look; the check state is separate and belongs to SetCheck.
    void SetState(bool pushed) { SendMessage(BM_SETSTATE, pushed); }
    // The low 16 bits hold the styles specific to the button class.
    UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT style, bool redraw = true) { SendMessage(BM_SETSTYLE, style, redraw); }
    // Returns the previous icon, or null. The button doesn't destroy icons, so the caller still
    // owns both.
    HICON SetIcon(HICON icon) {
        return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
    }
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(
            SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }

    // Owner-drawn buttons draw themselves when their parent reflects WM_DRAWITEM.
    virtual void DrawItem(DRAWITEMSTRUCT* item) {}
    // Only WM_DRAWITEM is handled here, with lParam pointing to the draw data; everything else
    // goes to CWnd.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
};
