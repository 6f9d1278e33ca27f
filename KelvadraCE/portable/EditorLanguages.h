// Per language number (0 Japanese to 21 Slovak): the suffix of the editor's language file and the font
// face of its texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace editor_languages {

inline constexpr int32_t kLanguageCount = 22;

// "_JP.LNG" ... "_SK.LNG"; "_EN.LNG" for any other number (also -1, none known yet).
std::u16string_view FileSuffix(int32_t language);
// The face of the language's texts; a number outside 0-21 uses the face of English (row 1).
std::u16string_view FontFace(int32_t language);
// "<folder>KelvadraCE<suffix>"; empty when the path would exceed 260 characters.
std::u16string LanguageFilePath(std::u16string_view folder, int32_t language);

} // namespace editor_languages
