/*
 * Builds and tears down a memory DC together with its bitmap. Creating releases the old surface
 * first, so the same three objects can be reused for a new size.
 */
#include "ui/widgets/ImageSurface.h"

#include "shared/DibBitmap.h"
#include "ui/widgets/WidgetApp.h"

void ReleaseImageSurface(CDC& memDC, CBitmap& bitmap, CBitmap& previous) {
    if (!memDC.GetSafeHdc()) return;
    // GDI does not delete a bitmap that is still selected into a DC, so the original one goes back
    // in first.
    if (previous.GetSafeHandle()) memDC.SelectObject(previous.GetSafeHandle());
    previous.Detach(); // the DC's own bitmap: never ours to delete
    memDC.DeleteDC();
    memDC.Detach();
    bitmap.DeleteObject();
}

bool CreateImageSurface(CDC* like, CDC& memDC, CBitmap& bitmap, CBitmap& previous, int width, int height,
                        bool dibOnly) {
    ReleaseImageSurface(memDC, bitmap, previous);
    if (!like || !memDC.CreateCompatibleDC(like->GetSafeHdc())) {
        ExitForLostSurface();
        return false;
    }
    bool made = !dibOnly && bitmap.CreateCompatibleBitmap(like->GetSafeHdc(), width, height);
    if (!made) made = CreateDibBitmap(like, &bitmap, width, height) != 0;
    if (!made) {
        memDC.DeleteDC();
        ExitForLostSurface();
        return false;
    }
    // Kept so that ReleaseImageSurface can restore it.
    previous.Attach(memDC.SelectObject(&bitmap));
    return true;
}
