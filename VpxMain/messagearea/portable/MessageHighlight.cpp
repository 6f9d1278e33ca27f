/*
 * Walks the text while counting the bytes each character takes for the controller, which turns
 * marks given per byte into pixel cells per character.
 */
#include "VpxMain/messagearea/portable/MessageHighlight.h"

#include <algorithm>

int ControllerByteCount(char16_t c) { return (c <= 0xFF || (c >= 0xFF61 && c <= 0xFF9F)) ? 1 : 2; }

std::vector<HighlightCell> HighlightCells(const std::u16string& text, const uint8_t* data, int dataLength,
                                          int halfCell, bool lineFeeds) {
    std::vector<HighlightCell> cells;
    // Keeps p below 128, the size of a message's data block.
    int limit = std::clamp(dataLength, 0, 128);
    int p = 0;
    int x = 0;
    int line = 0;
    for (size_t i = 0; i < text.size() && p < limit; ++i) {
        char16_t c = text[i];
        if (lineFeeds && c == u'\n') {
            x = 0;
            ++line;
            continue;
        }
        int bytes = ControllerByteCount(c);
        int width = bytes * halfCell;
        // The mark on a character's first byte decides for both its bytes.
        if (data && data[p] != 0) cells.push_back({i, x, width, line});
        p += bytes;
        x += width;
    }
    return cells;
}
