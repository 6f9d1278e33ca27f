// Repaint timing of the ladder grid under Wine, into a 32-bit memory bitmap (figures, not a test):
//   busy     the whole edit grid of a line with a part in every cell, frame and relay names
//   band     one preview band at the end of a full ladder (60,000-word user section): the line selected and
//            drawn into the grid, its part of the preview's surface cleared, number box and cells painted
//   screen   the bands that fill a 480-pixel preview ending with the last line, walked down as the control
//            does (one surface, the line-range cache)
//   select   of a band: the line found in the store and drawn into the grid
//   paint    of a band: number box, cells and links painted (the rest of a band is clearing its surface)
// Prints median and 99th percentile of each in milliseconds. Aim: each within one 60 Hz frame (16 ms).
//
//   build/win/bench/ladder-paint/LadderPaintBench.exe [rounds]      (under scripts/wine-session or wine64)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Rqd32/model/LadderLineStore.h"
#include "bench/ladder-model/FullLadderImage.h"
#include "tests/support/ladder-gallery/LadderPaintKit.h"

namespace {

using ladder_kit::MemoryBitmap;
using ladder_kit::PaintedLadder;

inline constexpr int kWidth = 640;
inline constexpr int kEditHeight = 300;
inline constexpr int kPreviewHeight = 480;

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Report(const char* name, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    std::printf("%-8s n=%zu median %.3f ms  p99 %.3f ms  max %.3f ms\n", name, ms.size(), median, p99,
                ms.back());
}

// Every cell holds a part: contacts with named relays, the output in the last column.
void BuildBusyLine(PaintedLadder& l) {
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns - 1; ++col) {
            const int32_t relay = 10 + row * 100 + col;
            l.Place(col, row, col % 2 ? kOpAndNot : kOpAnd, relay);
            l.core->SetRelayShortName(relay, u"NAME" + std::u16string(1, static_cast<char16_t>(u'A' + col)),
                                      kKindRelay);
        }
        l.Place(kGridColumns - 1, row, kOpOut, 70010 + row * 10);
        if (row > 0) l.Drag(l.Centre(0, row), l.LeftHalf(0, 0));
    }
    l.core->Display().showNames = true;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? std::max(10, _wtoi(argv[1])) : 300;

    PaintedLadder busy(kWidth, kEditHeight);
    BuildBusyLine(busy);
    MemoryBitmap editBitmap(kWidth, kEditHeight);
    std::vector<double> repaint;
    for (int i = 0; i < rounds; ++i) {
        editBitmap.Clear();
        const double t0 = Now();
        busy.Paint(editBitmap);
        repaint.push_back(Now() - t0);
    }

    const std::vector<uint8_t> image = full_ladder::FullImage();
    std::vector<uint8_t> shared(image);
    PaintedLadder preview(kWidth, kPreviewHeight);
    preview.core->SetImage(shared.data(), shared.size());
    if (preview.core->OpenBinary(u"") != 0) {
        std::puts("the full image was refused");
        return 1;
    }
    preview.core->RefreshPreview();
    preview.core->Display().previewMode = true;
    preview.core->Display().showNames = true;
    const int32_t last = preview.core->GetTotalLineNum() - 1;
    preview.core->Display().previewCursorLine = last;
    // The preview's first line: the bands from the last line back that fill the screen.
    int32_t first = last + 1;
    for (int y = 0; first > 0 && y < kPreviewHeight;) {
        if (preview.core->SelectLine(--first, false) != 0) return 1;
        y += std::max(1, preview.core->GetUsedRowCount()) * kCellHeight;
    }
    // As the control paints: one surface of the screen's size for every band, the line-range cache
    // filled from the first line (and again past each ten lines), the bands walked down.
    MemoryBitmap surface(kWidth, kPreviewHeight);
    std::vector<double> band, screen, select, paintOnly;
    for (int i = 0; i < rounds; ++i) {
        const double s0 = Now();
        int y = 0;
        for (int32_t line = first; line <= last && y < kPreviewHeight; ++line) {
            const double t0 = Now();
            if ((line - first) % kCachedLineRanges == 0) CacheLineRanges(preview.core->Store(), line);
            if (preview.core->SelectLine(line, false) != 0) return 1;
            const double t1 = Now();
            const int height = std::max(1, preview.core->GetUsedRowCount()) * kCellHeight;
            preview.host.client = {0, 0, kWidth, height};
            surface.dc().FillSolidRect(CRect(0, 0, kWidth, height), ladder_kit::kBackground);
            const double t2 = Now();
            preview.Paint(surface);
            band.push_back(Now() - t0);
            select.push_back(t1 - t0);
            paintOnly.push_back(Now() - t2);
            y += height;
        }
        ClearLineRangeCache();
        screen.push_back(Now() - s0);
    }
    std::printf("full ladder: %d lines, %d words\n", static_cast<int>(last + 1),
                static_cast<int>(preview.core->GetTotalStepNum()));
    Report("busy", repaint);
    Report("band", band);
    Report("screen", screen);
    Report("select", select);
    Report("paint", paintOnly);
    return 0;
}
