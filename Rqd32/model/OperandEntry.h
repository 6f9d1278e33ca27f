// What the control's small input dialogs make of what the user types and chooses: a typed number, the
// kinds a combo box offers, the operand values the operand dialog refuses, and a language text with a
// label put into it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One combo item: the language text of its label and the operand kind it stands for.
struct EntryKindItem {
    uint16_t textId;
    uint8_t kind;
};

// Language texts of the kind labels.
inline constexpr uint16_t kTextEntryLineNumber = 1009;
inline constexpr uint16_t kTextEntryRelay = 1010;
inline constexpr uint16_t kTextEntryRegister = 1011;
inline constexpr uint16_t kTextEntryConstant = 1012;
inline constexpr uint16_t kTextEntryWordRelay = 1013;
inline constexpr uint16_t kTextEntryShiftCount = 1014;

// Number dialog modes (a bit set).
inline constexpr int kEntryModeLineNumber = 1;
inline constexpr int kEntryModeConstant = 2;
inline constexpr int kEntryModeRelay = 4;
inline constexpr int kEntryModeRegister = 8;

// A decimal integer with an optional leading "-" that fits 32 signed bits; anything else (blanks, a
// sign alone, "12a", an overflow) leaves value as it was and answers false.
bool ParseEntryNumber(std::u16string_view text, int32_t& value);

// The number dialog's items of a mode, in the order relay, register, line number, constant; the count.
int NumberModeItems(int mode, EntryKindItem items[4]);
// The operand dialog's items of a row's kind set (kRow* bits), in the order constant, register, relay,
// word relay, shift count; the count.
int OperandRowItems(uint16_t kinds, EntryKindItem items[5]);

// True when the operand dialog refuses a value of this kind: a register above M999 or with bit 15 set, a
// relay or word relay that is no valid relay number. Constants are the instruction check's business.
bool IsOperandValueFaulty(uint8_t kind, int32_t value);

// A language text with label in place of its one "%s". The text comes from a file beside the control, so
// it is never used as a format: any other "%" stays as it stands.
std::u16string InsertLabel(std::u16string_view text, std::u16string_view label);

// The operands of a part that take names (register, relay, word relay), within the instruction's operand
// count: their indexes 0-2 in order; the count.
int NamedOperands(uint32_t opWord, const uint8_t kinds[3], int indexes[3]);

// Removes every carriage return and line feed pair from a name; true when there was one.
bool RemoveLineBreaks(std::u16string& name);
