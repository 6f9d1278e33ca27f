/*
 * Maps a language number to a file suffix and a font face through one table, and builds the
 * language file's path from it.
 */
#include "KelvadraCE/portable/EditorLanguages.h"

namespace editor_languages {

namespace {

constexpr std::u16string_view kGothic = u"ＭＳ ゴシック";

struct Row {
    std::u16string_view suffix;
    std::u16string_view face;
};

// The language number is the row index, so reordering rows gives languages the wrong file and
// font.
constexpr Row kRows[kLanguageCount] = {
    {u"_JP.LNG", kGothic},     {u"_EN.LNG", kGothic},        {u"_DE.LNG", kGothic},    {u"_SE.LNG", kGothic},
    {u"_FR.LNG", kGothic},     {u"_FI.LNG", kGothic},        {u"_IT.LNG", kGothic},    {u"_ES.LNG", kGothic},
    {u"_KR.LNG", u"GulimChe"}, {u"_CN.LNG", u"NSimSun"},     {u"_TW.LNG", u"MingLiU"}, {u"_CZ.LNG", kGothic},
    {u"_PL.LNG", kGothic},     {u"_RU.LNG", u"Courier New"}, {u"_TH.LNG", u"Tahoma"},  {u"_NL.LNG", kGothic},
    {u"_ID.LNG", kGothic},     {u"_PT.LNG", kGothic},        {u"_TR.LNG", kGothic},    {u"_SL.LNG", kGothic},
    {u"_RO.LNG", kGothic},     {u"_SK.LNG", kGothic},
};

// Numbers outside the table, such as -1, take row 1, the _EN.LNG one.
const Row& RowOf(int32_t language) {
    return kRows[language >= 0 && language < kLanguageCount ? language : 1];
}

} // namespace

std::u16string_view FileSuffix(int32_t language) { return RowOf(language).suffix; }

std::u16string_view FontFace(int32_t language) { return RowOf(language).face; }

std::u16string LanguageFilePath(std::u16string_view folder, int32_t language) {
    constexpr std::size_t kMaxPath = 260;
    // No separator is inserted, so folder must end with its own.
    std::u16string path = std::u16string(folder) + u"KelvadraCE" + std::u16string(FileSuffix(language));
    // Up to 259 characters pass, leaving room for the closing zero; a longer path becomes empty.
    return path.size() < kMaxPath ? path : std::u16string();
}

} // namespace editor_languages
