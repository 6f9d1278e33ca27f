// The blinking texts of the text display: one item per rectangle. A second blinking text on the same
// rectangle replaces the first, so that a later plain text there stops the blinking and a controller that
// rewrites one spot cannot grow the list.
#pragma once
#include "VpxMain/generalarea/portable/TextDisplayRecords.h"

#include <cstdint>
#include <string>
#include <vector>

struct TextBlinkItem {
    TextRect rect{};
    std::u16string text;
    uint32_t colour = 0;
};

class TextBlinkList {
public:
    void Set(const TextRect& rect, std::u16string text, uint32_t colour);
    // Removes the item of exactly this rectangle; false when there was none.
    bool Remove(const TextRect& rect);
    // Removes every item that lies within [top, bottom) lines: its top not above top, its bottom not
    // below bottom.
    void RemoveWithin(int32_t top, int32_t bottom);
    void Clear() { m_items.clear(); }

    bool Has(const TextRect& rect) const;
    // Some item lies elsewhere than rect.
    bool HasOtherThan(const TextRect& rect) const;
    bool Empty() const { return m_items.empty(); }
    const std::vector<TextBlinkItem>& Items() const { return m_items; }

private:
    std::vector<TextBlinkItem> m_items;
};
