/*
 * Draws a button's bodies once into an off-screen image that other buttons can copy from. Dc()
 * gives the image out only after a successful Render.
 */
#include "ui/menus/ButtonBodyStrip.h"

#include "ui/widgets/ImageSurface.h"

bool ButtonBodyStrip::Render(CQvButton& button, int width, int height) {
    m_built = false;
    if (!button.GetSafeHwnd() || width <= 0 || height <= 0) return false;
    CClientDC client(&button);
    // The image is three bodies high: 100 x 40 needs 100 x 120, while m_size records a single
    // body.
    if (!CreateImageSurface(&client, m_dc, m_bitmap, m_previous, width, 3 * height)) return false;
    button.DrawBody(&m_dc, 0);
    m_size = CSize(width, height);
    m_built = true;
    return true;
}

void ButtonBodyStrip::Release() {
    ReleaseImageSurface(m_dc, m_bitmap, m_previous);
    m_built = false;
}
