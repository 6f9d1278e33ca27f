// The software keyboard dialog and its window under Wine: limits, pages offered, answers, the pictures'
// key frames, the byte count against the system's converter and the clipboard.
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/input/CKBDLG.h"
#include "VpxMain/input/CRegWord.h"
#include "VpxMain/input/KeyboardPictures.h"
#include "VpxMain/input/KeyboardWnd.h"
#include "VpxMain/res/InputResource.h"
#include "tests/VpxMain/input/InputWindowTestSupport.h"
#include "tests/support/ExpectSequence.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ScreenDpi.h"

#include <gtest/gtest.h>
#include <imm.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace input_test;
using Owner = TextAnswerOwner;

class Keyboard : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.Create());
        ::SetForegroundWindow(owner.m_hWnd);
    }
    void TearDown() override {
        dialog.reset();
        owner.DestroyWindow();
        PumpPreTranslated();
    }
    void Open(int group, int maxLength, const wchar_t* text, uint8_t inputMode = 0, uint16_t pageEnd = 0) {
        dialog = std::make_unique<CKBDLG>(&owner, owner.m_hWnd);
        dialog->SetInputAttributes(0x800, pageEnd, 1);
        dialog->SetKeyboardLanguage(group);
        dialog->SetText(text);
        dialog->SetMaxLength(maxLength);
        dialog->SetInputMode(inputMode);
        dialog->SetOptionFlag(0);
        dialog->SetLayoutWindow(owner.m_hWnd);
        ASSERT_TRUE(dialog->Create(IDD_KBDLG, &owner));
        PumpPreTranslated();
        result = ::GetDlgItem(dialog->m_hWnd, IDC_KBD_RESULT);
        keyboard = ::FindWindowExW(dialog->m_hWnd, nullptr, kKeyboardClassName, kKeyboardWindowName);
        ASSERT_NE(keyboard, nullptr);
    }
    // A click on the first key with this character on the shown page.
    void Click(uint32_t code) {
        const KeyboardEngine& engine = TheKeyboardEngine();
        const auto rows = engine.Rows();
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < kKeysPerRow; ++c)
                if (rows[r][c].code == code) {
                    const KeyRect k = KeyRectangle(rows, *engine.GroupInfo().rowTops, {r, c});
                    const LPARAM at = MAKELPARAM((k.left + k.right) / 2, (k.top + k.bottom) / 2);
                    ::PostMessageW(keyboard, WM_LBUTTONDOWN, MK_LBUTTON, at);
                    ::PostMessageW(keyboard, WM_LBUTTONUP, 0, at);
                    PumpPreTranslated();
                    return;
                }
        ADD_FAILURE() << "no key " << code;
    }

    Owner owner;
    std::unique_ptr<CKBDLG> dialog;
    HWND result = nullptr;
    HWND keyboard = nullptr;
};

TEST_F(Keyboard, AnOutOfRangeLimitGives128AndAnEmptyField) {
    struct Case {
        int maxLength;
        const wchar_t* shown;
    } cases[] = {{0, L""}, {200, L""}, {20, L"AB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLength);
        Open(1, c.maxLength, L"AB");
        EXPECT_EQ(TextOf(result), c.shown);
        EXPECT_EQ(dialog->GetMaxLength(), c.maxLength == 20 ? 20 : 128);
        RECT r;
        ::GetWindowRect(keyboard, &r);
        EXPECT_EQ(r.right - r.left, 613);
        EXPECT_EQ(r.bottom - r.top, 197);
        dialog.reset();
    }
}

// "Register" is the dialog's own child beside the result field, shown on a page of keys too (the show
// message at the opening), and never over the keys.
TEST_F(Keyboard, TheRegisterButtonStandsBesideTheResultField) {
    for (int group : {0, 1}) {
        SCOPED_TRACE(group);
        Open(group, 20, L"", 1);
        HWND button = ::GetDlgItem(dialog->m_hWnd, 102);
        ASSERT_NE(button, nullptr) << "not a child of the dialog";
        EXPECT_TRUE(::IsWindowVisible(button));
        RECT field, place, keys;
        ::GetWindowRect(result, &field);
        ::GetWindowRect(button, &place);
        ::GetWindowRect(keyboard, &keys);
        EXPECT_GE(place.left, field.right);
        EXPECT_LT(place.top, field.bottom);
        EXPECT_LE(place.bottom, keys.top);
        dialog.reset();
    }
}

// The fields' text fits their 38-pixel height: 14 pixels in the Japanese group, 14 points at 96 per inch in
// the others, at every DPI of the screen.
TEST_F(Keyboard, TheFieldsFontIsTheGroupsSize) {
    ASSERT_EQ(ScreenLogPixelsY(), RunScreenDpi()) << "the screen is not at the DPI the run was started for";
    const int fourteenPoints = MulDiv(14, kFontPixelsPerInch, 72);
    for (auto [group, height] : {std::pair{0, 14}, std::pair{1, -fourteenPoints}}) {
        SCOPED_TRACE(group);
        Open(group, 20, L"");
        LOGFONTW font{};
        const auto handle = reinterpret_cast<HFONT>(::SendMessageW(result, WM_GETFONT, 0, 0));
        ASSERT_EQ(::GetObjectW(handle, sizeof font, &font), static_cast<int>(sizeof font));
        EXPECT_EQ(font.lfHeight, height);
        dialog.reset();
    }
}

// The shown page keeps its colours: a key's face, read back from the keyboard window.
TEST_F(Keyboard, TheShownPageHasTheKeysColours) {
    for (int group : {0, 1}) {
        SCOPED_TRACE(group);
        Open(group, 20, L"");
        const KeyboardEngine& engine = TheKeyboardEngine();
        const KeyRect k = KeyRectangle(engine.Rows(), *engine.GroupInfo().rowTops, {1, 1});
        HDC dc = ::GetDC(keyboard);
        EXPECT_EQ(::GetPixel(dc, k.left + 4, k.top + 4), RGB(0xF4, 0xF4, 0xF4));
        EXPECT_EQ(::GetPixel(dc, k.left + 1, k.top + 4), RGB(0x40, 0x40, 0x40));
        ::ReleaseDC(keyboard, dc);
        dialog.reset();
    }
}

// What the opening sends to the dialog and the keyboard window, as the windows see it: the dialog is
// activated as it is shown; the keyboard window's paint comes after the result field took the focus, and
// draws nothing (the window is left for the next paint, from the message loop, which draws the keys).
class OpeningLog {
public:
    OpeningLog() {
        s_self = this;
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~OpeningLog() {
        ::UnhookWindowsHookEx(m_hook);
        s_self = nullptr;
    }
    std::vector<std::string> steps;

private:
    static bool IsKeyboard(HWND window) {
        wchar_t name[64] = L"";
        ::GetClassNameW(window, name, 64);
        return std::wstring(name) == kKeyboardClassName;
    }
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && s_self) {
            if (call->message == WM_ACTIVATE && LOWORD(call->wParam) != WA_INACTIVE &&
                ::GetDlgItem(call->hwnd, IDC_KBD_RESULT))
                s_self->steps.push_back("dialog activated");
            if (call->message == WM_PAINT && IsKeyboard(call->hwnd)) {
                const HWND result = ::GetDlgItem(::GetParent(call->hwnd), IDC_KBD_RESULT);
                std::string step = "keyboard painted";
                if (::GetFocus() == result) step += ", the result field focused";
                if (::GetUpdateRect(call->hwnd, nullptr, FALSE)) step += ", left for the next paint";
                s_self->steps.push_back(step);
            }
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline OpeningLog* s_self = nullptr;
    HHOOK m_hook;
};

TEST_F(Keyboard, TheOpeningActivatesFocusesAndLeavesTheFirstPaintOfTheKeys) {
    OpeningLog log;
    dialog = std::make_unique<CKBDLG>(&owner, owner.m_hWnd);
    dialog->SetInputAttributes(0x800, 0, 1);
    dialog->SetKeyboardLanguage(1);
    dialog->SetText(L"");
    dialog->SetMaxLength(20);
    dialog->SetInputMode(0);
    dialog->SetOptionFlag(0);
    dialog->SetLayoutWindow(owner.m_hWnd);
    ASSERT_TRUE(dialog->Create(IDD_KBDLG, &owner));
    EXPECT_TRUE(SequenceIs(
        "opening",
        {"dialog activated", "keyboard painted, the result field focused, left for the next paint"},
        log.steps));
    keyboard = ::FindWindowExW(dialog->m_hWnd, nullptr, kKeyboardClassName, kKeyboardWindowName);
    ASSERT_NE(keyboard, nullptr);
    PumpPreTranslated();
    EXPECT_FALSE(::GetUpdateRect(keyboard, nullptr, FALSE)) << "the next paint did not come";
    const KeyboardEngine& engine = TheKeyboardEngine();
    const KeyRect k = KeyRectangle(engine.Rows(), *engine.GroupInfo().rowTops, {1, 1});
    HDC dc = ::GetDC(keyboard);
    EXPECT_EQ(::GetPixel(dc, k.left + 4, k.top + 4), RGB(0xF4, 0xF4, 0xF4));
    ::ReleaseDC(keyboard, dc);
}

TEST_F(Keyboard, ClicksTypeEnterAnswersAndEscapeEmptiesThenCancels) {
    Open(1, 20, L"");
    for (uint32_t c : {u'Q', u'W', u'1'}) Click(c);
    EXPECT_EQ(TextOf(result), L"QW1");
    Press(result, VK_RETURN);
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0].text, L"QW1");
    EXPECT_EQ(owner.answers[0].code, 0);
    Press(result, VK_ESCAPE);
    EXPECT_EQ(TextOf(result), L"");
    EXPECT_EQ(owner.answers.size(), 1u);
    Press(result, VK_ESCAPE);
    ASSERT_EQ(owner.answers.size(), 2u);
    EXPECT_EQ(owner.answers[1].text, L"");
    EXPECT_EQ(owner.answers[1].code, 1);
    // The arrows move the key cursor and Space presses its key.
    Press(result, VK_DOWN);
    Press(result, VK_SPACE);
    EXPECT_EQ(TextOf(result), L"Q");
}

TEST_F(Keyboard, WithoutWordsThePageKeySkipsTheWordsPageAndPageEndReportingDoesNotWrap) {
    Open(1, 20, L"");
    EXPECT_FALSE(dialog->IsWordsPageOffered());
    EXPECT_EQ(dialog->OfferedPages(), 0x3u);
    EXPECT_EQ(TheKeyboardEngine().Page(), 1);
    Press(result, 0x9A);
    EXPECT_EQ(TheKeyboardEngine().Page(), 2);
    Press(result, 0x9A);
    EXPECT_EQ(TheKeyboardEngine().Page(), 1);
    dialog.reset();

    Open(1, 20, L"", 0, 1);
    Press(result, 0x9A);
    Press(result, 0x9A);
    EXPECT_EQ(TheKeyboardEngine().Page(), 2); // reported, not wrapped
    dialog.reset();

    Open(1, 20, L"", 1); // word editing offers the words page
    EXPECT_TRUE(dialog->IsWordsPageOffered());
    EXPECT_EQ(TheKeyboardEngine().Page(), 2); // kept from the last opening of this group
    Press(result, 0x9A);
    EXPECT_EQ(TheKeyboardEngine().Page(), 3);
    EXPECT_TRUE(TheKeyboardEngine().IsWordsPage());
}

// The general-area pane's keyboard: one dialog object run modally per text request. Its window is kept
// hidden between runs and taken again; what a request shows must be what a newly made window shows.

// Runs the keyboard modally; `inside` runs once the opening's work is done, then the keyboard is closed.
void RunModal(CKBDLG& dialog, const std::function<void()>& inside) {
    static const std::function<void()>* s_inside;
    static CKBDLG* s_dialog;
    s_inside = &inside;
    s_dialog = &dialog;
    // A timer's message comes when the queue is idle: after the opening and its painting.
    ::SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        (*s_inside)();
        s_dialog->CloseKeyboard(0);
    });
    dialog.DoModal();
}

void SetUpRequest(CKBDLG& dialog, HWND layout, int group, const wchar_t* text, uint8_t inputMode) {
    dialog.SetInputAttributes(0x800, 0, 1);
    dialog.SetKeyboardLanguage(group);
    dialog.SetText(text);
    dialog.SetMaxLength(20);
    dialog.SetInputMode(inputMode);
    dialog.SetOptionFlag(0);
    dialog.SetLayoutWindow(layout);
}

std::string Utf8(const std::wstring& text) {
    char bytes[512] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes, sizeof bytes - 1, nullptr, nullptr);
    return bytes;
}

// What the operator and the keyboard's handlers see of an open keyboard, one sorted line per window.
std::vector<std::string> Snapshot(HWND dialog) {
    std::vector<std::string> lines;
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM param) -> BOOL {
            auto* out = reinterpret_cast<std::vector<std::string>*>(param);
            HWND dlg = ::GetAncestor(child, GA_ROOT);
            wchar_t name[64] = {};
            ::GetClassNameW(child, name, 64);
            RECT r;
            ::GetWindowRect(child, &r);
            ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
            LOGFONTW font{};
            if (auto handle = reinterpret_cast<HFONT>(::SendMessageW(child, WM_GETFONT, 0, 0)))
                ::GetObjectW(handle, sizeof font, &font);
            std::wstring text = TextOf(child);
            DWORD start = 0, end = 0;
            LRESULT undo = 0;
            if (_wcsicmp(name, L"Edit") == 0) {
                ::SendMessageW(child, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                               reinterpret_cast<LPARAM>(&end));
                undo = ::SendMessageW(child, EM_CANUNDO, 0, 0);
            }
            BITMAP image{};
            if (auto bitmap = reinterpret_cast<HBITMAP>(::SendMessageW(child, STM_GETIMAGE, IMAGE_BITMAP, 0)))
                ::GetObjectW(bitmap, sizeof image, &image);
            char numbers[256];
            std::snprintf(
                numbers, sizeof numbers,
                " visible=%d enabled=%d at=%ld,%ld,%ld,%ld font=%ld sel=%lu,%lu undo=%d image=%ldx%ld "
                "ime=%d focus=%d",
                ::IsWindowVisible(child) ? 1 : 0, ::IsWindowEnabled(child) ? 1 : 0, r.left, r.top, r.right,
                r.bottom, font.lfHeight, start, end, static_cast<int>(undo), image.bmWidth, image.bmHeight,
                IsImeOpen(child), ::GetFocus() == child ? 1 : 0);
            const std::string line = Utf8(name) + " id=" + std::to_string(::GetDlgCtrlID(child)) +
                                     " text=" + Utf8(text) + " face=" + Utf8(font.lfFaceName) + numbers;
            out->push_back(line);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&lines));
    const KeyboardEngine& engine = TheKeyboardEngine();
    char state[128];
    std::snprintf(state, sizeof state, "engine group=%d page=%d sub=%d field=%d cursor=%d,%d", engine.Group(),
                  engine.Page(), engine.SubPage(), engine.CurrentField(), engine.Cursor().row,
                  engine.Cursor().column);
    lines.push_back(state);
    const KeyboardWindows& windows = GetKeyboardWindows();
    std::snprintf(state, sizeof state, "engine windows dialog=%d result=%d keyboard=%d",
                  windows.dialog == dialog, windows.result == ::GetDlgItem(dialog, IDC_KBD_RESULT),
                  windows.keyboard && windows.keyboard == ::FindWindowExW(dialog, nullptr, kKeyboardClassName,
                                                                          kKeyboardWindowName));
    lines.push_back(state);
    const CRegWord* panel = CRegWord::Current();
    std::snprintf(state, sizeof state, "panel shown=%d side=%d row=%d", panel && panel->IsShown() ? 1 : 0,
                  panel ? panel->CursorSide() : -1, panel ? panel->ColumnRow() : -1);
    lines.push_back(state);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The hidden, made-ahead windows of this owner.
std::vector<HWND> HiddenDialogsOf(HWND owner) {
    std::pair<HWND, std::vector<HWND>> search{owner, {}};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND w, LPARAM param) -> BOOL {
            auto* out = reinterpret_cast<std::pair<HWND, std::vector<HWND>>*>(param);
            if (::GetWindow(w, GW_OWNER) == out->first && !::IsWindowVisible(w)) out->second.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}

TEST_F(Keyboard, ARunTakesTheKeptWindowsAndShowsNothingOfTheEntryBefore) {
    Owner other;
    ASSERT_TRUE(other.Create());

    // Requests in turn across group changes, some shown on the words page as well. Each one the operator
    // then typed, selected, composed, paged and moved the words cursor, leaving the focus on the
    // conversion field.
    struct Request {
        int group;
        const wchar_t* text;
        uint8_t mode;
        bool wordsPage;
    };
    const Request requests[] = {
        {0, L"", 0, false},   // the start of both runs: the page of the English group is its first
        {1, L"AB", 1, true},  // English
        {0, L"CD", 1, true},  // Japanese: the group changes
        {1, L"EF", 0, false}, // English again
        {1, L"GH", 1, true},  // the same group: the kept keyboard window as it is
    };
    auto scribble = [](CKBDLG& dialog) {
        HWND result = ::GetDlgItem(dialog.m_hWnd, IDC_KBD_RESULT);
        HWND conversion = ::GetDlgItem(dialog.m_hWnd, IDC_KBD_CONVERSION);
        ::SendMessageW(result, WM_CHAR, L'X', 1);
        ::SendMessageW(result, EM_SETSEL, 0, 1);
        ::SetWindowTextW(conversion, L"かな");
        for (int i = 0; i < 9 && !TheKeyboardEngine().IsWordsPage(); ++i) Press(result, 0x9A);
        Press(result, VK_UP);
        ::SetFocus(conversion);
    };
    struct Opened {
        HWND dialog = nullptr, keyboard = nullptr;
        std::vector<std::vector<std::string>> seen;
    };
    // fresh: every run makes its windows (the owner's kept ones go to another owner first).
    auto runAll = [&](bool fresh) {
        CKBDLG dialog(&owner, owner.m_hWnd);
        std::vector<Opened> opened;
        for (const Request& request : requests) {
            if (fresh) {
                EXPECT_TRUE(CKBDLG::PrepareWindow(other.m_hWnd));
            }
            SetUpRequest(dialog, owner.m_hWnd, request.group, request.text, request.mode);
            Opened one;
            RunModal(dialog, [&] {
                one.dialog = dialog.m_hWnd;
                one.keyboard =
                    ::FindWindowExW(dialog.m_hWnd, nullptr, kKeyboardClassName, kKeyboardWindowName);
                one.seen.push_back(Snapshot(dialog.m_hWnd));
                HWND result = ::GetDlgItem(dialog.m_hWnd, IDC_KBD_RESULT);
                if (request.wordsPage) {
                    for (int i = 0; i < 9 && !TheKeyboardEngine().IsWordsPage(); ++i) Press(result, 0x9A);
                    EXPECT_TRUE(TheKeyboardEngine().IsWordsPage());
                    one.seen.push_back(Snapshot(dialog.m_hWnd));
                }
                scribble(dialog);
            });
            EXPECT_EQ(dialog.m_hWnd, nullptr) << "a closed keyboard is not open";
            EXPECT_TRUE(::IsWindow(one.dialog));
            EXPECT_FALSE(::IsWindowVisible(one.dialog));
            EXPECT_EQ(GetKeyboardWindows().dialog, nullptr);
            EXPECT_EQ(GetKeyboardWindows().keyboard, nullptr);
            EXPECT_EQ(CRegWord::Current(), nullptr);
            opened.push_back(one);
        }
        return opened;
    };

    // Made ahead for the first request's group: its keyboard window too, which that request takes.
    ASSERT_TRUE(CKBDLG::PrepareWindow(owner.m_hWnd, L"MS Gothic", requests[0].group));
    const std::vector<HWND> ahead = HiddenDialogsOf(owner.m_hWnd);
    ASSERT_EQ(ahead.size(), 1u);
    const HWND keyboardAhead = ::FindWindowExW(ahead[0], nullptr, kKeyboardClassName, kKeyboardWindowName);
    EXPECT_NE(keyboardAhead, nullptr);
    EXPECT_EQ(GetKeyboardWindows().dialog, nullptr);
    const std::vector<Opened> kept = runAll(false);
    const std::vector<Opened> fresh = runAll(true);

    ASSERT_EQ(kept.size(), std::size(requests));
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].dialog, ahead[0]) << "request " << i << ": the kept window was not taken";
        EXPECT_NE(fresh[i].dialog, ahead[0]) << "request " << i;
        EXPECT_EQ(kept[i].seen, fresh[i].seen) << "request " << i;
    }
    EXPECT_EQ(kept[0].keyboard, keyboardAhead) << "the keyboard window made ahead was not taken";
    EXPECT_EQ(kept[4].keyboard, kept[3].keyboard) << "the keyboard window of the same group was not kept";
    EXPECT_NE(fresh[4].keyboard, fresh[3].keyboard);
    const auto& english = kept[1].seen[0];
    EXPECT_NE(std::find_if(english.begin(), english.end(),
                           [](const std::string& line) { return line.find("text=AB") != std::string::npos; }),
              english.end());
    other.DestroyWindow();
}

TEST(KeyboardBytes, AnsiLengthAgreesWithTheSystemConverter) {
    const std::wstring texts[] = {
        L"", L"abc", L"か", L"ｶﾞ", std::wstring(128, L'a'), std::wstring(64, L'か')};
    for (const std::wstring& text : texts) {
        SCOPED_TRACE(testing::Message() << text.size() << " characters");
        char buffer[512];
        const int expected = text.empty()
                                 ? 0
                                 : WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                                       buffer, sizeof buffer, nullptr, nullptr);
        EXPECT_EQ(GetAnsiLength(text.c_str()), expected);
    }
    EXPECT_EQ(GetAnsiLength(std::wstring(129, L'a').c_str()), -1);
    // The limits count the controller's bytes: two for a kana, one for a half-width one.
    EXPECT_EQ(GetControllerLength(L"が"), 2);
    EXPECT_EQ(GetControllerLength(L"ｶﾞA"), 3);
}

// The platform as the oracle: IsImeOpen is the window's input-context open status. Wine's null driver
// gives windows no input context (the keyboard then treats the input method as closed); its X11 driver and
// Windows give one whose status ImmSetOpenStatus sets.
TEST(KeyboardInputMethod, OpenStatusIsTheContextsStatus) {
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(IsImeOpen(nullptr), 0);
    if (HIMC context = ImmGetContext(edit)) {
        for (BOOL open : {TRUE, FALSE}) {
            ASSERT_TRUE(ImmSetOpenStatus(context, open));
            EXPECT_EQ(IsImeOpen(edit), open ? 1 : 0);
        }
        ImmReleaseContext(edit, context);
    } else {
        EXPECT_EQ(IsImeOpen(edit), 0);
    }
    DestroyWindow(edit);
}

TEST(KeyboardClipboard, CopyStoresTheTextAsUnicode) {
    ASSERT_TRUE(CKBDLG::CopyToClipboard(L"ABCDEF", 3));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(data))), L"ABC");
    GlobalUnlock(data);
    CloseClipboard();
}

// Every key's frame lies on its rectangle: the frame's left column at x + 1, background at x.
TEST(KeyboardPictures, KeyFramesLieOnTheKeyRectangles) {
    for (KeyRowSet set : {KeyRowSet::JapaneseMain, KeyRowSet::Latin, KeyRowSet::Accented}) {
        const int group = set == KeyRowSet::JapaneseMain ? 0 : set == KeyRowSet::Latin ? 1 : 2;
        const KeyboardGroupInfo& info = KeyboardGroup(group);
        const auto rows = KeyRows(set).subspan(0, info.rowsPerPage);
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), info.windowWidth, -info.windowHeight, 1, 32, BI_RGB};
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, dib);
        DrawKeyboardPage(dc, group, rows, *info.rowTops, info.windowWidth, info.windowHeight);
        GdiFlush();
        auto pixel = [&](int x, int y) {
            return static_cast<const uint32_t*>(bits)[y * info.windowWidth + x] & 0xFFFFFF;
        };
        const uint32_t background = pixel(info.windowWidth - 1, info.windowHeight - 1);
        int keys = 0;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < kKeysPerRow; ++c) {
                const KeyRect k = KeyRectangle(rows, *info.rowTops, {r, c});
                if (!IsKey(rows[r][c]) || k.right - k.left < 4) continue;
                const int y = (k.top + std::min(k.bottom, info.windowHeight)) / 2;
                SCOPED_TRACE(testing::Message() << "row " << r << " place " << c);
                EXPECT_NE(pixel(k.left + 1, y), background);
                EXPECT_EQ(pixel(k.left + 1, y), 0x404040u);
                if (k.left > 0) {
                    EXPECT_EQ(pixel(k.left, y), background);
                }
                EXPECT_EQ(pixel(k.right - 2, y), 0x404040u);
                ++keys;
            }
        EXPECT_GT(keys, 30);
        SelectObject(dc, old);
        DeleteObject(dib);
        DeleteDC(dc);
    }
}

} // namespace
