// The slot's copy of a docked program's picture: while the program draws its next picture into the block
// as fast as it can, every picture the slot shows is one the program finished, never a copy that the next
// picture overwrote in part.
#include "VpxMain/hosted/CHostedPicture.h"
#include "shared/HostedPicture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace {

constexpr int kSide = 256;
// What the slot shows where nothing was painted: a colour the program never draws (magenta reads the same
// as a picture's 0x00RRGGBB word and as a COLORREF).
constexpr uint32_t kUnpainted = 0xFF00FF;

HWND MakeWindow(DWORD style, HWND parent) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"HostedPictureTest";
    ::RegisterClassW(&wc);
    return ::CreateWindowExW(0, wc.lpszClassName, L"", style, 0, 0, kSide, kSide, parent, nullptr,
                             wc.hInstance, nullptr);
}

// The program's side: one colour a picture, rows written from the bottom up, so that a copy running top
// down meets the next picture's rows when the program starts it meanwhile. Between pictures it waits a
// little, now longer, now shorter, so that the slot begins copies both before and while it writes.
// `last` is the colour of the picture it finished last.
void DrawPictures(uint8_t* block, const std::atomic<bool>& stop, std::atomic<uint32_t>& last) {
    uint32_t colour = 0x102030, pause = 1;
    while (!stop) {
        BeginHostedPicture(block, kSide, kSide);
        do colour = (colour * 1103515245u + 12345u) & 0xFFFFFF;
        while (colour == kUnpainted);
        for (int y = kSide - 1; y >= 0; --y) {
            auto* row = block + sizeof(HostedPictureHeader) + size_t{kSide} * 4 * static_cast<size_t>(y);
            for (int x = 0; x < kSide; ++x) std::memcpy(row + 4 * x, &colour, 4);
        }
        EndHostedPicture(block);
        last = colour;
        pause = (pause * 7 + 3) % 61;
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(pause);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
}

TEST(HostedPicture, TheSlotShowsOnlyPicturesThatWereCopiedWhole) {
    HWND slot = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr);
    HWND program = MakeWindow(WS_CHILD | WS_VISIBLE, slot);
    ASSERT_TRUE(slot && program);
    CHostedPicture picture;
    // The block as the slot hands it to a program, here to this process.
    const auto given = picture.Offer(::GetCurrentProcess(), kSide, kSide);
    ASSERT_TRUE(given);
    HANDLE handle = ::ULongToHandle(given->handle);
    auto* block = static_cast<uint8_t*>(::MapViewOfFile(handle, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(block, nullptr);

    std::atomic<bool> stop{false};
    std::atomic<uint32_t> last{kUnpainted};
    std::thread writer(DrawPictures, block, std::cref(stop), std::ref(last));
    int whole = 0, torn = 0, mixed = 0, unpainted = 0;
    HDC dc = ::GetDC(slot);
    // The two pixels read, wiped first, so that a Paint that drew nothing shows as such.
    const auto paintAndRead = [&] {
        ::SetPixel(dc, kSide / 2, 0, kUnpainted);
        ::SetPixel(dc, kSide / 2, kSide - 1, kUnpainted);
        picture.Paint(slot, program);
        ::GdiFlush();
        return std::pair{::GetPixel(dc, kSide / 2, 0), ::GetPixel(dc, kSide / 2, kSide - 1)};
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((torn < 50 || whole < 50) && std::chrono::steady_clock::now() < deadline) {
        const HostedPictureCopy copied = picture.Take(program);
        whole += copied == HostedPictureCopy::Whole;
        torn += copied == HostedPictureCopy::Torn;
        if (!picture.HasPicture()) continue;
        // As a repaint of the slot shows it: the top row and the bottom row of one picture.
        const auto [top, bottom] = paintAndRead();
        mixed += top != bottom;
        unpainted += top == kUnpainted || top == CLR_INVALID;
    }
    stop = true;
    writer.join();
    // With the program stopped, the copy is its last picture, and the slot shows that one.
    ASSERT_EQ(picture.Take(program), HostedPictureCopy::Whole);
    const auto [top, bottom] = paintAndRead();
    const uint32_t colour = last;
    EXPECT_EQ(top, RGB(colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF)) << std::hex << colour;
    EXPECT_EQ(bottom, top);
    ::ReleaseDC(slot, dc);
    EXPECT_GE(torn, 1) << "no copy was overwritten while it ran (" << whole << " whole)";
    EXPECT_GE(whole, 1);
    EXPECT_EQ(mixed, 0) << "pictures shown with parts of two, after " << whole << " whole and " << torn
                        << " overwritten copies";
    EXPECT_EQ(unpainted, 0) << "repaints that showed no picture";
    ::UnmapViewOfFile(block);
    ::CloseHandle(handle);
    picture.Forget();
    ::DestroyWindow(slot);
}

} // namespace
