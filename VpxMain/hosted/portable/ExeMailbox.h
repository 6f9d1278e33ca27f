// The mailbox "ExternalMapFile" over its mapped bytes: a 16-byte header {full, valid, length, command} and a
// data area. The other side is another process, so the header is checked before anything is copied. The
// caller holds the mutex "KELVADRA" around each call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class ExeMailbox {
public:
    // `view` holds kMailboxHeaderBytes + capacity bytes.
    ExeMailbox(uint8_t* view, std::size_t capacity) : m_view(view), m_capacity(capacity) {}

    // Zeroes the whole block.
    void Clear();
    // Puts a message in an empty mailbox; false (the message is dropped) while one is present, when the
    // data does not fit or without a view.
    bool Write(uint32_t command, const uint8_t* data, std::size_t length);
    // The command and data of a present message ({command, data...}), which is taken out; nothing when the
    // mailbox is empty. A header that cannot be right (a flag above 1, a length below 4 or beyond the data
    // area) is reset.
    std::optional<std::vector<uint8_t>> Read();

private:
    uint32_t Word(std::size_t offset) const;
    void SetWord(std::size_t offset, uint32_t value);
    void ResetHeader();

    uint8_t* m_view;
    std::size_t m_capacity;
};
