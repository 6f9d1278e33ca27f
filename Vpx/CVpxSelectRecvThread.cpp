#include "Vpx/CVpxSelectRecvThread.h"

#include "Vpx/CVpxSelectController.h"
#include "Vpx/portable/LauncherPackets.h"

#include <chrono>
#include <cstring>
#include <optional>

namespace {
constexpr DWORD kIdlePollMs = 10;
constexpr long kPollMicroseconds = 20;
constexpr int kIdlePollsAfterSending = 10;
constexpr DWORD kAckPauseMs = 20;
// Every datagram restarts the idle polls, so a stream on the reply port would hold the discovery (and
// the screen waiting for it) open for as long as it lasts: answers are taken for this long at most once
// the requests have gone out, whatever keeps arriving.
constexpr auto kMostListeningAfterSending = std::chrono::seconds(2);
} // namespace

int CVpxSelectRecvThread::Run() {
    const Setup& s = m_setup;
    int idle = 0;
    std::optional<std::chrono::steady_clock::time_point> stop;
    for (;;) {
        // The receive thread waits for the user-interface thread's sender to start.
        while (s.senderState->load() == SENDER_IDLE) ::Sleep(kIdlePollMs);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s.reply, &readable);
        timeval wait{0, kPollMicroseconds};
        if (select(0, &readable, nullptr, nullptr, &wait) == 1) {
            idle = 0;
            uint8_t buffer[kMostReceived];
            std::memset(buffer, 0, sizeof buffer);
            sockaddr_in sender{};
            int senderSize = sizeof sender;
            int received = recvfrom(s.reply, reinterpret_cast<char*>(buffer), sizeof buffer, 0,
                                    reinterpret_cast<sockaddr*>(&sender), &senderSize);
            if (received > 0 && sender.sin_family == AF_INET) {
                Ipv4Bytes from;
                std::memcpy(from.data(), &sender.sin_addr, 4);
                if (auto record = ReadDiscoveryReply(buffer, static_cast<size_t>(received), from,
                                                     s.ownAddress, s.mask)) {
                    ListControllerOnce(*s.found, *record);
                    Acknowledge(sender);
                }
            }
        }
        uint8_t state = s.senderState->load();
        if (state != SENDER_SENT && state != SENDER_FAILED) continue;
        auto now = std::chrono::steady_clock::now();
        if (!stop) stop = now + kMostListeningAfterSending;
        if (++idle > kIdlePollsAfterSending || now >= *stop) break;
    }
    ::SetEvent(s.done);
    return 0;
}

void CVpxSelectRecvThread::Acknowledge(const sockaddr_in& controller) {
    sockaddr_in to = controller;
    to.sin_port = htons(kDiscoveryPort);
    for (int i = 0; i < 3; ++i) {
        sendto(m_setup.ack, reinterpret_cast<const char*>(kDiscoveryAck.data()),
               static_cast<int>(kDiscoveryAck.size()), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        ::Sleep(kAckPauseMs); // the receive thread paces its three acknowledgements
    }
}
