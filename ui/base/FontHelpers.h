// Fonts of the panels: the point size of a font size class in the current language, and a LOGFONT of a
// face and a size.
#pragma once
#include "classlib/AfxWin.h"

#include <cstdint>

// Point size of a font size class (0 special large, 1 large, 2 standard, 3 small) for the current
// language.
int GetFontPointSize(uint8_t sizeClass);
// A LOGFONT of the face (longer than 31 characters: "MS Gothic"), the size in tenths of a point for
// CreatePointFontIndirect-style creation, and weight 700 or 400.
LOGFONTW* MakeLogFont(LOGFONTW* font, const wchar_t* face, int points, int bold);
