/*
 * Takes in the controller's word list, orders it for the grid and sends the operator's
 * registrations and deletions. Register, DeleteSelected and DeleteAll leave the entries alone:
 * after a successful send they set m_pending, and the next record given to SetWordList clears it
 * and supplies the result and, on success, the new entries. m_order maps grid positions to entry
 * numbers while m_selected holds an entry number, so Rebuild has to follow a change of the entries
 * or the sort mode.
 */
#include "VpxMain/input/portable/RegWordTable.h"

#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/transfer/portable/RequestCodes.h"

#include <algorithm>
#include <cstring>

RegWordTable& RegisteredWords() {
    // Built on the first call without a decoder; stored words take on a decoder set later only at
    // the next Rebuild.
    static RegWordTable table;
    return table;
}

std::u16string RegWordTable::Decode(const uint8_t* bytes, size_t length) const {
    if (m_decoder) return m_decoder(bytes, length);
    return std::u16string(bytes, bytes + length);
}

RegWordTable::ListOutcome RegWordTable::SetWordList(const uint8_t* record) {
    ListOutcome out;
    if (!record) return out;
    RecordView view(record);
    out.taken = true;
    out.result = view.U16(8);
    out.pending = m_pending;
    // Cleared before the result is checked, so that a failed request also makes way for the next
    // deletion.
    m_pending = RegWordPending::kNone;
    if (out.result != 0) {
        out.message = out.pending == RegWordPending::kRegister    ? RegWordText::kRegisterFailed
                      : out.pending == RegWordPending::kDelete    ? RegWordText::kDeleteFailed
                      : out.pending == RegWordPending::kDeleteAll ? RegWordText::kDeleteAllFailed
                                                                  : 0;
        // A failure leaves the words, selection and scroll offset as they were.
        return out;
    }
    int wanted = std::min<int>(view.U8(10), kRegWordMax);
    // The text ends at its zero byte, its 384 bytes or the record's data, whichever comes first.
    size_t end = kRegWordListOffset;
    size_t limit = std::min(kRegWordListOffset + kRegWordListBytes, view.DataEnd());
    while (end < limit && record[end]) ++end;

    int oldCount = m_count;
    int count = 0;
    uint32_t line = 0;
    size_t pos = kRegWordListOffset;
    while (count < wanted && pos < end) {
        size_t stop = pos;
        while (stop < end && record[stop] != 0x0A) ++stop;
        // An empty line holds no word but keeps its place in the controller's numbering.
        if (stop > pos) {
            RegWordEntry& e = m_entries[count];
            e = RegWordEntry{};
            // For the text "A", an empty line, "B", the second entry gets index 2, and that is the
            // number a deletion of "B" must send.
            e.index = line;
            // A longer line is cut to at most 12 bytes without splitting a character, which leaves
            // the zero byte at the end of text in place.
            e.length = RegWordWholeChars(record + pos, stop - pos, kRegWordTextBytes);
            std::memcpy(e.text, record + pos, e.length);
            ++count;
        }
        ++line;
        pos = stop + 1;
    }
    m_count = count;
    // A list that grew from at least one word selects its last entry; a first list keeps the
    // selection. The next line pulls the selection back when the list has shrunk.
    if (oldCount > 0 && oldCount < count) m_selected = count - 1;
    if (m_selected >= count) m_selected = count > 0 ? count - 1 : 0;
    Rebuild();
    if (out.pending == RegWordPending::kRegister) out.message = RegWordText::kRegistered;
    return out;
}

void RegWordTable::Rebuild() {
    for (int i = 0; i < m_count; ++i) {
        RegWordEntry& e = m_entries[i];
        e.wide = Decode(e.text, e.length);
        e.classBits = RegWordClassBits(e.text, e.length) | RegWordWideClassBits(e.wide.data(), e.wide.size());
        // The order starts as registration order, which the stable sort keeps among equal words;
        // names compare by UTF-16 code unit, not by language rules.
        m_order[i] = i;
    }
    if (m_sortMode == RegWordSort::kName)
        std::stable_sort(m_order.begin(), m_order.begin() + m_count,
                         [this](int a, int b) { return m_entries[a].wide < m_entries[b].wide; });
    m_scroll = 0;
    m_redraw = true;
}

bool RegWordTable::IsUsable(int position, int charClass, int inputMode) const {
    if (position < 0 || position >= m_count) return false;
    // Input mode 2 accepts every word. Otherwise a word with class bits 1, such as "ab", is
    // refused in class 1 and accepted in class 2.
    return inputMode == 2 || (At(position).classBits & RegWordForbiddenBits(charClass)) == 0;
}

bool RegWordTable::AnyUsable(int charClass, int inputMode) const {
    for (int p = 0; p < m_count; ++p)
        if (IsUsable(p, charClass, inputMode)) return true;
    return false;
}

void RegWordTable::ToggleSort() {
    m_sortMode = m_sortMode == RegWordSort::kName ? RegWordSort::kRegistration : RegWordSort::kName;
    // Rebuild sets the scroll offset to 0, so it is saved and put back; the selection stays on the
    // same word although its position may change.
    int scroll = m_scroll;
    Rebuild();
    m_scroll = scroll;
}

int RegWordTable::SelectedPosition() const {
    for (int p = 0; p < m_count; ++p)
        if (m_order[p] == m_selected) return p;
    return -1;
}

void RegWordTable::SelectPosition(int position) {
    if (position >= 0 && position < m_count) m_selected = m_order[position];
}

int RegWordTable::Register(const uint8_t* bytes, size_t length, IRegWordActions& actions) {
    if (m_count >= kRegWordMax) {
        actions.Tell(RegWordText::kListFull, {});
        return 0;
    }
    size_t n = 0;
    while (n < length && bytes[n]) ++n;
    if (n == 0) {
        actions.Tell(RegWordText::kEmpty, {});
        return 0;
    }
    if (n > kRegWordBytes) {
        // The cut comes before the duplicate check, so a long word whose shortened form is already
        // registered is refused as a duplicate.
        n = RegWordWholeChars(bytes, n, kRegWordBytes);
        if (actions.Ask(RegWordText::kTooLong, Decode(bytes, n)) != 1) return 0;
    }
    std::u16string word = Decode(bytes, n);
    for (int i = 0; i < m_count; ++i)
        if (m_entries[i].length == n && std::memcmp(m_entries[i].text, bytes, n) == 0) {
            actions.Tell(RegWordText::kDuplicate, word);
            return 0;
        }
    m_lastWord = word;
    // At most 8 bytes are copied, so the word is followed by at least four zero bytes.
    uint8_t payload[12] = {};
    std::memcpy(payload, bytes, n);
    if (actions.Send(REQ_REGWORD_ADD, payload, sizeof payload) != 0) {
        actions.Tell(RegWordText::kSendFailed, {});
        return 0;
    }
    m_pending = RegWordPending::kRegister;
    return 1;
}

int RegWordTable::DeleteSelected(IRegWordActions& actions) {
    int position = SelectedPosition();
    // Refused while a request waits, since its answer may renumber the lines that index refers to.
    if (position < 0 || m_pending != RegWordPending::kNone) return 0;
    const RegWordEntry& entry = At(position);
    if (actions.Ask(RegWordText::kAskDelete, entry.wide) != 1) return 0;
    // Copied because the answering list overwrites the entry, while a failure message still has to
    // name the word.
    m_lastWord = entry.wide;
    uint8_t payload[4] = {static_cast<uint8_t>(entry.index), 0, 0, 0};
    if (actions.Send(REQ_REGWORD_DELETE, payload, sizeof payload) != 0) {
        actions.Tell(RegWordText::kSendFailed, {});
        return 0;
    }
    m_pending = RegWordPending::kDelete;
    return 1;
}

int RegWordTable::DeleteAll(IRegWordActions& actions) {
    if (m_count == 0 || m_pending != RegWordPending::kNone) return 0;
    if (actions.Ask(RegWordText::kAskDeleteAll, {}) != 1) return 0;
    if (actions.Send(REQ_REGWORD_CLEAR, nullptr, 0) != 0) {
        actions.Tell(RegWordText::kSendFailed, {});
        return 0;
    }
    m_pending = RegWordPending::kDeleteAll;
    return 1;
}
