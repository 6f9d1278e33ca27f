/*
 * Paints the pop-up's background: the body box first, then the tab on the side asked for. Each tab
 * is copied from the shared image by a list of blits worked out from the client size, the image
 * size and the tab's geometry, and it is left out when no source image is set.
 */
#include "ui/widgets/CVpxBlowOffPanel.h"

#include "ui/widgets/portable/FrameBlits.h"

void CVpxBlowOffPanel::DrawFrame(CDC* dc, int side, int second) {
    if (!dc || !dc->GetSafeHdc()) return;
    CRect body;
    GetClientRect(&body);
    // The body gives up the strip that the tab occupies: in a client 200 wide with a tab of 20,
    // side 1 leaves x 20 to 200 and side 2 leaves 0 to 180.
    if (side == kTabLeft) body.left += m_tabWidth;
    if (side == kTabRight) body.right -= m_tabWidth;
    DrawBackground(dc, body, second);
    if (side == kTabLeft) DrawTabLeft(dc, 1);
    if (side == kTabRight) DrawTabRight(dc, 1);
}

void CVpxBlowOffPanel::DrawTabLeft(CDC* dc, int draw) {
    if (!dc || !dc->GetSafeHdc() || !draw || !m_backgroundSource) return;
    CRect client;
    GetClientRect(&client);
    PopupTab tab{m_tabTop, m_tabHeight, m_tabWidth, false};
    for (const Blit& b : TabLeftBlits(client.Width(), client.Height(), m_imageWidth, m_imageHeight, tab))
        dc->BitBlt(b.x, b.y, b.w, b.h, m_backgroundSource->GetSafeHdc(), b.sx, b.sy, SRCCOPY);
}

void CVpxBlowOffPanel::DrawTabRight(CDC* dc, int draw) {
    if (!dc || !dc->GetSafeHdc() || !draw || !m_backgroundSource) return;
    CRect client;
    GetClientRect(&client);
    PopupTab tab{m_tabTop, m_tabHeight, m_tabWidth, true};
    for (const Blit& b : TabRightBlits(client.Width(), client.Height(), m_imageWidth, m_imageHeight, tab))
        dc->BitBlt(b.x, b.y, b.w, b.h, m_backgroundSource->GetSafeHdc(), b.sx, b.sy, SRCCOPY);
}
