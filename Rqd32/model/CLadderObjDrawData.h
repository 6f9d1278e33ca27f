// The text band of a function box: its operand texts, names and title, drawn evenly spaced between two
// heights, each line in its own colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ILadderCanvas;

class CLadderObjDrawData {
public:
    void AddText(std::u16string text, uint32_t colour) { m_lines.push_back({std::move(text), colour}); }
    // Line k at top y0 + k * ((y1 - y0) / count), centred on x; the text colour is left at the last line's.
    void DrawLines(int32_t x, int32_t y0, int32_t y1, ILadderCanvas& dc) const;
    void RemoveAll() { m_lines.clear(); }
    std::size_t Count() const { return m_lines.size(); }

private:
    struct Line {
        std::u16string text;
        uint32_t colour;
    };
    std::vector<Line> m_lines;
};
