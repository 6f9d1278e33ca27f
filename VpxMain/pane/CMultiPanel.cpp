/*
 * Owns two off-screen surfaces, chosen by bit mask, from window creation to destruction. Asking
 * for a pair again frees the old one first, and both are freed in OnDestroy as well as in the
 * destructor.
 */
#include "VpxMain/pane/CMultiPanel.h"

#include "ui/widgets/ImageSurface.h"

CMultiPanel::~CMultiPanel() { DeleteOffscreen(3); }

int CMultiPanel::CreateOffscreen(int width, int height, int bits) {
    DeleteOffscreen(bits);
    CClientDC client(this);
    for (int i = 0; i < 2; ++i) {
        if (!(bits & (1 << i))) continue;
        Pair& pair = m_pairs[i];
        // A failure ends the loop at once: this pair keeps size 0, while a pair made before it
        // stays.
        if (!CreateImageSurface(&client, pair.dc, pair.bitmap, pair.previous, width, height)) return 0;
        pair.width = width;
        pair.height = height;
    }
    return 1;
}

void CMultiPanel::DeleteOffscreen(int bits) {
    for (int i = 0; i < 2; ++i) {
        if (!(bits & (1 << i))) continue;
        Pair& pair = m_pairs[i];
        ReleaseImageSurface(pair.dc, pair.bitmap, pair.previous);
        pair.width = pair.height = 0;
    }
}

int CMultiPanel::OnCreatePanel(CREATESTRUCTW* cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_back = -1;
    m_front = 0;
    m_pairs[0].width = m_pairs[0].height = m_pairs[1].width = m_pairs[1].height = 0;
    return 0;
}

int CMultiPanel::OnCreate(CREATESTRUCTW* cs) { return OnCreatePanel(cs); }

void CMultiPanel::OnDestroy() {
    CQvPanel::OnDestroy();
    DeleteOffscreen(3);
}
