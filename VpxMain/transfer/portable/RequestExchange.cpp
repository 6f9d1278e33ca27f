#include "VpxMain/transfer/portable/RequestExchange.h"

#include "VpxMain/transfer/portable/RequestHeader.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace {
constexpr uint32_t kWaitMs = 500;
constexpr uint32_t kRetryGapMs = 50;
constexpr int kMaxTries = 10;
// The retry mode keeps trying far longer (a minute and more of 500 ms waits), but not for ever: a
// controller that never answers must not hold every later request of the pendant.
constexpr int kRetryModeTries = 120;
constexpr int kExchanges = 3;
constexpr uint16_t kImageRead = 34;
constexpr uint16_t kImageWrite = 35;
// Room for any datagram the controller may send; longer ones are reported as too long.
constexpr size_t kReceiveRoom = 2048;

// Serialises the requests of all threads: the sockets and the sequence counter are shared.
std::mutex g_lock;
IRequestTransport* g_transport = nullptr;
std::atomic<bool> g_stopping{false};
std::atomic<int> g_linkDown{0};
uint32_t g_controller = 0;
bool g_bounded = true;
uint16_t g_sequence = 0;

enum class Outcome { Ok, Failed, NoAnswer };

bool Stopping() { return g_stopping.load(std::memory_order_relaxed); }
int TryLimit() { return g_bounded ? kMaxTries : kRetryModeTries; }

// The wall-clock end of one exchange, counted from its first send: as long as a silent controller takes
// to use up the tries (the sends with their waits and pauses, then the waits for the reply). Datagrams
// that are not the answer, from the controller or from any other host, do not use up a try; without the
// deadline a host sending to the reply port more often than a wait lasts would hold the exchange, and
// with it the channel's lock and every caller waiting for it, for ever.
class Deadline {
public:
    Deadline() : m_at(g_transport->NowMs() + uint64_t(TryLimit()) * (2 * kWaitMs + kRetryGapMs)) {}
    bool Passed() const { return g_transport->NowMs() >= m_at; }
    // The next wait: a whole one, or what is left of the exchange.
    uint32_t Wait() const {
        uint64_t now = g_transport->NowMs();
        return now >= m_at ? 0 : static_cast<uint32_t>(std::min<uint64_t>(kWaitMs, m_at - now));
    }

private:
    uint64_t m_at;
};

struct Exchange {
    const std::vector<uint8_t>& request;
    RequestHeader header;
    bool replyWanted;
    std::vector<uint8_t>& reply; // the reply datagram, cut to the reply buffer
    size_t replySize = 0;        // its real size (buffer + 1 when longer)
};

// Opens a closed socket: up to TryLimit() attempts 50 ms apart.
bool EnsureOpen(RequestSocket socket) {
    for (int attempt = 0;; ++attempt) {
        if (g_transport->IsOpen(socket) || g_transport->Open(socket) == 0) return true;
        if (Stopping() || attempt + 1 >= TryLimit()) return false;
        g_transport->Pause(kRetryGapMs);
    }
}

// Only the controller's own datagrams count, so that another host on the network can neither
// acknowledge nor answer a request in its place.
int ReceiveFromController(RequestSocket socket, const Deadline& deadline, uint8_t* buffer, uint32_t& size,
                          bool& foreign) {
    uint32_t from = 0;
    if (!EnsureOpen(socket)) return -1;
    int n = g_transport->Receive(socket, buffer, kReceiveRoom, deadline.Wait(), from);
    if (n < 0) {
        g_transport->Close(socket);
        return -1;
    }
    size = static_cast<uint32_t>(n);
    foreign = n > 0 && from != g_controller;
    return n;
}

bool SameRequest(const uint8_t* datagram, uint32_t size, const RequestHeader& request, RequestHeader& got) {
    return DecodeRequestHeader(datagram, size, got) && got.code == request.code &&
           got.sequence == request.sequence;
}

void TakeReply(Exchange& x, const uint8_t* datagram, uint32_t size) {
    size_t keep = std::min<size_t>(size, x.reply.size());
    std::memcpy(x.reply.data(), datagram, keep);
    x.replySize = size > kReceiveRoom ? x.reply.size() + 1 : size;
}

// Sends the reply back with its mark complemented, twice, to the controller's port 10027.
void AcknowledgeReply(const uint8_t* datagram, uint32_t size) {
    std::vector<uint8_t> ack(datagram, datagram + std::min<size_t>(size, kReceiveRoom));
    ack[7] = static_cast<uint8_t>(~ack[7]);
    for (int i = 0; i < 2; ++i) {
        if (!EnsureOpen(RequestSocket::Ack)) return;
        if (g_transport->Send(RequestSocket::Ack, ack.data(), ack.size()) != 0)
            g_transport->Close(RequestSocket::Ack);
    }
}

// Ladder image requests: sent once on their own socket, no acknowledgement either way.
Outcome RunImageExchange(Exchange& x) {
    if (!EnsureOpen(RequestSocket::Image)) return Outcome::Failed;
    if (g_transport->Send(RequestSocket::Image, x.request.data(), x.request.size()) != 0) {
        g_transport->Close(RequestSocket::Image);
        return Outcome::Failed;
    }
    if (!x.replyWanted) return Outcome::Ok;
    Deadline deadline;
    std::vector<uint8_t> buffer(kReceiveRoom + 1);
    int empty = 0;
    while (!Stopping()) {
        if (deadline.Passed()) return Outcome::NoAnswer;
        uint32_t size = 0;
        bool foreign = false;
        int n = ReceiveFromController(RequestSocket::Image, deadline, buffer.data(), size, foreign);
        RequestHeader got;
        if (n > 0 && !foreign && SameRequest(buffer.data(), size, x.header, got)) {
            TakeReply(x, buffer.data(), size);
            return Outcome::Ok;
        }
        if (n > 0 && !foreign) {
            empty = 0;
            continue;
        }
        if (n > 0) continue;
        if (++empty >= TryLimit()) return Outcome::NoAnswer;
    }
    return Outcome::Failed;
}

Outcome RunExchange(Exchange& x) {
    if (x.header.code == kImageRead || x.header.code == kImageWrite) return RunImageExchange(x);

    Deadline deadline;
    std::vector<uint8_t> buffer(kReceiveRoom + 1);
    bool acknowledged = false;
    int sends = 0;
    while (!acknowledged) {
        if (Stopping()) return Outcome::Failed;
        if (sends >= TryLimit() || deadline.Passed()) return Outcome::NoAnswer;
        if (!EnsureOpen(RequestSocket::Request)) return Outcome::NoAnswer;
        ++sends;
        if (g_transport->Send(RequestSocket::Request, x.request.data(), x.request.size()) != 0) {
            g_transport->Close(RequestSocket::Request);
            g_transport->Pause(kWaitMs);
            continue;
        }
        // Wait for the acknowledgement or the reply; other datagrams do not end the wait.
        while (!Stopping()) {
            if (deadline.Passed()) return Outcome::NoAnswer;
            uint32_t size = 0;
            bool foreign = false;
            int n = ReceiveFromController(RequestSocket::Reply, deadline, buffer.data(), size, foreign);
            if (n <= 0) {
                g_transport->Pause(kRetryGapMs);
                break; // send again
            }
            RequestHeader got;
            if (!foreign && SameRequest(buffer.data(), size, x.header, got)) {
                if (got.mark == kAckMark && got.length == x.header.length) {
                    acknowledged = true;
                    break;
                }
                if (got.mark == kRequestMark && x.replyWanted) {
                    TakeReply(x, buffer.data(), size);
                    AcknowledgeReply(buffer.data(), size);
                    return Outcome::Ok;
                }
            }
            g_transport->Pause(kRetryGapMs);
        }
    }
    if (!x.replyWanted) return Outcome::Ok;

    int empty = 0;
    while (!Stopping()) {
        if (deadline.Passed()) return Outcome::NoAnswer;
        uint32_t size = 0;
        bool foreign = false;
        int n = ReceiveFromController(RequestSocket::Reply, deadline, buffer.data(), size, foreign);
        if (n <= 0) {
            if (++empty >= TryLimit()) return Outcome::NoAnswer;
            continue;
        }
        if (foreign) continue;
        empty = 0;
        RequestHeader got;
        if (SameRequest(buffer.data(), size, x.header, got) && got.mark != kAckMark) {
            TakeReply(x, buffer.data(), size);
            AcknowledgeReply(buffer.data(), size);
            return Outcome::Ok;
        }
    }
    return Outcome::Failed;
}

std::vector<uint8_t> BuildRequest(RequestHeader& header, const RequestParams& params) {
    g_sequence = NextRequestSequence(g_sequence);
    header.sequence = g_sequence;
    header.mark = kRequestMark;
    header.length = params.length;
    std::vector<uint8_t> request(kRequestHeaderSize + params.length);
    EncodeRequestHeader(header, request.data());
    if (params.length) std::memcpy(request.data() + kRequestHeaderSize, params.payload, params.length);
    return request;
}

uint32_t Status(const uint8_t* payload, size_t size) {
    if (size < 4) return 0;
    return payload[0] | (payload[1] << 8) | (payload[2] << 16) | (static_cast<uint32_t>(payload[3]) << 24);
}

bool Refused(const RequestParams* params) {
    if (!params || !g_transport || Stopping()) return true;
    if (params->length && !params->payload) return true;
    return g_bounded && g_linkDown.load() != 0;
}
} // namespace

void AttachRequestTransport(IRequestTransport* transport, uint32_t controllerAddress, bool bounded) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_transport = transport;
    g_controller = controllerAddress;
    g_bounded = bounded;
    g_stopping = false;
}

void DetachRequestTransport() {
    g_stopping = true;
    std::lock_guard<std::mutex> hold(g_lock);
    g_transport = nullptr;
}

int SetRequestLinkDown(int flag) {
    g_linkDown = flag;
    return 0;
}

int IsRequestLinkDown() { return g_linkDown.load(); }

uint16_t LastRequestSequence() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_sequence;
}

void SetRequestSequence(uint16_t sequence) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_sequence = sequence;
}

int SendRequest(uint16_t code, uint16_t subCode, uint8_t replyWanted, RequestParams* params) {
    IRequestTransport* report = nullptr;
    int result = -1;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (Refused(params)) return -1;
        bool wantReply = replyWanted != 0;
        if (wantReply && params->replyLength && !params->reply) return -1;
        RequestHeader header{code, subCode, 0, static_cast<uint8_t>(wantReply ? 1 : 0), kRequestMark, 0};
        std::vector<uint8_t> request = BuildRequest(header, *params);
        size_t replyCapacity = wantReply ? kRequestHeaderSize + params->replyLength : 0;
        std::vector<uint8_t> reply(replyCapacity);
        Exchange x{request, header, wantReply, reply};

        Outcome outcome = Outcome::Failed;
        for (int i = 0; i < kExchanges; ++i) {
            outcome = RunExchange(x);
            if (outcome == Outcome::Ok || Stopping()) break;
            if (g_bounded && g_linkDown.load()) break;
        }
        if (outcome != Outcome::Ok) {
            // The screen hears of it once, and only when the link was not already known to be down.
            if (g_bounded && !Stopping() && !g_linkDown.load()) report = g_transport;
        } else if (!wantReply) {
            result = 0;
        } else if (x.replySize == replyCapacity ||
                   (replyCapacity == kRequestDatagramSize && x.replySize <= replyCapacity)) {
            // A reply buffer of a whole datagram takes any length that fits; a longer reply would lose
            // its end, so it counts as a wrong length like any other. Copy no more than actually came.
            size_t available =
                std::min(x.replySize, reply.size()) - std::min(x.replySize, kRequestHeaderSize);
            RequestHeader got;
            DecodeRequestHeader(reply.data(), reply.size(), got);
            size_t take = std::min<size_t>({got.length, params->replyLength, available});
            if (take) std::memcpy(params->reply, reply.data() + kRequestHeaderSize, take);
            params->replyLength = static_cast<uint16_t>(take);
            result = static_cast<int>(Status(reply.data() + kRequestHeaderSize, take));
        }
    }
    if (report) report->ReportRequestFailed();
    return result;
}

int SendRequestOnce(uint16_t code, uint16_t subCode, RequestParams* params) {
    IRequestTransport* report = nullptr;
    int result = -1;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (Refused(params)) return -1;
        if (params->replyLength && !params->reply) return -1;
        RequestHeader header{code, subCode, 0, 1, kRequestMark, 0};
        std::vector<uint8_t> request = BuildRequest(header, *params);
        size_t replyCapacity = kRequestHeaderSize + 4u + params->replyLength;
        std::vector<uint8_t> reply(replyCapacity);
        Exchange x{request, header, true, reply};

        Outcome outcome = RunExchange(x);
        if (outcome == Outcome::NoAnswer) {
            result = -2;
            if (g_bounded && !Stopping()) report = g_transport;
        } else if (outcome == Outcome::Ok && x.replySize == replyCapacity) {
            if (params->replyLength)
                std::memcpy(params->reply, reply.data() + kRequestHeaderSize + 4, params->replyLength);
            result = static_cast<int>(Status(reply.data() + kRequestHeaderSize, 4));
        }
    }
    if (report) report->ReportRequestFailed();
    return result;
}
