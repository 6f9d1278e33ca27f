/*
 * Keeps a panel's off-screen surface and its stored geometry, and supplies the drawing and text
 * measuring that derived panels build on. A panel creates the surface, draws into it through
 * GetMemDC, and PaintMemoryImage copies a part of it to the window. Button boxes come from a
 * separate frame image that SetBackgroundSource borrows and does not own.
 */
#include "ui/widgets/CQvPanel.h"

#include "ui/widgets/ButtonLooks.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/portable/FrameBlits.h"
#include "ui/widgets/portable/WidgetProfile.h"

CQvPanel::~CQvPanel() { DeleteMemDC(); }

void CQvPanel::CreateMemDC(int width, int height) {
    CClientDC client(this);
    CreateImageSurface(&client, m_memDC, m_bitmap, m_prevBitmap, width, height);
}

void CQvPanel::CreateMemDCDib(int width, int height) {
    CClientDC client(this);
    CreateImageSurface(&client, m_memDC, m_bitmap, m_prevBitmap, width, height, true);
}

void CQvPanel::DeleteMemDC() { ReleaseImageSurface(m_memDC, m_bitmap, m_prevBitmap); }

// Releases the surface along with the window; the destructor does it again for a surface still
// held then.
void CQvPanel::OnDestroy() {
    CWnd::OnDestroy();
    DeleteMemDC();
}

void CQvPanel::SetTop(int y) {
    m_top = y;
    m_windowRect.top = y;
}

void CQvPanel::SetLeft(int x) {
    m_left = x;
    m_windowRect.left = x;
}

void CQvPanel::SetWidth(int w) {
    m_width = w;
    // Counts from the left edge at this moment: left 10 and width 100 give right 110. Setting left
    // to 30 afterwards keeps right at 110, so the rectangle is 80 wide while m_width says 100.
    m_windowRect.right = m_windowRect.left + w;
}

void CQvPanel::SetHeight(int h) {
    m_height = h;
    m_windowRect.bottom = m_windowRect.top + h;
}

void CQvPanel::SetBackgroundSource(CDC* source, int width, int height) {
    m_backgroundSource = source;
    m_imageWidth = width;
    m_imageHeight = height;
}

void CQvPanel::DrawSimplePanel(CDC* dc, const CRect& rect) {
    if (dc) dc->FillSolidRect(rect, m_backColor);
}

void CQvPanel::DrawBevel(CDC* dc, int left, int top, int right, int bottom, int mode) {
    if (!dc) return;
    dc->SetBkColor(m_backColor);
    DrawRoundBevel(dc, left, top, right, bottom, m_backColor, m_shading, mode == 1, 3);
}

void CQvPanel::PaintFrameImages(CDC* dc, int width, int height) {
    if (!dc) return;
    // DrawSimplePanel and DrawBevel both take their colour from m_backColor, so it is switched
    // before each image.
    m_backColor = m_frameColor;
    DrawSimplePanel(dc, CRect(0, 0, width, height));
    DrawBevel(dc, 0, 0, width, height, 0);
    m_backColor = m_faceColor;
    DrawSimplePanel(dc, CRect(0, height, width, 2 * height));
    DrawBevel(dc, 0, height, width, 2 * height, 0);
}

void CQvPanel::DrawBackground(CDC* dc, const CRect& rect, int second) {
    if (!dc || !m_backgroundSource) return;
    for (const Blit& b : BackgroundBlits(rect.left, rect.top, rect.right, rect.bottom, m_imageWidth,
                                         m_imageHeight, second != 0))
        dc->BitBlt(b.x, b.y, b.w, b.h, m_backgroundSource->GetSafeHdc(), b.sx, b.sy, SRCCOPY);
}

void CQvPanel::PaintMemoryImage(int sourceTop) {
    // Constructed even when there is no image, because it validates the update region; otherwise
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (CDC* mem = GetMemDC())
        dc.BitBlt(0, 0, GetWidth(), GetHeight(), mem->GetSafeHdc(), 0, sourceTop, SRCCOPY);
}

CSize CQvPanel::GetCharSize(CFont* font) {
    if (!font) return {};
    CClientDC client(this);
    HGDIOBJ old = client.SelectObject(font);
    CSize size = client.GetTextExtent(L"A", 1);
    // The caller's font must not stay selected in the DC when the DC is released.
    client.SelectObject(old);
    return size;
}

int CQvPanel::MeasureText(const CString& text) {
    CClientDC client(this);
    // With a null font the text is measured in the DC's default font, and there is then nothing to
    // restore.
    CFont* font = m_profile.panelMeasuresWithFont ? m_font : nullptr;
    HGDIOBJ old = font ? client.SelectObject(font) : nullptr;
    int width = client.GetTextExtent(text).cx;
    if (old) client.SelectObject(old);
    return width;
}
