// Times the controller-drawn panes under Wine, in one process with a general-area manager: a main pane
// of 60 ring lines with frames and attributes, its whole drawing (DrawAllItem), the title's two looks,
// one blink tick, and the update command that swaps the drawing in and paints it. Each figure is the
// median and the 99th percentile in milliseconds over the runs.
//
//   vpxmain_controller_panes_bench [runs]
#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/base/portable/LinkCodes.h"
#include "VpxMain/generalarea/CMultiFrame.h"
#include "VpxMain/generalarea/CMultiMainWnd.h"
#include "VpxMain/generalarea/CMultiMng.h"
#include "VpxMain/generalarea/CMultiTitle.h"

#include "tests/VpxMain/generalarea/MailboxRecord.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

// The MFC application object has to exist before wmain runs; the manager below also takes the
// views of its link.
CVpxMainApp theApp;

namespace {

double Now() {
    // The counter frequency is fixed while the system runs, so it is asked for once and kept.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Empties the queue and returns without waiting, so messages that come later are left for the next
// call.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::vector<uint8_t> Record(uint16_t code, std::vector<uint8_t> data) { return MailboxRecord(code, data); }

void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    // Needs at least one time. With 300 runs the median is element 150 and the 99th percentile
    // element 297, which leaves two times above it.
    double median = times[times.size() / 2];
    double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    std::printf("%-28s median %.3f ms  p99 %.3f ms  (%zu runs)\n", what, median, p99, times.size());
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 300;
    CWnd layout;
    layout.CreateEx(0, nullptr, L"Programming Pendant", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr,
                    0);
    HDC screen = ::GetDC(nullptr);
    CDC background;
    background.CreateCompatibleDC(screen);
    CBitmap picture;
    picture.CreateCompatibleBitmap(screen, 640, 960);
    ::ReleaseDC(nullptr, screen);
    background.SelectObject(&picture);
    CMultiMng area(&layout, nullptr, &background, 640, 480, theApp.Link().Views());
    if (!area.CreateManager()) return 1;
    area.SetAreaGeometry(119, 43, 521, 395);
    area.UpdateLayout();
    auto command = [&](uint16_t code, std::vector<uint8_t> data) {
        std::vector<uint8_t> r = Record(code, std::move(data));
        // A draw code goes to StartAreaProgram first and then, with the same record, to the
        // command handler. The record lives only until this lambda returns.
        if (code == VPX_WINAREA_DRAW_CODE) area.StartAreaProgram(r.data());
        area.GeneralAreaCommand(code, r.data());
    };
    command(VPX_WINAREA_CREATE_CODE, {0});
    command(VPX_WINAREA_BUFF_CODE, {0, 2, 0, 0, 0, 0, 0, 0, 60, 0, 0, 0, 80, 0, 0, 0});
    for (uint8_t line = 0; line < 60; ++line) {
        std::string text = " " + std::to_string(1000 + line) + " MOVJ VJ=25.00 PL=0 NWAIT UNTIL IN#(12)=ON";
        // Byte 5 is the line and byte 6 the text length; the texts are 47 characters long, so one
        // byte holds it.
        std::vector<uint8_t> data = {0, 2, 1, 0, 0, line, static_cast<uint8_t>(text.size()), 0};
        data.insert(data.end(), text.begin(), text.end());
        command(VPX_WINAREA_TEXT_CODE, data);
        command(VPX_WINAREA_FRAME_CODE, {0, 2, 1, 0, 40, line, 10, static_cast<uint8_t>(1 + line % 2)});
        command(
            VPX_WINAREA_ATTR_CODE,
            {0, 2,    4,  0,    1, line, 4,  0x01, 6, line,
             4, 0x04, 11, line, 4, 0x08, 16, line, 3, static_cast<uint8_t>(line % 10 == 0 ? 0x02 : 0x04)});
    }
    for (uint8_t line = 0; line < 3; ++line)
        command(VPX_WINAREA_TEXT_CODE, {0, 1, 1, 0, 0, line, 8, 0, 'T', 'I', 'T', 'L', 'E', ' ', ' ', '1'});
    std::vector<uint8_t> draw = {0, 0, 0, 0, 0x03, 0, 0, 0, 0, 0, 3, 0, 0, 0, 60, 0};
    draw.resize(24, 0);
    command(VPX_WINAREA_DRAW_CODE, draw);
    // One full draw and update outside the timings, with the queue emptied after it, so the first
    // measured run does not include this initial work.
    command(VPX_WINAREA_UPDATE_CODE, {1, 0, 0, 0, 0, 0x03, 0, 1});
    Pump();
    CMultiFrame* frame = area.GetFrame(0);
    CMultiMainWnd* pane = frame->GetMainPane();
    CMultiTitle* title = frame->GetTitle();
    if (!pane || !title) return 1;

    std::vector<double> drawAll, looks, blink, update;
    const PaneRegion region{0, 0, 60};
    const PaneRegion titleRegion{0, 0, 3};
    for (int i = 0; i < runs; ++i) {
        CDC* back = pane->GetBackDC();
        // The font is selected outside the timed span, and the old one is put back because the DC
        // belongs to the pane and is used again by later runs.
        HGDIOBJ old = back->SelectObject(pane->GetTextFont());
        double t0 = Now();
        pane->DrawAllItem(back, 2, &region, 0, 0);
        drawAll.push_back(Now() - t0);
        back->SelectObject(old);
        t0 = Now();
        title->DrawRegion(titleRegion);
        looks.push_back(Now() - t0);
        t0 = Now();
        // SendMessage runs the timer handler before it returns, so the work of the tick falls
        // inside the span without waiting for a real timer.
        pane->SendMessage(WM_TIMER, PANE_BLINK_TIMER, 0);
        blink.push_back(Now() - t0);
        // The new drawing is prepared before the clock starts, so the figure covers the update
        // command alone.
        command(VPX_WINAREA_DRAW_CODE, draw);
        t0 = Now();
        command(VPX_WINAREA_UPDATE_CODE, {1, 0, 0, 0, 0, 0x03, 0, 1});
        update.push_back(Now() - t0);
        // Messages left by this run are handled outside the timings, before the next run starts.
        Pump();
    }
    Report("DrawAllItem, 60 lines", drawAll);
    Report("title, both looks", looks);
    Report("blink tick", blink);
    Report("update to painted pane", update);
    return 0;
}
