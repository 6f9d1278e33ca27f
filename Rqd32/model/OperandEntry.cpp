/*
 * Turns what is typed or chosen in the entry dialogs into checked values and item lists, keeping
 * no state between calls. The two item builders walk a fixed order table and copy the entries
 * whose bit is set, so the display order does not follow the bit values. The operand checks rely
 * on the instruction set for operand counts and relay numbers. Lists go into the caller's array,
 * where just the entries below the returned count are written.
 */
#include "Rqd32/model/OperandEntry.h"

#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderUtil.h"
#include "Rqd32/model/PartsTable.h"

bool ParseEntryNumber(std::u16string_view text, int32_t& value) {
    const bool negative = !text.empty() && text.front() == u'-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) return false;
    // The magnitude is built in 64 bits and compared with the limit before it can grow past it.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit) return false;
    }
    // Negating in 64 bits lets "-2147483648" through, whose magnitude alone would not fit int32_t.
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// Line number and constant both yield kKindConstant and differ in label alone. Mode 10 (8 + 2)
// gives register, then constant, and returns 2.
int NumberModeItems(int mode, EntryKindItem items[4]) {
    static constexpr struct {
        int bit;
        EntryKindItem item;
    } kOrder[] = {{kEntryModeRelay, {kTextEntryRelay, kKindRelay}},
                  {kEntryModeRegister, {kTextEntryRegister, kKindRegister}},
                  {kEntryModeLineNumber, {kTextEntryLineNumber, kKindConstant}},
                  {kEntryModeConstant, {kTextEntryConstant, kKindConstant}}};
    int n = 0;
    for (const auto& o : kOrder)
        if (mode & o.bit) items[n++] = o.item;
    return n;
}

int OperandRowItems(uint16_t kinds, EntryKindItem items[5]) {
    static constexpr struct {
        uint16_t bit;
        EntryKindItem item;
    } kOrder[] = {{kRowConstant, {kTextEntryConstant, kKindConstant}},
                  {kRowRegister, {kTextEntryRegister, kKindRegister}},
                  {kRowRelay, {kTextEntryRelay, kKindRelay}},
                  {kRowWordRelay, {kTextEntryWordRelay, kKindWordRelay}},
                  {kRowShiftCount, {kTextEntryShiftCount, kKindConstant}}};
    int n = 0;
    for (const auto& o : kOrder)
        if (kinds & o.bit) items[n++] = o.item;
    return n;
}

bool IsOperandValueFaulty(uint8_t kind, int32_t value) {
    switch (kind) {
    case kKindRegister:
        // -1 is not above 999 but has bit 15 set, so it is refused as well.
        return value > 999 || (value & 0x8000) != 0;
    case kKindRelay:
    case kKindWordRelay:
        return !CheckRelayNumber(value);
    default:
        return false;
    }
}

std::u16string InsertLabel(std::u16string_view text, std::u16string_view label) {
    std::u16string out(text);
    const size_t at = out.find(u"%s");
    // One replacement is made, so a "%s" inside the label itself stays as text.
    if (at != std::u16string::npos) out.replace(at, 2, label);
    return out;
}

int NamedOperands(uint32_t opWord, const uint8_t kinds[3], int indexes[3]) {
    const int operands = GetOperandCount(opWord);
    int n = 0;
    for (int i = 0; i < 3 && i < operands; ++i)
        if (kinds[i] == kKindRegister || kinds[i] == kKindRelay || kinds[i] == kKindWordRelay)
            indexes[n++] = i;
    return n;
}

bool RemoveLineBreaks(std::u16string& name) {
    bool found = false;
    // A pair that the removal joins ("\r\r\n\n") goes as well: the name file keeps one name a line.
    for (std::size_t at = name.find(u"\r\n"); at != std::u16string::npos;
         at = name.find(u"\r\n", at > 0 ? at - 1 : 0)) {
        // A new pair can form just across the cut, so the search resumes one character back.
        name.erase(at, 2);
        found = true;
    }
    return found;
}
