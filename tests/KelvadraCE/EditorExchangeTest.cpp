// The ladder editor as its host meets it: started, docked, loaded, switched, closed; and the requests it
// must refuse. The host is the stand-in of tests/support/ladder-host, with its own reading of the codes.
#include "tests/support/MessagePump.h"
#include "tests/support/ladder-host/LadderHostStandIn.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>

using namespace ladder_host;

namespace {

// Drives one editor process through a whole session and checks what it shows and what it sends
// back. The single test plays the host through a StandIn: it starts the editor, docks it, answers
// its load request, then posts keys and sends records, reading the results from the editor's
// status texts and from the events the StandIn counted. The helpers find windows, read their text
// and post keys across the process boundary. The stages share one process and run in order, since
// each relies on the section, language, level and event counts left by the one before.
const std::wstring kEditor = L"Z:" KELVADRA_EXE;

// The image of tests/support/ladder-print's example, built by the tool itself.
BuiltImage FixtureImage() {
    // A failed build is reported in the result's failure text, so callers check that before they
    // use the bytes.
    return BuildImage(L"Z:" LADDER_PRINT_EXE, L"Z:" FIXTURE_TEXT, L"Z:" FIXTURE_DIR L"/editor-fixture.bin");
}

// Asks the control itself with WM_GETTEXT, because GetWindowText does not fetch a control's text
// from another process. A missing view, a missing control or a timeout of 2 s gives an empty
// string, so a comparison fails instead of hanging the test.
std::wstring Text(HWND editor, int id) {
    HWND view = ::GetDlgItem(editor, 0xE900);
    HWND item = view ? ::GetDlgItem(view, id) : nullptr;
    wchar_t text[256] = L"";
    if (item)
        ::SendMessageTimeoutW(item, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                              nullptr);
    return text;
}

HWND View(HWND editor) { return ::GetDlgItem(editor, 0xE900); }

// Posts the key, so it returns before the editor has handled it; callers wait before they check
// the effect. A key-up carries bits 30 and 31 (was down, now released) and a repeat count of 1, as
// a real release does.
void Key(HWND target, UINT message, WPARAM key) {
    ::PostMessageW(target, message, key, message == WM_KEYUP ? 0xC0000001 : 1);
}

// A dialog of the editor's process with the given caption.
HWND EditorDialog(DWORD process, const wchar_t* caption) {
    // EnumWindows passes its callback only one LPARAM, so the search terms and the result travel
    // together in this struct.
    struct Find {
        DWORD process;
        const wchar_t* caption;
        HWND found;
    } find{process, caption, nullptr};
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* f = reinterpret_cast<Find*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(hwnd, &owner);
            wchar_t text[64] = L"", cls[64] = L"";
            ::GetWindowTextW(hwnd, text, 64);
            ::GetClassNameW(hwnd, cls, 64);
            // The class #32770 is that of standard dialogs; without it the editor's own window,
            // which has the same caption, could match. Only visible windows count, so a dialog
            // still being created is not returned.
            if (owner == f->process && std::wstring(cls) == L"#32770" && std::wstring(text) == f->caption &&
                ::IsWindowVisible(hwnd)) {
                f->found = hwnd;
                // FALSE ends the enumeration at the first match; with no match the result stays
                // null.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// Control ids of the five status texts, looked up as children of the view and not of the frame.
enum : int { kModeText = 1000, kSectionText = 1001, kLevelText = 1002, kStepText = 1003, kLineText = 1004 };
// The library's about command and the about box's version text.
constexpr WPARAM kAboutCommand = 57664;
constexpr int kAboutVersion = 1031;

TEST(EditorExchange, StartLoadRequestsKeysAndClose) {
    ASSERT_TRUE(RegisterLadderControl(L"Z:" RQD32_DLL));
    const BuiltImage built = FixtureImage();
    ASSERT_TRUE(built.failure.empty()) << built.failure;
    const std::vector<uint8_t>& image = built.bytes;
    ASSERT_GT(image.size(), 212u);

    StandIn host;
    ASSERT_TRUE(host.Start(kEditor, 1, 3, 2));
    // The start-up notice must come first and quickly; the window may take up to 10 s more, and
    // only then is its handle asked for.
    ASSERT_TRUE(host.WaitFor(kNotify, kStartup, 2000)) << "no start-up within 2 s";
    ASSERT_TRUE(host.WaitFor(kNotify, kWindow, 10000));
    HWND editor = host.Editor();
    DWORD owner = 0;
    ::GetWindowThreadProcessId(editor, &owner);
    EXPECT_EQ(owner, host.ProcessId()) << "the window is not the started process's";
    wchar_t title[32] = L"";
    ::GetWindowTextW(editor, title, 32);
    EXPECT_STREQ(title, L"KelvadraCE");

    // A client area of 640 by 400 inside the frame's border.
    host.Dock(640 + 2 * ::GetSystemMetrics(SM_CXBORDER), 400 + 2 * ::GetSystemMetrics(SM_CYBORDER));
    ASSERT_TRUE(host.SendWord(kSharedMemory, 0));
    ASSERT_TRUE(host.WaitFor(kNotify, kLoad, 5000));
    host.AnswerLoad(image);
    ASSERT_TRUE(host.WaitFor(kNotify, kMonitorStart, 5000));
    EXPECT_EQ(host.Count(kNotify, kMonitorLine), 1u);
    // Once the load is taken, the four header words are back at zero, so the same answer cannot be
    // read twice.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(host.Header()[i], 0u) << "header word " << i;
    EXPECT_EQ(Text(editor, kModeText), L"Monitor");
    EXPECT_EQ(Text(editor, kLevelText), L"Teaching");
    EXPECT_EQ(Text(editor, kStepText).substr(0, 5), L"Step:");
    EXPECT_EQ(Text(editor, kLineText).substr(0, 5), L"Line:");
    EXPECT_FALSE(Text(editor, kSectionText).empty());

    // A second answer without a ready header changes nothing.
    ::PostMessageW(editor, kNotify, kLoad, 0);
    EXPECT_TRUE(host.WaitUntilPostedHandled(View(editor)));
    EXPECT_EQ(host.Count(kNotify, kMonitorStart), 1u);

    // Layout of the compact slot.
    const RECT slot{0, 0, 640, 400};
    ASSERT_TRUE(host.Send(kLayout, &slot, sizeof slot));
    EXPECT_TRUE(host.WaitUntilPostedHandled(View(editor)));
    HWND view = View(editor);
    RECT r;
    ::GetClientRect(view, &r);
    EXPECT_EQ(r.right, 640);
    HWND control = ::GetDlgItem(view, 1011);
    ASSERT_TRUE(control) << "no ladder control";
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, view, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 15);
    EXPECT_EQ(r.right, 578);
    EXPECT_EQ(r.bottom, 400);
    // The widths fill the slot exactly: 132 + 4 * 127 = 640.
    const int widths[] = {132, 127, 127, 127, 127};
    const int ids[] = {kModeText, kLevelText, kSectionText, kStepText, kLineText};
    for (int i = 0; i < 5; ++i) {
        ::GetWindowRect(::GetDlgItem(view, ids[i]), &r);
        EXPECT_EQ(r.right - r.left, widths[i]) << "status text " << ids[i];
    }

    // Host keys reach the host; other keys are swallowed until the editor is active.
    Key(view, WM_KEYDOWN, 0x9D);
    EXPECT_TRUE(host.WaitFor(WM_KEYDOWN, 0x9D, 2000));
    // Shift is held and Tab released while the editor is not yet active, which must not ask for
    // another language.
    Key(view, WM_KEYDOWN, VK_SHIFT);
    Key(view, WM_KEYUP, VK_TAB);
    EXPECT_TRUE(host.WaitUntilPostedHandled(view));
    EXPECT_EQ(host.Count(kNotify, kLocale), 0u) << "keys before activation";
    // Shift is let go before activation so that the next press starts a fresh latch.
    Key(view, WM_KEYUP, VK_SHIFT);
    ASSERT_TRUE(host.SendWord(kActive, 3));
    Key(view, WM_KEYDOWN, VK_SHIFT);
    Key(view, WM_KEYUP, VK_TAB);
    // A second Tab under the same held Shift adds no request, so the count stays at 1.
    Key(view, WM_KEYUP, VK_TAB);
    EXPECT_TRUE(host.WaitUntilPostedHandled(view));
    EXPECT_EQ(host.Count(kNotify, kLocale), 1u) << "once per latch";
    // Releasing and pressing Shift again allows one more request. The count runs from the start of
    // the session, hence 2 below.
    Key(view, WM_KEYUP, VK_SHIFT);
    Key(view, WM_KEYDOWN, VK_SHIFT);
    Key(view, WM_KEYUP, VK_TAB);
    Key(view, WM_KEYUP, VK_SHIFT);
    EXPECT_TRUE(host.WaitUntilPostedHandled(view));
    EXPECT_EQ(host.Count(kNotify, kLocale), 2u);

    // The language swaps every status text.
    ASSERT_TRUE(host.SendWord(kLocale, 0));
    EXPECT_TRUE(host.WaitUntilPostedHandled(view));
    EXPECT_EQ(Text(editor, kLevelText), L"教示");
    EXPECT_EQ(Text(editor, kModeText), L"モニタ");
    ASSERT_TRUE(host.SendWord(kLocale, 1));
    EXPECT_TRUE(host.WaitUntilPostedHandled(view));
    EXPECT_EQ(Text(editor, kLevelText), L"Teaching");

    // The ladder switch key changes the section.
    const std::wstring firstSection = Text(editor, kSectionText);
    Key(view, WM_KEYDOWN, 0x9A);
    EXPECT_TRUE(host.WaitUntilPostedHandled(view));
    const std::wstring secondSection = Text(editor, kSectionText);
    EXPECT_NE(secondSection, firstSection);

    // With the block's mutex held by the host, an answer waits a few seconds, says so and leaves the
    // header; the editor keeps taking keys meanwhile.
    ASSERT_EQ(::WaitForSingleObject(host.Mutex(), 0), WAIT_OBJECT_0);
    // A complete, ready answer, so the held mutex is the only thing that keeps the editor from
    // loading it.
    const uint32_t answer[4] = {1, 0, kImageBytes, kLoad};
    std::memcpy(host.Header(), answer, sizeof answer);
    const DWORD posted = ::GetTickCount();
    ::PostMessageW(editor, kNotify, kLoad, 0);
    HWND busy = nullptr;
    // The search may run for 10 s, but the check below demands the message in under 8 s from the
    // post.
    PumpPlainUntil([&] { return (busy = EditorDialog(host.ProcessId(), L"KelvadraCE")) != nullptr; }, 10000);
    ASSERT_TRUE(busy) << "no message about the busy block";
    EXPECT_LT(::GetTickCount() - posted, 8000u);
    wchar_t busyText[256] = L"";
    ::GetDlgItemTextW(busy, 1021, busyText, 256);
    EXPECT_STREQ(busyText, L"The ladder could not be read: the shared block stays busy.");
    Key(view, WM_KEYDOWN, 0x9A);
    EXPECT_TRUE(host.WaitUntilPostedHandled(view));
    // The second press of the switch key returns to the first section, which shows that keys still
    // work while the message is open.
    EXPECT_EQ(Text(editor, kSectionText), firstSection);
    ::PostMessageW(busy, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(::GetDlgItem(busy, IDOK)));
    EXPECT_TRUE(host.WaitUntilPostedHandled(view));
    EXPECT_EQ(std::memcmp(host.Header(), answer, sizeof answer), 0) << "the header was touched";
    // Clears all four words (16 bytes) before the mutex is released, so the editor never finds the
    // unused answer ready.
    std::memset(host.Header(), 0, 16);
    ::ReleaseMutex(host.Mutex());

    // Levels: whole words only, exact lengths only, from the host window only.
    struct LevelStep {
        // The text is the level shown after the step. A refused record repeats the text of the
        // step before it, so the order of the table matters.
        const char* name;
        std::vector<uint8_t> bytes;
        HWND sender;
        const wchar_t* text;
    };
    HWND stranger =
        ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The bytes are little-endian: FF FF 00 00 is 65535 as a whole word, but would be -1 if cut to
    // 16 bits. The stranger sends the same bytes that later set level 1 from the host's window.
    // That last step also leaves the level the alert below needs.
    const LevelStep levels[] = {
        {"level 7", {7, 0, 0, 0}, host.Window(), L"Management"},
        {"three bytes", {1, 0, 0}, host.Window(), L"Management"},
        {"another window", {1, 0, 0, 0}, stranger, L"Management"},
        {"level -1 is not 255", {0xFF, 0xFF, 0, 0}, host.Window(), L"No access"},
        {"level 1", {1, 0, 0, 0}, host.Window(), L"Operation"},
    };
    for (const auto& step : levels) {
        SCOPED_TRACE(step.name);
        // The size is that of the step's bytes, so the three-byte record really arrives short.
        // WM_COPYDATA has to be sent, not posted, as its data is valid only during the call.
        COPYDATASTRUCT record{kUserLevel, static_cast<DWORD>(step.bytes.size()),
                              const_cast<uint8_t*>(step.bytes.data())};
        ::SendMessageTimeoutW(editor, WM_COPYDATA, reinterpret_cast<WPARAM>(step.sender),
                              reinterpret_cast<LPARAM>(&record), SMTO_ABORTIFHUNG, 2000, nullptr);
        EXPECT_TRUE(host.WaitUntilPostedHandled(view));
        EXPECT_EQ(Text(editor, kLevelText), step.text);
    }
    ::DestroyWindow(stranger);

    // The library's about command shows the about box with the program's version.
    ::PostMessageW(editor, WM_COMMAND, kAboutCommand, 0);
    HWND about = nullptr;
    PumpPlainUntil([&] { return (about = EditorDialog(host.ProcessId(), L"KelvadraCE")) != nullptr; }, 5000);
    ASSERT_TRUE(about) << "no about box";
    wchar_t version[32] = L"";
    ::GetDlgItemTextW(about, kAboutVersion, version, 32);
    EXPECT_STREQ(version, L"Ver.1.10");
    ::PostMessageW(about, WM_COMMAND, IDOK, 0);
    // The about box has the same caption as the alert, so it must be gone before the next search
    // or it would be found instead.
    PumpPlainUntil([&] { return !::IsWindow(about); }, 5000);
    EXPECT_FALSE(::IsWindow(about));

    // Level 1 may not edit: Space opens the alert; the host's close ends it and the program.
    Key(view, WM_KEYDOWN, VK_SPACE);
    Key(view, WM_KEYUP, VK_SPACE);
    HWND alert = nullptr;
    PumpPlainUntil([&] { return (alert = EditorDialog(host.ProcessId(), L"KelvadraCE")) != nullptr; }, 5000);
    ASSERT_TRUE(alert) << "no alert at level 1";
    wchar_t message[256] = L"";
    ::GetDlgItemTextW(alert, 1021, message, 256);
    EXPECT_STREQ(message, L"Your access level may not edit this ladder.");

    // The alert is left open on purpose of the check: the close request has to get through while
    // it is up.
    ASSERT_TRUE(host.Send(kClose, nullptr, 0));
    const Event* closing = host.WaitFor(WM_COPYDATA, kClose, 3000);
    // The editor answers with an empty record of the same code, sent from its own window; only
    // then is it undocked and told to close.
    ASSERT_TRUE(closing);
    EXPECT_TRUE(closing->data.empty());
    EXPECT_EQ(closing->sender, editor);
    host.Undock();
    ::PostMessageW(editor, WM_CLOSE, 0, 0);
    EXPECT_TRUE(host.WaitFor(kNotify, kExit, 3000));
    EXPECT_GE(host.WaitForExit(3000), 0) << "the editor did not end within 3 s";
}

} // namespace
