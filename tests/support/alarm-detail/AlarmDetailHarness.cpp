// The alarm-detail window in a fake owner pane, for the window probe. The current folder becomes the
// given data folder's parent, where the stand-in core looks for "DiskOnChip"; requests come from a file
// (one a line: path|number|value|type|status text count) and start when the probe posts WM_APP + 1
// (wparam the line) or WM_APP + 2 (wparam and lparam two lines started back to back). Every change of
// what the window shows is logged as one line.
//   AlarmDetailHarness <log file> <folder> <request file> [line]   line: started at once (screenshots)
#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/messagearea/CMultiFileWnd.h"
#include "VpxMain/res/MessageResource.h"
#include "classlib/Afx.h"

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr UINT kStartOne = WM_APP + 1;
constexpr UINT kStartTwo = WM_APP + 2;
constexpr UINT_PTR kWatch = 1;
const std::string kTexts = "Comm error\rNo file\rNo alarm\rBad file\rLoading";

std::vector<uint8_t> Record(const std::string& line) {
    std::vector<std::string> f;
    size_t at = 0;
    for (;;) {
        size_t bar = line.find('|', at);
        f.push_back(line.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    f.resize(5);
    std::vector<uint8_t> m(0x118 + kTexts.size() + 1, 0);
    for (size_t i = 0; i < f[0].size() && i < 255; ++i) m[0x0C + i] = static_cast<uint8_t>(f[0][i]);
    auto put16 = [&](size_t pos, unsigned v) {
        m[pos] = static_cast<uint8_t>(v & 0xFF);
        m[pos + 1] = static_cast<uint8_t>(v >> 8);
    };
    unsigned long value = std::strtoul(f[2].c_str(), nullptr, 0);
    put16(0x10C, 2);
    put16(0x10E, static_cast<unsigned>(std::strtoul(f[1].c_str(), nullptr, 0)));
    put16(0x110, value & 0xFFFF);
    put16(0x112, (value >> 16) & 0xFFFF);
    put16(0x114, static_cast<unsigned>(std::strtoul(f[3].c_str(), nullptr, 0)));
    put16(0x116, static_cast<unsigned>(std::strtoul(f[4].c_str(), nullptr, 0)));
    std::copy(kTexts.begin(), kTexts.end(), m.begin() + 0x118);
    return m;
}

std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) {
        if (*text == L'\r')
            out += "\\r";
        else if (*text == L'\n')
            out += "\\n";
        else
            out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    }
    return out;
}

class OwnerPane : public CWnd, public IMultiFileOwner {
public:
    FILE* log = nullptr;
    std::vector<std::string> requests;

    bool Build() {
        // Shown only once the detail window exists: a scenario starts a request as soon as it sees this
        // window.
        if (!CreateEx(0, nullptr, L"Alarm Detail Harness", WS_POPUP, CRect(0, 0, 640, 400), nullptr, 0))
            return false;
        if (!m_wnd.CreateDlg(this, this)) return false;
        m_font.CreatePointFont(120, L"MS Gothic");
        m_wnd.SetTextFont(&m_font);
        SetTimer(kWatch, 50);
        ShowWindow(SW_SHOW);
        return true;
    }
    void GetFrameValues(int& w, int& h) override {
        w = 8;
        h = 20;
    }
    void RaisePopup() override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case kStartOne:
            Start(static_cast<size_t>(wParam));
            return 0;
        case kStartTwo:
            Start(static_cast<size_t>(wParam));
            Start(static_cast<size_t>(lParam));
            return 0;
        case WM_CLOSE:
            KillTimer(kWatch);
            m_wnd.DestroyWindow();
            ::PostQuitMessage(0);
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
    void OnTimer(UINT_PTR) override { Watch(); }
    BOOL OnEraseBkgnd(CDC* dc) override {
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(r, RGB(0xE1, 0xEB, 0xFF));
        return TRUE;
    }

private:
    void Start(size_t index) {
        if (index >= requests.size()) return;
        std::vector<uint8_t> r = Record(requests[index]);
        if (log) std::fprintf(log, "start %zu\n", index);
        m_wnd.StartLoad(r.data(), r.size());
        Watch();
    }
    std::string Text(int id) {
        wchar_t buffer[600] = {};
        ::GetDlgItemTextW(m_wnd.GetSafeHwnd(), id, buffer, 600);
        return Narrow(buffer);
    }
    bool Visible(int id) { return ::IsWindowVisible(::GetDlgItem(m_wnd.GetSafeHwnd(), id)) != 0; }
    void Watch() {
        if (!log || !m_wnd.GetSafeHwnd()) return;
        char line[2048];
        std::snprintf(line, sizeof line,
                      "status=%d mode=%d caption=%s page=%d/%d prev=%d next=%d detail=%s cause=%s measure=%s",
                      m_wnd.GetStatusCode(), m_wnd.IsStatusMode() ? 1 : 0,
                      Text(IDC_ALARM_CONTENT_CAPTION).c_str(), m_wnd.GetCurrentPage(), m_wnd.GetLastPage(),
                      Visible(IDC_ALARM_PREVIOUS) ? 1 : 0, Visible(IDC_ALARM_NEXT) ? 1 : 0,
                      Visible(IDC_ALARM_CONTENT) ? Text(IDC_ALARM_CONTENT).c_str() : "",
                      Visible(IDC_ALARM_CAUSE) ? Text(IDC_ALARM_CAUSE).c_str() : "",
                      Visible(IDC_ALARM_MEASURE) ? Text(IDC_ALARM_MEASURE).c_str() : "");
        if (m_last == line) return;
        m_last = line;
        std::fprintf(log, "%s\n", line);
        std::fflush(log);
    }

    CMultiFileWnd m_wnd;
    CFont m_font;
    std::string m_last;
};

class HarnessApp : public CVpxMainApp {
public:
    BOOL InitInstance() override {
        int argc = 0;
        LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
        if (argc >= 4) {
            m_pane.log = _wfopen(argv[1], L"w");
            ::SetCurrentDirectoryW(argv[2]);
            if (FILE* f = _wfopen(argv[3], L"r")) {
                char buffer[600];
                while (std::fgets(buffer, sizeof buffer, f)) {
                    std::string line(buffer);
                    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
                    m_pane.requests.push_back(line);
                }
                std::fclose(f);
            }
        }
        int first = argc >= 5 ? _wtoi(argv[4]) : -1;
        ::LocalFree(argv);
        if (!m_pane.Build()) return FALSE;
        if (first >= 0) m_pane.PostMessage(kStartOne, static_cast<WPARAM>(first), 0);
        m_pMainWnd = &m_pane;
        return TRUE;
    }
    int ExitInstance() override {
        m_pMainWnd = nullptr;
        if (m_pane.log) std::fclose(m_pane.log);
        m_pane.log = nullptr;
        if (m_pane.GetSafeHwnd()) m_pane.DestroyWindow();
        return CVpxMainApp::ExitInstance();
    }

private:
    OwnerPane m_pane;
};

HarnessApp theApp;

} // namespace
