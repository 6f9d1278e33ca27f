// Times the interface panel under Wine, in one process: a state record of 32 entries (every grid item of
// the page on show changes) applied and painted as the layout window does it (SetItemState, Redraw(0),
// the paint), and a full page drawn with a cold cell cache (pictures dropped first) and a warm one. Each
// figure is the median and the 99th percentile in milliseconds over the runs.
//
//   vpxmain_ifpanel_bench [runs]
#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/base/portable/LinkCodes.h"
#include "VpxMain/interfacepanel/CIFPanel.h"

#include "tests/VpxMain/generalarea/MailboxRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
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

void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    double median = times[times.size() / 2];
    double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    std::printf("%-28s median %.3f ms  p99 %.3f ms  (%zu runs)\n", what, median, p99, times.size());
}

class Host : public CWnd, public IIfPanelHost {
public:
    HWND GetHostWindow() override { return m_hWnd; }
    int GetFocusArea() override { return 3; }
    void SetLauncherButtonState(int, int) override {}
    void SetGeneralAreaActive(int) override {}
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 300;
    Host host;
    host.CreateEx(0, nullptr, L"Programming Pendant", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr,
                  0);
    CIFPanel panel(&host);
    panel.CreatePanel(&host, CRect(0, 43, 640, 438));
    // Every cell an item: lamps, buttons, lamp buttons and number fields with captions.
    std::vector<uint8_t> info = {0, 32, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 8; ++column) {
            std::vector<uint8_t> e(84, 0);
            e[0] = static_cast<uint8_t>(column);
            e[1] = static_cast<uint8_t>(row);
            e[4] = 1;
            e[5] = static_cast<uint8_t>((row * 8 + column) % 20);
            e[6] = static_cast<uint8_t>(column * 2);
            std::memcpy(e.data() + 12, "CAPTION", 7);
            info.insert(info.end(), e.begin(), e.end());
        }
    panel.SetItemInfo(MailboxRecord(QV_IFP_INFO_DATA_CODE, info).data());
    panel.SetPageData(MailboxRecord(QV_IFP_PAGE_DATA_CODE, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}).data());
    panel.ShowPanel(SW_SHOWNORMAL, 395, 43, 0);

    std::vector<double> states, cold, warm;
    for (int run = 0; run < runs; ++run) {
        std::vector<uint8_t> data = {0, 32, 0, 0};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 8; ++column) {
                uint16_t value = static_cast<uint16_t>((run + row + column) % 2 ? run : 0);
                data.insert(data.end(), {static_cast<uint8_t>(column), static_cast<uint8_t>(row),
                                         static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
            }
        std::vector<uint8_t> record = MailboxRecord(QV_IFP_STATE_DATA_CODE, data);
        double t0 = Now();
        panel.SetItemState(record.data());
        panel.Redraw(0);
        states.push_back(Now() - t0);

        CIFPanelItem::ClearCellCache();
        t0 = Now();
        panel.Page(0).DrawAll();
        cold.push_back(Now() - t0);
        t0 = Now();
        panel.Page(0).DrawAll();
        warm.push_back(Now() - t0);
    }
    Report("state record, 32 entries", states);
    Report("full page, cold cache", cold);
    Report("full page, warm cache", warm);
    return 0;
}
