// The yardstick of the idle-link benchmark: the floor of what an idle link costs under Wine. It does the
// link's own work and nothing else: it takes the controller's lamp datagrams (one every 20 ms) as they
// come, sleeping on the lamp socket's event, and sends a 32-byte key packet every 80 ms.
//   LinkShapedReference <controller address> <pendant address>
// Both addresses are required (the benchmark gives loopback ones); the ports are the link's.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <cstdio>

namespace {
constexpr u_short kLampPort = 10022;
constexpr u_short kKeyPort = 10023;
constexpr auto kKeyPeriod = std::chrono::milliseconds(80);

SOCKET Bound(u_long address, u_short port) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    BOOL reuse = TRUE; // Wine refuses a second bind of the port without it (the simulator shares loopback)
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof reuse);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = address;
    if (s != INVALID_SOCKET && bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0)
        return s;
    if (s != INVALID_SOCKET) closesocket(s);
    return INVALID_SOCKET;
}
} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: LinkShapedReference <controller address> <pendant address>\n");
        return 2;
    }
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 1;
    in_addr controller, pendant;
    if (InetPtonW(AF_INET, argv[1], &controller) != 1 || InetPtonW(AF_INET, argv[2], &pendant) != 1) return 2;
    SOCKET lamps = Bound(pendant.s_addr, kLampPort);
    SOCKET keys = Bound(pendant.s_addr, kKeyPort);
    HANDLE lampReady = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (lamps == INVALID_SOCKET || keys == INVALID_SOCKET || !lampReady ||
        WSAEventSelect(lamps, lampReady, FD_READ) != 0) {
        std::fprintf(stderr, "LinkShapedReference: the link's sockets could not be opened\n");
        return 1;
    }
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(kKeyPort);
    to.sin_addr = controller;
    char lamp[32];
    const char key[32] = {};
    auto due = std::chrono::steady_clock::now() + kKeyPeriod;
    for (;;) {
        auto now = std::chrono::steady_clock::now();
        DWORD wait = now < due
                         ? static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count())
                         : 0;
        if (WaitForSingleObject(lampReady, wait) == WAIT_OBJECT_0) recv(lamps, lamp, sizeof lamp, 0);
        if (std::chrono::steady_clock::now() >= due) {
            sendto(keys, key, sizeof key, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            due += kKeyPeriod;
        }
    }
}
