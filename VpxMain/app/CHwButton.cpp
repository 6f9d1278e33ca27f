#include "VpxMain/app/CHwButton.h"

#include "VpxMain/res/resource.h"
#include "classlib/AfxResource.h"
#include "classlib/CDC.h"

namespace {
// The icon at its own size (the strip pictures are 74 by 50).
HICON LoadPicture(unsigned id) {
    return static_cast<HICON>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, 0));
}
} // namespace

CHwButton::CHwButton() = default;

CHwButton::~CHwButton() {
    for (HICON& image : m_images)
        if (image) ::DestroyIcon(image);
    if (m_overlay) ::DestroyIcon(m_overlay);
}

int CHwButton::SetImage(int index, unsigned iconId) {
    if (index < 0 || index > 2) return -1;
    if (m_images[index]) ::DestroyIcon(m_images[index]);
    m_images[index] = nullptr;
    m_imageIds[index] = iconId;
    return 0;
}

HICON CHwButton::Image(int index) {
    if (!m_images[index] && m_imageIds[index]) m_images[index] = LoadPicture(m_imageIds[index]);
    return m_images[index];
}

HICON CHwButton::Overlay() {
    if (!m_overlay) m_overlay = LoadPicture(IDI_DISABLED_OVERLAY);
    return m_overlay;
}

int CHwButton::SelectImage(int index) {
    if (index < 0 || index > 2) return -1;
    if (index != m_imageIndex) {
        m_imageIndex = index;
        if (m_hWnd) Invalidate(true);
    }
    return 0;
}

void CHwButton::SetEnabledLook(int enabled) {
    if (enabled == m_enabledLook) return;
    m_enabledLook = enabled;
    if (m_hWnd) Invalidate(true);
}

void CHwButton::OnPaint() {
    HICON image = Image(m_imageIndex);
    if (!image) {
        // A button without pictures (the key-sheet button) shows its static bitmap.
        Default();
        return;
    }
    CPaintDC dc(this);
    dc.DrawIconEx(0, 0, image, kWidth, kHeight);
    if (!m_enabledLook && Overlay())
        ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(m_overlay), 0, 0, 0, kWidth, kHeight,
                     DST_ICON | DSS_DISABLED);
}
