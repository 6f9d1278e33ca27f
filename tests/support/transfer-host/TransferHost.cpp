// Runs the file-transfer server on its own, in a folder of the caller's choice, for scenarios and
// benchmarks that play the controller against it:
//
//   TransferHost /D <controller> /S <pendant> /W <folder> /F <status file> [/X <stop file>]
//
// The folder becomes the current directory and gets its "PC-HDD"; the status file is written once the
// server runs and again whenever the busy flag changes ("ready busy=0" / "busy=1"). The host runs until
// it is ended, or, with a stop file, until that file exists: it then orders the server's stop, waits for
// its thread to return, writes "stopped ms=<how long that took>" to the status file and ends.
#include "tests/support/transfer-host/ToolArguments.h"
#include "VpxMain/transfer/FileTransferServer.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void WriteStatus(const std::wstring& file, int busy) {
    FILE* f = _wfopen(file.c_str(), L"w");
    if (!f) return;
    std::fprintf(f, "ready busy=%d\n", busy);
    std::fclose(f);
}
} // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring controller = Arg(argc, argv, L"/D"), pendant = Arg(argc, argv, L"/S");
    std::wstring folder = Arg(argc, argv, L"/W"), status = Arg(argc, argv, L"/F"),
                 stop = Arg(argc, argv, L"/X");
    // Loopback only: this program is a test tool.
    if (controller.rfind(L"127.", 0) != 0 || pendant.rfind(L"127.", 0) != 0 || folder.empty() ||
        status.empty()) {
        std::fprintf(stderr, "usage: TransferHost /D 127.x.x.x /S 127.x.x.x /W folder /F status-file\n");
        return 2;
    }
    if (!SetCurrentDirectoryW(folder.c_str())) return 3;
    CreateDirectoryW(L"PC-HDD", nullptr);
    char c[16] = {}, p[16] = {};
    Narrow(controller, c);
    Narrow(pendant, p);
    SetFileTransferAddresses(c, p);
    if (!StartFileTransferServer()) return 4;
    int busy = IsFileTransferBusy();
    WriteStatus(status, busy);
    for (;;) {
        Sleep(5);
        int now = IsFileTransferBusy();
        if (now != busy) WriteStatus(status, busy = now);
        if (!stop.empty() && GetFileAttributesW(stop.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    }
    const ULONGLONG ordered = GetTickCount64();
    StopFileTransferServer();
    const ULONGLONG took = GetTickCount64() - ordered;
    if (FILE* f = _wfopen(status.c_str(), L"w")) {
        std::fprintf(f, "stopped ms=%llu\n", took);
        std::fclose(f);
    }
    return 0;
}
