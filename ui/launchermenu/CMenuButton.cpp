/*
 * Turns mouse input into messages for the parent panel and paints the button from its state or its
 * blink phase. Both looks go through m_currentTextColor and m_currentBackColor: the timer sets
 * them while the button blinks, and DrawItem derives them from m_state otherwise. The mouse
 * capture is given back on release, hiding, disabling and destruction, so that a button out of use
 * does not hold the mouse.
 */
#include "ui/launchermenu/CMenuButton.h"

#include "ui/launchermenu/portable/LauncherRules.h"
#include "ui/widgets/ButtonLooks.h"
#include "ui/widgets/portable/WidgetMessages.h"

void CMenuButton::SetBlink(int on) {
    if (on) {
        if (m_blinkTimer || !GetSafeHwnd()) return;
        // Starting from the state makes the first tick switch to the opposite look: state 1 gives
        // phase 1, so OnTimer picks m_textColor2 and m_frameColor, the colours DrawItem uses for
        // state 0.
        m_blinkPhase = m_state;
        m_blinkTimer = SetTimer(kBlinkTimer, kBlinkMs, nullptr);
        return;
    }
    if (!m_blinkTimer) return;
    KillTimer(kBlinkTimer);
    m_blinkTimer = 0;
    Invalidate(false);
    UpdateWindow();
}

void CMenuButton::OnTimer(UINT_PTR id) {
    if (id == kBlinkTimer && m_blinkTimer) {
        if (m_blinkPhase == 0) {
            m_currentTextColor = m_textColor;
            m_currentBackColor = m_faceColor;
            m_blinkPhase = 1;
        } else {
            m_currentTextColor = m_textColor2;
            m_currentBackColor = m_frameColor;
            m_blinkPhase = 0;
        }
        Invalidate(false);
        UpdateWindow();
    }
    Default();
}

// Mode 1 posts the click at once. Mode 2 posts no click and only stores state 1 for the next
// paint; the release is posted in either mode.
void CMenuButton::Press() {
    if (m_pressMode == 1) {
        PostToParent(WM_PP_BUTTON_CLICK, 0, GetDlgCtrlID());
    } else if (m_pressMode == 2) {
        m_state = 1;
        Invalidate(false);
    }
}

void CMenuButton::OnLButtonDown(UINT flags, CPoint point) {
    Press();
    Default();
}

// Windows can report a quick second press as a double-click instead of a button-down, so it has to
// count as a press too.
void CMenuButton::OnLButtonDblClk(UINT flags, CPoint point) { Press(); }

void CMenuButton::OnLButtonUp(UINT flags, CPoint point) {
    PostToParent(WM_PP_BUTTON_UP, 0, GetDlgCtrlID());
    // The release is ours, not the button control's: the capture its press took is given back here
    // (which also ends the control's pushed state).
    ReleaseMouse();
}

void CMenuButton::ReleaseMouse() {
    if (GetSafeHwnd() && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

LRESULT CMenuButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // For both messages a zero wParam means the window is being disabled or hidden.
    if ((message == WM_ENABLE || message == WM_SHOWWINDOW) && !wParam) ReleaseMouse();
    return CQvButton::WindowProc(message, wParam, lParam);
}

void CMenuButton::OnDestroy() {
    ReleaseMouse();
    if (m_blinkTimer) KillTimer(kBlinkTimer);
    m_blinkTimer = 0;
    CQvButton::OnDestroy();
}

void CMenuButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item || m_iconMode != 0 || !(item->itemAction & ODA_DRAWENTIRE)) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    int saved = dc->SaveDC();
    if (m_font) dc->SelectObject(m_font);
    CString caption;
    GetWindowText(caption);
    // A blinking button keeps the colours of its last tick; recomputing them here would undo the
    // blink at each repaint.
    if (!m_blinkTimer) {
        m_currentTextColor = m_state ? m_textColor : m_textColor2;
        m_currentBackColor = m_state ? m_faceColor : m_frameColor;
    }
    // Drawing the body takes over the current colours; the blink's or the state's are kept apart.
    COLORREF body = m_currentBackColor, text = m_currentTextColor;
    CRect r(item->rcItem);
    bool pressed = (item->itemState & ODS_SELECTED) || m_state;
    DrawImage(dc, r, pressed ? 1 : 0, pressed ? 1 : 0);
    m_currentBackColor = body;
    CRect inner = r;
    inner.DeflateRect(3, 3);
    dc->FillSolidRect(inner, body);
    // A disabled caption takes the inverse of its text colour, so RGB(255, 255, 0) becomes RGB(0,
    // 0, 255).
    if (item->itemState & ODS_DISABLED)
        text = RGB(255 - GetRValue(text), 255 - GetGValue(text), 255 - GetBValue(text));
    dc->SetTextColor(text);
    dc->SetBkColor(body);
    dc->SetBkMode(TRANSPARENT);
    CDCTextMeasurer measurer(dc);
    CString shown = FromU16(LauncherCaption(ToU16(caption), r.Width(), measurer));
    DrawText(dc, shown, r, 1);
    dc->RestoreDC(saved);
}
