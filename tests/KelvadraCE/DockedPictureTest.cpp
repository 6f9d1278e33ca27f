// The editor's picture for its host under Wine: a drawing gives way to a message that arrives while it
// runs, and the picture follows once that message is handled; pictures go only into the block the host
// marked, at the size it wrote into it.
#include <gtest/gtest.h>

#include "KelvadraCE/CDockedPicture.h"
#include "shared/HostedPicture.h"
#include "tests/support/MessagePump.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the windows drew and handled, in order: a window's name when it is asked to draw itself, "message"
// for the message that arrives meanwhile, "picture" when the host is told of a picture.
std::vector<std::string> g_log;
HWND g_interrupter = nullptr; // posts the message once, when it draws itself

std::string Name(HWND window) {
    wchar_t text[16] = L"";
    ::GetWindowTextW(window, text, 16);
    return std::string(text, text + std::wcslen(text));
}

LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PRINTCLIENT) {
        g_log.push_back(Name(window));
        if (window == g_interrupter) {
            g_interrupter = nullptr;
            ::PostMessageW(::GetAncestor(window, GA_ROOT), WM_APP, 0, 0);
        }
        return 0;
    }
    if (message == WM_APP) g_log.push_back("message");
    if (message == WM_HOSTED_PICTURE) g_log.push_back("picture");
    return ::DefWindowProcW(window, message, wParam, lParam);
}

bool Logged(const char* entry) { return std::find(g_log.begin(), g_log.end(), entry) != g_log.end(); }

HWND MakeWindow(const wchar_t* name, DWORD style, HWND parent, int x) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Record;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DockedPictureTest";
    ::RegisterClassW(&wc);
    return ::CreateWindowExW(0, wc.lpszClassName, name, style, x, 0, 40, 40, parent, nullptr, wc.hInstance,
                             nullptr);
}

// An unnamed committed block of `bytes`, marked by the host as one of width x height unless both are 0.
HANDLE MakeBlock(size_t bytes, uint32_t width, uint32_t height) {
    HANDLE block = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        static_cast<DWORD>(bytes), nullptr);
    if (!block) return nullptr;
    auto* view = static_cast<uint8_t*>(::MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, bytes));
    if (view && width) MarkHostedPictureBlock(view, width, height);
    if (view) ::UnmapViewOfFile(view);
    return block;
}

TEST(DockedPicture, ADrawingGivesWayToAMessageThatArrives) {
    const auto make = MakeWindow;
    HWND host = make(L"host", WS_POPUP, nullptr, 0);
    HWND root = make(L"root", WS_POPUP | WS_VISIBLE, nullptr, 0);
    ::SetWindowPos(root, nullptr, 0, 0, 100, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    // Drawn in this order: the second lies on top.
    HWND first = make(L"first", WS_CHILD | WS_VISIBLE, root, 0);
    HWND second = make(L"second", WS_CHILD | WS_VISIBLE, root, 50);
    ::SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The block a host hands over: unnamed, committed, marked as a picture block.
    HANDLE block = MakeBlock(HostedPictureBytes(100, 40), 100, 40);
    ASSERT_NE(block, nullptr);
    CDockedPicture picture; // takes the handle over and closes it when it stops
    picture.Start(root, host, HostedPictureBlock{::HandleToULong(block), 100, 40});
    ASSERT_TRUE(PumpPlainUntil([] { return Logged("picture"); })) << "no first picture";

    g_log.clear();
    g_interrupter = first;
    ::InvalidateRect(root, nullptr, TRUE);
    ASSERT_TRUE(PumpPlainUntil([] { return Logged("picture"); })) << "no picture after the paint";
    const auto at = [](const char* entry) {
        return std::find(g_log.begin(), g_log.end(), entry) - g_log.begin();
    };
    EXPECT_LT(at("message"), at("second")) << "the drawing went on while a message waited";
    EXPECT_LT(at("second"), at("picture")) << "the picture came before a whole drawing";
    picture.Stop();
    for (HWND window : {root, host}) ::DestroyWindow(window);
}

// Records that another process may send before the host's: none makes the editor draw at another size
// than the host made its block, or into another object; the host's record is taken after them.
TEST(DockedPicture, OnlyTheBlockTheHostMarkedIsTakenAtTheSizeTheHostWroteIntoIt) {
    HWND host = MakeWindow(L"host", WS_POPUP, nullptr, 0);
    HWND root = MakeWindow(L"root", WS_POPUP | WS_VISIBLE, nullptr, 0);
    ::SetWindowPos(root, nullptr, 0, 0, 100, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    const size_t bytes = HostedPictureBytes(100, 40);
    const struct {
        const char* what;
        size_t bytes;           // of the object the first record names, 0 for the host's block
        uint32_t width, height; // marked into that object (0: unmarked)
        uint32_t recordWidth, recordHeight;
    } cases[] = {
        {"the host's block at 1 x 1", 0, 0, 0, 1, 1},
        {"the host's block, taller", 0, 0, 0, 100, 41},
        {"an unmarked object", bytes, 0, 0, 100, 40},
        {"a block marked larger than it is", bytes, 200, 40, 200, 40},
    };
    for (const auto& c : cases) {
        HANDLE block = MakeBlock(bytes, 100, 40);
        HANDLE other = c.bytes ? MakeBlock(c.bytes, c.width, c.height) : block;
        ASSERT_TRUE(block && other) << c.what;
        g_log.clear();
        CDockedPicture picture;
        picture.Start(root, host, HostedPictureBlock{::HandleToULong(other), c.recordWidth, c.recordHeight});
        picture.Start(root, host, HostedPictureBlock{::HandleToULong(block), 100, 40});
        EXPECT_TRUE(PumpPlainUntil([] { return Logged("picture"); })) << c.what << ": no picture";
        HANDLE mine = nullptr;
        ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), block, ::GetCurrentProcess(), &mine, 0, FALSE,
                                      DUPLICATE_SAME_ACCESS));
        picture.Stop();
        auto* view = static_cast<const uint8_t*>(::MapViewOfFile(mine, FILE_MAP_READ, 0, 0, bytes));
        ASSERT_NE(view, nullptr) << c.what;
        const auto shown = ReadHostedPicture(view, bytes);
        EXPECT_TRUE(shown && shown->width == 100 && shown->height == 40)
            << c.what << ": drawn at " << (shown ? shown->width : 0) << " x " << (shown ? shown->height : 0);
        ::UnmapViewOfFile(view);
        ::CloseHandle(mine);
        if (other != block) ::CloseHandle(other);
    }
    for (HWND window : {root, host}) ::DestroyWindow(window);
}

} // namespace
