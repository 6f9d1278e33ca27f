// Taking the front when Windows refuses it. Wine never refuses SetForegroundWindow, so the refusal is chosen
// through the module's call table; another process (this program started with kProgramSwitch) holds the
// front as an external program would. With the front refused, the pendant's request box and the pendant
// under it must still lie above that program, without taking the activation from it, and the pendant's
// taskbar button must flash; a program that hangs must not block the pendant that raises it.
#include "VpxMain/base/CQvPpMessageBox.h"
#include "classlib/CWinApp.h"
#include "shared/Foreground.h"
#include "tests/support/MessagePump.h"
#include "ui/base/CQvLanguage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

CWinApp g_app(L"ForegroundTest");

constexpr char kProgramSwitch[] = "--front-program";
constexpr wchar_t kProgramClass[] = L"ForegroundTestProgram";
constexpr UINT kHang = WM_APP + 1;

// The other program: a plain window that takes the front and, on kHang, stops answering.
int RunProgram() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == kHang) ::Sleep(INFINITE); // ended by the test
        if (message == WM_DESTROY) ::PostQuitMessage(0);
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    };
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kProgramClass;
    ::RegisterClassW(&wc);
    HWND window = ::CreateWindowExW(0, kProgramClass, L"Program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                    300, nullptr, nullptr, wc.hInstance, nullptr);
    ::SetForegroundWindow(window);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
    return 0;
}

struct Recorded {
    std::vector<FLASHWINFO> flashes;
    std::vector<DWORD> allowed;
    bool refuse = true;
};
Recorded g_recorded;

// True when `upper` lies above `lower` in the window order.
bool Above(HWND upper, HWND lower) {
    for (HWND w = ::GetWindow(upper, GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (w == lower) return true;
    return false;
}

// The pendant's request box: the window order and the front once it has taken the front, before it shows.
class InspectedBox : public CQvPpMessageBox {
public:
    using CQvPpMessageBox::CQvPpMessageBox;
    HWND program = nullptr;
    bool boxAboveProgram = false, pendantAboveProgram = false, programKeptFront = false;

    BOOL OnInitDialog() override {
        CQvPpMessageBox::OnInitDialog();
        boxAboveProgram = Above(m_hWnd, program);
        pendantAboveProgram = Above(::GetWindow(m_hWnd, GW_OWNER), program);
        programKeptFront = ::GetForegroundWindow() == program;
        PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
};

struct Foreground : ::testing::Test {
    PROCESS_INFORMATION started{};
    HWND program = nullptr;
    CWnd pendant;

    void SetUp() override {
        g_recorded = {};
        static const ForegroundCalls calls{
            [](HWND window) -> BOOL { return g_recorded.refuse ? FALSE : ::SetForegroundWindow(window); },
            [](DWORD process) -> BOOL {
                g_recorded.allowed.push_back(process);
                return TRUE;
            },
            [](PFLASHWINFO info) -> BOOL {
                g_recorded.flashes.push_back(*info);
                return TRUE;
            }};
        SetForegroundCallsForTest(&calls);
        CQvLanguage().SetLanguageId(1);
        ASSERT_TRUE(pendant.CreateEx(0, nullptr, L"Programming Pendant", WS_POPUP | WS_VISIBLE,
                                     CRect(0, 0, 640, 480), nullptr, 0));
        wchar_t self[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring line = L"\"" + std::wstring(self) + L"\" --front-program";
        STARTUPINFOW startup{sizeof startup};
        ASSERT_TRUE(::CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                     &startup, &started));
        ASSERT_TRUE(PumpPlainUntil([&] {
            program = ::FindWindowW(kProgramClass, nullptr);
            return program && ::GetForegroundWindow() == program;
        })) << "the other program did not come to the front";
        ASSERT_TRUE(Above(program, pendant.m_hWnd));
    }
    void TearDown() override {
        SetForegroundCallsForTest(nullptr);
        if (started.hProcess) {
            ::TerminateProcess(started.hProcess, 0);
            ::WaitForSingleObject(started.hProcess, 5000);
            ::CloseHandle(started.hProcess);
            ::CloseHandle(started.hThread);
        }
        pendant.DestroyWindow();
        PumpPlain();
    }
};

TEST_F(Foreground, ARefusedFrontStillShowsTheRequestAboveTheProgramAndFlashesThePendant) {
    InspectedBox box(&pendant);
    box.program = program;
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_TRUE(box.boxAboveProgram);
    EXPECT_TRUE(box.pendantAboveProgram);
    EXPECT_TRUE(box.programKeptFront); // raised, not activated: the keyboard waits for the operator's touch
    ASSERT_EQ(g_recorded.flashes.size(), 1u);
    EXPECT_EQ(g_recorded.flashes[0].hwnd, pendant.m_hWnd);
    EXPECT_EQ(g_recorded.flashes[0].dwFlags, static_cast<DWORD>(FLASHW_TRAY | FLASHW_TIMERNOFG));

    // Granted, the pendant takes the front and nothing flashes.
    g_recorded = {};
    g_recorded.refuse = false;
    EXPECT_TRUE(BringToFront(pendant.m_hWnd));
    EXPECT_TRUE(PumpPlainUntil([&] { return ::GetForegroundWindow() == pendant.m_hWnd; }));
    EXPECT_TRUE(g_recorded.flashes.empty());
}

TEST_F(Foreground, RaisingAProgramThatHangsReturnsAtOnceAndHandsItTheRightFirst) {
    ::PostMessageW(program, kHang, 0, 0);
    // The program's thread has taken the message once the system counts it as busy with it.
    ASSERT_TRUE(PumpPlainUntil([&] {
        DWORD_PTR answer = 0;
        return !::SendMessageTimeoutW(program, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 200, &answer);
    }));
    ::SetWindowPos(pendant.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const auto start = std::chrono::steady_clock::now();
    LetTakeFront(program);
    EXPECT_FALSE(BringToFront(program));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(g_recorded.allowed, std::vector<DWORD>{started.dwProcessId});
    ASSERT_EQ(g_recorded.flashes.size(), 1u);
    EXPECT_EQ(g_recorded.flashes[0].hwnd, program);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kProgramSwitch) == 0) return RunProgram();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
