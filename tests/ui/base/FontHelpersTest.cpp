// The panels' fonts: point sizes by the current language, and logical fonts of a face.
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(Fonts, PointSizesFollowTheLanguageAndLogFontsKeepShortFaces) {
    CQvLanguage language;
    language.SetLanguageId(13);
    EXPECT_EQ(GetFontPointSize(3), 9);
    language.SetLanguageId(0);
    EXPECT_EQ(GetFontPointSize(7), 12);

    LOGFONTW font;
    MakeLogFont(&font, L"0123456789012345678901234567890123456789", 12, 1);
    EXPECT_STREQ(font.lfFaceName, L"MS Gothic");
    EXPECT_EQ(font.lfHeight, -120);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
    MakeLogFont(&font, L"Courier New", 10, 0);
    EXPECT_STREQ(font.lfFaceName, L"Courier New");
    EXPECT_EQ(font.lfWeight, 400);
}

} // namespace
