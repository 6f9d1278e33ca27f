// What the pages and the message window draw alike: texts of the string table in the document's
// language, the two fonts of a page, a background bitmap over the client area, and body texts that wrap.
#pragma once
#include "Vpx/portable/LauncherPages.h"
#include "classlib/CDC.h"
#include "classlib/CGdiObject.h"
#include "classlib/CString.h"

inline constexpr int kClientWidth = 640;
inline constexpr int kClientHeight = 480;
inline constexpr wchar_t kLauncherFace[] = L"MS PGothic";

CString LauncherText(unsigned english, unsigned japanese, bool inEnglish);
// "MS PGothic" 12 point with its height set to height pixels, bold when asked.
bool MakeLauncherFont(CFont& font, int height, bool bold);
// The bitmap resource stretched over the rectangle.
void DrawBackground(CDC& dc, unsigned bitmap, const RECT& area);
// Height of text wrapped in width (in dc's font).
int WrappedHeight(CDC& dc, const CString& text, int width);
