/*
 * Maps a language number to a file suffix and a dialog font; both functions rely on the same
 * numbering.
 */
#include "Rqd32/model/ControlLanguages.h"

namespace control_languages {

std::u16string_view FileSuffix(uint32_t language) {
    // The position is the language number, so 8 gives _KR.lng and must stay in step with case 8 in
    // FontFace.
    static constexpr std::u16string_view kSuffixes[] = {
        u"_JP.lng", u"_EN.lng", u"_DE.lng", u"_SE.lng", u"_FR.lng", u"_FI.lng", u"_IT.lng", u"_ES.lng",
        u"_KR.lng", u"_CN.lng", u"_TW.lng", u"_CZ.lng", u"_PL.lng", u"_RU.lng", u"_TH.lng", u"_NL.lng",
        u"_ID.lng", u"_PT.lng", u"_TR.lng", u"_SL.lng", u"_RO.lng", u"_SK.lng"};
    return language < std::size(kSuffixes) ? kSuffixes[language] : u"_EN.lng";
}

std::u16string_view FontFace(uint32_t language) {
    switch (language) {
    case 8:
        return u"GulimChe";
    case 9:
        return u"NSimSun";
    case 10:
        return u"MingLiU";
    case 13:
        return u"Courier New";
    case 14:
        return u"Tahoma";
    // Also reached by listed languages without a case, such as 1.
    default:
        return u"ＭＳ Ｐゴシック";
    }
}

} // namespace control_languages
