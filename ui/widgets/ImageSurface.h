// Off-screen surfaces of panels and buttons: a memory DC with its own bitmap selected, and the bitmap
// it had before, which goes back in before the DC is deleted.
#pragma once
#include "classlib/CDC.h"
#include "classlib/CGdiObject.h"

// Makes memDC compatible with `like` and selects a new bitmap of width x height into it: a compatible
// bitmap, else (or always, with dibOnly) a DIB section at the colour depth of `like`. An older surface
// is released first. When the DC or the bitmap cannot be made the program ends (ExitForLostSurface) and
// false is returned; there is then no surface.
bool CreateImageSurface(CDC* like, CDC& memDC, CBitmap& bitmap, CBitmap& previous, int width, int height,
                        bool dibOnly = false);
// Puts the previous bitmap back, deletes the DC and the bitmap. Nothing when there is no DC.
void ReleaseImageSurface(CDC& memDC, CBitmap& bitmap, CBitmap& previous);
