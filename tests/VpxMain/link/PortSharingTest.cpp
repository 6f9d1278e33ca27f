// Every socket of the pendant that binds one of our ports (the link's, the request channel's, the file
// transfer's) takes the port as the system allows: on Windows no other program may bind it after the
// pendant and take the controller's datagrams; under Wine a peer on loopback may, as the scenarios need.
// The system is chosen through the Wine probe; the stranger is another socket asking to share the port.
#include "VpxMain/link/LinkSocket.h"
#include "VpxMain/transfer/CFileTransferSocket.h"
#include "VpxMain/transfer/RequestChannel.h"
#include "shared/WineDetect.h"

#include <gtest/gtest.h>
#include <ws2tcpip.h>

#include <functional>

namespace {

constexpr char kController[16] = "127.0.0.2";
constexpr char kPendant[16] = "127.0.0.1";

bool OnWindows() { return false; }
bool OnWine() { return true; }

// Whether a socket that asks to share (SO_REUSEADDR) can bind the pendant's address and `port`.
bool StrangerBinds(uint16_t port) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    BOOL on = TRUE;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    inet_pton(AF_INET, kPendant, &at.sin_addr);
    const bool bound = bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
    closesocket(s);
    return bound;
}

struct Site {
    const char* name;
    uint16_t port;
    std::function<bool()> open; // opens the site's sockets, `close` closes them
    std::function<void()> close;
};

TEST(PortSharing, OnWindowsNoOtherSocketSharesThePendantsPortsAndUnderWineAPeerMay) {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    CLinkSocket link;
    CFileTransferSocket transfer(kController, kPendant);
    uint32_t pendant = 0;
    inet_pton(AF_INET, kPendant, &pendant);
    const Site sites[] = {
        {"link", 10014, [&] { return link.Open(10014, pendant); }, [&] { link.Close(); }},
        {"file transfer, receive", 10012, [&] { return transfer.Prepare() == 0; }, [&] { transfer.Close(); }},
        {"file transfer, send", 10013, [&] { return transfer.Prepare() == 0; }, [&] { transfer.Close(); }},
        {"request channel, reply", 10024,
         [&] { return StartRequestChannel(nullptr, 1, 0, kController, kPendant) == 0; },
         [] { StopRequestChannel(); }},
        {"request channel, request", 10025,
         [&] { return StartRequestChannel(nullptr, 1, 0, kController, kPendant) == 0; },
         [] { StopRequestChannel(); }},
    };
    struct System {
        const char* name;
        WineProbe probe;
        bool strangerBinds;
    } systems[] = {{"Windows", &OnWindows, false}, {"Wine", &OnWine, true}};
    for (const System& system : systems) {
        WineProbe before = SetWineProbe(system.probe);
        for (const Site& site : sites) {
            ASSERT_TRUE(site.open()) << site.name << " on " << system.name;
            EXPECT_EQ(StrangerBinds(site.port), system.strangerBinds) << site.name << " on " << system.name;
            site.close();
        }
        SetWineProbe(before);
    }
    WSACleanup();
}

} // namespace
