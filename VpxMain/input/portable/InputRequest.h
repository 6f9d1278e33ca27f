// The controller's input requests and their end records as they lie in a LinkMailbox record (offsets from
// the record's start; bytes 0 to 7 are the record header), and the request types a general-area window
// holds. Every field is the controller's to fill, so readers go through RecordView.
#pragma once
#include <cstddef>
#include <cstdint>

enum InputRequestType : int32_t {
    INPUT_NONE = 0,
    INPUT_TEXT = 1,
    INPUT_NUMERIC = 2,
    INPUT_SELECT = 3,
    INPUT_CONFIRM = 4,
    INPUT_NUMERIC_JUMP = 5, // numeric, attribute bit 0x10
    INPUT_SELECT_EX = 6,
    INPUT_NUMERIC_PAGE = 7,   // numeric, attribute bit 0x8000 or a pending focus
    INPUT_JOB_BUFFER = 8,     // closed like a list
    INPUT_NUMERIC_NUMBER = 9, // numeric, attribute bit 0x20
    INPUT_USER_DIALOG = 10,
    INPUT_NUMERIC_BLANK = 11, // numeric, attribute bit 0x40
};

inline bool IsNumericInputType(int32_t type) {
    return type == INPUT_NUMERIC || type == INPUT_NUMERIC_JUMP || type == INPUT_NUMERIC_PAGE ||
           type == INPUT_NUMERIC_NUMBER || type == INPUT_NUMERIC_BLANK;
}

// Text request (0xC3).
namespace TextRequestField {
inline constexpr size_t kScreenCode = 8, kAttribute = 10, kMaxLength = 12, kStartPage = 16, kPageEnd = 18,
                        kTextLength = 20, kInputMode = 22, kOption = 24, kText = 28;
inline constexpr size_t kTextWidth = 132;
} // namespace TextRequestField

// Numeric request (0xC5).
namespace NumericRequestField {
inline constexpr size_t kScreenCode = 10, kAttribute = 12, kDataType = 14, kOption = 16, kScale = 24,
                        kMinimum = 28, kMaximum = 36, kMaxChars = 44, kText = 192;
inline constexpr size_t kTextWidth = 40;
} // namespace NumericRequestField

// Selection list request (0xC7, 0xDE).
namespace ListRequestField {
inline constexpr size_t kCount = 8, kSelected = 10, kItems = 12;
inline constexpr size_t kItemWidth = 44, kMaxItems = 160;
} // namespace ListRequestField

// Confirmation request (0xC9).
namespace ConfirmRequestField {
inline constexpr size_t kFocus = 8, kLines = 12, kCaptions = 144;
inline constexpr size_t kLineWidth = 44, kCaptionWidth = 16;
} // namespace ConfirmRequestField

// Controller-defined dialog request (0xFA): entry heads of three bytes, then the texts.
namespace UserDialogRequestField {
inline constexpr size_t kCount = 8, kHeads = 10, kTexts = 40;
inline constexpr size_t kHeadWidth = 3, kTextWidth = 36, kMaxEntries = 10, kMaxPerKind = 5;
} // namespace UserDialogRequestField

// End record (0xC4, 0xC6, 0xC8, 0xCA, 0xDF, 0xFB): 0 ends the input, any other code keeps it for retyping.
namespace InputRequestEnd {
inline constexpr size_t kEndCode = 8;
}
