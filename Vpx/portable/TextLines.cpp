#include "Vpx/portable/TextLines.h"

std::vector<std::string> TextModeLines(std::string_view content, size_t bufferSize) {
    std::string text;
    text.reserve(content.size());
    for (size_t i = 0; i < content.size(); ++i) {
        char c = content[i];
        if (c == '\x1a') break;
        if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') continue;
        text += c;
    }
    std::vector<std::string> lines;
    size_t limit = bufferSize > 1 ? bufferSize - 1 : 1;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && end - pos < limit) {
            if (text[end++] == '\n') break;
        }
        lines.emplace_back(text, pos, end - pos);
        pos = end;
    }
    return lines;
}
