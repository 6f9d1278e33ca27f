// The dispatcher of the command channel: takes one controller LinkMessage at a time, answers the
// link-level commands, and hands screen commands (and reassembled EXDATA_CMD messages) to the screen.
// Nothing but the live checks and the reset is dispatched before the first LIVE2_CMD or LIVE3_CMD.
#pragma once
#include "VpxMain/link/portable/CExDataAssembler.h"
#include "VpxMain/link/portable/ILinkDispatchSink.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The longest answer the dispatcher queues for one message (length field, code, sub-code, 16 data bytes);
// it queues at most one per message.
inline constexpr size_t kLargestLinkAnswer = 20;

class CLinkDispatcher {
public:
    explicit CLinkDispatcher(ILinkDispatchSink& sink);

    // Link start: live flag off, multi-part slots empty.
    void Reset(uint8_t pendantKind);

    // One message as taken from the receive ring: its length field and `size` - 2 bytes.
    void Dispatch(const uint8_t* message, size_t size);

    bool Live() const { return m_live; }
    const CExDataAssembler& Assembler() const { return m_assembler; }

private:
    void Answer(uint8_t code);
    void AnswerWith(uint8_t code, const uint8_t* data, uint16_t dataSize);
    void Forward(uint8_t code, uint16_t length, const uint8_t* data);
    void ExData(const uint8_t* data, size_t size);

    ILinkDispatchSink& m_sink;
    CExDataAssembler m_assembler;
    std::unique_ptr<uint8_t[]> m_record; // one 8192-byte record, reused
    uint8_t m_pendantKind = 'S';
    bool m_live = false;
};
