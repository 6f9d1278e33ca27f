// The input request a general-area window holds: its type and a decoded copy of the controller's record,
// kept until the window's end handling clears the type. A confirmation or controller-defined dialog is
// held as a second type over a request of another kind. Counts and lengths are clipped to the fields
// the holder has and to the data the record really carries; a field the record lacks reads as zero.
#pragma once
#include "VpxMain/input/portable/InputRequest.h"

#include <cstdint>
#include <string_view>

struct TextRequestData {
    uint16_t screenCode = 0;
    uint16_t attribute = 0;
    uint32_t maxLength = 0;
    uint16_t pageEnd = 0;
    uint16_t startPage = 0;
    char text[132] = {}; // not terminated when full
    uint8_t inputMode = 0;
    uint16_t option = 0;
};

struct NumericRequestData {
    uint16_t screenCode = 0;
    uint16_t attribute = 0;
    uint16_t dataType = 0;
    uint16_t option = 0;
    uint32_t scale = 0;
    double minimum = 0;
    double maximum = 0;
    double maxChars = 0;
    char text[41] = {};
};

struct ListRequestData {
    uint16_t count = 0;
    uint16_t selected = 0;
    char items[160][44] = {};
};

struct ConfirmRequestData {
    uint16_t focus = 0;
    char lines[3][44] = {};
    char captions[3][16] = {};
};

struct UserDialogEntries {
    uint16_t first[5] = {};
    uint16_t second[5] = {};
    char texts[5][36] = {};
};

struct UserDialogRequestData {
    int32_t lineCount = 0;
    int32_t buttonCount = 0;
    UserDialogEntries lines;
    UserDialogEntries buttons;
};

class CInputDataMng {
public:
    // 4 or 10 set the second type; 0 with `clear` clears it; anything else sets the main type.
    void SetInputType(int32_t type, int32_t clear);
    // The second type while one is held, else the main type.
    uint32_t GetInputType() const;
    // Copies the fields of a LinkMailbox record (8192 bytes) for the current type; a numeric request then
    // takes its refined type from the attribute word.
    void DecodeInputRequest(const uint8_t* record);
    // Keeps the end code while a request is held.
    void SetEndData(const uint8_t* record);
    uint16_t GetEndCode() const { return m_endCode; }

    uint16_t GetAttribute() const;
    double GetMaxLength() const;
    // The initial text (text request) or the display text (numeric types), bounded by its field.
    std::string_view GetText() const;
    void GetKeyboardPages(uint16_t* pageEnd, uint16_t* startPage) const;
    uint8_t GetInputMode() const { return m_text.inputMode; }
    uint16_t GetTextOption() const { return m_text.option; }
    uint16_t GetScreenCode() const;
    uint16_t GetDataType() const { return m_numeric.dataType; }
    uint16_t GetInputOption() const { return m_numeric.option; }
    uint32_t GetScale() const { return m_numeric.scale; }
    double GetMinValue() const { return m_numeric.minimum; }
    double GetMaxValue() const { return m_numeric.maximum; }
    uint16_t GetItemCount() const { return m_list.count; }
    uint16_t GetCurSel() const { return m_list.selected; }
    // Item i (below the count) bounded by its 44-byte field.
    std::string_view GetItem(size_t index) const;
    // Removes the trailing blanks of every item in place; the longest length left, at least 1.
    uint16_t GetMaxItemLength();
    const ConfirmRequestData& GetConfirmData() const { return m_confirm; }
    const UserDialogRequestData& GetUserDialogData() const { return m_userDialog; }

private:
    bool HoldsTextOrNumber() const;
    void DecodeText(const uint8_t* record);
    void DecodeNumeric(const uint8_t* record);
    void DecodeList(const uint8_t* record);
    void DecodeConfirm(const uint8_t* record);
    void DecodeUserDialog(const uint8_t* record);

    int32_t m_mainType = 0;
    int32_t m_secondType = 0;
    uint16_t m_endCode = 0;
    TextRequestData m_text;
    NumericRequestData m_numeric;
    ListRequestData m_list;
    ConfirmRequestData m_confirm;
    UserDialogRequestData m_userDialog;
};
