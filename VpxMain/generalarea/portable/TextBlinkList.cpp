#include "VpxMain/generalarea/portable/TextBlinkList.h"

#include <algorithm>

void TextBlinkList::Set(const TextRect& rect, std::u16string text, uint32_t colour) {
    for (TextBlinkItem& item : m_items) {
        if (item.rect != rect) continue;
        item.text = std::move(text);
        item.colour = colour;
        return;
    }
    m_items.push_back({rect, std::move(text), colour});
}

bool TextBlinkList::Remove(const TextRect& rect) {
    auto it =
        std::find_if(m_items.begin(), m_items.end(), [&](const TextBlinkItem& i) { return i.rect == rect; });
    if (it == m_items.end()) return false;
    m_items.erase(it);
    return true;
}

void TextBlinkList::RemoveWithin(int32_t top, int32_t bottom) {
    std::erase_if(m_items,
                  [&](const TextBlinkItem& i) { return i.rect.top >= top && i.rect.bottom <= bottom; });
}

bool TextBlinkList::Has(const TextRect& rect) const {
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const TextBlinkItem& i) { return i.rect == rect; });
}

bool TextBlinkList::HasOtherThan(const TextRect& rect) const {
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const TextBlinkItem& i) { return i.rect != rect; });
}
