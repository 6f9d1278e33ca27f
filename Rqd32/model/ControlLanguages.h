// Per language number (0 Japanese to 21 Slovak): the suffix of the control's language file and the font
// face of its dialogs.
#pragma once

#include <cstdint>
#include <string_view>

namespace control_languages {

// "_JP.lng" ... "_SK.lng"; "_EN.lng" for any other number.
std::u16string_view FileSuffix(uint32_t language);
// The face of the language's texts; a number outside 0-21 (also none chosen yet) uses the Japanese
// proportional face.
std::u16string_view FontFace(uint32_t language);

} // namespace control_languages
