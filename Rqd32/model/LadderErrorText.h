// The texts of the ladder control's errors and messages: the message id of an error number, the module's
// own Japanese string table (which the control also compiles into its resources), and the report text with
// the section and line of the error appended.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Error numbers of the editing core (the line store's are in LadderErrors.h, the grid conversion's in
// GridToInstructionList.h).
inline constexpr int16_t kErrCellOperand = 1;        // a part lacks an operand
inline constexpr int16_t kErrFileOpen = 104;         // no path, or the file cannot be opened
inline constexpr int16_t kErrFileFormat = 105;       // a relay-name file that breaks the format
inline constexpr int16_t kErrNotDrawable = 127;      // the line cannot be held by the grid whole
inline constexpr int16_t kErrInputData = 129;        // a name the relay-name file cannot hold
inline constexpr int16_t kErrValueRange = 133;       // a number outside its range
inline constexpr int16_t kErrTextTooLong = 139;      // a name longer than its limit
inline constexpr int16_t kErrBadRelayNumber = 151;   // not a valid relay number
inline constexpr int16_t kErrNoSystemAccess = 154;   // the access level keeps the system ladder closed
inline constexpr int16_t kErrTempCopy = 159;         // the temporary file could not replace the target
inline constexpr int16_t kErrNameFileOpen = 104;     // the relay-name file could not be made
inline constexpr int16_t kErrNameFileWrite = 157;    // the relay-name file could not be written
inline constexpr int16_t kErrNameFileReadOnly = 158; // the relay-name file is read-only or a folder
inline constexpr int16_t kErrCutEveryLine = 161;     // every line of a section cannot be cut

// The language text of an id; empty when the language has none.
using LadderTextSource = std::function<std::u16string(int id)>;

// Language texts the reports use.
inline constexpr int kTextAbnormalEnd = 3001;   // shown when an error's id has no text
inline constexpr int kTextLinePrompt = 1110;    // number input: which line
inline constexpr int kTextRelayPrompt = 1111;   // number input: which relay
inline constexpr int kTextSystemSection = 1112; // name of section 0
inline constexpr int kTextUserSection = 1113;   // name of section 1
inline constexpr int kTextCannotDraw = 3065;    // from the string table, not the language texts

// Language ids of the core's own messages. Their Japanese texts are the string-table entries 500-510.
inline constexpr int kMsgOutRelayNotFound = 3500;
inline constexpr int kMsgValueNotFound = 3502;
inline constexpr int kMsgLineNotFound = 3503;
inline constexpr int kMsgNoFurtherMatch = 3504;
inline constexpr int kMsgTimerBelowOutput = 3505; // a question: OK goes on, Cancel stores nothing
inline constexpr int kMsgCutEveryLine = 3506;
inline constexpr int kMsgCutDeleteFailed = 3507;
inline constexpr int kMsgPasteFailed = 3508;
inline constexpr int kMsgPasteInsertFailed = 3509;
inline constexpr int kMsgCopyFailed = 3510;

// Alert styles (the values of the system message box).
inline constexpr int kAlertOk = 0;
inline constexpr int kAlertWarning = 0x30;
inline constexpr int kAlertWarningOkCancel = 0x31;
inline constexpr int kAlertWarningYesNo = 0x34;
inline constexpr int kAlertButtonOk = 1;
inline constexpr int kAlertButtonCancel = 2;

// n + 4000 below 100, n + 2900 from 100 on.
int LadderErrorMessageId(int error);

// The string-table entry of an id (3000-3066 and the message texts 500-510); nullptr when there is none.
const char16_t* LadderStringTableText(int id);
// The Japanese text of a language id of the core's messages (3500-3510), from entry id - 3000.
const char16_t* CoreMessageJapaneseText(int languageId);

// The text, "\n", then "\n" "Section : " and the section's name when the section is 0 or more, then "\n" and
// "LineNo : %d\n" when the line is 0 or more.
std::u16string FormatErrorPosition(std::u16string_view text, int section, int line,
                                   const LadderTextSource& texts);

// The report of an error number: the language text of its message id (text 3001 when that is empty), with
// the position appended.
std::u16string ErrorMessageId(int error, int section, int line, const LadderTextSource& texts);
// The same with the text of a string-table id (used for 3065).
std::u16string ResourceMessageText(int stringId, int section, int line, const LadderTextSource& texts);
// The cell of the grid appended to a report: "X:%02u\tY:%02u".
std::u16string FormatCellPosition(int column, int row);
