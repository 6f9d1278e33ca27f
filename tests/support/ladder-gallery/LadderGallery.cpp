// The ladder gallery: the fixture ladder painted in each edit mode's cursor highlight, under the monitor with
// a rubber band, and as preview bands with selected and faulty lines; and the control itself, created from
// its DLL through COM and painting in its window. Each sheet is written as a 24-bit BMP into the folder
// named on the command line (scripts/screenshots turns them into PNG files).
//
//   LadderGallery.exe Z:\path\to\folder
#include <cstdio>
#include <string>
#include <vector>

#include "classlib/AfxDispatch.h"
#include "classlib/COleContainer.h"
#include "shared/LadderImageLayout.h"
#include "tests/Rqd32/model/LadderFixtures.h"
#include "tests/support/BitmapFile.h"
#include "tests/support/ladder-gallery/LadderPaintKit.h"

#include <cstring>

namespace {

using ladder_kit::MemoryBitmap;
using ladder_kit::PaintedLadder;

inline constexpr int kWidth = 428;
inline constexpr int kHeight = 300;
inline constexpr int kLabel = 18;

bool WriteBmp(const std::wstring& path, MemoryBitmap& sheet) {
    return bitmap_file::WriteFrom(path.c_str(), sheet.dc(), sheet.Bitmap(), sheet.Width(), sheet.Height());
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

// The first lines of the preview pictures: a rung, a break contact, a branch, a timer.
fx::List FirstLines() {
    using fx::List;
    List lines;
    lines.Append(fx::SimpleLine(10, 70010));
    lines.Append(List().Str(11).AndNot(12).Out(70020));
    lines.Append(List().Str(13).Or(14).And(15).Out(70030));
    lines.Append(List().Str(16).Tmr(100, 50).Out(70040));
    return lines;
}

bool PreviewSheet(const std::wstring& folder) {
    fx::List lines = FirstLines();
    lines.Append(fx::SimpleLine(17, 70050));
    std::vector<uint8_t> image = fx::ImageOfSections(fx::List(), lines);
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

// The control's DLL in the build tree, as a path of the Wine drive.
std::wstring DllPath() {
    std::wstring path = L"Z:";
    for (const char* c = RQD32_BIN_DIR; *c; ++c) path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    return path + L"\\Rqd32.dll";
}

// A variant argument of a member call; a text frees itself.
struct Arg {
    explicit Arg(long v) {
        value.vt = VT_I4;
        value.lVal = v;
    }
    explicit Arg(const wchar_t* text) {
        value.vt = VT_BSTR;
        value.bstrVal = ::SysAllocString(text);
    }
    ~Arg() { ::VariantClear(&value); }
    VARIANT value;
};

long Call(IDispatch* control, DISPID id, std::initializer_list<VARIANT> args = {},
          WORD flags = DISPATCH_METHOD) {
    VARIANT r;
    ::VariantInit(&r);
    InvokeHelper(control, id, flags, &r, args);
    VARIANT n;
    ::VariantInit(&n);
    const long value = SUCCEEDED(::VariantChangeType(&n, &r, 0, VT_I4)) ? n.lVal : -1;
    ::VariantClear(&r);
    return value;
}

// The control's window copied into the sheet at (x, y) below its label.
void Grab(MemoryBitmap& sheet, int x, int y, const wchar_t* label, HWND window, int width, int height) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = ::GetDC(window);
    ::BitBlt(sheet.dc(), x, y + kLabel, width, height, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(window, dc);
    Label(sheet, x, y, label);
}

void Key(HWND window, UINT vk) {
    ::SendMessageW(window, WM_KEYDOWN, vk, 0);
    ::SendMessageW(window, WM_KEYUP, vk, 0);
}

// The control from its DLL in a window of ours, over a shared block holding a small ladder: the preview
// with names and the cursor line, the same under the monitor, and one line in single-line editing.
bool ControlSheet(const std::wstring& folder, const std::wstring& dll) {
    HMODULE module = ::LoadLibraryW(dll.c_str());
    auto registerServer =
        module ? reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(::GetProcAddress(module, "DllRegisterServer"))
               : nullptr;
    if (!registerServer || registerServer() != S_OK) return false;

    using fx::List;
    List lines = FirstLines();
    lines.Append(List().Str(17).OrNot(18).Str(19).Cnt(101, 9).Out(70050));
    lines.Append(fx::SimpleLine(20, 70060));
    std::vector<uint8_t> image = fx::ImageOfSections(fx::SimpleLine(30, 70100), lines);
    image.resize(ladder_image::kImageBytes, 0);
    const wchar_t* mapName = L"LadderGalleryMap";
    HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          static_cast<DWORD>(ladder_image::kMapFileBytes), mapName);
    uint8_t* view =
        mapping ? static_cast<uint8_t*>(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
    if (!view) return false;
    std::memcpy(view + ladder_image::kMapHeaderBytes, image.data(), image.size());

    constexpr int kControlWidth = 640, kControlHeight = 300;
    HWND host = ::CreateWindowExW(0, L"STATIC", L"ladder control", WS_POPUP | WS_VISIBLE, 0, 0, kControlWidth,
                                  kControlHeight, nullptr, nullptr, nullptr, nullptr);
    bool ok = false;
    {
        COleControlSite site;
        const CLSID clsid = {0x6C28EE73, 0x0523, 0x4D92, {0x86, 0xA9, 0xE0, 0xFE, 0xEE, 0x8E, 0x30, 0xB3}};
        const RECT rect{0, 0, kControlWidth, kControlHeight};
        if (SUCCEEDED(site.CreateControl(clsid, host, rect)) && site.ControlWindow()) {
            IDispatch* c = site.Dispatch();
            HWND w = site.ControlWindow();
            Arg name(mapName), size(static_cast<long>(ladder_image::kMapFileBytes)), file(L"gallery");
            ok = Call(c, 221, {name.value, size.value}) == 1 && Call(c, 27, {file.value}) == 0;
            const struct {
                long relay;
                const wchar_t* name;
            } names[] = {{10, L"START"}, {11, L"RUN"}, {12, L"STOP"}, {70010, L"LAMP"}, {70040, L"DONE"}};
            for (const auto& n : names) {
                Arg relay(n.relay), text(n.name);
                Call(c, 102, {relay.value, text.value});
            }
            MemoryBitmap sheet(2 * kControlWidth, 2 * (kControlHeight + kLabel));
            Key(w, VK_DOWN);
            Key(w, VK_DOWN);
            Grab(sheet, 0, 0, L"control: preview, cursor on line 2", w, kControlWidth, kControlHeight);

            // Power through the first line and the first row of the second.
            std::vector<uint8_t> record(152, 0);
            record[1] = 0x80; // the user ladder from line 0
            for (int column = 0; column < 10; ++column) record[2 + column] = 0x0F;
            for (int column = 0; column < 3; ++column) record[12 + column] = 0x0F;
            VARIANT monitoring, data;
            monitoring.vt = VT_BOOL;
            monitoring.boolVal = VARIANT_TRUE;
            data.vt = VT_I4 | VT_BYREF;
            data.plVal = reinterpret_cast<LONG*>(record.data());
            Call(c, 218, {monitoring});
            Call(c, 219, {data});
            Grab(sheet, kControlWidth, 0, L"control: preview under the monitor", w, kControlWidth,
                 kControlHeight);
            monitoring.boolVal = VARIANT_FALSE;
            Call(c, 218, {monitoring});

            Arg level(1);
            Call(c, 15, {level.value}, DISPATCH_PROPERTYPUT); // AccessLevel
            Arg line(3);
            Call(c, 69, {line.value}); // FindFirstLine: the timer's line
            Call(c, 216);              // ChangeEditMode
            Call(c, 226);              // SetMatrixSize
            Call(c, 85);               // SetStrParts: the cursor in the part insert colour
            Key(w, VK_RIGHT);
            Key(w, VK_DOWN);
            Key(w, VK_DOWN);
            Grab(sheet, 0, kControlHeight + kLabel, L"control: line 3 in single-line editing, inserting STR",
                 w, kControlWidth, kControlHeight);
            // A connection being drawn: pressed on the first contact and dragged, not yet released.
            RECT client{};
            ::GetClientRect(w, &client);
            const int cell = (client.right - 28) / 10;
            const LPARAM from = MAKELPARAM(28 + cell / 2, 20 + 16),
                         to = MAKELPARAM(28 + 5 * cell, 20 + 2 * 32 + 16);
            ::SendMessageW(w, WM_MOUSEMOVE, 0, from);
            ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, from);
            ::SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(28 + cell / 2 + 30, 20 + 16));
            ::SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, to);
            Grab(sheet, kControlWidth, kControlHeight + kLabel, L"control: drawing a connection", w,
                 kControlWidth, kControlHeight);
            Call(c, 217); // ChangePreviewMode
            ok = ok && WriteBmp(folder + L"\\ladder-control.bmp", sheet);
        }
        site.DestroyControl();
    }
    ::DestroyWindow(host);
    ::UnmapViewOfFile(view);
    ::CloseHandle(mapping);
    return ok;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: LadderGallery folder\n", stderr);
        return 2;
    }
    const std::wstring folder = argv[1];
    ::OleInitialize(nullptr);
    const bool ok =
        ModesSheet(folder) && MonitorSheet(folder) && PreviewSheet(folder) && ControlSheet(folder, DllPath());
    ::OleUninitialize();
    std::puts(ok ? "ladder gallery written" : "ladder gallery failed");
    return ok ? 0 : 1;
}
