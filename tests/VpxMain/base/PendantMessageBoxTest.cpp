// The pendant message box in each of its modes: what it shows, in which font, and how it ends (OK and
// Esc only where the operator may close it; the layout window's two messages always).
#include "VpxMain/base/CQvPpMessageBox.h"
#include "VpxMain/res/resource.h"
#include "classlib/CWinApp.h"
#include "classlib/ModalHook.h"
#include "tests/VpxMain/WinTestFiles.h"
#include "tests/support/ScreenDpi.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/PendantMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

CWinApp g_app(L"PendantMessageBoxTest");

constexpr UINT kInspect = WM_APP + 1;

struct Look {
    bool errorIcon = false, informationIcon = false, ok = false;
    CString caption, text, fontFace;
    LONG fontHeight = 0;
};

// Runs a box, records what it shows once it has initialised, then feeds it the given messages.
class ScriptedBox : public CQvPpMessageBox {
public:
    std::vector<MSG> script;
    Look look;

    BOOL OnInitDialog() override {
        CQvPpMessageBox::OnInitDialog();
        PostMessage(kInspect);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != kInspect) return CQvPpMessageBox::WindowProc(message, wParam, lParam);
        auto visible = [&](int id) { return ::IsWindowVisible(::GetDlgItem(m_hWnd, id)) != FALSE; };
        look.errorIcon = visible(IDC_PP_ICON_ERROR);
        look.informationIcon = visible(IDC_PP_ICON_INFORMATION);
        look.ok = visible(IDOK);
        look.caption = GetWindowText();
        look.text = CWnd::FromHandle(::GetDlgItem(m_hWnd, IDC_PP_MESSAGE_TEXT))->GetWindowText();
        LOGFONTW font{};
        HFONT textFont =
            reinterpret_cast<HFONT>(::SendDlgItemMessageW(m_hWnd, IDC_PP_MESSAGE_TEXT, WM_GETFONT, 0, 0));
        ::GetObjectW(textFont, sizeof font, &font);
        look.fontFace = font.lfFaceName;
        look.fontHeight = font.lfHeight;
        for (const MSG& m : script) ::PostMessageW(m.hwnd ? m.hwnd : m_hWnd, m.message, m.wParam, m.lParam);
        return 0;
    }
};

MSG Msg(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return MSG{nullptr, message, wParam, lParam, 0, {}};
}

// What a box of each mode must not react to: keys, clicks, WM_CLOSE (Alt+F4 ends there) and the
// system's close command.
std::vector<MSG> Attempts() {
    return {Msg(WM_KEYDOWN, VK_RETURN),
            Msg(WM_KEYUP, VK_RETURN),
            Msg(WM_KEYDOWN, VK_ESCAPE),
            Msg(WM_KEYUP, VK_ESCAPE),
            Msg(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5)),
            Msg(WM_LBUTTONUP, 0, MAKELPARAM(5, 5)),
            Msg(WM_CLOSE),
            Msg(WM_SYSCOMMAND, SC_CLOSE),
            Msg(WM_COMMAND, IDOK),
            Msg(WM_COMMAND, IDCANCEL)};
}

CString BuiltIn(int number) {
    CString text;
    text.LoadString(static_cast<unsigned>(number));
    return text;
}

struct MessageBoxModes : ::testing::Test {
    void SetUp() override {
        CQvLanguage language;
        language.SetFontName(L"MS Gothic");
        language.SetLanguageId(1);
    }
    void TearDown() override {
        CQvLanguage().SetLanguageId(0);
        AfxClearModalAnswers();
    }
};

TEST_F(MessageBoxModes, ModesTheOperatorCannotCloseEndOnlyByTheLayoutWindow) {
    struct Case {
        int mode, language;
        bool errorIcon, informationIcon;
        int text;
        UINT ending;
        INT_PTR result;
    } cases[] = {
        {2, 1, true, false, 2043, WM_PP_CLOSE_DIALOG, 101},
        {0x1001, 0, true, false, 3035, WM_PP_ERROR_DIALOG, 100},
        {0x1001, 1, true, false, 3034, WM_PP_CLOSE_DIALOG, 101},
        {0x1002, 0, false, false, 3044, WM_PP_CLOSE_DIALOG, 101},
        {0x1002, 1, false, false, 3043, WM_PP_ERROR_DIALOG, 100},
        {0x1004, 1, true, false, 2201, WM_PP_CLOSE_DIALOG, 101},
        {0x1005, 0, true, false, 3035, WM_PP_CLOSE_DIALOG, 101},
        {0x1008, 1, true, false, 3034, WM_PP_CLOSE_DIALOG, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << std::hex << c.mode << " language " << c.language);
        CQvLanguage().SetLanguageId(c.language);
        ScriptedBox box;
        box.SetMode(c.mode);
        box.script = Attempts();
        box.script.push_back(Msg(c.ending, 2, 0));
        EXPECT_EQ(box.DoModal(), c.result);
        EXPECT_EQ(box.look.errorIcon, c.errorIcon);
        EXPECT_EQ(box.look.informationIcon, c.informationIcon);
        EXPECT_FALSE(box.look.ok);
        EXPECT_EQ(box.look.text, BuiltIn(c.text));
        if (c.mode == 2) {
            EXPECT_EQ(box.look.caption, L"Pendant Information");
            EXPECT_EQ(box.look.fontFace, L"MS Gothic");
        } else {
            EXPECT_NE(box.look.fontFace, L"MS Gothic") << "only modes 1 to 3 take the language font";
        }
    }
}

TEST_F(MessageBoxModes, ModesOneAndThreeCloseWithOkOrEsc) {
    ASSERT_EQ(ScreenLogPixelsY(), RunScreenDpi()) << "the screen is not at the DPI the run was started for";
    struct Case {
        int mode;
        std::vector<MSG> script;
        INT_PTR result;
        int text;
    } cases[] = {
        {1, {Msg(WM_KEYDOWN, VK_ESCAPE)}, IDCANCEL, 2042},
        {1, {Msg(WM_COMMAND, IDOK)}, IDOK, 2042},
        {3, {Msg(WM_KEYDOWN, VK_RETURN)}, IDOK, 2201},
        {3, {Msg(WM_PP_ERROR_DIALOG, 2, 0)}, 100, 2201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " result " << c.result);
        ScriptedBox box;
        box.SetMode(c.mode);
        box.script = c.script;
        EXPECT_EQ(box.DoModal(), c.result);
        EXPECT_TRUE(box.look.informationIcon);
        EXPECT_FALSE(box.look.errorIcon);
        EXPECT_TRUE(box.look.ok);
        EXPECT_EQ(box.look.caption, L"Pendant Information");
        EXPECT_EQ(box.look.fontFace, L"MS Gothic");
        // 13 points at 96 per inch, at every DPI of the screen.
        EXPECT_EQ(box.look.fontHeight, -MulDiv(130, kFontPixelsPerInch, 720));
        EXPECT_EQ(box.look.text, BuiltIn(c.text));
    }
}

TEST_F(MessageBoxModes, AnyOtherModeShowsTheResourceAsItIs) {
    ScriptedBox box;
    box.SetMode(0x1003);
    box.script = {Msg(WM_CLOSE)};
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    EXPECT_EQ(box.look.text, L"");
    EXPECT_FALSE(box.look.ok);
    EXPECT_TRUE(box.look.errorIcon && box.look.informationIcon);
}

} // namespace
