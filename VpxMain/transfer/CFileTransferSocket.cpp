#include "VpxMain/transfer/CFileTransferSocket.h"

#include "shared/PortOption.h"

#include <ws2tcpip.h>

namespace {
constexpr uint16_t kReceivePort = 10012;
constexpr uint16_t kSendPort = 10013;

sockaddr_in Address(const char* text, const char* fallback, uint16_t port) {
    char copy[16] = {};
    for (int i = 0; i < 15 && text && text[i]; ++i) copy[i] = text[i];
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (inet_pton(AF_INET, copy[0] ? copy : fallback, &a.sin_addr) != 1)
        inet_pton(AF_INET, fallback, &a.sin_addr);
    return a;
}

void CloseSocket(SOCKET& s) {
    if (s != INVALID_SOCKET) closesocket(s);
    s = INVALID_SOCKET;
}
} // namespace

CFileTransferSocket::CFileTransferSocket(const char controller[16], const char pendant[16])
    : m_controller(Address(controller, "10.0.0.2", kSendPort)), m_pendant(Address(pendant, "10.0.0.4", 0)) {}

int CFileTransferSocket::Make(SOCKET& s, uint16_t port) {
    if (s != INVALID_SOCKET) return 0;
    SOCKET created = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (created == INVALID_SOCKET) return 3;
    if (SetPortOption(created) != 0) {
        closesocket(created);
        return 1;
    }
    sockaddr_in local = m_pendant;
    local.sin_port = htons(port);
    if (bind(created, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        closesocket(created);
        return 2;
    }
    if (&s == &m_receive) {
        // Non-blocking, with an event for its datagrams: a frame already there is taken at once, and a
        // wait costs one call instead of select's poll and wait.
        if (!m_ready) m_ready = WSACreateEvent();
        if (m_ready == WSA_INVALID_EVENT || WSAEventSelect(created, m_ready, FD_READ) != 0) {
            closesocket(created);
            return 3;
        }
    }
    s = created;
    return 0;
}

int CFileTransferSocket::Prepare() {
    if (int result = Make(m_receive, kReceivePort)) return result;
    return Make(m_send, kSendPort);
}

void CFileTransferSocket::CloseReceive() { CloseSocket(m_receive); }

void CFileTransferSocket::Close() {
    CloseSocket(m_receive);
    CloseSocket(m_send);
}

CFileTransferSocket::~CFileTransferSocket() {
    Close();
    if (m_ready) WSACloseEvent(m_ready);
    if (m_interrupted) CloseHandle(m_interrupted);
}

void CFileTransferSocket::Interrupt() {
    m_stopped = true;
    if (m_interrupted) SetEvent(m_interrupted);
}

uint64_t CFileTransferSocket::NowMs() { return GetTickCount64(); }

int CFileTransferSocket::Receive(uint8_t* buffer, size_t capacity, uint32_t timeoutMs) {
    if (m_receive == INVALID_SOCKET) return -1;
    const bool forever = timeoutMs == kWaitForever;
    uint64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        // Looked at before every datagram: a host that keeps the socket from running empty never
        // reaches the wait below, where the interruption is otherwise seen.
        if (m_stopped) return 0;
        sockaddr_in from = {};
        int fromSize = sizeof from;
        int n = recvfrom(m_receive, reinterpret_cast<char*>(buffer), static_cast<int>(capacity), 0,
                         reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
            // Nothing yet: wait for the socket's event, which a receive that found nothing re-armed.
            uint64_t now = NowMs();
            if (!forever && now >= deadline) return 0;
            const WSAEVENT events[] = {m_ready, m_interrupted};
            DWORD r =
                WSAWaitForMultipleEvents(m_interrupted ? 2 : 1, events, FALSE,
                                         forever ? WSA_INFINITE : static_cast<DWORD>(deadline - now), FALSE);
            if (r == WSA_WAIT_TIMEOUT || r == WSA_WAIT_EVENT_0 + 1) return 0;
            if (r != WSA_WAIT_EVENT_0) {
                CloseSocket(m_receive);
                return -1;
            }
            WSAResetEvent(m_ready);
            continue;
        }
        if (n == SOCKET_ERROR && WSAGetLastError() != WSAEMSGSIZE) {
            CloseSocket(m_receive);
            return -2;
        }
        // Frames count only from the controller: anyone else on the network could otherwise read,
        // write or delete the operator's files. The time is read after each dropped one, so that a host
        // sending faster than they are read cannot keep the wait going.
        if (from.sin_addr.s_addr != m_controller.sin_addr.s_addr) {
            if (!forever && NowMs() >= deadline) return 0;
            continue;
        }
        if (n == SOCKET_ERROR) return static_cast<int>(capacity);
        return n;
    }
}

int CFileTransferSocket::Send(const uint8_t* data, size_t size) {
    if (m_send == INVALID_SOCKET && Make(m_send, kSendPort) != 0) return -1;
    int sent = sendto(m_send, reinterpret_cast<const char*>(data), static_cast<int>(size), 0,
                      reinterpret_cast<const sockaddr*>(&m_controller), sizeof m_controller);
    if (sent == static_cast<int>(size)) return 0;
    CloseSocket(m_send);
    return -1;
}
