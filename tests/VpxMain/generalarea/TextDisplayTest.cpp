// The text display under Wine: the window it opens, the pixels of its buffer for reverse, blinking and
// long texts, the clearing of lines, the deferred repaint, and its end without the closing command.
#include "VpxMain/base/portable/LinkCodes.h"
#include "VpxMain/generalarea/CTextDisplay.h"
#include "tests/VpxMain/generalarea/MailboxRecord.h"
#include "tests/support/MessagePump.h"
#include "tests/ui/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0x0000FF, kBlue = 0xFF0000;

std::vector<uint8_t> U16s(std::initializer_list<uint16_t> values) {
    std::vector<uint8_t> d;
    for (uint16_t v : values) {
        d.push_back(static_cast<uint8_t>(v));
        d.push_back(static_cast<uint8_t>(v >> 8));
    }
    return d;
}

void PutU32(std::vector<uint8_t>& d, uint32_t v) {
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

class TextDisplay : public testing::Test {
protected:
    void SetUp() override {
        const wchar_t* cls = CWnd::RegisterClass(0);
        ASSERT_TRUE(
            owner.CreateEx(0, cls, L"Layout", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 640, 480), nullptr, 0));
        owner.ShowWindow(SW_SHOWNOACTIVATE);
        ASSERT_TRUE(
            sibling.CreateEx(0, cls, L"Sibling", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &owner, 0));
        display = std::make_unique<CTextDisplay>(&owner);
        Send(QV_TEXT_MODE_COMMAND_CODE, {});
        ASSERT_NE(display->m_hWnd, nullptr);
        cw = display->GetCellWidth();
        pitch = display->GetLinePitch();
    }
    void TearDown() override {
        display.reset();
        owner.DestroyWindow();
    }

    void Send(uint16_t code, const std::vector<uint8_t>& data) {
        auto record = MailboxRecord(code, data);
        display->OnTextCommand(code, record.data());
    }
    void Background(COLORREF colour) {
        std::vector<uint8_t> d;
        PutU32(d, colour);
        Send(QV_TEXT_BACK_COLOR_COMMAND_CODE, d);
    }
    void Text(uint16_t column, uint16_t line, uint16_t attribute, uint16_t mode, COLORREF colour,
              uint16_t cells, const std::string& text) {
        std::vector<uint8_t> d = U16s({column, line, attribute, mode});
        PutU32(d, colour);
        auto rest = U16s({cells, 0});
        d.insert(d.end(), rest.begin(), rest.end());
        d.insert(d.end(), text.begin(), text.end());
        d.push_back(0);
        Send(QV_TEXT_LINE_DISP_COMMAND_CODE, d);
    }
    CRect Cells(int column, int line, int cells) const {
        return CRect(column * cw, line * pitch, (column + cells) * cw, (line + 1) * pitch);
    }
    COLORREF At(int x, int y) { return display->GetBuffer().GetPixel(x, y); }
    int Count(const CRect& r, COLORREF colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour;
        return n;
    }
    void Tick() { display->SendMessageW(WM_TIMER, CTextDisplay::kBlinkTimer, 0); }

    CWnd owner, sibling;
    std::unique_ptr<CTextDisplay> display;
    int cw = 0, pitch = 0;
};

TEST_F(TextDisplay, OpensTheWholeScreenAboveItsSiblingsAndASecondOpenChangesNothing) {
    wchar_t title[32] = {};
    ::GetWindowTextW(*display, title, 32);
    EXPECT_STREQ(title, L"TextDisplay Wnd");
    CRect r;
    display->GetWindowRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 640, 480));
    EXPECT_EQ(::GetWindow(owner, GW_CHILD), display->m_hWnd);
    EXPECT_TRUE(display->IsWindowVisible());
    EXPECT_EQ(Count(CRect(0, 0, 640, 480), kWhite), 640 * 480);
    HWND first = *display;
    Send(QV_TEXT_MODE_COMMAND_CODE, {});
    EXPECT_EQ(display->m_hWnd, first);
    // The cell grid follows the font: a blank of a real size.
    EXPECT_GT(cw, 3);
    EXPECT_GT(pitch, 8);
}

TEST_F(TextDisplay, AttributeThreeReversesWithoutBlinkingAndTwoBlinksEveryTick) {
    Text(0, 1, 3, 1, kBlack, 4, "    ");
    EXPECT_EQ(Count(Cells(0, 1, 4), kBlack), Cells(0, 1, 4).Width() * pitch) << "blanks reversed to black";
    EXPECT_FALSE(display->IsBlinkTimerRunning());
    EXPECT_TRUE(display->GetBlinkList().Empty());

    Text(0, 3, 2, 1, kRed, 4, "WXYZ");
    Text(10, 6, 2, 1, kBlue, 4, "MMMM");
    ASSERT_TRUE(display->IsBlinkTimerRunning());
    const CRect a = Cells(0, 3, 4), b = Cells(10, 6, 4);
    ASSERT_GT(Count(a, kRed), 0);
    ASSERT_GT(Count(b, kBlue), 0);
    // The window's own timer: one tick within 400 ms (timer messages are coalesced) hides both.
    ::Sleep(400);
    PumpPlain();
    EXPECT_EQ(Count(a, kRed), 0);
    EXPECT_EQ(Count(b, kBlue), 0);
    // Then they show and hide together.
    for (bool shown : {true, false, true}) {
        Tick();
        SCOPED_TRACE(shown ? "shown" : "hidden");
        EXPECT_EQ(Count(a, kRed) > 0, shown);
        EXPECT_EQ(Count(b, kBlue) > 0, shown);
    }
    // Rewriting a blinking place plainly stops its blinking; the other keeps on.
    Text(0, 3, 0, 1, kRed, 4, "WXYZ");
    Tick();
    EXPECT_GT(Count(a, kRed), 0);
    EXPECT_EQ(display->GetBlinkList().Items().size(), 1u);
}

TEST_F(TextDisplay, ALongTextRunsPastItsCellsWhileOnlyTheCellsAreFilled) {
    Background(0x00FFFF); // yellow under the text's own cells; the screen stays white
    Text(2, 2, 0, 1, kBlue, 2, "HHHHHHHH");
    CRect cells = Cells(2, 2, 2);
    CRect beyond(cells.right, cells.top, cells.right + 6 * cw, cells.bottom);
    EXPECT_GT(Count(cells, 0x00FFFF), 0);
    EXPECT_EQ(Count(beyond, 0x00FFFF), 0) << "filled past the cells";
    EXPECT_GT(Count(beyond, kBlue), 0) << "the text stops at its cells";
    EXPECT_EQ(Count(CRect(cells.left, cells.bottom, 640, cells.bottom + pitch), 0x00FFFF), 0);
}

TEST_F(TextDisplay, ClearingLinesRemovesOnlyTheBlinkingTextsWithinThem) {
    Text(0, 1, 2, 1, kRed, 3, "AAA");
    Text(0, 2, 2, 1, kRed, 3, "BBB");
    Text(0, 5, 2, 1, kBlue, 3, "CCC");
    Send(QV_TEXT_LINE_CLEAR_COMMAND_CODE, U16s({1, 2, 1}));
    ASSERT_EQ(display->GetBlinkList().Items().size(), 1u);
    EXPECT_EQ(display->GetBlinkList().Items()[0].text, u"CCC");
    EXPECT_TRUE(display->IsBlinkTimerRunning());
    EXPECT_EQ(Count(CRect(0, pitch, 640, 3 * pitch), kWhite), 640 * 2 * pitch);

    Send(QV_TEXT_LINE_CLEAR_COMMAND_CODE, U16s({5, 1, 1}));
    EXPECT_TRUE(display->GetBlinkList().Empty());
    EXPECT_FALSE(display->IsBlinkTimerRunning());
}

TEST_F(TextDisplay, ADeferredBatchPaintsOnceOnRepaintWithAtMostFiveRectangles) {
    PumpPlain();
    const struct {
        const char* name;
        bool clearAll;
        size_t rects; // rectangles of the one paint
    } cases[] = {{"lines only", false, 0}, {"with a clear-all", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.clearAll) Send(QV_TEXT_ALL_CLEAR_COMMAND_CODE, U16s({0}));
        for (uint16_t line = 0; line < 8; ++line)
            Text(static_cast<uint16_t>(line * 7), line, 0, 0, kBlack, 3, "abc");
        int before = display->GetPaintCount();
        PumpPlain();
        EXPECT_EQ(display->GetPaintCount(), before) << "a deferred change painted";
        Send(QV_TEXT_UPDATE_ALL_COMMAND_CODE, {});
        PumpPlain();
        EXPECT_EQ(display->GetPaintCount(), before + 1);
        const auto& copied = display->GetLastPaint();
        if (c.clearAll) {
            ASSERT_EQ(copied.size(), 1u);
            EXPECT_EQ(CRect(copied[0]), CRect(0, 0, 640, 480));
        } else {
            EXPECT_GE(copied.size(), 1u);
            EXPECT_LE(copied.size(), 5u);
            // Every text's cells are among the copies.
            for (int line = 0; line < 8; ++line) {
                CRect cells = Cells(line * 7, line, 3);
                bool covered = false;
                for (const RECT& r : copied)
                    covered |= r.left <= cells.left && r.top <= cells.top && r.right >= cells.right &&
                               r.bottom >= cells.bottom;
                EXPECT_TRUE(covered) << "line " << line;
            }
        }
    }
}

TEST_F(TextDisplay, EndsWithOrWithoutTheClosingCommand) {
    HWND window = *display;
    Send(QV_TEXT_MODE_END_COMMAND_CODE, {});
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(display->GetBuffer().GetSafeHdc(), nullptr);
    Text(0, 0, 2, 1, kRed, 2, "XX"); // after the end: nothing happens
    EXPECT_TRUE(display->GetBlinkList().Empty());

    display = std::make_unique<CTextDisplay>(&owner);
    Send(QV_TEXT_MODE_COMMAND_CODE, {});
    Text(0, 0, 2, 1, kRed, 2, "XX");
    window = *display;
    ASSERT_TRUE(::IsWindow(window));
    display.reset(); // the program ends while the display is open
    EXPECT_FALSE(::IsWindow(window));
}

} // namespace
