// One wait of the file-transfer server's receive socket, timed, for scenarios that send its port
// something meanwhile:
//
//   FrameWait /D <controller> /S <pendant> /T <milliseconds>
//
// Makes the sockets, waits once for a frame from the controller and prints "result=<size or code>
// elapsed_ms=<time the wait took>".
#include "tests/support/transfer-host/ToolArguments.h"
#include "VpxMain/transfer/CFileTransferSocket.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    std::wstring controller = Arg(argc, argv, L"/D"), pendant = Arg(argc, argv, L"/S");
    int timeoutMs = _wtoi(Arg(argc, argv, L"/T").c_str());
    // Loopback only: this program is a test tool.
    if (controller.rfind(L"127.", 0) != 0 || pendant.rfind(L"127.", 0) != 0 || timeoutMs <= 0) {
        std::fprintf(stderr, "usage: FrameWait /D 127.x.x.x /S 127.x.x.x /T milliseconds\n");
        return 2;
    }
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 3;
    char c[16] = {}, p[16] = {};
    Narrow(controller, c);
    Narrow(pendant, p);
    CFileTransferSocket socket(c, p);
    if (socket.Prepare() != 0) return 4;
    uint8_t frame[512];
    auto start = std::chrono::steady_clock::now();
    int result = socket.Receive(frame, sizeof frame, static_cast<uint32_t>(timeoutMs));
    auto elapsed = std::chrono::steady_clock::now() - start;
    std::printf(
        "result=%d elapsed_ms=%lld\n", result,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    socket.Close();
    WSACleanup();
    return 0;
}
