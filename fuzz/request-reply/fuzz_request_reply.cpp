// The controller's side as the fuzzer writes it. Input: records {byte flags, u16 size, size bytes}.
// Each record is one datagram the pendant receives next, on whichever socket it waits on; flag bit 0
// sends it from another host, bit 1 gives it the code and sequence of the request just sent (so that
// it reaches the reply parsing), bit 2 makes it an acknowledgement. Waits cost nothing: they only move
// the controller's clock.
#include "VpxMain/transfer/portable/IRequestTransport.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "VpxMain/transfer/portable/RequestExchange.h"
#include "VpxMain/transfer/portable/RequestHeader.h"

#include <cstring>
#include <vector>

namespace {
class FuzzedController : public IRequestTransport {
public:
    FuzzedController(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int Open(RequestSocket) override { return 0; }
    bool IsOpen(RequestSocket) const override { return true; }
    void Close(RequestSocket) override {}
    int Send(RequestSocket, const uint8_t* data, size_t size) override {
        if (size >= kRequestHeaderSize) std::memcpy(last_, data, kRequestHeaderSize);
        return 0;
    }
    int Receive(RequestSocket, uint8_t* buffer, size_t capacity, uint32_t timeoutMs,
                uint32_t& from) override {
        if (at_ + 3 > size_) {
            clock_ += timeoutMs;
            return 0;
        }
        ++clock_;
        uint8_t flags = data_[at_];
        size_t n = data_[at_ + 1] | (data_[at_ + 2] << 8);
        at_ += 3;
        n = std::min(n, size_ - at_);
        std::vector<uint8_t> d(data_ + at_, data_ + at_ + n);
        at_ += n;
        if ((flags & 2) && d.size() >= 6) {
            std::memcpy(d.data(), last_, 2);
            std::memcpy(d.data() + 4, last_ + 4, 2);
        }
        if ((flags & 4) && d.size() >= 8) d[7] = kAckMark;
        from = (flags & 1) ? 0x7F000003 : 0x7F000002;
        size_t keep = std::min(d.size(), capacity);
        if (keep) std::memcpy(buffer, d.data(), keep);
        return d.size() > capacity ? static_cast<int>(capacity + 1) : static_cast<int>(d.size());
    }
    void Pause(uint32_t ms) override { clock_ += ms; }
    uint64_t NowMs() override { return clock_; }
    void ReportRequestFailed() override {}

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    uint64_t clock_ = 0;
    uint8_t last_[kRequestHeaderSize] = {};
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedController controller(data, size);
    SetRequestLinkDown(0);
    AttachRequestTransport(&controller, 0x7F000002, true);
    uint16_t level = 0;
    RequestUserLevel(&level);
    uint32_t values[8] = {};
    ReadParams141(1, 8, values);
    RequestMenuSelect(1, 2, 3);
    uint32_t count = 0;
    RequestRemoteUserCount(&count);
    static std::vector<uint8_t> image(kLadderImageBytes);
    uint32_t bytes = 0;
    ReceiveBulkBlock(image.data(), &bytes);
    if (bytes > kLadderImageBytes) __builtin_trap();
    DetachRequestTransport();
    return 0;
}
