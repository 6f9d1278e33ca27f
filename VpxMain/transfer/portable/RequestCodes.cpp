/*
 * Turns typed calls into request payloads, sends them through SendRequest or SendRequestOnce, and
 * unpacks the replies that carry values. A plain notification fills a Payload and goes out through
 * Send or SendEmpty; a request with a reply buffer goes through Ask, or through AskStatus when
 * only the result matters. The ladder image takes a whole series of requests under one code, with
 * sub-code 1 to open, 2 for each chunk and 3 to close, in that order. No state is kept here
 * between calls, so the caller's buffers and the returned result carry everything.
 */
#include "VpxMain/transfer/portable/RequestCodes.h"

#include "VpxMain/transfer/portable/RequestExchange.h"
#include "VpxMain/transfer/portable/RequestHeader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Little-endian payload builder; fields that are not written stay 0.
class Payload {
public:
    // The size is final: the writers move at_ forward without comparing it with the size, so it
    // must cover every field written. Bytes left over at the end go out as 0.
    explicit Payload(size_t size) : bytes_(size, 0) {}
    Payload& u8(uint8_t v) { return put(v, 1); }
    Payload& u16(uint16_t v) { return put(v, 2); }
    Payload& u32(uint32_t v) { return put(v, 4); }
    // Takes up `field` bytes whatever the length, so the fields after it keep their offsets.
    // Shorter data is followed by zeros, longer data is cut, and null data leaves the whole field
    // 0.
    Payload& bytes(const uint8_t* data, size_t length, size_t field) {
        if (data && length) std::memcpy(bytes_.data() + at_, data, std::min(length, field));
        at_ += field;
        return *this;
    }
    Payload& skip(size_t n) {
        at_ += n;
        return *this;
    }
    const uint8_t* data() const { return bytes_.data(); }
    uint16_t size() const { return static_cast<uint16_t>(bytes_.size()); }

private:
    Payload& put(uint32_t v, size_t width) {
        // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
        for (size_t i = 0; i < width; ++i) bytes_[at_++] = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
};

uint32_t Get32(const uint8_t* p) {
    // The top byte is widened to unsigned before the shift, because as an int a value of 0x80 or
    // more would reach the sign bit. Bytes 01 02 00 00 give 513.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The parameters only point into the payload. A temporary built in the caller's argument lives
// until the full call expression ends, so it outlasts the request.
int Send(uint16_t code, const Payload& payload, uint16_t subCode = 0) {
    RequestParams params{payload.data(), payload.size(), nullptr, 0};
    return SendRequest(code, subCode, 0, &params);
}

int SendEmpty(uint16_t code, uint16_t subCode = 0) {
    RequestParams params{};
    return SendRequest(code, subCode, 0, &params);
}

// A request with a reply of `replyLength` bytes into `reply`; the result of SendRequest.
int Ask(uint16_t code, uint16_t subCode, const Payload* payload, uint8_t* reply, uint16_t& replyLength) {
    // replyLength works both ways: on entry it is the capacity of `reply`, on return the length
    // left in the parameters. A caller that loops must set it again before each call.
    RequestParams params{payload ? payload->data() : nullptr, payload ? payload->size() : uint16_t(0), reply,
                         replyLength};
    int result = SendRequest(code, subCode, 1, &params);
    replyLength = params.replyLength;
    return result;
}

int AskStatus(uint16_t code, const Payload* payload, uint16_t subCode = 0) {
    // The reply bytes are dropped; callers get only the result of the exchange.
    uint8_t reply[4] = {};
    uint16_t length = sizeof reply;
    return Ask(code, subCode, payload, reply, length);
}

// The count is limited before the buffer is sized, so 4 + 4 * count can neither wrap nor exceed
// the 16-bit length. A count of 0 is accepted even with null `values`.
int ReadParams(uint16_t code, uint32_t first, uint32_t count, uint32_t* values) {
    // The reply must fit in one datagram: 12 + 4 + 4n bytes.
    if (count > (kRequestDatagramSize - kRequestHeaderSize - 4) / 4 || (count && !values)) return -1;
    Payload p(8);
    p.u32(first).u32(count);
    std::vector<uint8_t> reply(4 + 4 * count);
    uint16_t length = static_cast<uint16_t>(reply.size());
    int result = Ask(code, 0, &p, reply.data(), length);
    // The values start after 4 leading bytes: for a count of 2 the reply must be exactly 12 bytes,
    // with the values at offsets 4 and 8.
    if (result == 0 && length == reply.size())
        for (uint32_t i = 0; i < count; ++i) values[i] = Get32(reply.data() + 4 + 4 * i);
    return result;
}

// The chunk number is followed by three zero bytes.
Payload ImageStep(uint8_t chunk) {
    Payload p(4);
    p.u8(chunk);
    return p;
}
} // namespace

uint32_t RequestMenuSelect(uint16_t a, uint16_t b, uint16_t c) {
    Payload p(8);
    p.u16(a).u16(b).u16(c);
    uint8_t reply[8] = {};
    uint16_t length = sizeof reply;
    int status = Ask(REQ_MENU_SELECT, 0, &p, reply, length);
    // The answer is the second 32-bit word of the reply. 0 also stands for a failed request or a
    // reply of another length, so a caller cannot tell these from an answer of 0.
    return status == 0 && length == sizeof reply ? Get32(reply + 4) : 0;
}

int RequestCode3(uint32_t value) { return Send(REQ_CODE_3, Payload(4).u32(value)); }

int RequestInputText(uint32_t a, const uint8_t* text, size_t textLength, uint16_t cancel) {
    Payload p(140);
    // The text field has a fixed width, so `cancel` sits at offset 4 + kInputTextBytes however
    // short the text is.
    p.u32(a).bytes(text, textLength, kInputTextBytes).u16(cancel);
    return Send(REQ_INPUT_TEXT, p);
}

int RequestKeyboardPageEnd(uint8_t lastPage) { return Send(REQ_KEYBOARD_PAGE_END, Payload(4).u8(lastPage)); }

int RequestInputNumber(uint32_t a, const uint8_t* value, size_t valueLength, uint16_t b) {
    Payload p(32);
    p.u32(a).bytes(value, valueLength, kInputNumberBytes).u16(b);
    return Send(REQ_INPUT_NUMBER, p);
}

int RequestInputSelect(uint32_t a, uint16_t index, uint16_t cancel) {
    return Send(REQ_INPUT_SELECT, Payload(8).u32(a).u16(index).u16(cancel));
}
int RequestInputConfirm(uint32_t a, uint16_t answer) {
    // The answer ends at offset 6; the last two bytes of the payload stay 0.
    return Send(REQ_INPUT_CONFIRM, Payload(8).u32(a).u16(answer));
}
int RequestInputList2(uint16_t a) { return Send(REQ_INPUT_LIST2, Payload(4).u16(a)); }
int RequestAreaButton(uint32_t a, uint16_t buttonCode) {
    return Send(REQ_AREA_BUTTON, Payload(8).u32(a).u16(buttonCode));
}
int RequestPulldownTopItem(uint16_t topItem, uint16_t b) {
    return Send(REQ_PULLDOWN_TOP_ITEM, Payload(4).u16(topItem).u16(b));
}
int RequestPulldownSubItem(uint16_t item, uint16_t flag) {
    return Send(REQ_PULLDOWN_SUB_ITEM, Payload(4).u16(item).u16(flag));
}
int RequestInstListItem(uint16_t topItem, uint16_t subItem) {
    return Send(REQ_INSTLIST_ITEM, Payload(4).u16(topItem).u16(subItem));
}
int RequestCode16(uint16_t item, uint16_t subItem) {
    return Send(REQ_CODE_16, Payload(4).u16(item).u16(subItem));
}
int RequestCode17(uint16_t item, uint16_t subItem) {
    return Send(REQ_CODE_17, Payload(4).u16(item).u16(subItem));
}
int RequestAreaClosed() { return SendEmpty(REQ_AREA_CLOSED); }
int RequestTagListSelect(uint16_t a) { return Send(REQ_TAG_LIST_SELECT, Payload(4).u16(a)); }
// The first word is 1 in both cases; only the second tells down from up.
int RequestCode20(bool buttonDown) { return Send(REQ_CODE_20, Payload(4).u16(1).u16(buttonDown ? 1 : 0)); }
int RequestAreaUpdateDone(uint16_t a) { return Send(REQ_AREA_UPDATE_DONE, Payload(4).u16(a)); }
int RequestCode23() { return SendEmpty(REQ_CODE_23); }
int RequestCode24() { return SendEmpty(REQ_CODE_24); }
int RequestCode25(uint32_t value) { return Send(REQ_CODE_25, Payload(4).u32(value)); }
int RequestPendantReady(uint16_t a) { return Send(REQ_PENDANT_READY, Payload(4).u16(a)); }
int RequestIfPanelSwitchOn(uint8_t a, uint8_t b, uint16_t c) {
    return Send(REQ_IFPANEL_SWITCH_ON, Payload(4).u8(a).u8(b).u16(c));
}
int RequestIfPanelSwitchOff(uint8_t a, uint8_t b, uint16_t c) {
    return Send(REQ_IFPANEL_SWITCH_OFF, Payload(4).u8(a).u8(b).u16(c));
}
int RequestIfPanelPage(uint16_t page) { return Send(REQ_IFPANEL_PAGE, Payload(4).u16(page)); }
int RequestIfPanelValue(uint32_t value, uint8_t a, uint8_t b, uint16_t c) {
    return Send(REQ_IFPANEL_VALUE, Payload(8).u32(value).u8(a).u8(b).u16(c));
}
int RequestLadderMonitorLine(uint32_t line) { return Send(REQ_LADDER_MONITOR_LINE, Payload(4).u32(line)); }
int RequestLadderMonitorStart() { return SendEmpty(REQ_LADDER_MONITOR_START); }
int RequestLadderMonitorStop() { return SendEmpty(REQ_LADDER_MONITOR_STOP); }

int ReceiveBulkBlock(uint8_t* image, uint32_t* bytesRead) {
    // Cleared first, so that the early returns below report 0 bytes.
    if (bytesRead) *bytesRead = 0;
    if (!image) return -1;
    uint8_t start[12] = {};
    uint16_t length = sizeof start;
    Payload opening = ImageStep(0);
    int result = Ask(REQ_LADDER_READ, 1, &opening, start, length);
    if (result < 0) return -1;

    // A short, out-of-order or overlong chunk leaves the image incomplete: the read then fails, after
    // the closing request has ended the controller's side of it.
    bool broken = false;
    size_t offset = 0;
    // Only a result of 1 announces an image; its chunk count is then in the second word of the
    // opening reply. With other non-negative results the loop is skipped and the closing request
    // still goes out.
    const bool follows = result == 1;
    if (follows) {
        uint32_t chunks = Get32(start + 4);
        std::vector<uint8_t> reply(kRequestDatagramSize - kRequestHeaderSize);
        for (uint32_t k = 1; k <= chunks && !broken; ++k) {
            Payload step = ImageStep(static_cast<uint8_t>(k));
            // Reset in each round, because Ask replaced it with the length of the previous reply.
            uint16_t got = static_cast<uint16_t>(reply.size());
            int status = Ask(REQ_LADDER_READ, 2, &step, reply.data(), got);
            if (status != 0) return status;
            // A chunk reply has 4 leading bytes, the chunk number, then the data. The minimum of 5
            // keeps the subtraction below from wrapping, and the number is compared as the same
            // low byte that the request carried.
            if (got < 5 || reply[4] != static_cast<uint8_t>(k)) {
                broken = true;
                break;
            }
            size_t data = got - 5u;
            // Tested before the copy, so `image` must have room for kLadderImageBytes. Chunks go
            // straight into it, so a read that fails later leaves it partly overwritten.
            if (offset + data > kLadderImageBytes) return -1;
            std::memcpy(image + offset, reply.data() + 5, data);
            offset += data;
        }
    }
    // After a broken chunk this counts the bytes stored before it, so the result, not this count,
    // tells whether the image is complete.
    if (bytesRead) *bytesRead = static_cast<uint32_t>(offset);
    uint8_t end[12] = {};
    length = sizeof end;
    Payload closing = ImageStep(0);
    result = Ask(REQ_LADDER_READ, 3, &closing, end, length);
    if (broken) return -1;
    // Without the controller's "image follows" nothing was read: what the destination held before must
    // never pass for the controller's ladder.
    return result == 0 && !follows ? -1 : result;
}

// Announces the chunk count and image size, sends the chunks in ascending order from 1, then
// closes with the same two counts. The first result other than 0 ends the transfer and is
// returned.
int SendBulkBlock(const uint8_t* image) {
    if (!image) return -1;
    Payload counts(8);
    counts.u32(kLadderChunks).u32(static_cast<uint32_t>(kLadderImageBytes));
    int result = AskStatus(REQ_LADDER_WRITE, &counts, 1);
    if (result != 0) return result;
    for (uint32_t k = 1; k <= kLadderChunks; ++k) {
        size_t offset = (k - 1) * kLadderChunkBytes;
        // The last chunk may be shorter: with chunks of 1000 bytes and an image of 2500, the third
        // has offset 2000 and size 500. kLadderChunks must match the two sizes, since an offset
        // past the image would make the subtraction wrap.
        size_t size = std::min(kLadderChunkBytes, kLadderImageBytes - offset);
        Payload chunk(1 + size);
        chunk.u8(static_cast<uint8_t>(k)).bytes(image + offset, size, size);
        result = AskStatus(REQ_LADDER_WRITE, &chunk, 2);
        if (result != 0) return result;
    }
    return AskStatus(REQ_LADDER_WRITE, &counts, 3);
}

int RequestLadderStore() {
    uint8_t reply[8] = {};
    uint16_t length = sizeof reply;
    int result = Ask(REQ_LADDER_STORE, 0, nullptr, reply, length);
    if (result != 0) return result;
    // On success the result is the 16-bit word at offset 4 of the reply, so it can be above 0:
    // bytes 02 01 there give 258.
    return reply[4] | (reply[5] << 8);
}

int RequestProgramState(uint8_t state, uint8_t slot) {
    return Send(REQ_PROGRAM_STATE, Payload(4).u8(state).u8(slot));
}
int RequestProgramStateByte(uint8_t state) { return RequestProgramState(state, 0); }
int RequestAreaCursor(uint8_t a, uint8_t b, uint8_t c) {
    return Send(REQ_AREA_CURSOR, Payload(4).u8(a).u8(b).u8(c));
}
int RequestRegWordAdd(uint32_t a, uint32_t b, uint32_t c) {
    Payload p(12);
    p.u32(a).u32(b).u32(c);
    return AskStatus(REQ_REGWORD_ADD, &p);
}
int RequestRegWordDelete(uint8_t index) {
    // The chained call returns a reference to the temporary, so `p` has to be a copy; a reference
    // would dangle once this statement ends.
    Payload p = Payload(4).u8(index);
    return AskStatus(REQ_REGWORD_DELETE, &p);
}
int RequestRegWordClear() { return AskStatus(REQ_REGWORD_CLEAR, nullptr); }
int RequestZeroingNotice(uint16_t a) { return Send(REQ_ZEROING_NOTICE, Payload(4).u16(a)); }
int RequestSimpleMenu(uint16_t action, uint16_t item) {
    Payload p = Payload(4).u16(action).u16(item);
    return AskStatus(REQ_SIMPLE_MENU, &p);
}
int RequestMenuProgram(uint8_t program) { return Send(REQ_MENU_PROGRAM, Payload(4).u8(program)); }
int RequestExtAppEnded(uint8_t a, uint8_t b, uint8_t c) {
    return Send(REQ_EXTAPP_ENDED, Payload(4).u8(a).u8(b).u8(c));
}
int RequestTouchCell(uint8_t slot, uint8_t kind, uint16_t column, uint16_t row, uint8_t flag) {
    return Send(REQ_TOUCH_CELL, Payload(8).u8(slot).u8(kind).u16(column).u16(row).u8(flag));
}
int RequestTouchScroll(uint8_t slot, uint8_t kind, int16_t columns, int16_t lines) {
    // The casts keep the bit pattern of negative distances: -1 travels as FF FF.
    return Send(
        REQ_TOUCH_SCROLL,
        Payload(8).u8(slot).u8(kind).u16(static_cast<uint16_t>(columns)).u16(static_cast<uint16_t>(lines)));
}
// Up and down share one code and differ only in the sub-code, 1 or 2.
int RequestExtAppUp() { return SendEmpty(REQ_EXTAPP_LINK, 1); }
int RequestExtAppDown() { return SendEmpty(REQ_EXTAPP_LINK, 2); }

int RequestTouchSettings(const uint8_t settings[kTouchSettingsBytes]) {
    Payload p = Payload(kTouchSettingsBytes).bytes(settings, kTouchSettingsBytes, kTouchSettingsBytes);
    uint16_t length = 0;
    int result = Ask(REQ_TOUCH_SETTINGS, 0, &p, nullptr, length);
    // Positive results count as success here and become 0; only negative ones reach the caller.
    return result < 0 ? result : 0;
}

int RequestRemoteUserCount(uint32_t* count) {
    uint8_t data[4] = {};
    RequestParams params{nullptr, 0, data, sizeof data};
    int result = SendRequestOnce(REQ_REMOTE_USERS, 1, &params);
    // Written whatever the result; the buffer starts as zeros, so a request that stores no reply
    // gives 0. The count is at offset 0 here, without the 4 leading bytes that other replies have.
    if (count) *count = Get32(data);
    return result;
}

int RequestRemoteUserPage(uint32_t page, uint8_t records[kRemoteUserPage]) {
    Payload p = Payload(4).u32(page);
    // The reply goes straight into the caller's array, which must hold kRemoteUserPage bytes.
    RequestParams params{p.data(), p.size(), records, static_cast<uint16_t>(kRemoteUserPage)};
    return SendRequestOnce(REQ_REMOTE_USERS, 2, &params);
}

int RequestRemoteUserSet(const uint8_t record[kRemoteUserRecord]) {
    Payload p = Payload(kRemoteUserRecord).bytes(record, kRemoteUserRecord, kRemoteUserRecord);
    RequestParams params{p.data(), p.size(), nullptr, 0};
    return SendRequestOnce(REQ_REMOTE_USERS, 3, &params);
}

int RequestUserLevel(uint16_t* level) {
    // Set to 0 first, so a failed request or a reply that is not 8 bytes long leaves level 0 and
    // not an old value.
    if (level) *level = 0;
    uint8_t reply[8] = {};
    uint16_t length = sizeof reply;
    int result = Ask(REQ_USER_LEVEL, 0, nullptr, reply, length);
    if (result == 0 && length == sizeof reply && level)
        *level = static_cast<uint16_t>(reply[4] | (reply[5] << 8));
    return result;
}

// This and the three functions below differ only in the request code; the limits and reply layout
// are those of ReadParams.
int ReadParams139(uint32_t first, uint32_t count, uint32_t* values) {
    return ReadParams(REQ_PARAM_READ_139, first, count, values);
}
int ReadParams141(uint32_t first, uint32_t count, uint32_t* values) {
    return ReadParams(REQ_PARAM_READ_141, first, count, values);
}
int ReadParams142(uint32_t first, uint32_t count, uint32_t* values) {
    return ReadParams(REQ_PARAM_READ_142, first, count, values);
}
int ReadParams147(uint32_t first, uint32_t count, uint32_t* values) {
    return ReadParams(REQ_PARAM_READ_147, first, count, values);
}
