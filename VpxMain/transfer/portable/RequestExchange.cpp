#include "VpxMain/transfer/portable/RequestExchange.h"

#include "VpxMain/base/portable/ThreadHolds.h"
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
// How long emptying the reply socket may hold a send back past its pause: a host sending faster than
// datagrams are read must not delay it; what is left is read, and dropped, by the wait after it.
constexpr uint32_t kDrainMs = 20;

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
// to use up the tries (the sends with their waits and pauses, then the waits for the reply). The
// controller's own datagrams that are not the answer restart a wait without using up a try; without the
// deadline a stream of them would hold the exchange, and with it the channel's lock and every caller
// waiting for it, for ever.
class Deadline {
public:
    Deadline() : m_at(g_transport->NowMs() + uint64_t(TryLimit()) * (2 * kWaitMs + kRetryGapMs)) {}
    bool Passed() const { return g_transport->NowMs() >= m_at; }
    // The end of a wait that starts now: a whole one, or what is left of the exchange.
    uint64_t WaitEnd() const { return std::min(g_transport->NowMs() + kWaitMs, m_at); }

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

// What a datagram of the controller is to the exchange while the request awaits its acknowledgement.
enum class Heard { Other, Acknowledgement, Reply };

// Opens a closed socket: up to TryLimit() attempts 50 ms apart.
bool EnsureOpen(RequestSocket socket) {
    for (int attempt = 0;; ++attempt) {
        if (g_transport->IsOpen(socket) || g_transport->Open(socket) == 0) return true;
        if (Stopping() || attempt + 1 >= TryLimit()) return false;
        g_transport->Pause(kRetryGapMs);
    }
}

// The controller's next datagram on the socket before `end`: its size, 0 when none came by then, -1 when
// the socket failed. Only the controller's datagrams count, so that another host can neither acknowledge
// nor answer a request in its place; the others are dropped as they come, without a pause, and the time
// is read after each, so that a host sending faster than they are read cannot lengthen the wait.
int NextFromController(RequestSocket socket, uint64_t end, uint8_t* buffer) {
    for (;;) {
        if (!EnsureOpen(socket)) return -1;
        uint64_t now = g_transport->NowMs();
        uint32_t from = 0;
        int n =
            g_transport->Receive(socket, buffer, kReceiveRoom, now >= end ? 0 : uint32_t(end - now), from);
        if (n < 0) {
            g_transport->Close(socket);
            return -1;
        }
        if (n == 0 || from == g_controller) return n;
        if (g_transport->NowMs() >= end) return 0;
    }
}

bool SameRequest(const uint8_t* datagram, uint32_t size, const RequestHeader& request, RequestHeader& got) {
    return DecodeRequestHeader(datagram, size, got) && got.code == request.code &&
           got.sequence == request.sequence;
}

Heard Classify(const Exchange& x, const uint8_t* datagram, uint32_t size) {
    RequestHeader got;
    if (!SameRequest(datagram, size, x.header, got)) return Heard::Other;
    if (got.mark == kAckMark && got.length == x.header.length) return Heard::Acknowledgement;
    if (got.mark == kRequestMark && x.replyWanted) return Heard::Reply;
    return Heard::Other;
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

// Reads the reply socket before a send, through the pause before it, dropping what comes: it arrived
// before the request went out and cannot answer it, and read by the wait after the send, each of the
// controller's would cost that wait a pause. After the pause it reads on until the socket is empty, for
// at most kDrainMs. Only an answer to an earlier send of the same request can count: it is kept in
// `buffer` and its size returned, to be taken after the send as the wait would have read it; else 0.
uint32_t DrainReplySocket(const Exchange& x, uint8_t* buffer, uint32_t pauseMs) {
    uint64_t end = g_transport->NowMs() + pauseMs;
    uint32_t kept = 0;
    for (uint64_t now = g_transport->NowMs(); !kept && now < end + kDrainMs; now = g_transport->NowMs()) {
        if (!g_transport->IsOpen(RequestSocket::Reply)) break;
        uint32_t from = 0;
        int n = g_transport->Receive(RequestSocket::Reply, buffer, kReceiveRoom,
                                     now < end ? uint32_t(end - now) : 0, from);
        if (n < 0) g_transport->Close(RequestSocket::Reply);
        if (n <= 0) break;
        if (from == g_controller && Classify(x, buffer, uint32_t(n)) != Heard::Other) kept = uint32_t(n);
    }
    uint64_t now = g_transport->NowMs();
    if (now < end) g_transport->Pause(uint32_t(end - now));
    return kept;
}

// After a send: the acknowledgement or the reply (taken and acknowledged), or Other when the wait ended
// without them. `early` is the size of a datagram of this request read before the send into `buffer`
// (0: none). Any other datagram of the controller is skipped, and the wait starts again after 50 ms.
Heard AwaitAcknowledgement(Exchange& x, const Deadline& deadline, uint8_t* buffer, uint32_t early) {
    uint64_t end = deadline.WaitEnd();
    while (!Stopping()) {
        int n = early ? int(early) : NextFromController(RequestSocket::Reply, end, buffer);
        early = 0;
        if (n <= 0) return Heard::Other;
        Heard heard = Classify(x, buffer, uint32_t(n));
        if (heard == Heard::Reply) {
            TakeReply(x, buffer, uint32_t(n));
            AcknowledgeReply(buffer, uint32_t(n));
        }
        if (heard != Heard::Other) return heard;
        g_transport->Pause(kRetryGapMs);
        if (deadline.Passed()) return Heard::Other;
        end = deadline.WaitEnd();
    }
    return Heard::Other;
}

// After the acknowledgement: the reply, in waits of 500 ms. Any datagram of the controller restarts the
// count of empty waits; in bounded mode ten in a row end the exchange.
Outcome AwaitReply(Exchange& x, const Deadline& deadline, uint8_t* buffer) {
    int empty = 0;
    while (!Stopping()) {
        if (deadline.Passed()) return Outcome::NoAnswer;
        int n = NextFromController(RequestSocket::Reply, deadline.WaitEnd(), buffer);
        if (n <= 0) {
            if (++empty >= TryLimit()) return Outcome::NoAnswer;
            continue;
        }
        empty = 0;
        RequestHeader got;
        if (SameRequest(buffer, uint32_t(n), x.header, got) && got.mark != kAckMark) {
            TakeReply(x, buffer, uint32_t(n));
            AcknowledgeReply(buffer, uint32_t(n));
            return Outcome::Ok;
        }
    }
    return Outcome::Failed;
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
        int n = NextFromController(RequestSocket::Image, deadline.WaitEnd(), buffer.data());
        if (n <= 0) {
            if (++empty >= TryLimit()) return Outcome::NoAnswer;
            continue;
        }
        empty = 0;
        RequestHeader got;
        if (SameRequest(buffer.data(), uint32_t(n), x.header, got)) {
            TakeReply(x, buffer.data(), uint32_t(n));
            return Outcome::Ok;
        }
    }
    return Outcome::Failed;
}

Outcome RunExchange(Exchange& x) {
    if (x.header.code == kImageRead || x.header.code == kImageWrite) return RunImageExchange(x);

    Deadline deadline;
    std::vector<uint8_t> buffer(kReceiveRoom + 1);
    uint32_t early = 0;   // a datagram of this request read before the send
    uint32_t pauseMs = 0; // before the next send
    for (int sends = 0;;) {
        if (deadline.Passed()) return Outcome::NoAnswer;
        if (early)
            g_transport->Pause(pauseMs);
        else
            early = DrainReplySocket(x, buffer.data(), pauseMs);
        if (Stopping()) return Outcome::Failed;
        if (sends >= TryLimit() || deadline.Passed()) return Outcome::NoAnswer;
        if (!EnsureOpen(RequestSocket::Request)) return Outcome::NoAnswer;
        ++sends;
        if (g_transport->Send(RequestSocket::Request, x.request.data(), x.request.size()) != 0) {
            g_transport->Close(RequestSocket::Request);
            pauseMs = kWaitMs;
            continue;
        }
        Heard heard = AwaitAcknowledgement(x, deadline, buffer.data(), early);
        early = 0;
        if (heard == Heard::Reply || (heard == Heard::Acknowledgement && !x.replyWanted)) return Outcome::Ok;
        if (heard == Heard::Acknowledgement) return AwaitReply(x, deadline, buffer.data());
        pauseMs = kRetryGapMs;
    }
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
    std::lock_guard<std::mutex> locked(g_lock);
    g_transport = transport;
    g_controller = controllerAddress;
    g_bounded = bounded;
    g_stopping = false;
}

void DetachRequestTransport() {
    g_stopping = true;
    std::lock_guard<std::mutex> locked(g_lock);
    g_transport = nullptr;
}

int SetRequestLinkDown(int flag) {
    g_linkDown = flag;
    return 0;
}

int IsRequestLinkDown() { return g_linkDown.load(); }

uint16_t LastRequestSequence() {
    std::lock_guard<std::mutex> locked(g_lock);
    return g_sequence;
}

void SetRequestSequence(uint16_t sequence) {
    std::lock_guard<std::mutex> locked(g_lock);
    g_sequence = sequence;
}

int SendRequest(uint16_t code, uint16_t subCode, uint8_t replyWanted, RequestParams* params) {
    // The caller's thread takes no message sent to it until the exchanges end (or another thread's do).
    const ThreadHold held;
    IRequestTransport* report = nullptr;
    int result = -1;
    {
        std::lock_guard<std::mutex> locked(g_lock);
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
    const ThreadHold held;
    IRequestTransport* report = nullptr;
    int result = -1;
    {
        std::lock_guard<std::mutex> locked(g_lock);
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
