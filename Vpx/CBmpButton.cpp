#include "Vpx/CBmpButton.h"

#include "Vpx/LauncherDrawing.h"
#include "classlib/AfxResource.h"
#include "shared/DibBitmap.h"

namespace {
constexpr COLORREF kTransparent = 0xFF00FF;
}

void CBmpButton::SetImages(unsigned normalBitmap, unsigned pressedBitmap) {
    m_images.DeleteImageList();
    m_normalBitmap = normalBitmap;
    m_pressedBitmap = pressedBitmap;
    CBitmap normal, pressed;
    BITMAP size{};
    if (!normal.LoadBitmap(normalBitmap) || !normal.GetBitmap(&size)) return;
    m_imageSize = {size.bmWidth, size.bmHeight};
    m_images.Create(size.bmWidth, size.bmHeight, ILC_COLOR24 | ILC_MASK, 2, 0);
    m_images.Add(normal, kTransparent);
    if (pressed.LoadBitmap(pressedBitmap)) m_images.Add(pressed, kTransparent);
}

void CBmpButton::Configure(const ButtonDescription& d, bool english) {
    SetImages(d.normalBitmap, d.pressedBitmap);
    m_icon = d.icon;
    m_iconAt = {d.iconX, d.iconY};
    m_fontHeight = d.fontHeight;
    m_bold = true;
    m_caption = LauncherText(d.textEnglish, d.textJapanese, english);
    if (d.format == 0) {
        m_captionAt = {-1, -1};
        m_format = TEXT_CENTRED;
    } else {
        m_captionAt = {d.textX, d.textY};
        m_format = d.format;
    }
    if (m_hWnd) {
        SetWindowText(m_caption);
        MoveWindow(d.x, d.y, d.width, d.height, false);
    }
}

void CBmpButton::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item || !m_images.GetSafeHandle()) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect r(item->rcItem);

    CBitmap picture;
    if (CreateDibBitmap(dc, &picture, m_imageSize.cx, m_imageSize.cy)) {
        CDC mem;
        mem.CreateCompatibleDC(*dc);
        HGDIOBJ old = mem.SelectObject(&picture);
        mem.FillSolidRect(CRect(0, 0, m_imageSize.cx, m_imageSize.cy), ::GetSysColor(COLOR_BTNFACE));
        m_images.Draw(&mem, ShowsPressed(*item) ? 1 : 0, CPoint(0, 0), ILD_TRANSPARENT);
        dc->StretchBlt(r.left, r.top, r.Width(), r.Height(), mem, 0, 0, m_imageSize.cx, m_imageSize.cy,
                       SRCCOPY);
        mem.SelectObject(old);
    }
    if (m_icon) {
        auto icon = static_cast<HICON>(
            ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_icon), IMAGE_ICON, 0, 0, LR_SHARED));
        if (icon) ::DrawIconEx(*dc, m_iconAt.x, m_iconAt.y, icon, 0, 0, 0, nullptr, DI_NORMAL);
    }

    CString caption = m_caption.IsEmpty() ? GetWindowText() : m_caption;
    if (caption.IsEmpty()) return;
    CFont font;
    MakeLauncherFont(font, m_fontHeight, m_bold);
    HGDIOBJ oldFont = dc->SelectObject(&font);
    dc->SetTextColor(m_textColour);
    int oldMode = dc->SetBkMode(TRANSPARENT);
    POINT at = m_captionAt.x == -1 && m_captionAt.y == -1 ? POINT{5, 5} : m_captionAt;
    CRect text(at.x, at.y, r.Width() - 2, r.Height() - 2);
    dc->DrawText(caption, &text, m_format);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}
