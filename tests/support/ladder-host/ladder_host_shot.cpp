// The ladder editor as its host shows it, for screenshots and the editor's scenario: starts the editor with
// the stand-in host, places it undocked at the top left (640 by 400, the compact layout), loads the example
// ladder and makes it the active area, keeps it on screen for a while, closes it, and prints what the
// host received, one line each ("notify <code> <value>", "copydata <code> <length>", "key <message> <key>")
// and "exit <code>".
//   LadderHostShot EDITOR RQD32_DLL LADDER_PRINT EXAMPLE_TEXT WORK_FOLDER [seconds]
#include "tests/support/ladder-host/LadderHostStandIn.h"

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc < 6) return 2;
    using namespace ladder_host;
    if (!RegisterLadderControl(argv[2])) return 3;
    const auto image = BuildImage(argv[3], argv[4], std::wstring(argv[5]) + L"\\shot-fixture.bin");
    if (image.empty()) return 4;
    StandIn host;
    if (!host.Start(argv[1], 1, 3, 2)) return 5;
    if (!host.WaitFor(kNotify, kWindow, 15000)) return 6;
    host.PlaceUndocked(0, 0, 640 + 2 * ::GetSystemMetrics(SM_CXBORDER),
                       400 + 2 * ::GetSystemMetrics(SM_CYBORDER));
    host.SendWord(kSharedMemory, 0);
    if (!host.WaitFor(kNotify, kLoad, 10000)) return 7;
    host.AnswerLoad(image);
    host.WaitFor(kNotify, kMonitorStart, 10000);
    host.SendWord(kActive, 3);
    const RECT slot{0, 0, 640, 400};
    host.Send(kLayout, &slot, sizeof slot);
    host.Pump(static_cast<DWORD>(argc > 6 ? std::wcstol(argv[6], nullptr, 10) : 8) * 1000);
    CloseAndPrintLog(host);
    return 0;
}
