#include "Vpx/CVpxSelectController.h"

#include "Vpx/CVpxDoc.h"
#include "Vpx/CVpxSelectRecvThread.h"
#include "Vpx/LauncherSockets.h"
#include "Vpx/LauncherWait.h"
#include "Vpx/portable/LauncherPackets.h"

#include <cstring>

namespace {
constexpr int kBindAttempts = 31;
constexpr DWORD kBindPauseMs = 500;
constexpr int kRequests = 5;
constexpr DWORD kRequestPauseMs = 80;

struct EventHandle {
    HANDLE handle = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ~EventHandle() {
        if (handle) ::CloseHandle(handle);
    }
};
} // namespace

LauncherError CVpxSelectController::OpenSockets(const Ipv4Bytes& ownAddress) {
    CloseSockets();
    bool ackBound = false, replyBound = false;
    for (int attempt = 0; attempt < kBindAttempts; ++attempt) {
        if (attempt > 0) WaitDroppingInput(nullptr, kBindPauseMs);
        if (m_send == INVALID_SOCKET) {
            m_send = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
            // Windows sends to a directed broadcast without it; Wine refuses the send.
            BOOL broadcast = TRUE;
            if (m_send != INVALID_SOCKET)
                setsockopt(m_send, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&broadcast),
                           sizeof broadcast);
        }
        if (m_ack == INVALID_SOCKET) m_ack = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (m_reply == INVALID_SOCKET) m_reply = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (!ackBound && m_ack != INVALID_SOCKET)
            ackBound = BindTo(m_ack, AddressOf(ownAddress, kDiscoveryPort));
        if (!replyBound && m_reply != INVALID_SOCKET)
            replyBound = BindTo(m_reply, AddressOf(ownAddress, kDiscoveryReplyPort));
        if (m_send != INVALID_SOCKET && ackBound && replyBound) return 0;
    }
    return ERR_DISCOVERY_SOCKETS;
}

void CVpxSelectController::CloseSockets() {
    CloseSocket(m_send);
    CloseSocket(m_ack);
    CloseSocket(m_reply);
}

LauncherError CVpxSelectController::SendDiscovery(const CVpxDoc& doc, const Ipv4Bytes& ownAddress) {
    std::optional<Ipv4Bytes> broadcast =
        ParseDottedAddress(DirectedBroadcast(doc.m_ownAddress, doc.m_subnetMask));
    DiscoveryRequest request = BuildDiscoveryRequest(doc.m_modelCode, ownAddress);
    m_senderState = SENDER_SENDING;
    int failed = 0;
    for (int i = 0; i < kRequests; ++i) {
        bool sent = false;
        if (broadcast) {
            sockaddr_in to = AddressOf(*broadcast, kDiscoveryPort);
            sent = sendto(m_send, reinterpret_cast<const char*>(request.data()),
                          static_cast<int>(request.size()), 0, reinterpret_cast<const sockaddr*>(&to),
                          sizeof to) == static_cast<int>(request.size());
        }
        if (!sent) ++failed;
        WaitDroppingInput(nullptr, kRequestPauseMs);
    }
    if (failed == kRequests) {
        m_senderState = SENDER_FAILED;
        return ERR_DISCOVERY_NOT_SENT;
    }
    m_senderState = SENDER_SENT;
    return 0;
}

LauncherError CVpxSelectController::Run(CVpxDoc& doc) {
    std::optional<Ipv4Bytes> own = ParseDottedAddress(doc.m_ownAddress);
    std::optional<Ipv4Bytes> mask = ParseDottedAddress(doc.m_subnetMask);
    if (!own || !mask) return ERR_DISCOVERY_SOCKETS;
    if (OpenSockets(*own) != 0) return ERR_DISCOVERY_SOCKETS;

    EventHandle done;
    if (!done.handle) return ERR_DISCOVERY_THREAD_NOT_CREATED;
    m_senderState = SENDER_IDLE;
    auto* receiver = new CVpxSelectRecvThread;
    if (!receiver->CreateThread(CREATE_SUSPENDED)) {
        delete receiver;
        return ERR_DISCOVERY_THREAD_NOT_CREATED;
    }
    doc.ClearControllers();
    std::vector<ControllerRecord> found;
    receiver->Give({&found, m_reply, m_ack, *own, *mask, &m_senderState, done.handle});
    // The thread deletes itself once it runs; only a resume that started it hands it over.
    if (receiver->ResumeThread() != 1) return ERR_DISCOVERY_THREAD_NOT_RESUMED;

    LauncherError sent = SendDiscovery(doc, *own);
    // The thread ends by its own deadline; the screen keeps painting meanwhile, also after a failed send.
    while (!WaitDroppingInput(done.handle, INFINITE)) {
    }
    if (sent != 0) return sent;
    // The receive thread has ended: its list is the screen thread's now.
    for (const ControllerRecord& record : found) doc.AddController(record);
    return doc.GetControllerCount() == 0 ? ERR_NO_CONTROLLER : 0;
}
