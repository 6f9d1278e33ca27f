/*
 * Picks a point size for the current language and fills a LOGFONTW from a face, size and weight.
 */
#include "ui/base/FontHelpers.h"

#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/HelperRules.h"

#include <cstring>
#include <cwchar>

int GetFontPointSize(uint8_t sizeClass) { return FontPointSizeFor(CQvLanguage().GetLanguageId(), sizeClass); }

LOGFONTW* MakeLogFont(LOGFONTW* font, const wchar_t* face, int points, int bold) {
    std::memset(font, 0, sizeof *font);
    font->lfCharSet = DEFAULT_CHARSET;
    // LF_FACESIZE is 32 with the terminating zero, so a longer name falls back instead of being
    // cut.
    const wchar_t* name = face && std::wcslen(face) <= 31 ? face : L"MS Gothic";
    lstrcpynW(font->lfFaceName, name, LF_FACESIZE);
    font->lfHeight = -(points * 10);
    font->lfWeight = bold ? FW_BOLD : FW_NORMAL;
    return font;
}
