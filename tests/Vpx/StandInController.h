// A controller of the connection check on loopback, in a thread of the test: it logs every datagram
// and answers the listed types. Wine binds a datagram socket given a loopback address to the whole
// loopback interface and sends from 127.0.0.1, so both ends are 127.0.0.1 and the controller takes
// another port.
#pragma once
#include "Vpx/CVpxConnectController.h"

#include <cstring>
#include <thread>
#include <utility>
#include <vector>

inline constexpr Ipv4Bytes kPendant = {127, 0, 0, 1};
inline constexpr Ipv4Bytes kController = kPendant;
inline constexpr uint16_t kControllerPort = 20011;

inline sockaddr_in At(const Ipv4Bytes& address, uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    std::memcpy(&result.sin_addr, address.data(), 4);
    return result;
}

// Receives on kControllerPort; Serve's thread ends when no datagram came for idleMs.
class StandInController {
public:
    explicit StandInController(DWORD idleMs = 1500) {
        m_listen = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in own = At(kController, kControllerPort);
        bind(m_listen, reinterpret_cast<sockaddr*>(&own), sizeof own);
        DWORD timeoutMs = idleMs;
        setsockopt(m_listen, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs),
                   sizeof timeoutMs);
    }
    ~StandInController() {
        if (m_thread.joinable()) m_thread.join();
        closesocket(m_listen);
    }
    // Answers each datagram of a listed type with its bytes, until none came for a while.
    void Serve(std::vector<std::pair<uint8_t, std::vector<uint8_t>>> answers) {
        m_thread = std::thread([this, answers] {
            char buffer[256];
            for (;;) {
                int size = recv(m_listen, buffer, sizeof buffer, 0);
                if (size <= 0) return;
                log.emplace_back(buffer, buffer + size);
                for (const auto& [type, bytes] : answers) {
                    if (size < 2 || static_cast<uint8_t>(buffer[1]) != type) continue;
                    sockaddr_in to = At(kPendant, kConnectReplyPort);
                    sendto(m_listen, reinterpret_cast<const char*>(bytes.data()),
                           static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
                }
            }
        });
    }
    void Stop() {
        if (m_thread.joinable()) m_thread.join();
    }
    int Count(uint8_t type) const {
        int count = 0;
        for (const auto& datagram : log)
            if (datagram.size() >= 2 && datagram[1] == type) ++count;
        return count;
    }
    std::vector<std::vector<uint8_t>> log;

private:
    SOCKET m_listen = INVALID_SOCKET;
    std::thread m_thread;
};
