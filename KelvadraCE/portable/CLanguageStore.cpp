/*
 * Holds up to two texts per id and reads a language file only from within a lookup. SetLanguage
 * merely picks the slot; GetText then loads if needed.
 */
#include "KelvadraCE/portable/CLanguageStore.h"

void CLanguageStore::SetLanguage(int32_t language) {
    if (m_slots[0] == -1 && m_slots[1] == -1)
        m_slots[0] = language;
    else if (m_slots[0] != language && m_slots[1] == -1)
        m_slots[1] = language;
    m_current = language == m_slots[1] ? 1 : 0;
}

bool CLanguageStore::NeedsLoad() const {
    // State 1 was read without a known language, so it is read again once one is set.
    return (m_texts.empty() && m_current == 0) || (m_loadState == 1 && m_slots[m_current] != -1) ||
           (m_loadState == 2 && m_current == 1);
}

void CLanguageStore::Load() {
    const auto entries = m_reader(m_slots[m_current]);
    if (!entries) return;
    if (m_current == 0) {
        for (const auto& e : *entries) m_texts[e.id] = Texts{e.text, std::nullopt};
        m_loadState = m_slots[0] == -1 ? 1 : 2;
    } else {
        // An id found only in the second file gets an empty first text.
        for (const auto& e : *entries) m_texts[e.id].second = e.text;
        m_loadState = 3;
    }
}

std::u16string CLanguageStore::GetText(uint16_t id) {
    if (NeedsLoad()) Load();
    const auto it = m_texts.find(id);
    if (it == m_texts.end()) return {};
    if (m_current == 1 && m_slots[1] != -1 && it->second.second) return *it->second.second;
    return it->second.first;
}
