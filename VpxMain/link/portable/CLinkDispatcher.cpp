#include "VpxMain/link/portable/CLinkDispatcher.h"

#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/link/portable/LinkMailbox.h"
#include "VpxMain/link/portable/LinkMessage.h"

#include <cstring>

namespace {
constexpr char kVersionText[] = "********";

bool IsTextCommand(uint8_t code) {
    return (code >= TEXT_MODE_CMD && code <= TEXT_UPDATE_ALL_CMD) || code == TEXT_MODE_END_CMD;
}
bool IsForwardedLinkCode(uint8_t code) {
    return (code >= 0x50 && code <= 0x62) || (code >= 0x66 && code <= 0x6F) || (code >= 0x72 && code <= 0x79);
}
} // namespace

CLinkDispatcher::CLinkDispatcher(ILinkDispatchSink& sink)
    : m_sink(sink), m_record(std::make_unique<uint8_t[]>(kMailboxRecordSize)) {}

void CLinkDispatcher::Reset(uint8_t pendantKind) {
    m_pendantKind = pendantKind;
    m_live = false;
    m_assembler.Clear();
}

void CLinkDispatcher::AnswerWith(uint8_t code, const uint8_t* data, uint16_t dataSize) {
    uint8_t message[kLargestLinkAnswer] = {};
    if (kLinkHeaderSize + kLinkMinLength + dataSize > sizeof message) return;
    WriteU16(message, static_cast<uint16_t>(kLinkMinLength + dataSize));
    message[2] = code;
    message[3] = 0;
    if (dataSize) std::memcpy(message + 4, data, dataSize);
    m_sink.QueueAnswer(message);
}

void CLinkDispatcher::Answer(uint8_t code) { AnswerWith(code, nullptr, 0); }

void CLinkDispatcher::Forward(uint8_t code, uint16_t length, const uint8_t* data) {
    MakeLinkRecord(m_record.get(), length, code, data);
    if (IsScreenCode(code)) m_sink.ForwardRecord(m_record.get());
}

void CLinkDispatcher::ExData(const uint8_t* data, size_t size) {
    if (m_assembler.Add(data, size, m_record.get()) != CExDataAssembler::kComplete) return;
    // A one-part record keeps the wire's inner length (data + 6); the screen's readers bound a record by
    // the mailbox rule (data + 2), so the length is restated in that form.
    if (ReadU16(m_record.get() + 6) == 1)
        WriteU16(m_record.get(), static_cast<uint16_t>(ReadU16(m_record.get()) - 4));
    if (IsScreenCode(ReadU16(m_record.get() + 2))) m_sink.ForwardRecord(m_record.get());
}

void CLinkDispatcher::Dispatch(const uint8_t* message, size_t size) {
    if (size < kLinkHeaderSize + kLinkMinLength) return;
    uint16_t length = ReadU16(message);
    // A record cut short in the ring is not a message.
    if (length < kLinkMinLength || size < kLinkHeaderSize + length) return;
    uint8_t code = message[2];
    const uint8_t* data = message + 4;
    uint16_t dataSize = static_cast<uint16_t>(length - kLinkMinLength);

    if (!LinkLengthAccepted(code, length)) return;

    switch (code) {
    case LIVE2_CMD:
    case LIVE3_CMD: {
        m_live = true;
        uint8_t answer[kLinkHeaderSize + 6];
        static_assert(sizeof answer <= kLargestLinkAnswer);
        std::memcpy(answer, message, sizeof answer);
        answer[4] = static_cast<uint8_t>(~answer[4]);
        m_sink.QueueAnswer(answer);
        return;
    }
    case LIVE1_CMD:
    case PP_RESET_CMD:
        return;
    default:
        break;
    }
    if (!m_live) return;

    switch (code) {
    case VER_NO_CMD: {
        const uint8_t version[10] = {3, 0, 7};
        AnswerWith(VER_NO_CMD, version, sizeof version);
        return;
    }
    case PP_TYPE_CMD: {
        const uint8_t kind[2] = {m_pendantKind, 0};
        AnswerWith(PP_TYPE_CMD, kind, sizeof kind);
        return;
    }
    case SEND_STOP_CMD:
        m_sink.SetKeySending(false);
        Answer(SEND_STOP_CMD);
        return;
    case SEND_START_CMD:
        m_sink.SetKeySending(true);
        Answer(SEND_START_CMD);
        return;
    case VER_NKBIN_CMD:
    case VER_STR_CMD:
        AnswerWith(code, reinterpret_cast<const uint8_t*>(kVersionText), 8);
        return;
    case WATCH_START_CMD:
        m_sink.StartWatchdog(ReadU16(data));
        m_sink.SetReconnectCount(0);
        m_sink.SetRequestLinkDown(0);
        m_sink.PostEvent(LINK_EVENT_WATCHDOG, 1);
        Answer(WATCH_START_CMD);
        return;
    case WATCH_STOP_CMD:
        m_sink.StopWatchdog();
        m_sink.PostEvent(LINK_EVENT_WATCHDOG, 0);
        Answer(WATCH_STOP_CMD);
        return;
    case LANG_CODE_CMD:
        m_sink.SetLanguageCode(data[0]);
        m_sink.PostEvent(LINK_EVENT_LANGUAGE, data[0] >= kLanguageCount ? 1 : data[0]);
        Answer(LANG_CODE_CMD);
        return;
    case CALENDAR_CMD:
        Answer(CALENDAR_CMD);
        return;
    case RECONNECT_DLG_CMD:
        m_sink.SetRequestLinkDown(1);
        m_sink.PostEvent(LINK_EVENT_LINK_STATE, 1);
        return;
    case BELL_PAT_CMD:
        m_sink.PlayBellPattern(data[0]);
        return;
    case EXDATA_CMD:
        ExData(data, dataSize);
        return;
    case TOUCH_SEND_STOP_CMD:
    case TOUCH_SEND_START_CMD:
        Answer(code);
        return;
    case MEDIA_CF_FREE_CMD:
    case MEDIA_USB_FREE_CMD: {
        uint64_t bytes = m_sink.MediaFreeBytes(code);
        uint8_t answer[12] = {};
        for (int i = 0; i < 8; ++i) answer[4 + i] = static_cast<uint8_t>(bytes >> (8 * i));
        AnswerWith(code, answer, sizeof answer);
        return;
    }
    default:
        break;
    }
    if (IsTextCommand(code)) {
        Forward(static_cast<uint8_t>(code + 0x10), length, data);
        return;
    }
    // A window or 3D command without data carries nothing to show.
    if (IsForwardedLinkCode(code) && dataSize > 0) Forward(code, length, data);
}
