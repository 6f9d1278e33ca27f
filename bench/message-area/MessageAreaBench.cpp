// Times the message area under Wine, in one process with the layout window and its built-in message
// components:
//   packets   the controller's message packet with the most messages one record holds (255), from
//             WM_LINK_COMMAND to the message line and the message list redrawn; each run, the median
//             and the maximum in milliseconds;
//   scroll    the CPU time (user + kernel) of the process while the line scrolls a long message for a
//             number of seconds (60 by default); a tick only copies bitmaps.
//
//   vpxmain_message_area_bench packets [runs] | scroll [seconds]
#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/base/portable/LinkCodes.h"
#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/link/portable/LinkMailbox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

CVpxMainApp theApp;

namespace {

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A message packet in one record: `count` entries of `text` bytes each, period 0.
LPARAM StorePacket(int count, const std::string& text) {
    std::vector<uint8_t> data{0, static_cast<uint8_t>(count), 0, 0};
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> entry{static_cast<uint8_t>(2 + i % 3), static_cast<uint8_t>(text.size()), 1, 0};
        entry.insert(entry.end(), text.begin(), text.end());
        entry.push_back(1);
        while (entry.size() % 4) entry.push_back(0);
        data.insert(data.end(), entry.begin(), entry.end());
    }
    uint8_t record[kMailboxRecordSize] = {};
    MakeLinkRecord(record, static_cast<uint16_t>(std::min<size_t>(data.size(), kMailboxDataSize) + 2),
                   QV_MSG_INFO_CODE, data.data());
    return static_cast<LPARAM>(StoreLinkCommand(record));
}

double ProcessCpuMs() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ms = [](FILETIME t) {
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring mode = argc > 1 ? argv[1] : L"packets";
    int amount = argc > 2 ? _wtoi(argv[2]) : (mode == L"scroll" ? 60 : 50);

    CWnd owner;
    owner.CreateEx(0, nullptr, L"Bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 536), nullptr, 0);
    theApp.m_pMainWnd = &owner;
    CLayoutMng layout(nullptr, nullptr, theApp.Link().Views());
    layout.CreateEx(0, nullptr, L"Programming Pendant", WS_CHILD | WS_VISIBLE, CRect(0, 56, 640, 536), &owner,
                    2);
    Pump();
    HWND line = ::GetDlgItem(layout.m_hWnd, 400);
    HWND list = ::GetDlgItem(layout.m_hWnd, 410);
    ::ShowWindow(line, SW_SHOW);

    if (mode == L"scroll") {
        LPARAM token = StorePacket(1, std::string(120, 'S'));
        layout.SendMessage(WM_LINK_COMMAND, QV_MSG_INFO_CODE, token);
        ::UpdateWindow(line);
        double cpu = ProcessCpuMs();
        double until = Now() + 1000.0 * amount;
        while (Now() < until) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            Pump();
        }
        double used = ProcessCpuMs() - cpu;
        std::printf("scrolling line: %d s, CPU %.0f ms (%.2f %%)\n", amount, used, used / (10.0 * amount));
    } else {
        std::string text(28, 'M');
        std::vector<double> runs;
        for (int i = 0; i < amount; ++i) {
            LPARAM token = StorePacket(255, text);
            double start = Now();
            layout.SendMessage(WM_LINK_COMMAND, QV_MSG_INFO_CODE, token);
            ::RedrawWindow(line, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            ::RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            runs.push_back(Now() - start);
            Pump();
        }
        std::vector<double> sorted = runs;
        std::sort(sorted.begin(), sorted.end());
        for (double r : runs) std::printf("%.2f ", r);
        std::printf("\n255 messages: runs %d, median %.2f ms, max %.2f ms\n", amount,
                    sorted[sorted.size() / 2], sorted.back());
    }
    layout.DestroyWindow();
    owner.DestroyWindow();
    theApp.m_pMainWnd = nullptr;
    return 0;
}
