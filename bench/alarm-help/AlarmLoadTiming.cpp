// StartLoad to WM_PP_FILE_LOADED on a generated 2 MB help file, in-process under Wine, and the longest
// time between two generation checks of a load (how long a superseded loader runs on at most).
#include "VpxMain/messagearea/CMultiFileWnd.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The owner that the window under test needs: it answers a fixed 8 by 20 frame and ignores the
// request to raise a popup, so neither adds real work to the times.
class Owner : public CWnd, public IMultiFileOwner {
public:
    void GetFrameValues(int& w, int& h) override {
        w = 8;
        h = 20;
    }
    void RaisePopup() override {}
};

// 5,000 alarms of about 420 bytes; alarm 4,990 holds its page for value 5 in a keyed line behind 20
// continuation lines.
std::string HelpFile() {
    std::string text = "No,Sub,Content,Key,More,Cause,Measure,8,9,10\r\n";
    char line[512];
    for (int n = 1; n <= 5000; ++n) {
        std::snprintf(
            line, sizeof line,
            "%04d,a,\"Content of alarm %d, with a comma and a \"\"quote\"\"\",%s,More text %d,Cause of "
            "alarm %d described at some length,Measure for alarm %d described at some length,,,\r\n",
            n, n, n == 4990 ? "0000_0001" : "", n, n, n);
        text += line;
        int more = n == 4990 ? 20 : 4;
        for (int k = 0; k < more; ++k) {
            std::snprintf(line, sizeof line, ",,,,,Further cause %d of alarm %d,Further measure %d,,,\r\n", k,
                          n, k);
            text += line;
        }
        // The key reads as a binary number: 0000_0101 is the 5 that the late case asks for, while
        // the alarm's own line carries 0000_0001, which is 1.
        if (n == 4990) text += ",,,0000_0101,Keyed,Keyed cause,Keyed measure,,,\r\n";
    }
    return text;
}

std::vector<uint8_t> Request(int number, uint32_t value, uint16_t type) {
    const std::string path = "\\ALARM\\EN\\help.csv", texts = "a\rb\rc\rd\rLoading";
    // The zero fill ends both texts: the path is copied without a terminator, and one byte is
    // reserved behind the label texts for theirs.
    std::vector<uint8_t> m(0x118 + texts.size() + 1, 0);
    std::copy(path.begin(), path.end(), m.begin() + 0x0C);
    // Low byte first: 4990 is 0x137E, so 0x7E goes to 0x10E and 0x13 to 0x10F. The value and the
    // type fill only their low bytes, which is enough for the small numbers used here.
    m[0x10E] = number & 0xFF, m[0x10F] = number >> 8;
    m[0x110] = value & 0xFF;
    m[0x114] = static_cast<uint8_t>(type);
    m[0x116] = 5;
    std::copy(texts.begin(), texts.end(), m.begin() + 0x118);
    return m;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // At least one run, since the median and the best are read from the list without a check for
    // emptiness.
    int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 5;
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its result with a backslash, so the folder name can follow directly.
    std::wstring root = std::wstring(temp) + L"alarm-bench";
    // Parents come before children because CreateDirectoryW makes one level per call; folders left
    // from an earlier run just make it fail, which is ignored.
    for (const wchar_t* dir :
         {L"", L"\\DiskOnChip", L"\\DiskOnChip\\ALARM", L"\\DiskOnChip\\ALARM\\KTR5100micro",
          L"\\DiskOnChip\\ALARM\\KTR5100micro\\EN"})
        ::CreateDirectoryW((root + dir).c_str(), nullptr);
    std::string text = HelpFile();
    std::wstring file = root + L"\\DiskOnChip\\ALARM\\KTR5100micro\\EN\\help.csv";
    if (FILE* f = _wfopen(file.c_str(), L"wb")) {
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    ::SetCurrentDirectoryW(root.c_str());
    std::printf("help file: %zu bytes, 5000 alarms\n", text.size());

    Owner owner;
    owner.CreateEx(0, nullptr, L"Bench", WS_POPUP, CRect(0, 0, 640, 400), nullptr, 0);
    CMultiFileWnd wnd;
    if (!wnd.CreateDlg(&owner, &owner)) return 1;
    struct Case {
        const char* name;
        int number;
        uint32_t value;
        uint16_t type;
    } cases[] = {{"first alarm", 1, 0, 0},
                 {"middle alarm", 2500, 0, 0},
                 {"last alarm", 5000, 0, 0},
                 {"late keyed line", 4990, 5, 2}};
    for (const Case& c : cases) {
        std::vector<double> ms;
        for (int r = 0; r < runs; ++r) {
            std::vector<uint8_t> request = Request(c.number, c.value, c.type);
            auto start = Clock::now();
            wnd.StartLoad(request.data(), request.size());
            MSG msg;
            // The load reports back through this thread's queue, so messages must be dispatched
            // for the loading status to end. GetMessageW sleeps between them, and a quit message
            // ends the wait too.
            while (wnd.IsStatusMode() && wnd.GetStatusCode() == CMultiFileWnd::kLoadingStatus &&
                   ::GetMessageW(&msg, nullptr, 0, 0)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        // Element size/2 is the middle one for odd run counts, index 2 of 5, and the upper of the
        // two middle ones for even counts. The status flag describes the last run alone: 1 means
        // it ended in status mode rather than on pages.
        std::printf("%-16s StartLoad to pages: median %.2f ms, best %.2f ms (%d runs, status mode %d)\n",
                    c.name, ms[ms.size() / 2], ms.front(), runs, wnd.IsStatusMode() ? 1 : 0);
    }

    // The longest stretch between two checks, over the parse of each case (the file read and its
    // conversion are one step each and are timed apart).
    CAlarmHelpFiles files(1);
    std::string bytes;
    auto t0 = Clock::now();
    files.ReadHelpFile(std::u16string(file.begin(), file.end()), bytes);
    auto t1 = Clock::now();
    std::u16string decoded = files.Decode(bytes);
    auto t2 = Clock::now();
    std::printf("step read: %.2f ms, step decode: %.2f ms\n",
                std::chrono::duration<double, std::milli>(t1 - t0).count(),
                std::chrono::duration<double, std::milli>(t2 - t1).count());
    for (const Case& c : cases) {
        Clock::time_point last = Clock::now();
        double longest = 0;
        std::vector<AlarmHelpPage> pages;
        // The callback takes the place of the generation check: it notes the gap since the
        // previous call and answers true each time, so the parse is not called off. The first gap
        // counts from just before the parse.
        ParseAlarmHelp(
            decoded, static_cast<uint16_t>(c.number), c.value, c.type,
            [&] {
                auto now = Clock::now();
                longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
                return true;
            },
            pages);
        std::printf("%-16s longest parse step: %.2f ms\n", c.name, longest);
    }
    wnd.DestroyWindow();
    owner.DestroyWindow();
    return 0;
}
