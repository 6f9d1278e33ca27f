/*
 * Draws a menu button from a strip of state images and reports keys and mouse actions to its
 * parent as posted messages. The pressed and selected flags choose the image row, the colours and
 * some of the messages; the key handlers here read them without setting them. The caption is
 * fitted again at each draw, with the same font that then paints it.
 */
#include "ui/menus/CQvInstMenuSubButton.h"

#include "ui/menus/portable/InstMenuRules.h"
#include "ui/widgets/ButtonLooks.h"
#include "ui/widgets/WidgetApp.h"
#include "ui/widgets/portable/WidgetMessages.h"

namespace {

constexpr int kHeldNavigationKey = 0x9D;
constexpr int kEdge = 10; // the frame's right edge, copied again onto a narrower button

// Lets the caption rules measure text through GDI. Results depend on the font selected in the
// borrowed device context, so select it before measuring.
class DCWrapMeasurer final : public IWrapMeasurer {
public:
    explicit DCWrapMeasurer(CDC* dc) : m_dc(dc) {}
    TextExtent Measure(std::u16string_view text) override {
        CSize s = m_dc->GetTextExtent(FromU16(std::u16string(text)));
        return {s.cx, s.cy};
    }
    // DT_CALCRECT computes the height without drawing. DT_NOPREFIX counts an ampersand as a plain
    // character, matching the way DrawItem paints.
    int32_t WrappedHeight(std::u16string_view text, int32_t width) override {
        CString s = FromU16(std::u16string(text));
        RECT r{0, 0, width, 0};
        ::DrawTextW(m_dc->GetSafeHdc(), s, s.GetLength(), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return r.bottom - r.top;
    }

private:
    CDC* m_dc;
};

} // namespace

CQvInstMenuSubButton::CQvInstMenuSubButton() {
    m_faceColor = 0xB44632;
    m_frameColor = 0xA0A0A0;
    m_textColor = 0xFFFFFF;
    m_textColor2 = 0;
}

// The usable width is the button width less the text margin: 120 with a margin of 10 leaves 110.
// The leading colons are needed because this method's name hides the type. The old font is
// selected back before returning.
CString CQvInstMenuSubButton::FittedCaption(CDC* dc, bool* oneLine) {
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    DCWrapMeasurer measurer(dc);
    ::FittedCaption fitted =
        FitInstCaption(ToU16(GetCaption(m_altCaption)), m_size.cx - m_textMargin, measurer);
    if (oldFont) dc->SelectObject(oldFont);
    if (oneLine) *oneLine = fitted.oneLine;
    return FromU16(fitted.text);
}

// Redraws for focus or selection alone are ignored, since the look comes from the button's own
// flags.
void CQvInstMenuSubButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item || !(item->itemAction & ODA_DRAWENTIRE)) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    // The strip stacks three rows of the button's height, and pressed wins over selected. At
    // height 45 the rows start at 0 (normal), 45 (selected) and 90 (pressed).
    int w = m_size.cx, h = m_size.cy, row = m_pressed ? 2 * h : m_selected ? h : 0;
    if (m_images && m_images->GetSafeHdc()) {
        dc->BitBlt(0, 0, w, h, m_images->GetSafeHdc(), 0, row, SRCCOPY);
        // The first copy cuts off the right frame of a narrower button. With a width of 200 and a
        // widest of 300, columns 290-299 are copied to 190-199.
        if (w < m_widest && w >= kEdge)
            dc->BitBlt(w - kEdge, 0, kEdge, h, m_images->GetSafeHdc(), m_widest - kEdge, row, SRCCOPY);
    }
    bool lit = m_pressed || m_selected;
    COLORREF oldText = dc->SetTextColor(lit ? m_textColor : m_textColor2);
    COLORREF oldBack = dc->SetBkColor(lit ? m_faceColor : m_frameColor);
    int oldMode = dc->SetBkMode(TRANSPARENT);
    bool oneLine = true;
    CString text = FittedCaption(dc, &oneLine);
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    CSize extent = dc->GetTextExtent(L"A");
    if (oneLine) {
        dc->ExtTextOut(m_textMargin, (h - extent.cy) / 2, 0, nullptr, text, text.GetLength());
    } else {
        // Two lines are centred as a block: height 45 and line height 15 put the top at 7 and the
        // bottom at 37. There is no word-break flag, so lines split only at breaks already in the
        // fitted text.
        CRect r(m_textMargin, (h - 2 * extent.cy) / 2, w, (h - 2 * extent.cy) / 2 + 2 * extent.cy);
        dc->DrawText(text, &r, DT_NOPREFIX);
    }
    if (oldFont) dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
}

// Enter, Space and Escape are reported once per press, without auto-repeat, while arrows may
// repeat. Reported keys return before Default, so the standard control does not handle them too.
void CQvInstMenuSubButton::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    bool repeated = (flags & KF_REPEAT) != 0;
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        if (!repeated && !m_pressed) PostToParent(WM_PP_BUTTON_KEY, key, 0);
        return;
    case VK_ESCAPE:
        if (!repeated) {
            m_escSeen = 1;
            PostToParent(WM_PP_BUTTON_KEY, key, 0);
        }
        return;
    case VK_LEFT:
    case VK_RIGHT:
        PostToParent(WM_PP_BUTTON_KEY, key, 0);
        return;
    case VK_UP:
    case VK_DOWN:
        // While that key is held, Up and Down go to the default handling instead of the parent.
        if (IsPendantKeyHeld(kHeldNavigationKey)) break;
        PostToParent(WM_PP_BUTTON_KEY, key, 0);
        return;
    default:
        break;
    }
    Default();
}

void CQvInstMenuSubButton::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        PostToParent(WM_PP_BUTTON_KEYUP, key, 0);
        return;
    case VK_ESCAPE:
        // An Escape release counts only if its press arrived here too; if focus moved to this
        // button in between, the release is dropped.
        if (m_escSeen) PostToParent(WM_PP_BUTTON_KEYUP, key, 0);
        m_escSeen = 0;
        return;
    default:
        Default();
    }
}

void CQvInstMenuSubButton::OnLButtonDown(UINT flags, CPoint point) {
    PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(m_itemData), m_controlId);
    Default();
}

// A second click in a row is a press like the first: the sub-menu finds the item by its control id.
void CQvInstMenuSubButton::OnLButtonDblClk(UINT flags, CPoint point) {
    PostToParent(WM_PP_BUTTON_CLICK, static_cast<WPARAM>(m_itemData), m_controlId);
    Default();
}

// The message is chosen before the base class runs, so it reflects the pressed state at the moment
// of release.
void CQvInstMenuSubButton::OnLButtonUp(UINT flags, CPoint point) {
    PostToParent(m_pressed ? WM_PP_BUTTON_UP : WM_PP_BUTTON_UP_UNPRESSED, static_cast<WPARAM>(m_itemData),
                 m_controlId);
    CQvButton::OnLButtonUp(flags, point);
}

// Reports repeat with each mouse move until the button is marked as selected.
void CQvInstMenuSubButton::OnMouseMove(UINT flags, CPoint point) {
    if (!m_selected) PostToParent(WM_PP_BUTTON_HOVER, static_cast<WPARAM>(m_itemData), m_controlId);
    Default();
}
