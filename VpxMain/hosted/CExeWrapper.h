// The mailbox "ExternalMapFile" that the main program makes for every program it starts with the generic
// start: the block, its mutex "KELVADRA", and one message at a time in either direction.
#pragma once
#include "VpxMain/hosted/CSharedBlock.h"

#include <optional>
#include <vector>

class CExeWrapper {
public:
    // 1 when the block of capacity + 16 bytes is mapped, 0 otherwise (the size is then 0).
    int MapFile(const wchar_t* name, size_t capacity);
    void Unmap();
    // False when the mailbox still holds a message (the new one is lost), the data does not fit, the mutex
    // could not be had or there is no view.
    bool Write(uint32_t command, const void* data, size_t length);
    // {command, data...} of a present message, which is taken out.
    std::optional<std::vector<uint8_t>> Read();
    size_t GetSize() const { return m_block.GetSize(); }

private:
    CSharedBlock m_block;
    size_t m_capacity = 0;
};
