// The editor's texts in at most two languages: the one it started with and the first different one it was
// switched to. Texts are read from the language file of the current language when first needed; the
// second file's texts are joined to the first's, so switching back and forth reads no file again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shared/LanguageTextFile.h"

class CLanguageStore {
public:
    // Reads the entries of the file of a language number (-1: none known yet); nothing when the file
    // cannot be read. The store asks again at the next lookup.
    using FileReader = std::function<std::optional<std::vector<language_text::Entry>>(int32_t language)>;

    explicit CLanguageStore(FileReader reader) : m_reader(std::move(reader)) {}

    // Records a language number and selects the slot that holds it; a third language selects slot 0.
    void SetLanguage(int32_t language);
    int32_t GetLanguage() const { return m_slots[m_current]; } // -1 when none
    int GetLanguageIndex() const { return m_current; }
    int32_t Slot(int index) const { return m_slots[index & 1]; }

    // The text of an id in the current language; empty when no file holds it.
    std::u16string GetText(uint16_t id);

    // 0 nothing loaded; 1 loaded while no language was known; 2 the first language; 3 both merged.
    int LoadState() const { return m_loadState; }

private:
    struct Texts {
        std::u16string first;
        std::optional<std::u16string> second;
    };
    bool NeedsLoad() const;
    void Load();

    FileReader m_reader;
    int32_t m_slots[2] = {-1, -1};
    int m_current = 0;
    int m_loadState = 0;
    std::map<uint16_t, Texts> m_texts;
};
