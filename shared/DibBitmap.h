// The off-screen bitmap every program's panels draw into when the device gives no compatible bitmap.
#pragma once
#include "classlib/CDC.h"
#include "classlib/CGdiObject.h"

// A bottom-up DIB section of the device's colour depth attached to bitmap; 1 on success, else 0.
int CreateDibBitmap(CDC* dc, CBitmap* bitmap, int width, int height);
