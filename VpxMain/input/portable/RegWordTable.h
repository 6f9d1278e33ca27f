// The registered words as the controller last sent them, kept for the whole program (a list that arrives
// before any keyboard exists is shown by the first one), with the panel's sort mode, selection, scroll
// offset and the request waiting for its answer; and the operations that ask the operator and send the
// requests. Words are controller bytes (code page 932); the decoder turns them into the text shown.
#pragma once
#include "VpxMain/input/portable/RegWordRules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct RegWordEntry {
    uint32_t index = 0; // the word's line in the controller's list, what a deletion names
    uint8_t text[kRegWordTextBytes + 1] = {};
    size_t length = 0;
    uint32_t classBits = 0;
    std::u16string wide;
};

// What the operations ask of the screen and the controller.
class IRegWordActions {
public:
    // A question of FindRegWordMessage(textId) about word: 1 "Yes", 2 "No".
    virtual int Ask(int textId, const std::u16string& word) = 0;
    virtual void Tell(int textId, const std::u16string& word) = 0;
    // The channel's error or, when that is 0, the controller's status.
    virtual int Send(uint16_t code, const uint8_t* payload, size_t size) = 0;

protected:
    ~IRegWordActions() = default;
};

namespace RegWordPending {
inline constexpr int kNone = 0, kDelete = RegWordCommand::kDelete, kDeleteAll = RegWordCommand::kDeleteAll,
                     kRegister = RegWordCommand::kRegister;
}
namespace RegWordSort {
inline constexpr int kRegistration = 1, kName = 2;
}

class RegWordTable {
public:
    using Decoder = std::u16string (*)(const uint8_t* bytes, size_t length);
    // Without a decoder every byte stands for the character of its value.
    explicit RegWordTable(Decoder decoder = nullptr) : m_decoder(decoder) {}
    void SetDecoder(Decoder decoder) { m_decoder = decoder; }

    struct ListOutcome {
        bool taken = false;  // a list record was read
        uint16_t result = 0; // the controller's result of the last request
        int pending = 0;     // the request it answers
        int message = 0;     // the failure message to show (with LastWord() where it names a word)
    };
    // Reads the word list record (a LinkMailbox slot of RecordView::kSlotSize bytes).
    ListOutcome SetWordList(const uint8_t* record);

    int Count() const { return m_count; }
    // The entry at a grid position, in the current sort order.
    const RegWordEntry& At(int position) const { return m_entries[m_order[position]]; }
    bool IsUsable(int position, int charClass, int inputMode) const;
    bool AnyUsable(int charClass, int inputMode) const;

    int SortMode() const { return m_sortMode; }
    void ToggleSort();

    // The selected word's grid position, -1 without words.
    int SelectedPosition() const;
    void SelectPosition(int position);
    int Scroll() const { return m_scroll; }
    void SetScroll(int scroll) { m_scroll = scroll; }
    bool NeedsRedraw() const { return m_redraw; }
    void SetRedraw(bool redraw) { m_redraw = redraw; }
    int Pending() const { return m_pending; }
    void SetPending(int pending) { m_pending = pending; }
    const std::u16string& LastWord() const { return m_lastWord; }

    // Registers a word given as controller bytes: the full list, a word too long (asking for its first 8
    // bytes), a duplicate and an empty word are refused with their messages. 1 when the request was sent
    // (the registration then waits for the list).
    int Register(const uint8_t* bytes, size_t length, IRegWordActions& actions);
    // Asks and deletes the selected word; 1 when the request was sent.
    int DeleteSelected(IRegWordActions& actions);
    // Asks and deletes every word; 1 when the request was sent.
    int DeleteAll(IRegWordActions& actions);

    std::u16string Decode(const uint8_t* bytes, size_t length) const;

private:
    void Rebuild();

    Decoder m_decoder;
    std::array<RegWordEntry, kRegWordMax> m_entries{};
    std::array<int, kRegWordMax> m_order{};
    int m_count = 0;
    int m_sortMode = RegWordSort::kRegistration;
    int m_selected = 0; // entry number
    int m_scroll = 0;
    bool m_redraw = true;
    int m_pending = RegWordPending::kNone;
    std::u16string m_lastWord;
};

// The program's one table.
RegWordTable& RegisteredWords();
