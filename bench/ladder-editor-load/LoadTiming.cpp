// Load of a maximum-size ladder in the ladder editor under Wine: from the host's code-21 post to the line
// text showing the loaded ladder. Two full images (60,000 user words, and the same without its last line)
// alternate, so that every load changes the line text. Prints every load, the median and the maximum.
//   ladder_editor_load_bench EDITOR RQD32_DLL [loads (default 20)]
#include "bench/ladder-model/FullLadderImage.h"
#include "tests/support/ladder-host/LadderHostStandIn.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

std::vector<uint8_t> Image(bool dropLastLine) {
    std::vector<uint32_t> words = {ladder_image::kPartOpWord, 1};
    auto user = full_ladder::UserSection();
    if (dropLastLine) user.resize(user.size() - 4); // the last line is a four-word STR/OUT line
    words.insert(words.end(), user.begin(), user.end());
    words.insert(words.end(), {ladder_image::kEndOpWord, 0});
    std::vector<uint8_t> image(ladder_image::kImageBytes, 0);
    image[ladder_image::kWordCountOffset] = static_cast<uint8_t>(words.size());
    image[ladder_image::kWordCountOffset + 1] = static_cast<uint8_t>(words.size() >> 8);
    for (std::size_t i = 0; i < words.size(); ++i)
        for (int b = 0; b < 4; ++b)
            image[ladder_image::kWordsOffset + 4 * i + b] = static_cast<uint8_t>(words[i] >> (8 * b));
    return image;
}

std::wstring LineText(HWND editor) {
    HWND view = ::GetDlgItem(editor, 0xE900);
    wchar_t text[64] = L"";
    ::SendMessageTimeoutW(::GetDlgItem(view, 1004), WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text),
                          SMTO_NORMAL, 5000, nullptr);
    return text;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    using namespace ladder_host;
    if (argc < 3) return 2;
    const int loads = argc > 3 ? std::max(1, static_cast<int>(std::wcstol(argv[3], nullptr, 10))) : 20;
    if (!RegisterLadderControl(argv[2])) return 3;
    const std::vector<uint8_t> images[2] = {Image(false), Image(true)};
    StandIn host;
    if (!host.Start(argv[1], 1, 3, 2) || !host.WaitFor(kNotify, kWindow, 15000)) return 4;
    host.Dock(642, 402);
    host.SendWord(kSharedMemory, 0);
    if (!host.WaitFor(kNotify, kLoad, 10000)) return 5;

    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    std::vector<double> ms;
    std::wstring shown = LineText(host.Editor());
    for (int i = -2; i < loads; ++i) { // two warm-up loads
        LARGE_INTEGER start, now;
        ::QueryPerformanceCounter(&start);
        host.AnswerLoad(images[(i + 2) % 2]);
        std::wstring text;
        for (;;) {
            host.Pump(0);
            text = LineText(host.Editor());
            if (text != shown) break;
            ::Sleep(1);
        }
        ::QueryPerformanceCounter(&now);
        shown = text;
        const double elapsed =
            1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
        if (i >= 0) {
            ms.push_back(elapsed);
            std::printf("load %2d: %8.1f ms  %ls\n", i + 1, elapsed, text.c_str());
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("median %.1f ms, max %.1f ms over %d loads\n", ms[ms.size() / 2], ms.back(), loads);
    host.Send(kClose, nullptr, 0);
    host.Pump(200);
    host.Undock();
    ::PostMessageW(host.Editor(), WM_CLOSE, 0, 0);
    host.WaitForExit(5000);
    return 0;
}
