/*
 * Paints an owner-drawn button from an image list and lays a caption over it. SetImages fills the
 * list and records the source size, the caption setters store text and position, and DrawItem
 * reads all of this at paint time to pick a look, compose it off screen and stretch it to the
 * button. The caption setters may run before the window exists, because they ask for a repaint
 * only when there is one.
 */
#include "ui/widgets/CBmpButton.h"

#include "shared/DibBitmap.h"
#include "ui/base/CQvLanguage.h"
#include "ui/widgets/ButtonLooks.h"

namespace {
constexpr COLORREF kTransparent = 0xFF00FF;
constexpr int kImageWidth = 100;
} // namespace

void CBmpButton::SetImages(int normalId, int focusedId, int pressedId, int iconId, int iconX, int iconY) {
    if (normalId == 0 || focusedId == 0 || pressedId == 0) return;
    if (normalId == m_bitmapIds[0] && focusedId == m_bitmapIds[1] && pressedId == m_bitmapIds[2]) return;
    m_images.DeleteImageList();
    m_bitmapIds[0] = normalId;
    m_bitmapIds[1] = focusedId;
    m_bitmapIds[2] = pressedId;
    ++m_loadCount;
    m_images.Create(static_cast<UINT>(normalId), kImageWidth, 1, kTransparent);
    CBitmap focused, pressed;
    if (focused.LoadBitmap(static_cast<unsigned>(focusedId))) {
        // The focused bitmap's size stands for all three looks: DrawItem makes its surface that
        // large and stretches from it.
        focused.GetBitmap(&m_size);
        m_images.Add(focused, kTransparent);
    }
    if (pressed.LoadBitmap(static_cast<unsigned>(pressedId))) m_images.Add(pressed, kTransparent);
    m_iconId = iconId;
    m_iconX = iconX;
    m_iconY = iconY;
}

void CBmpButton::SetCaption(int textId, UINT format, int x, int y) {
    CQvLanguage language;
    SetCaptionText(language.GetLanguageText(textId), format, x, y);
}

void CBmpButton::SetCaptionText(const CString& text, UINT format, int x, int y) {
    m_caption = text;
    m_format = format;
    m_captionX = x;
    m_captionY = y;
    if (m_hWnd) Invalidate(false);
}

void CBmpButton::MoveButton(int x, int y, int width, int height) { MoveWindow(x, y, width, height, false); }

void CBmpButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect r(item->rcItem);
    int image = 0;
    COLORREF captionColour = 0;
    // Pressed is tested before focus, so a button in both states shows image 2.
    if (item->itemState & ODS_SELECTED) {
        image = 2;
        captionColour = 0xFFFFFF;
    } else if (item->itemState & ODS_FOCUS) {
        image = 1;
        captionColour = 0xFFFFFF;
    }

    m_surface.DeleteObject();
    if (m_images.GetSafeHandle() && CreateDibBitmap(dc, &m_surface, m_size.bmWidth, m_size.bmHeight)) {
        CDC mem;
        mem.CreateCompatibleDC(*dc);
        HGDIOBJ old = mem.SelectObject(&m_surface);
        // Gives the magenta pixels a background, since the transparent draw leaves them untouched.
        mem.FillSolidRect(CRect(0, 0, m_size.bmWidth, m_size.bmHeight), ::GetSysColor(COLOR_BTNFACE));
        m_images.Draw(&mem, image, CPoint(0, 0), ILD_TRANSPARENT);
        dc->StretchBlt(r.left, r.top, r.Width(), r.Height(), mem, 0, 0, m_size.bmWidth, m_size.bmHeight,
                       SRCCOPY);
        // GDI does not delete a bitmap that is still selected into a DC, and the next paint starts
        // by deleting this one.
        mem.SelectObject(old);
        if (HICON icon = LoadSharedIcon(m_iconId)) {
            CSize size = IconSize(icon);
            dc->DrawIconEx(m_iconX, m_iconY, icon, size.cx, size.cy);
        }
    }

    // The caption is drawn even without images; the window's own text serves while no caption is
    // set.
    CString caption = GetWindowText();
    if (!m_caption.IsEmpty()) caption = m_caption;
    if (caption.IsEmpty()) return;
    CRect client;
    GetClientRect(&client);
    // The last two values are edges, not a size: in a 100 x 40 client area, position (10, 8) gives
    // (10, 8, 98, 38), and a negative x or y gives (5, 5, 98, 38).
    CRect text = (m_captionX < 0 || m_captionY < 0)
                     ? CRect(client.left + 5, client.top + 5, client.right - 2, client.bottom - 2)
                     : CRect(m_captionX, m_captionY, client.Width() - 2, client.Height() - 2);
    HGDIOBJ oldFont = m_font ? dc->SelectObject(m_font) : nullptr;
    COLORREF oldColour = dc->SetTextColor(captionColour);
    int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(caption, &text, m_format);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    if (oldFont) dc->SelectObject(oldFont);
}
