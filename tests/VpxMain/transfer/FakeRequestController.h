// A controller on a virtual clock for the request channel's tests: it records what the pendant sends
// and answers through a rule the test chooses. Waits only advance the clock, so that the channel's
// thirty 500 ms waits take no time.
#pragma once
#include "VpxMain/transfer/portable/IRequestTransport.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "VpxMain/transfer/portable/RequestExchange.h"
#include "VpxMain/transfer/portable/RequestHeader.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <vector>

inline constexpr uint32_t kController = 0x7F000002; // 127.0.0.2
inline constexpr uint32_t kStranger = 0x7F000003;

struct Datagram {
    RequestHeader header;
    std::vector<uint8_t> payload;
    std::vector<uint8_t> bytes;
};

inline Datagram Parse(const std::vector<uint8_t>& bytes) {
    Datagram d;
    d.bytes = bytes;
    DecodeRequestHeader(bytes.data(), bytes.size(), d.header);
    if (bytes.size() > kRequestHeaderSize) d.payload.assign(bytes.begin() + kRequestHeaderSize, bytes.end());
    return d;
}

inline std::vector<uint8_t> Build(RequestHeader h, const std::vector<uint8_t>& payload) {
    h.length = static_cast<uint16_t>(payload.size());
    std::vector<uint8_t> out(kRequestHeaderSize);
    EncodeRequestHeader(h, out.data());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// {u32 status} followed by `rest`.
inline std::vector<uint8_t> StatusPayload(uint32_t status, const std::vector<uint8_t>& rest = {}) {
    std::vector<uint8_t> p = {uint8_t(status), uint8_t(status >> 8), uint8_t(status >> 16),
                              uint8_t(status >> 24)};
    p.insert(p.end(), rest.begin(), rest.end());
    return p;
}

class FakeRequestController : public IRequestTransport {
public:
    // What the controller does with each request the pendant sends (the whole datagram).
    std::function<void(FakeRequestController&, const Datagram&)> onRequest;

    std::vector<Datagram> requests; // from the request socket
    std::vector<Datagram> images;   // from the image socket
    std::vector<Datagram> acks;     // the pendant's acknowledgements of replies
    int failureReports = 0;
    uint64_t clock = 0;
    // A host that sends the reply and image sockets a small datagram every `floodEveryMs` (0: none) from
    // the clock's 0 on, from `floodFrom`, with the code and sequence of no request. What arrives while
    // nobody reads waits in the socket, in the order of arrival, as in a real one.
    uint32_t floodEveryMs = 0;
    uint32_t floodFrom = kStranger;
    int floodSent = 0;

    // Queues a datagram for the pendant's reply (or image) socket, to arrive `delayMs` from now.
    void Queue(RequestSocket socket, std::vector<uint8_t> bytes, uint32_t from = kController,
               uint64_t delayMs = 0) {
        queues_[socket].push_back({clock + delayMs, from, std::move(bytes)});
    }
    void Acknowledge(const Datagram& request, uint32_t from = kController, uint64_t delayMs = 0) {
        RequestHeader h = request.header;
        h.mark = kAckMark;
        Queue(RequestSocket::Reply, Build(h, request.payload), from, delayMs);
    }
    void Reply(const Datagram& request, const std::vector<uint8_t>& payload, uint32_t from = kController,
               uint64_t delayMs = 0) {
        RequestHeader h = request.header;
        h.mark = kRequestMark;
        Queue(request.header.code == REQ_LADDER_READ || request.header.code == REQ_LADDER_WRITE
                  ? RequestSocket::Image
                  : RequestSocket::Reply,
              Build(h, payload), from, delayMs);
    }
    // The ordinary controller: acknowledges, then replies with `payload` when a reply is wanted.
    void Answer(const Datagram& request, const std::vector<uint8_t>& payload) {
        if (request.header.code != REQ_LADDER_READ && request.header.code != REQ_LADDER_WRITE)
            Acknowledge(request);
        if (request.header.replyWanted) Reply(request, payload);
    }

    int Open(RequestSocket s) override {
        open_[s] = true;
        return 0;
    }
    // Open until closed: the channel's start opens all four.
    bool IsOpen(RequestSocket s) const override {
        auto it = open_.find(s);
        return it == open_.end() || it->second;
    }
    void Close(RequestSocket s) override { open_[s] = false; }
    int Send(RequestSocket s, const uint8_t* data, size_t size) override {
        Datagram d = Parse(std::vector<uint8_t>(data, data + size));
        if (s == RequestSocket::Ack) {
            acks.push_back(d);
            return 0;
        }
        (s == RequestSocket::Image ? images : requests).push_back(d);
        if (onRequest) onRequest(*this, d);
        return 0;
    }
    int Receive(RequestSocket s, uint8_t* buffer, size_t capacity, uint32_t timeoutMs,
                uint32_t& from) override {
        auto& q = queues_[s];
        // The next datagram of the socket: the flood's or the queue's, whichever arrived first.
        uint64_t nextFlood = NextFlood(s);
        bool flood = q.empty() || q.front().at > nextFlood;
        uint64_t at = flood ? nextFlood : q.front().at;
        if (at > clock + timeoutMs) {
            clock += timeoutMs;
            return 0;
        }
        clock = std::max(clock, at);
        if (flood) {
            ++floodTaken_[s];
            from = floodFrom;
            ++floodSent;
            const uint8_t stray[12] = {0xEE, 0xEE, 0, 0, 0xEE, 0xEE, 1, kRequestMark, 0, 0, 0, 0};
            size_t keep = std::min(sizeof stray, capacity);
            std::memcpy(buffer, stray, keep);
            return int(keep);
        }
        auto [queuedAt, sender, bytes] = q.front();
        q.pop_front();
        from = sender;
        size_t keep = std::min(bytes.size(), capacity);
        std::memcpy(buffer, bytes.data(), keep);
        return bytes.size() > capacity ? int(capacity + 1) : int(bytes.size());
    }
    void Pause(uint32_t ms) override { clock += ms; }
    uint64_t NowMs() override { return clock; }
    void ReportRequestFailed() override { ++failureReports; }

private:
    // When the flood's next datagram for the socket arrives (never without a flood).
    uint64_t NextFlood(RequestSocket s) {
        if (!floodEveryMs || s == RequestSocket::Request || s == RequestSocket::Ack) return UINT64_MAX;
        return (floodTaken_[s] + 1) * uint64_t(floodEveryMs);
    }
    struct Pending {
        uint64_t at;
        uint32_t from;
        std::vector<uint8_t> bytes;
    };
    std::map<RequestSocket, std::deque<Pending>> queues_;
    std::map<RequestSocket, bool> open_;
    std::map<RequestSocket, uint64_t> floodTaken_;
};

// Attaches a controller for one test and detaches it at the end.
class AttachedController {
public:
    explicit AttachedController(bool bounded = true) {
        SetRequestLinkDown(0);
        AttachRequestTransport(&controller, kController, bounded);
    }
    ~AttachedController() { DetachRequestTransport(); }
    FakeRequestController controller;
};
