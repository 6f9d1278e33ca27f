// The message list that the message line and the message list panel share: the messages in the order
// the controller sent them, a current position both panels move, and the byte-cell metrics of the font
// the highlighted characters are drawn in.
#pragma once
#include "VpxMain/messagearea/portable/CQvMessages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQvMsgInfo {
public:
    virtual ~CQvMsgInfo() = default;

    void RemoveAll();
    // Appends an inactive message with an empty data block; the number of messages.
    int Add(const std::u16string& text, int32_t iconId, int32_t commandValue, int32_t key);
    // The first message with the key gets min(length, 128) bytes; 0 when none has the key.
    int SetData(const uint8_t* data, int32_t key, int32_t length);
    int MarkAllActive();
    // One active message on (back), wrapping; with no active message the position stays.
    void Next();
    void Prev();
    CQvMessages* GetCurrent();
    CQvMessages* GetCurrentOrLast();
    // The n-th message (from 1, active or not) becomes current; see the .cpp for 0 and past the end.
    void SelectNth(int n);
    int CountActive() const;
    int Count() const { return static_cast<int>(m_messages.size()); }
    CQvMessages* At(int index) { return m_messages[static_cast<size_t>(index)].get(); }
    // From the font's maximum character width and height.
    void SetMetrics(int maxCharWidth, int height);
    uint8_t GetDataByte(int position);
    int GetDataLength();
    int HalfCellWidth() const { return m_halfCell; }
    int CellWidth() const { return m_cell; }
    int LineHeight() const { return m_lineHeight; }
    // The current position, -1 for none.
    int CurrentIndex() const { return m_current; }

private:
    std::vector<std::unique_ptr<CQvMessages>> m_messages;
    int m_current = -1;
    int m_halfCell = 0;
    int m_lineHeight = 0;
    int m_cell = 0;
};
