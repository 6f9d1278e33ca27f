// Where the highlighted characters of a message lie. The controller marks them by byte position in its
// own encoding, where a character takes one byte when it is at most U+00FF or a half-width katakana
// (U+FF61 to U+FF9F) and two otherwise; on the screen each byte is one cell of half the font's widest
// character.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct HighlightCell {
    size_t index = 0; // character in the text
    int x = 0;        // from the text's left, in pixels
    int width = 0;    // one or two byte cells
    int line = 0;     // text line (only a line feed starts a new one)
};

int ControllerByteCount(char16_t c);
// The walk stops at the text's end or when the byte position reaches dataLength (at most 128). With
// lineFeeds a '\n' starts the next line at x 0 and takes no byte position.
std::vector<HighlightCell> HighlightCells(const std::u16string& text, const uint8_t* data, int dataLength,
                                          int halfCell, bool lineFeeds);
