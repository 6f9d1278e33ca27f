// The question about a docked program that does not respond, under the system's own input: where it
// stands (a topmost window of its own thread, owned by none, over the slot, taking no activation), that a
// thread attached to the screen thread with input waiting for it does not hold it, that only the system's
// input answers it (a touch on a button, F2 or F4 while the pendant is in front) and every other key passes,
// that a second Show moves it and Hide withdraws it, that the answer comes once on the screen thread after
// it hid, and its texts in the operator's language.
#include "VpxMain/hosted/CNotRespondingPrompt.h"
#include "tests/support/MessagePump.h"
#include "ui/base/CQvLanguage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Answer = CNotRespondingPrompt::Answer;

// The pendant's window: foreground, focused, recording the keys that reach it.
struct Pendant {
    static inline std::vector<UINT> keys;
    HWND window = nullptr;

    Pendant() {
        WNDCLASSW cls{};
        cls.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) keys.push_back(static_cast<UINT>(wParam));
            if (message == WM_LBUTTONDOWN) keys.push_back(0xFFFF);
            return ::DefWindowProcW(hwnd, message, wParam, lParam);
        };
        cls.hInstance = ::GetModuleHandleW(nullptr);
        cls.lpszClassName = L"PromptTestPendant";
        ::RegisterClassW(&cls);
        window = ::CreateWindowExW(0, cls.lpszClassName, L"pendant", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                   nullptr, nullptr, cls.hInstance, nullptr);
        ::SetForegroundWindow(window);
        ::SetFocus(window);
        keys.clear();
        PumpPlain();
    }
    ~Pendant() { ::DestroyWindow(window); }
};

HWND PromptWindow(const std::wstring& text) { return ::FindWindowW(L"VpxNotRespondingPrompt", text.c_str()); }

bool Shown(HWND prompt) { return prompt && ::IsWindowVisible(prompt); }

void Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof input);
}

void Tap(WORD key, WORD modifier = 0) {
    if (modifier) Key(modifier, false);
    Key(key, false);
    Key(key, true);
    if (modifier) Key(modifier, true);
}

// A left click of the system's at a client point of the window.
void Click(HWND window, POINT at) {
    ::ClientToScreen(window, &at);
    ::SetCursorPos(at.x, at.y);
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

POINT Middle(const CRect& rect) { return rect.CenterPoint(); }

class NotRespondingPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        CQvLanguage language;
        language.ClearTable();
        language.SetLanguageId(1);
    }
    void TearDown() override { CQvLanguage().ClearTable(); }

    // Shows the question; every answer is recorded with whether it came on this thread, the prompt hidden.
    bool Ask(const CRect& area) {
        return prompt.Show(pendant.window, area, u"KelvadraCE", [this](Answer answer) {
            answers.push_back(answer);
            EXPECT_EQ(::GetCurrentThreadId(), screenThread);
            EXPECT_FALSE(Shown(Window()));
            EXPECT_FALSE(prompt.IsShown());
        });
    }
    HWND Window() const { return PromptWindow(L"KelvadraCE does not respond."); }
    // Waits until the question is up (its thread shows it).
    bool Up() {
        return PumpPlainUntil([&] { return Shown(Window()); }, 5000);
    }

    Pendant pendant;
    CNotRespondingPrompt prompt;
    std::vector<Answer> answers;
    const DWORD screenThread = ::GetCurrentThreadId();
};

TEST_F(NotRespondingPromptTest, StandsOverTheSlotOnAThreadOfItsOwnAndFollowsShowAndHide) {
    const HWND focus = ::GetFocus(), front = ::GetForegroundWindow();
    ASSERT_TRUE(Ask(CRect(0, 0, 640, 240)));
    ASSERT_TRUE(Up());
    const HWND window = Window();
    // Top-level, owned by none, of a thread that is not the screen thread: the system attaches its input to
    // nobody's. Topmost over the pendant, taking no activation, no button on the taskbar.
    EXPECT_EQ(::GetAncestor(window, GA_PARENT), ::GetDesktopWindow());
    EXPECT_EQ(::GetWindow(window, GW_OWNER), nullptr);
    EXPECT_NE(::GetWindowThreadProcessId(window, nullptr), screenThread);
    const LONG_PTR exStyle = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    EXPECT_EQ(exStyle & (WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW),
              WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
    EXPECT_EQ(::GetFocus(), focus);
    EXPECT_EQ(::GetForegroundWindow(), front);
    CRect rect;
    ::GetWindowRect(window, &rect);
    EXPECT_EQ(rect.CenterPoint(), CPoint(320, 120));

    // Shown again over another place (a relayout): the same window moves there, the answer still pending.
    ASSERT_TRUE(Ask(CRect(0, 240, 320, 480)));
    EXPECT_TRUE(PumpPlainUntil(
        [&] {
            ::GetWindowRect(window, &rect);
            return rect.CenterPoint() == CPoint(160, 360);
        },
        5000));
    EXPECT_EQ(Window(), window);
    EXPECT_TRUE(prompt.IsShown());
    // Its slot hidden: the question goes, and a button pressed on where it stood answers nothing.
    prompt.Hide();
    EXPECT_FALSE(prompt.IsShown());
    ASSERT_TRUE(PumpPlainUntil([&] { return !Shown(window); }, 5000));
    Click(window, Middle(prompt.ButtonRect(Answer::End)));
    PumpPlain();
    EXPECT_TRUE(answers.empty());

    // Asked again later: a new question, answered once.
    ASSERT_TRUE(Ask(CRect(0, 0, 640, 240)));
    ASSERT_TRUE(Up());
    Click(window, Middle(prompt.ButtonRect(Answer::Wait)));
    EXPECT_TRUE(PumpPlainUntil([&] { return !answers.empty(); }, 5000));
    PumpPlain();
    EXPECT_EQ(answers, std::vector<Answer>{Answer::Wait});
    // The touch took neither the activation nor the focus.
    EXPECT_EQ(::GetForegroundWindow(), front);
    EXPECT_EQ(::GetFocus(), focus);
}

// Each input once the question is up: what it answers, and whether the pendant's window got the key.
TEST_F(NotRespondingPromptTest, OnlyTheSystemsInputAnswersAndEveryOtherKeyPasses) {
    const struct {
        const char* name;
        void (*input)(HWND prompt, const CNotRespondingPrompt&);
        std::optional<Answer> answer;
        std::vector<UINT> keysPassed;
    } cases[] = {
        {"a posted click on End",
         [](HWND w, const CNotRespondingPrompt& p) {
             const CPoint at = Middle(p.ButtonRect(Answer::End));
             ::PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
             ::PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
         },
         std::nullopt,
         {}},
        {"a posted F4",
         [](HWND w, const CNotRespondingPrompt&) { ::PostMessageW(w, WM_KEYDOWN, VK_F4, 0); },
         std::nullopt,
         {}},
        {"the operator's touch on End",
         [](HWND w, const CNotRespondingPrompt& p) { Click(w, Middle(p.ButtonRect(Answer::End))); },
         Answer::End,
         {}},
        {"F2", [](HWND, const CNotRespondingPrompt&) { Tap(VK_F2); }, Answer::Wait, {}},
        {"F4", [](HWND, const CNotRespondingPrompt&) { Tap(VK_F4); }, Answer::End, {}},
        // Keys with a modifier and every other key are the pendant's or the focus program's.
        {"Shift+F4",
         [](HWND, const CNotRespondingPrompt&) { Tap(VK_F4, VK_SHIFT); },
         std::nullopt,
         {VK_SHIFT, VK_F4}},
        {"Ctrl+F2",
         [](HWND, const CNotRespondingPrompt&) { Tap(VK_F2, VK_CONTROL); },
         std::nullopt,
         {VK_CONTROL, VK_F2}},
        {"Enter and F3",
         [](HWND, const CNotRespondingPrompt&) { Tap(VK_RETURN), Tap(VK_F3); },
         std::nullopt,
         {VK_RETURN, VK_F3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        Pendant::keys.clear();
        ASSERT_TRUE(Ask(CRect(0, 0, 640, 240)));
        ASSERT_TRUE(Up());
        c.input(Window(), prompt);
        if (c.answer) {
            EXPECT_TRUE(PumpPlainUntil([&] { return !answers.empty(); }, 5000));
        }
        // Then a key the pendant gets, so that every input before it has been handled.
        Tap('Z');
        EXPECT_TRUE(
            PumpPlainUntil([&] { return !Pendant::keys.empty() && Pendant::keys.back() == 'Z'; }, 5000));
        Pendant::keys.pop_back();
        EXPECT_EQ(answers, c.answer ? std::vector<Answer>{*c.answer} : std::vector<Answer>{});
        EXPECT_EQ(Pendant::keys, c.keysPassed);
        EXPECT_EQ(prompt.IsShown(), !c.answer);
        // Gone before the next question, so that the next input finds the next one.
        prompt.Hide();
        ASSERT_TRUE(PumpPlainUntil([&] { return !Shown(Window()); }, 5000));
    }
    // Withdrawn, it takes no key.
    Pendant::keys.clear();
    Tap(VK_F4);
    EXPECT_TRUE(PumpPlainUntil([&] { return Pendant::keys == std::vector<UINT>{VK_F4}; }, 5000));
    EXPECT_TRUE(answers.empty());

    // Another window in front: F4 is its own.
    HWND other = ::CreateWindowExW(0, L"PromptTestPendant", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                   nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SetForegroundWindow(other);
    ::SetFocus(other);
    ASSERT_TRUE(Ask(CRect(0, 0, 640, 240)));
    ASSERT_TRUE(Up());
    Pendant::keys.clear();
    Tap(VK_F4);
    EXPECT_TRUE(PumpPlainUntil([&] { return Pendant::keys == std::vector<UINT>{VK_F4}; }, 5000));
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(prompt.IsShown());
    ::DestroyWindow(other);
}

// The docked program's thread, attached to the screen thread as the system attaches a docked child's
// (explicitly: its window here is a top-level one), asleep with a touch waiting for it: the operator's F2
// and his touch on End still answer the question, while a touch on the screen thread's own window waits
// behind the program's input until the program takes its input again.
TEST_F(NotRespondingPromptTest, AnAttachedThreadAsleepWithInputWaitingDoesNotHoldIt) {
    HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr),
           wake = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND programWindow = nullptr;
    bool attached = false;
    std::thread program([&] {
        programWindow = ::CreateWindowExW(0, L"STATIC", L"program", WS_POPUP | WS_VISIBLE, 0, 300, 200, 100,
                                          nullptr, nullptr, nullptr, nullptr);
        attached = ::AttachThreadInput(::GetCurrentThreadId(), screenThread, TRUE) != 0;
        ::SetEvent(ready);
        ::WaitForSingleObject(wake, INFINITE); // takes no message
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        ::AttachThreadInput(::GetCurrentThreadId(), screenThread, FALSE);
        ::DestroyWindow(programWindow);
    });
    ::WaitForSingleObject(ready, INFINITE);
    ASSERT_TRUE(attached);
    ::SetForegroundWindow(pendant.window);
    Click(programWindow, {10, 10});

    ASSERT_TRUE(Ask(CRect(0, 0, 640, 240)));
    EXPECT_TRUE(Up());
    Tap(VK_F2);
    EXPECT_TRUE(PumpPlainUntil([&] { return answers.size() == 1; }, 5000));

    Pendant::keys.clear();
    Click(pendant.window, {10, 10});
    ASSERT_TRUE(Ask(CRect(0, 0, 640, 240)));
    EXPECT_TRUE(Up());
    Click(Window(), Middle(prompt.ButtonRect(Answer::End)));
    EXPECT_TRUE(PumpPlainUntil([&] { return answers.size() == 2; }, 5000));
    EXPECT_EQ(answers, (std::vector<Answer>{Answer::Wait, Answer::End}));
    PumpPlain();
    EXPECT_TRUE(Pendant::keys.empty()) << "the screen thread's touch came past the program's";

    ::SetEvent(wake);
    program.join();
    EXPECT_TRUE(PumpPlainUntil([&] { return !Pendant::keys.empty(); }, 5000)) << "the touch was lost";
    ::CloseHandle(ready);
    ::CloseHandle(wake);
}

// The texts of the operator's language; a file without them gives the built-in English.
TEST_F(NotRespondingPromptTest, TextsOfTheLanguageFile) {
    const struct {
        int language;
        std::wstring file, question;
    } cases[] = {
        {0, L"\\data\\DiskOnChip\\VpxMain_JP.lng",
         L"KelvadraCE \u306F\u5FDC\u7B54\u3057\u3066\u3044\u307E\u305B\u3093\u3002"},
        {2, L"\\data\\DiskOnChip\\VpxMain_DE.lng", L"KelvadraCE reagiert nicht."},
        {1, L"", L"KelvadraCE does not respond."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        CQvLanguage language;
        language.ClearTable();
        language.SetLanguageId(c.language);
        if (!c.file.empty()) {
            const std::string root = VPX_SOURCE_DIR_WIN;
            const std::wstring path = std::wstring(root.begin(), root.end()) + c.file;
            ASSERT_EQ(language.LoadFile(path.c_str(), CFile::modeRead | CFile::shareDenyWrite), 1);
            language.ParseLanguageText();
            language.CloseFile();
        }
        ASSERT_TRUE(prompt.Show(pendant.window, CRect(0, 0, 640, 240), u"KelvadraCE", [](Answer) {}));
        EXPECT_TRUE(PumpPlainUntil([&] { return Shown(PromptWindow(c.question)); }, 5000));
        prompt.Hide();
    }
}

} // namespace
