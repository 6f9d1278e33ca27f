// The file-transfer server's two UDP sockets: receive on the pendant address port 10012, send from the
// pendant address port 10013 to the controller's port 10013. Both take our port option; a socket that
// fails, and the receive socket after a wait inside a connection ran out, is closed and made again
// before the server sends its next frame.
#pragma once
#include "VpxMain/transfer/portable/IFrameTransport.h"

#include <winsock2.h>

#include <atomic>

class CFileTransferSocket final : public IFrameTransport {
public:
    CFileTransferSocket(const char controller[16], const char pendant[16]);
    CFileTransferSocket(const CFileTransferSocket&) = delete;
    CFileTransferSocket& operator=(const CFileTransferSocket&) = delete;
    ~CFileTransferSocket() override;

    int Prepare() override;
    int Receive(uint8_t* buffer, size_t capacity, uint32_t timeoutMs) override;
    void Interrupt() override;
    int Send(const uint8_t* data, size_t size) override;
    uint64_t NowMs() override;
    void CloseReceive() override;
    void Close();

private:
    int Make(SOCKET& socket, uint16_t port);

    sockaddr_in m_controller = {};
    sockaddr_in m_pendant = {};
    SOCKET m_receive = INVALID_SOCKET;
    SOCKET m_send = INVALID_SOCKET;
    WSAEVENT m_ready = nullptr;
    // Set by Interrupt (manual reset): the receive's waits end at once from then on.
    HANDLE m_interrupted = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Set by Interrupt too, for the receive's loop that drops other hosts' datagrams without waiting.
    std::atomic<bool> m_stopped{false};
};
