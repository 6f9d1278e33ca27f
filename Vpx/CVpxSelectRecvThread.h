// The receiver of a discovery: lists the controllers that answer (each address once, only an answer
// sent from the address its record names inside the own subnet) and acknowledges every such answer
// three times. It ends a few short polls after the requests have gone out, or 2 s after them while
// datagrams keep coming, sets the completion event and deletes itself. Its list is its own until then:
// the screen thread, which dispatches messages while it waits, reads the controllers of the document
// only, and takes the list over once the event is set.
#pragma once
#include <winsock2.h>

#include "Vpx/portable/ControllerRecord.h"
#include "Vpx/portable/LauncherAddress.h"
#include "classlib/CWinThread.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CVpxSelectRecvThread : public CWinThread {
public:
    struct Setup {
        std::vector<ControllerRecord>* found;
        SOCKET reply;
        SOCKET ack;
        Ipv4Bytes ownAddress;
        Ipv4Bytes mask;
        const std::atomic<uint8_t>* senderState;
        HANDLE done;
    };
    void Give(const Setup& setup) { m_setup = setup; }

    int Run() override;

private:
    void Acknowledge(const sockaddr_in& controller);

    Setup m_setup{};
};
