// The language text files and the table of languages: parsing of a file's text into numbered entries,
// and the constant rows that name each language's font, file and character width.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One row of the language table (232 bytes, as the other programs of the pendant lay it out).
struct LanguageRow {
    int32_t number;
    char16_t font[32];
    char16_t file[32];
    int32_t charBytes;
    char16_t name[16];
    char16_t alarmArchive[32];
};
static_assert(sizeof(LanguageRow) == 232);

inline constexpr int32_t kLanguageJapanese = 0;
inline constexpr int32_t kLanguageEnglish = 1;
inline constexpr int32_t kLanguageRussian = 13;
inline constexpr int32_t kLanguageThai = 14;

// The 22 languages in number order, ended by a row whose number is -1.
extern const LanguageRow kLanguageTable[23];

// The row of a language number, or nullptr.
const LanguageRow* FindLanguageRow(int32_t number);
// The row of a language number; a number the table lacks reads the ENGLISH row.
const LanguageRow& LanguageRowOrEnglish(int32_t number);

// One entry of a language file: its number, its text as written (a backslash and "n" still in it) and
// its value.
struct LanguageEntry {
    int32_t number = 0;
    std::u16string text;
    int32_t value = 0;
};

// A number of the file: decimal, or hexadecimal when the decimal reading stops at the "x" of a leading
// "0x". Blanks before it and a sign are taken as the C library takes them; no digits read as 0.
int32_t ReadLanguageNumber(std::u16string_view text);

// The entries of a language file's text, in file order. A line is
//   number TAB anything ; anything "text" anything ; value ;
// Lines that start with ";" or are empty are comments; a line missing any of its marks adds nothing.
std::vector<LanguageEntry> ParseLanguageText(std::u16string_view text);

// An entry's text for display: every backslash followed by "n" becomes CR LF.
std::u16string ExpandLineBreaks(std::u16string_view text);
