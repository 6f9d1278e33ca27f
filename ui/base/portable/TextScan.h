// Small pieces of reading numbers and words out of text, shared by the command-line scan and the
// language-file parser. Numbers are read as the C library reads them: blanks, a sign, digits, with a
// 32-bit value that wraps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

bool IsBlank(char16_t c);
std::u16string_view TrimBlanks(std::u16string_view s);

// Skips blanks and one sign from position i; true when the sign was "-".
bool SkipBlanksAndSign(std::u16string_view text, size_t& i);

// Digits of a base from position i on, added to value; i moves past them. The number of digits read.
size_t ReadDigits(std::u16string_view text, size_t& i, unsigned base, uint32_t& value);
