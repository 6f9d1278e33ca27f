// Drives the request channel against a controller simulator and prints what it got, one "key=value"
// line per fact, for the scenarios and the benchmark:
//
//   RequestDriver /D <controller> /S <pendant> basic
//   RequestDriver /D <controller> /S <pendant> codes <code> ...      SendRequest with an 8-byte reply
//   RequestDriver /D <controller> /S <pendant> exhaust <code>        one request that nobody answers
//   RequestDriver /D <controller> /S <pendant> bench <count>         request round trips
//
// LINK_EVENT_REQUEST_FAILED goes to a window of the driver, which counts it.
#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/transfer/RequestChannel.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "VpxMain/transfer/portable/RequestExchange.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {
int g_failures = 0;

LRESULT CALLBACK EventWindow(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_LINK_EVENT && wparam == LINK_EVENT_REQUEST_FAILED) ++g_failures;
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

HWND MakeEventWindow() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = EventWindow;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"RequestDriverEvents";
    RegisterClassW(&wc);
    return CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

std::wstring Arg(int argc, wchar_t** argv, const wchar_t* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (_wcsicmp(argv[i], name) == 0) return argv[i + 1];
    return {};
}

double Ms(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(f.QuadPart);
}

LARGE_INTEGER Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

int Basic() {
    uint16_t level = 0;
    int result = RequestUserLevel(&level);
    std::printf("user_level_result=%d\nuser_level=%u\n", result, level);
    std::printf("menu_value=%u\n", RequestMenuSelect(1, 2, 3));
    uint32_t values[4] = {};
    std::printf("params_result=%d\n", ReadParams141(1058, 4, values));
    std::printf("params=%u,%u,%u,%u\n", values[0], values[1], values[2], values[3]);
    std::printf("pendant_ready=%d\n", RequestPendantReady(1));
    uint32_t users = 0;
    result = RequestRemoteUserCount(&users);
    std::printf("remote_users_result=%d\nremote_users=%u\n", result, users);

    std::vector<uint8_t> image(kLadderImageBytes), back(kLadderImageBytes);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 13 + i / 1011);
    std::printf("bulk_write=%d\n", SendBulkBlock(image.data()));
    uint32_t bytes = 0;
    result = ReceiveBulkBlock(back.data(), &bytes);
    std::printf("bulk_read=%d\nbulk_bytes=%u\n", result, bytes);
    std::printf("bulk_equal=%d\n", image == back ? 1 : 0);
    std::printf("sequence=%u\n", LastRequestSequence());
    return 0;
}

void Codes(int argc, wchar_t** argv, int from) {
    for (int i = from; i < argc; ++i) {
        uint16_t code = static_cast<uint16_t>(_wtoi(argv[i]));
        uint8_t reply[8] = {};
        RequestParams params{nullptr, 0, reply, sizeof reply};
        LARGE_INTEGER start = Now();
        int result = SendRequest(code, 0, 1, &params);
        uint32_t value =
            reply[4] | (reply[5] << 8) | (reply[6] << 16) | (static_cast<uint32_t>(reply[7]) << 24);
        std::printf("code=%u result=%d value=%u ms=%.0f sequence=%u\n", code, result, value, Ms(start, Now()),
                    LastRequestSequence());
    }
}

void Bench(int count) {
    std::vector<double> times;
    uint16_t level = 0;
    for (int i = 0; i < count; ++i) {
        LARGE_INTEGER start = Now();
        if (RequestUserLevel(&level) != 0) {
            std::printf("bench_failed=%d\n", i);
            return;
        }
        times.push_back(Ms(start, Now()));
    }
    std::sort(times.begin(), times.end());
    std::printf("count=%d\nmedian_ms=%.3f\np99_ms=%.3f\nmax_ms=%.3f\n", count, times[times.size() / 2],
                times[std::min(times.size() - 1, times.size() * 99 / 100)], times.back());
}
} // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring controller = Arg(argc, argv, L"/D"), pendant = Arg(argc, argv, L"/S");
    // Loopback only: this program is a test tool.
    if (controller.rfind(L"127.", 0) != 0 || pendant.rfind(L"127.", 0) != 0 || argc < 6) {
        std::fprintf(stderr,
                     "usage: RequestDriver /D 127.x.x.x /S 127.x.x.x basic|codes|exhaust|bench ...\n");
        return 2;
    }
    char c[16] = {}, p[16] = {};
    for (int i = 0; i < 15 && i < static_cast<int>(controller.size()); ++i)
        c[i] = static_cast<char>(controller[i]);
    for (int i = 0; i < 15 && i < static_cast<int>(pendant.size()); ++i) p[i] = static_cast<char>(pendant[i]);
    HWND events = MakeEventWindow();
    if (StartRequestChannel(events, 1, 1, c, p) != 0) {
        std::printf("start=-1\n");
        return 1;
    }
    std::wstring what = argv[5];
    if (what == L"basic") Basic();
    if (what == L"codes" || what == L"exhaust") Codes(argc, argv, 6);
    if (what == L"bench") Bench(argc > 6 ? _wtoi(argv[6]) : 200);
    std::printf("failure_events=%d\n", g_failures);
    StopRequestChannel();
    std::fflush(stdout);
    return 0;
}
