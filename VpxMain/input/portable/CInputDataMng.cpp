/*
 * Turns a controller record into typed request fields and answers queries from whichever request
 * is current. The type must be set before a record is decoded, because it selects the decoder and
 * the block of fields that is overwritten. The other blocks keep their content, so a confirmation
 * can lie over a text request and uncover it intact. The attribute, text, length and screen code
 * getters check the current type first, while the list getters go by the item count alone.
 */
#include "VpxMain/input/portable/CInputDataMng.h"

#include "VpxMain/base/portable/RecordView.h"

#include <algorithm>
#include <cstring>

namespace {

// Zero-fills `width` bytes of `out`, then copies up to `count` of them from the record, never past its data.
void CopyBytes(const RecordView& view, size_t offset, size_t count, char* out, size_t width) {
    // Clearing first keeps bytes of an earlier request out of a field that the new record fills
    // partly or not at all.
    std::memset(out, 0, width);
    // The sizes are unsigned, so without this test the subtraction below would wrap to a huge
    // count.
    if (offset >= view.DataEnd()) return;
    // With data ending at byte 100, offset 28, count 200 and width 132, 72 bytes are copied.
    size_t n = std::min({count, width, view.DataEnd() - offset});
    // No terminator is added: a field filled to its width has no zero byte, so readers need a
    // bounded length.
    std::memcpy(out, view.Raw() + offset, n);
}

// Joins two 32-bit words, the one at the lower offset as the low half, and copies the bits instead
// of casting pointers, which avoids alignment and aliasing trouble. A value not wholly present
// gives 0.0.
double F64(const RecordView& view, size_t offset) {
    if (!view.Has(offset, 8)) return 0.0;
    uint64_t bits = static_cast<uint64_t>(view.U32(offset)) | static_cast<uint64_t>(view.U32(offset + 4))
                                                                  << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// How many whole fields of `width` bytes from `offset` the record's data holds.
size_t WholeFields(const RecordView& view, size_t offset, size_t width) {
    return offset < view.DataEnd() ? (view.DataEnd() - offset) / width : 0;
}

std::string_view Bounded(const char* field, size_t width) { return {field, strnlen(field, width)}; }

} // namespace

// With main type 1, setting 4 makes 4 current, and 0 with clear brings 1 back. Setting 0 without
// clear empties the main type and leaves a second type in force.
void CInputDataMng::SetInputType(int32_t type, int32_t clear) {
    if (type == INPUT_CONFIRM || type == INPUT_USER_DIALOG)
        m_secondType = type;
    else if (type == INPUT_NONE && clear)
        m_secondType = 0;
    else
        m_mainType = type;
}

uint32_t CInputDataMng::GetInputType() const {
    return static_cast<uint32_t>(m_secondType ? m_secondType : m_mainType);
}

// The refined types 9 and 11 have no case here, so after a numeric request became one of them, the
// type must be set again before the next record is decoded.
void CInputDataMng::DecodeInputRequest(const uint8_t* record) {
    switch (GetInputType()) {
    case INPUT_TEXT:
        DecodeText(record);
        break;
    case INPUT_NUMERIC:
    case INPUT_NUMERIC_JUMP:
    case INPUT_NUMERIC_PAGE:
        DecodeNumeric(record);
        break;
    case INPUT_SELECT:
    case INPUT_SELECT_EX:
        DecodeList(record);
        break;
    case INPUT_CONFIRM:
        DecodeConfirm(record);
        break;
    case INPUT_USER_DIALOG:
        DecodeUserDialog(record);
        break;
    default:
        break;
    }
}

void CInputDataMng::SetEndData(const uint8_t* record) {
    uint32_t type = GetInputType();
    // A negative type has become a large unsigned number and fails the upper bound too. When
    // nothing is held, the earlier end code stays.
    if (type < 1 || type > 11) return;
    m_endCode = RecordView(record).U16(InputRequestEnd::kEndCode);
}

void CInputDataMng::DecodeText(const uint8_t* record) {
    namespace F = TextRequestField;
    RecordView view(record);
    m_text.screenCode = view.U16(F::kScreenCode);
    m_text.attribute = view.U16(F::kAttribute);
    m_text.maxLength = view.U32(F::kMaxLength);
    m_text.startPage = view.U16(F::kStartPage);
    m_text.pageEnd = view.U16(F::kPageEnd);
    // The length word can reach 65535; the copy is clipped to the 132 bytes of the field.
    CopyBytes(view, F::kText, view.U16(F::kTextLength), m_text.text, sizeof m_text.text);
    m_text.inputMode = view.U8(F::kInputMode);
    m_text.option = view.U16(F::kOption);
}

void CInputDataMng::DecodeNumeric(const uint8_t* record) {
    namespace F = NumericRequestField;
    RecordView view(record);
    m_numeric.screenCode = view.U16(F::kScreenCode);
    m_numeric.attribute = view.U16(F::kAttribute);
    m_numeric.dataType = view.U16(F::kDataType);
    m_numeric.option = view.U16(F::kOption);
    m_numeric.scale = view.U32(F::kScale);
    m_numeric.minimum = F64(view, F::kMinimum);
    m_numeric.maximum = F64(view, F::kMaximum);
    // Read as signed, so 0xFFFFFFFF is held as -1.0, unlike the text request's unsigned maximum.
    m_numeric.maxChars = static_cast<int32_t>(view.U32(F::kMaxChars));
    // The source is 40 bytes wide and the field 41, so this text keeps a final zero.
    CopyBytes(view, F::kText, F::kTextWidth, m_numeric.text, sizeof m_numeric.text);

    // The first bit in this order wins.
    uint16_t a = m_numeric.attribute;
    // An attribute of 0x8010 gives the jump type, not the page type. With none of the four bits
    // set, the type stays as the caller set it, which may already be a page type.
    if (a & 0x10)
        m_mainType = INPUT_NUMERIC_JUMP;
    else if (a & 0x20)
        m_mainType = INPUT_NUMERIC_NUMBER;
    else if (a & 0x40)
        m_mainType = INPUT_NUMERIC_BLANK;
    else if (a & 0x8000)
        m_mainType = INPUT_NUMERIC_PAGE;
}

void CInputDataMng::DecodeList(const uint8_t* record) {
    namespace F = ListRequestField;
    RecordView view(record);
    // With a count of 5 and data ending at byte 110, (110 - 12) / 44 leaves 2 whole items. Items
    // beyond the new count are not cleared.
    size_t count =
        std::min<size_t>({view.U16(F::kCount), F::kMaxItems, WholeFields(view, F::kItems, F::kItemWidth)});
    m_list.count = static_cast<uint16_t>(count);
    m_list.selected = view.U16(F::kSelected);
    for (size_t i = 0; i < count; ++i)
        CopyBytes(view, F::kItems + i * F::kItemWidth, F::kItemWidth, m_list.items[i], F::kItemWidth);
}

void CInputDataMng::DecodeConfirm(const uint8_t* record) {
    namespace F = ConfirmRequestField;
    RecordView view(record);
    m_confirm.focus = view.U16(F::kFocus);
    for (size_t i = 0; i < 3; ++i) {
        CopyBytes(view, F::kLines + i * F::kLineWidth, F::kLineWidth, m_confirm.lines[i], F::kLineWidth);
        CopyBytes(view, F::kCaptions + i * F::kCaptionWidth, F::kCaptionWidth, m_confirm.captions[i],
                  F::kCaptionWidth);
    }
}

void CInputDataMng::DecodeUserDialog(const uint8_t* record) {
    namespace F = UserDialogRequestField;
    RecordView view(record);
    // Ten heads fit before the texts begin; an entry counts only with its whole head and text.
    size_t count =
        std::min<size_t>({view.U16(F::kCount), F::kMaxEntries, WholeFields(view, F::kHeads, F::kHeadWidth),
                          WholeFields(view, F::kTexts, F::kTextWidth)});
    int32_t lines = 0, buttons = 0;
    for (size_t k = 0; k < count; ++k) {
        size_t head = F::kHeads + k * F::kHeadWidth;
        uint8_t kind = view.U8(head);
        UserDialogEntries* entries = kind == 1   ? &m_userDialog.lines
                                     : kind == 2 ? &m_userDialog.buttons
                                                 : nullptr;
        int32_t* n = kind == 1 ? &lines : &buttons;
        // For an unknown kind n points at the button counter, but this test skips the entry before
        // it is used. A sixth entry of one kind is dropped while the other kind can still fill.
        if (!entries || *n >= static_cast<int32_t>(F::kMaxPerKind)) continue;
        entries->first[*n] = view.U8(head + 1);
        entries->second[*n] = view.U8(head + 2);
        CopyBytes(view, F::kTexts + k * F::kTextWidth, F::kTextWidth, entries->texts[*n], F::kTextWidth);
        ++*n;
    }
    m_userDialog.lineCount = lines;
    m_userDialog.buttonCount = buttons;
}

// Tests the current type, so while a second type is held the getters built on this return zero or
// empty, although the request beneath is still stored.
bool CInputDataMng::HoldsTextOrNumber() const {
    int32_t type = static_cast<int32_t>(GetInputType());
    return type == INPUT_TEXT || IsNumericInputType(type);
}

uint16_t CInputDataMng::GetAttribute() const {
    if (!HoldsTextOrNumber()) return 0;
    return GetInputType() == INPUT_TEXT ? m_text.attribute : m_numeric.attribute;
}

uint16_t CInputDataMng::GetScreenCode() const {
    if (!HoldsTextOrNumber()) return 0;
    return GetInputType() == INPUT_TEXT ? m_text.screenCode : m_numeric.screenCode;
}

double CInputDataMng::GetMaxLength() const {
    if (!HoldsTextOrNumber()) return 0.0;
    return GetInputType() == INPUT_TEXT ? static_cast<double>(m_text.maxLength) : m_numeric.maxChars;
}

std::string_view CInputDataMng::GetText() const {
    if (!HoldsTextOrNumber()) return {};
    if (GetInputType() == INPUT_TEXT) return Bounded(m_text.text, sizeof m_text.text);
    return Bounded(m_numeric.text, NumericRequestField::kTextWidth);
}

// Either pointer may be null. Types other than text write 0 to both pages.
void CInputDataMng::GetKeyboardPages(uint16_t* pageEnd, uint16_t* startPage) const {
    bool text = GetInputType() == INPUT_TEXT;
    if (pageEnd) *pageEnd = text ? m_text.pageEnd : 0;
    if (startPage) *startPage = text ? m_text.startPage : 0;
}

std::string_view CInputDataMng::GetItem(size_t index) const {
    // Guards against stale items past the count, and against a selected index the controller sent
    // too high.
    if (index >= m_list.count) return {};
    return Bounded(m_list.items[index], ListRequestField::kItemWidth);
}

uint16_t CInputDataMng::GetMaxItemLength() {
    size_t longest = 1;
    for (size_t i = 0; i < m_list.count; ++i) {
        char* item = m_list.items[i];
        // An item "AB" followed by blanks is cut to length 2; one of blanks alone becomes empty,
        // and the result is still at least 1.
        size_t n = strnlen(item, ListRequestField::kItemWidth);
        while (n > 0 && item[n - 1] == ' ') item[--n] = 0;
        longest = std::max(longest, n);
    }
    return static_cast<uint16_t>(longest);
}
