// The editor's picture for its host under Wine: a drawing gives way to a message that arrives while it
// runs, and the picture follows once that message is handled.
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

TEST(DockedPicture, ADrawingGivesWayToAMessageThatArrives) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Record;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DockedPictureTest";
    ::RegisterClassW(&wc);
    const auto make = [&](const wchar_t* name, DWORD style, HWND parent, int x) {
        return ::CreateWindowExW(0, wc.lpszClassName, name, style, x, 0, 40, 40, parent, nullptr,
                                 wc.hInstance, nullptr);
    };
    HWND host = make(L"host", WS_POPUP, nullptr, 0);
    HWND root = make(L"root", WS_POPUP | WS_VISIBLE, nullptr, 0);
    ::SetWindowPos(root, nullptr, 0, 0, 100, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    // Drawn in this order: the second lies on top.
    HWND first = make(L"first", WS_CHILD | WS_VISIBLE, root, 0);
    HWND second = make(L"second", WS_CHILD | WS_VISIBLE, root, 50);
    ::SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The block a host hands over: unnamed, committed, marked as a picture block.
    const size_t bytes = HostedPictureBytes(100, 40);
    HANDLE block = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        static_cast<DWORD>(bytes), nullptr);
    ASSERT_NE(block, nullptr);
    auto* view = static_cast<uint8_t*>(::MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, bytes));
    ASSERT_NE(view, nullptr);
    MarkHostedPictureBlock(view);
    ::UnmapViewOfFile(view);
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

} // namespace
