// The manual menu file "ManualMenu.ini": the check a file from the memory stick must pass before it replaces
// the file in use, and the reader of one language's section. The file is 8-bit text in the system code page
// and comes from a memory stick: every line, key and value is bounded, and a manual's file name is taken only
// when it is a plain PDF name, because it ends up on the viewer's command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace manual {

inline constexpr int kMaxPairs = 16;
inline constexpr std::size_t kMaxMenuTextBytes = 24;
// Lines are read in pieces of at most this many characters, as a 512-byte line buffer takes them.
inline constexpr std::size_t kLineChars = 511;

struct MenuEntry {
    std::string file; // the PDF file name below the stick's maker folder
    std::string text; // the menu text, system code page
};

// A manual's file name as the menu may give it: a plain name ending ".pdf" (any case), without "\", "/",
// ":", double quotes or control characters, so that it names a file of the maker folder and nothing else.
bool IsManualFileName(std::string_view name);

// Checks the whole file: 0 when valid, -1 otherwise. `lines` ends at the number of lines read, which is the
// failing line on failure.
int CheckManualMenu(std::string_view text, int& lines);

// Reads the section of `languageName` (capitals, as in the language table) and appends its pairs to
// `entries`: 0 at the end of the file, -1 when the section is missing or a line breaks the rules. Pairs
// read before a failure stay appended.
int ReadManualMenuSection(std::string_view text, std::u16string_view languageName,
                          std::vector<MenuEntry>& entries);

} // namespace manual
