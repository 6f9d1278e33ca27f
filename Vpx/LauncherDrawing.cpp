#include "Vpx/LauncherDrawing.h"

CString LauncherText(unsigned english, unsigned japanese, bool inEnglish) {
    CString text;
    text.LoadString(inEnglish ? english : japanese);
    return text;
}

bool MakeLauncherFont(CFont& font, int height, bool bold) {
    CFont base;
    LOGFONTW lf{};
    if (!base.CreatePointFont(120, kLauncherFace) || !base.GetLogFont(&lf)) return false;
    if (height) lf.lfHeight = height;
    if (bold) lf.lfWeight = FW_BOLD;
    return font.CreateFontIndirect(&lf);
}

void DrawBackground(CDC& dc, unsigned bitmap, const RECT& area) {
    CBitmap picture;
    BITMAP size{};
    if (!picture.LoadBitmap(bitmap) || !picture.GetBitmap(&size)) return;
    CDC source;
    source.CreateCompatibleDC(dc);
    HGDIOBJ old = source.SelectObject(&picture);
    dc.StretchBlt(area.left, area.top, area.right - area.left, area.bottom - area.top, source, 0, 0,
                  size.bmWidth, size.bmHeight, SRCCOPY);
    source.SelectObject(old);
}

int WrappedHeight(CDC& dc, const CString& text, int width) {
    CRect r(0, 0, width, 0);
    dc.DrawText(text, &r, DT_CALCRECT | DT_WORDBREAK);
    return r.Height();
}
