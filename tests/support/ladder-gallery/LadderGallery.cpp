// The ladder gallery: the fixture ladder painted in each edit mode's cursor highlight, under the monitor with
// a rubber band, and as preview bands with selected and faulty lines. Each sheet is written as a 24-bit BMP
// into the folder named on the command line (scripts/screenshots turns them into PNG files).
//
//   LadderGallery.exe Z:\path\to\folder
#include <cstdio>
#include <string>
#include <vector>

#include "tests/Rqd32/model/LadderFixtures.h"
#include "tests/support/ladder-gallery/LadderPaintKit.h"

namespace {

using ladder_kit::MemoryBitmap;
using ladder_kit::PaintedLadder;

inline constexpr int kWidth = 428;
inline constexpr int kHeight = 300;
inline constexpr int kLabel = 18;

bool WriteBmp(const std::wstring& path, MemoryBitmap& sheet) {
    const int w = sheet.Width(), h = sheet.Height();
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof bi;
    bi.biWidth = w;
    bi.biHeight = h;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    const int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> bits(static_cast<std::size_t>(stride) * h);
    if (!::GetDIBits(sheet.dc(), sheet.Bitmap(), 0, h, bits.data(), reinterpret_cast<BITMAPINFO*>(&bi),
                     DIB_RGB_COLORS))
        return false;
    BITMAPFILEHEADER bf = {};
    bf.bfType = 0x4D42;
    bf.bfOffBits = sizeof bf + sizeof bi;
    bf.bfSize = bf.bfOffBits + static_cast<DWORD>(bits.size());
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return false;
    const bool ok = std::fwrite(&bf, sizeof bf, 1, f) == 1 && std::fwrite(&bi, sizeof bi, 1, f) == 1 &&
                    std::fwrite(bits.data(), bits.size(), 1, f) == 1;
    return std::fclose(f) == 0 && ok;
}

void Label(MemoryBitmap& sheet, int x, int y, const wchar_t* text) {
    ::SetTextColor(sheet.dc(), 0x000000);
    ::TextOutW(sheet.dc(), x + 4, y + 2, text, static_cast<int>(wcslen(text)));
}

// Paints one picture into the sheet at (x, y) below its label.
void Tile(MemoryBitmap& sheet, int x, int y, const wchar_t* label, PaintedLadder& l) {
    MemoryBitmap tile(kWidth, kHeight);
    l.Paint(tile);
    ::BitBlt(sheet.dc(), x, y + kLabel, kWidth, kHeight, tile.dc(), 0, 0, SRCCOPY);
    Label(sheet, x, y, label);
}

bool ModesSheet(const std::wstring& folder) {
    struct Mode {
        const wchar_t* name;
        int mode;
        int32_t part;
        uint16_t subState;
    };
    const Mode modes[] = {
        {L"insert row", kModeInsertRow, -1, 8},
        {L"insert column", kModeInsertColumn, -1, 8},
        {L"delete row", kModeDeleteRow, -1, 8},
        {L"delete column", kModeDeleteColumn, -1, 8},
        {L"value input", kModeValueInput, -1, 8},
        {L"relay name input", kModeRelayNameInput, -1, 8},
        {L"delete part (TMR)", kModeDeletePart, -1, 8},
        {L"insert TMR", kModeInsertPart, kOpTmr, 8},
        {L"insert, sub-state 0", kModeInsertPart, kOpAnd, 0},
        {L"no mode", kModeReset, -1, 8},
    };
    MemoryBitmap sheet(2 * kWidth, 5 * (kHeight + kLabel));
    for (int i = 0; i < 10; ++i) {
        PaintedLadder l;
        ladder_kit::BuildFixtureLadder(l);
        if (modes[i].mode == kModeInsertPart)
            l.core->SetPartsMode(modes[i].part);
        else
            l.core->SetEditMode(modes[i].mode);
        l.core->SetModeInsParts(modes[i].subState);
        l.core->MoveCursorBy(3, 1, true); // from (0, 0), where the mode change left the cursor
        Tile(sheet, (i % 2) * kWidth, (i / 2) * (kHeight + kLabel), modes[i].name, l);
    }
    return WriteBmp(folder + L"\\ladder-modes.bmp", sheet);
}

bool MonitorSheet(const std::wstring& folder) {
    MemoryBitmap sheet(2 * kWidth, kHeight + kLabel);
    PaintedLadder l;
    ladder_kit::BuildFixtureLadder(l);
    LadderDisplayProps& props = l.core->DisplayProps();
    props.monitor.fill(0);
    // Power through the first rung up to the timer, and the timer's output.
    for (int col = 0; col < 10; ++col) props.monitor[2 + col] = col <= 3 ? 0x0F : 0x06;
    props.monitor[2 + 10 * 2 + 0] = 0x0B;
    l.core->Display().monitoring = true;
    Tile(sheet, 0, 0, L"monitor", l);

    PaintedLadder r;
    ladder_kit::BuildFixtureLadder(r);
    r.core->OnLButtonDown(0, r.Centre(4, 4));
    r.core->OnMouseMove(1, r.Centre(6, 5));
    r.core->OnMouseMove(1, r.Centre(7, 6));
    Tile(sheet, kWidth, 0, L"rubber band", r);
    return WriteBmp(folder + L"\\ladder-monitor.bmp", sheet);
}

bool PreviewSheet(const std::wstring& folder) {
    using fx::List;
    List lines;
    lines.Append(fx::SimpleLine(10, 70010));
    lines.Append(List().Str(11).AndNot(12).Out(70020));
    lines.Append(List().Str(13).Or(14).And(15).Out(70030));
    lines.Append(List().Str(16).Tmr(100, 50).Out(70040));
    lines.Append(fx::SimpleLine(17, 70050));
    std::vector<uint8_t> image = fx::ImageOfSections(List(), lines);
    PaintedLadder l(kWidth, kHeight);
    l.core->SetImage(image.data(), image.size());
    if (l.core->OpenBinary(u"") != 0) return false;
    l.core->RefreshPreview();
    l.core->Display().previewMode = true;
    l.core->Display().previewCursorLine = 2;
    l.core->DisplayProps().selectionAnchor = 1;
    MemoryBitmap sheet(kWidth, 480);
    int y = 0;
    for (int32_t line = 0; line < 5; ++line) {
        if (l.core->SelectLine(line, false) != 0) return false;
        const int rows = l.core->GetUsedRowCount();
        MemoryBitmap band(kWidth, rows * kCellHeight);
        l.host.client = {0, 0, kWidth, rows * kCellHeight};
        l.Paint(band);
        ::BitBlt(sheet.dc(), 0, y, kWidth, rows * kCellHeight, band.dc(), 0, 0, SRCCOPY);
        y += rows * kCellHeight;
    }
    // The number box in its four looks: (selected, faulty).
    const bool looks[4][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (int i = 0; i < 4; ++i) {
        MatrixFrame frame;
        frame.SetHeaderRect({0, 0, 32, kCellHeight});
        frame.SetBodyRect({32, 0, kWidth, kCellHeight});
        MemoryBitmap band(kWidth, kCellHeight);
        CLadderDcCanvas canvas(band.dc());
        frame.DrawLineNumber(canvas, 1, 90 + i, looks[i][0], looks[i][1], ::GetSysColor(COLOR_WINDOW));
        ::BitBlt(sheet.dc(), 0, y + 8 + i * kCellHeight, kWidth, kCellHeight, band.dc(), 0, 0, SRCCOPY);
    }
    return WriteBmp(folder + L"\\ladder-preview.bmp", sheet);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: LadderGallery folder\n", stderr);
        return 2;
    }
    const std::wstring folder = argv[1];
    const bool ok = ModesSheet(folder) && MonitorSheet(folder) && PreviewSheet(folder);
    std::puts(ok ? "ladder gallery written" : "ladder gallery failed");
    return ok ? 0 : 1;
}
