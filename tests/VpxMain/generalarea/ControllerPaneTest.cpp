// The controller-drawn panes under Wine: the window commands of a slot make the title, the main pane and
// the sub window, and their pictures (read back from the panes' memory DCs: fills, lines and ink colour,
// never glyph shapes) follow the stored lines, frames, attributes and colours. A finger on the main pane
// sends the touched cell or the scroll.
#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/base/portable/CAreaButtonCode.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/base/portable/LinkCodes.h"
#include "VpxMain/pane/CJobInputBuff.h"
#include "VpxMain/generalarea/CMultiFrame.h"
#include "VpxMain/generalarea/CMultiMainWnd.h"
#include "VpxMain/generalarea/CMultiMng.h"
#include "VpxMain/pane/CMultiSubWnd.h"
#include "VpxMain/generalarea/CMultiTitle.h"
#include "VpxMain/pane/CMultiTouchMng.h"
#include "VpxMain/input/CInputEdit.h"
#include "VpxMain/input/CInputList.h"
#include "VpxMain/input/CNumericKeypad.h"
#include "VpxMain/link/PendantKeys.h"
#include "VpxMain/link/PendantLamps.h"
#include "VpxMain/messagearea/CUserDialog.h"
#include "VpxMain/res/MessageResource.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "shared/PostedItems.h"
#include "tests/VpxMain/transfer/FakeRequestController.h"
#include "tests/support/MessagePump.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/base/CQvMatrix.h"
#include "ui/base/portable/CLayoutHeapCount.h"

#include "tests/VpxMain/generalarea/MailboxRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

CVpxMainApp theApp;

namespace {

constexpr COLORREF kBack = 0xFFEBE1;
constexpr COLORREF kInvertedBack = 0x00141E;
constexpr COLORREF kDark = 0x5A0F0A;

// Latin-1 text; '#' stands for a character two cells wide.
class WideHashServices final : public IMultiCoreServices {
public:
    bool ControllerTextToWide(std::string_view text, std::size_t maxChars, int, bool, std::u16string& wide,
                              std::vector<int8_t>& cells) override {
        if (text.size() > maxChars) return false;
        wide.assign(text.begin(), text.end());
        cells.clear();
        for (char c : text) cells.push_back(c == '#' ? 2 : 1);
        return true;
    }
    int GetLanguageId() override { return 1; }
    int GetCharBytes() override { return 1; }
    std::u16string GetProgramFolder() override { return {}; }
    int GetControllerType() override { return 1; }
    std::u16string SystemTextToWide(std::string_view text) override { return {text.begin(), text.end()}; }
    std::string WideToSystemText(std::u16string_view text) override { return {text.begin(), text.end()}; }
    bool ReadWholeFile(std::u16string_view, std::string&) override { return false; }
};

std::vector<uint8_t> Record(uint16_t code, std::vector<uint8_t> data) { return MailboxRecord(code, data); }

void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

struct Attr {
    uint8_t column, line, width, bits;
};

// The layout window: keeps the button codes and input results the general area posts, and the keypad
// states it reports.
class CodeLayout : public CWnd {
public:
    std::vector<uint16_t> codes;
    std::vector<InputResult> results;
    std::vector<WPARAM> keypadStates;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PP_INPUT_RESULT) {
            if (auto result = PostedItems<InputResult>::Take(wParam)) results.push_back(*result);
            return 0;
        }
        if (message == WM_PP_KEYPAD_SHOWN) {
            keypadStates.push_back(wParam);
            return 0;
        }
        if (message == WM_PP_AREA_BUTTON) {
            if (auto code = PostedItems<CAreaButtonCode>::Take(wParam)) codes.push_back(code->m_code);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Lights a steady lamp through the lamp input that drives it.
void LightLamp(int lamp) {
    for (int input = 0; input < 16 && !IsLampOn(lamp); ++input)
        DecodeLampBits(static_cast<uint16_t>(1u << input), 0);
}

class ControllerPane : public ::testing::Test {
protected:
    CodeLayout layout;
    MemoryCanvas background{640, 960, 0x808080};
    std::unique_ptr<CMultiMng> area;
    std::unique_ptr<AttachedController> attached;
    WideHashServices services;

    void SetUp() override {
        ResetKeyState();
        theApp.SetReducedMenu(0);
        SetMultiCoreServices(&services);
        ResetTouchGesture(CurrentTouchGesture());
        attached = std::make_unique<AttachedController>();
        attached->controller.onRequest = [](FakeRequestController& c, const Datagram& d) {
            c.Answer(d, StatusPayload(0));
        };
        ASSERT_TRUE(layout.CreateEx(0, nullptr, L"Programming Pendant", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, 640, 480), nullptr, 0));
        area =
            std::make_unique<CMultiMng>(&layout, nullptr, background.dc(), 640, 480, theApp.Link().Views());
        ASSERT_TRUE(area->CreateManager());
        area->SetAreaGeometry(119, 43, 521, 395);
        area->UpdateLayout();
    }
    void TearDown() override {
        area.reset();
        PumpPlain();
        layout.DestroyWindow();
        attached.reset();
        SetMultiCoreServices(nullptr);
        DecodeLampBits(0, 0);
        theApp.SetKeyHeld(9, 0);
        EndKeyState();
        ResetTouchGesture(CurrentTouchGesture());
        EXPECT_EQ(LiveLayoutHeapRecords(), 0);
    }
    void Command(uint16_t code, std::vector<uint8_t> data) {
        std::vector<uint8_t> r = Record(code, std::move(data));
        if (code == VPX_WINAREA_DRAW_CODE) area->StartAreaProgram(r.data());
        if (code == VPX_WINAREA_ACTIVE_CODE) area->SetActiveArea(r.data());
        area->GeneralAreaCommand(code, r.data());
        PumpPlain();
    }
    void Ring(uint8_t slot, uint8_t kind, uint32_t start, uint32_t count, uint32_t width = 80) {
        std::vector<uint8_t> data = {slot, kind, 0, 0};
        Put32(data, start);
        Put32(data, count);
        Put32(data, width);
        Command(VPX_WINAREA_BUFF_CODE, data);
    }
    void Text(uint8_t slot, uint8_t kind, uint8_t column, uint8_t line, const std::string& text) {
        std::vector<uint8_t> data = {slot, kind, 1, 0, column, line, static_cast<uint8_t>(text.size()), 0};
        data.insert(data.end(), text.begin(), text.end());
        while (data.size() % 4) data.push_back(0);
        Command(VPX_WINAREA_TEXT_CODE, data);
    }
    void Entries(uint16_t code, uint8_t slot, uint8_t kind, const std::vector<Attr>& entries) {
        std::vector<uint8_t> data = {slot, kind, static_cast<uint8_t>(entries.size()), 0};
        for (const Attr& e : entries) data.insert(data.end(), {e.column, e.line, e.width, e.bits});
        Command(code, data);
    }
    void LineColour(uint8_t slot, uint8_t kind, uint8_t line, uint8_t index) {
        Command(VPX_WINAREA_COLOR_CODE, {slot, kind, 1, 0, 0, line, 0xFF, 0, index, 0, 0, 0});
    }
    // Creates and draws slot 0 over the whole area: title, main and sub window with their groups.
    void Draw(uint8_t slot, uint8_t sizeMode, uint8_t planes, std::vector<uint8_t> groups,
              uint8_t flags = 0) {
        std::vector<uint8_t> data = {slot, 0, sizeMode, 0, planes, 0, 0, flags};
        data.insert(data.end(), groups.begin(), groups.end());
        data.resize(24, 0);
        Command(VPX_WINAREA_DRAW_CODE, data);
    }
    void Update(uint8_t slot, uint8_t bits, uint8_t position = 0, uint8_t activate = 0) {
        Command(VPX_WINAREA_UPDATE_CODE, {1, 0, 0, 0, slot, bits, position, activate});
    }
    CMultiMainWnd& Main(int slot = 0) { return *area->GetFrame(slot)->GetMainPane(); }
    CMultiTitle& Title(int slot = 0) { return *area->GetFrame(slot)->GetTitle(); }

    // The cell rectangle of (column, row, width) on a pane's front picture; the stored column is the
    // controller's + 1.
    struct Cells {
        int cw, ch, pitch, spacing, mx, my;
        CRect Cell(int storedColumn, int row, int width) const {
            int left = storedColumn * cw + mx, top = row * pitch + spacing + my;
            return CRect(left, top, left + width * cw, top + ch);
        }
    };
    static Cells CellsOf(CMultiWnd& pane, int kind) {
        CDC* dc = pane.GetFrontDC();
        HGDIOBJ old = dc->SelectObject(pane.GetTextFont());
        CQvMatrix m(dc, pane.GetBold());
        dc->SelectObject(old);
        int mx = kind == 4 ? 5 : kind == 8 ? 3 : 0, my = kind == 4 ? 8 : kind == 8 ? 3 : 0;
        return {m.m_cellWidth, m.m_cellHeight, m.GetLinePitch(), m.m_lineSpacing, mx, my};
    }
    static int CountColour(CDC* dc, const CRect& r, COLORREF colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += dc->GetPixel(x, y) == colour;
        return n;
    }
    size_t Requests(uint16_t code) const {
        size_t n = 0;
        for (const Datagram& d : attached->controller.requests) n += d.header.code == code;
        return n;
    }
    std::vector<std::vector<uint8_t>> Payloads(uint16_t code) const {
        std::vector<std::vector<uint8_t>> out;
        for (const Datagram& d : attached->controller.requests)
            if (d.header.code == code) out.push_back(d.payload);
        return out;
    }
};

TEST_F(ControllerPane, FramesTextAndAttributesBecomePixels) {
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Ring(0, 2, 0, 8);
    Text(0, 2, 0, 0, "RAISED");
    Text(0, 2, 0, 1, "SUNKEN");
    Text(0, 2, 0, 2, "ABCD     EFGH      IJKL");
    Text(0, 2, 0, 4, "XXXX");
    LineColour(0, 2, 4, 215);
    Text(0, 2, 0, 5, "XXXX");
    Text(0, 2, 0, 6, "#A");
    Entries(VPX_WINAREA_FRAME_CODE, 0, 2, {{0, 0, 10, 1}, {0, 1, 10, 2}});
    Entries(VPX_WINAREA_ATTR_CODE, 0, 2,
            {{0, 2, 4, 0x01},
             {9, 2, 4, 0x04},
             {19, 2, 4, 0x08},
             {0, 3, 4, 0x09},
             {9, 3, 4, 0x11},
             {19, 3, 0, 0x01}});
    Draw(0, 0, 0x02, {0, 0, 0, 0, 0, 0, 8, 0});
    Update(0, 0x02);
    CMultiMainWnd& pane = Main();
    CDC* dc = pane.GetFrontDC();
    ASSERT_NE(dc, nullptr);
    Cells g = CellsOf(pane, 2);
    ASSERT_GT(g.cw, 0);

    // Frames: a raised one is white inside a bump edge, a sunken one 0xFFE1D7 inside a sunken edge.
    CRect raised = g.Cell(1, 0, 10), sunken = g.Cell(1, 1, 10);
    EXPECT_EQ(dc->GetPixel(raised.right, raised.top - 1), 0xFFFFFF);
    EXPECT_NE(dc->GetPixel(raised.left - 3, raised.top - 3), 0xFFFFFF);
    EXPECT_EQ(dc->GetPixel(sunken.right, sunken.top - 1), 0xFFE1D7);
    EXPECT_NE(dc->GetPixel(sunken.left - 3, sunken.top - 3), 0xFFE1D7);
    // Reverse: a 0x963228 box with white ink; underline: a dark line at the cell bottom; mark: 0xFFFF80.
    CRect reverse = g.Cell(1, 2, 4), underline = g.Cell(10, 2, 4), mark = g.Cell(20, 2, 4);
    EXPECT_EQ(dc->GetPixel(reverse.left, reverse.top - 1), 0x963228);
    EXPECT_GT(CountColour(dc, reverse, 0xFFFFFF), 0);
    EXPECT_EQ(dc->GetPixel(underline.left + 1, underline.bottom), kDark);
    EXPECT_EQ(dc->GetPixel(mark.left - 1, mark.top - 1), 0xFFFF80);
    // Bits 0 and 3 draw a mark, bits 0 and 4 only the caret (an inverted box), width 0 nothing.
    CRect markReverse = g.Cell(1, 3, 4), caret = g.Cell(10, 3, 4), none = g.Cell(20, 3, 0);
    EXPECT_EQ(dc->GetPixel(markReverse.left - 1, markReverse.top - 1), 0xFFFF80);
    EXPECT_EQ(dc->GetPixel(caret.left - 2, caret.top - 2), kInvertedBack);
    EXPECT_EQ(dc->GetPixel(caret.left + 1, caret.top), kInvertedBack);
    EXPECT_EQ(dc->GetPixel(none.left, none.top - 1), kBack);
    // Ink: index 215 black, index 0 the kind's dark default.
    EXPECT_GT(CountColour(dc, g.Cell(1, 4, 4), 0x000000), 0);
    EXPECT_EQ(CountColour(dc, g.Cell(1, 4, 4), kDark), 0);
    EXPECT_GT(CountColour(dc, g.Cell(1, 5, 4), kDark), 0);
    // A character two cells wide: its second cell stays empty and the next character follows it.
    EXPECT_EQ(CountColour(dc, g.Cell(2, 6, 1), kDark), 0);
    EXPECT_GT(CountColour(dc, g.Cell(3, 6, 1), kDark), 0);
}

TEST_F(ControllerPane, RingWalkAndEmptyRing) {
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Ring(0, 2, 58, 4);
    for (uint8_t line : {58, 59, 0, 1}) Text(0, 2, 0, line, "XXXX");
    Text(0, 2, 0, 30, "XXXX");
    Draw(0, 0, 0x02, {0, 0, 0, 0, 0, 58, 5, 0});
    Update(0, 0x02);
    Cells g = CellsOf(Main(), 2);
    for (int row = 0; row < 4; ++row)
        EXPECT_GT(CountColour(Main().GetFrontDC(), g.Cell(1, row, 4), kDark), 0) << row;
    EXPECT_EQ(CountColour(Main().GetFrontDC(), g.Cell(1, 4, 4), kDark), 0);

    // An empty ring, with bit 7 of update byte 8 clear: only the background.
    Ring(0, 2, 0, 0);
    Draw(0, 0, 0x02, {0, 0, 0, 0, 0, 58, 4, 0});
    Update(0, 0x02);
    CRect all(0, 0, Main().GetRegionRect().Width(), 4 * g.pitch);
    EXPECT_EQ(CountColour(Main().GetFrontDC(), all, kBack), all.Width() * all.Height());
}

TEST_F(ControllerPane, TitleHasTwoLooksAndFollowsTheActiveSlot) {
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Command(VPX_WINAREA_CREATE_CODE, {1});
    Ring(0, 1, 0, 3);
    Ring(0, 4, 0, 2);
    Text(0, 1, 0, 0, "XXXX");
    Entries(VPX_WINAREA_FRAME_CODE, 0, 1, {{9, 1, 4, 1}});
    Draw(0, 3, 0x07, {0, 0, 3, 0, 0, 0, 10, 0, 0, 0, 2, 0});
    Draw(1, 3, 0x02, {0, 0, 0, 0, 0, 0, 10, 0});
    Command(VPX_WINAREA_UPDATE_CODE, {2, 0, 0, 0, 0, 0x07, 0, 1, 1, 0x07, 1, 0});
    int32_t values[2] = {};
    area->GetFrame(0)->GetFrameValues(values);
    CMultiTitle& title = Title();
    // Placement: the title 3 pitches high at the content's top, the main pane below it, the sub window
    // 2 pitches + 16 pixels high at the main pane's bottom.
    CRect content = area->GetFrame(0)->GetContentRect();
    EXPECT_EQ(title.GetPanelRect(),
              CRect(content.left, content.top, content.right, content.top + 3 * values[1]));
    EXPECT_EQ(Main().GetPanelRect(),
              CRect(content.left, content.top + 3 * values[1], content.right, content.bottom));
    CRect sub = Main().GetSubWnd()->GetPanelRect();
    EXPECT_EQ(sub.Height(), 2 * values[1] + 16);
    EXPECT_EQ(sub.bottom, Main().GetPanelRect().Height());
    EXPECT_TRUE(Main().GetSubWnd()->IsWindowVisible());

    // Each look on its own colour, white ink (index 0) and frames filled with the look's colour.
    Cells g = CellsOf(title, 1);
    for (auto [look, colour] : {std::pair{0, 0xFF8080u}, std::pair{1, 0x963228u}}) {
        CDC* dc = title.GetLookDC(look);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(dc->GetPixel(title.GetPanelRect().Width() - 2, 1), colour) << look;
        EXPECT_GT(CountColour(dc, g.Cell(1, 0, 4), 0xFFFFFF), 0) << look;
        CRect frame = g.Cell(10, 1, 4);
        EXPECT_EQ(dc->GetPixel(frame.right, frame.top - 1), colour) << look;
    }
    // The active slot's title shows the active look; 0x5A switches it without a new drawing.
    EXPECT_EQ(title.GetFrontDC(), title.GetLookDC(1));
    Command(VPX_WINAREA_ACTIVE_CODE, {1, 1, 0, 0});
    EXPECT_EQ(title.GetFrontDC(), title.GetLookDC(0));
    EXPECT_EQ(Title(1).GetFrontDC(), Title(1).GetLookDC(1));
    EXPECT_TRUE(area->GetFrame(1)->IsActiveLook());
}

TEST_F(ControllerPane, SubWindowBorderOnlyInModeNine) {
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Ring(0, 4, 0, 2);
    Draw(0, 0, 0x06, {0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 2, 0});
    Update(0, 0x06);
    CMultiSubWnd& sub = *Main().GetSubWnd();
    ASSERT_TRUE(sub.IsWindowVisible());
    const int h = sub.GetPanelRect().Height();
    auto leftEdge = [&](uint8_t mode) {
        area->GetFrame(0)->SetOperationModeByte(mode);
        sub.Invalidate();
        sub.UpdateWindow();
        MemoryCanvas shot(16, h);
        HDC window = ::GetDC(sub);
        ::BitBlt(shot.dc()->GetSafeHdc(), 0, 0, 16, h, window, 0, 0, SRCCOPY);
        ::ReleaseDC(sub, window);
        return shot.At(3, h / 2);
    };
    EXPECT_EQ(leftEdge(9), 0xFF5A46);
    EXPECT_EQ(leftEdge(1), kBack);
}

TEST_F(ControllerPane, BlinkTickInvertsAndMarksTheCaret) {
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Ring(0, 2, 0, 4);
    Text(0, 2, 0, 0, "ABCD      EFGH");
    Entries(VPX_WINAREA_ATTR_CODE, 0, 2, {{0, 0, 4, 0x02}, {10, 0, 4, 0x12}});
    Draw(0, 0, 0x02, {0, 0, 0, 0, 0, 0, 4, 0});
    Update(0, 0x02);
    CMultiMainWnd& pane = Main();
    ASSERT_NE(pane.GetBlinkTimer(), 0u);
    EXPECT_EQ(pane.ShownBlinkCount(), 2u);
    Cells g = CellsOf(pane, 2);
    CRect blink = g.Cell(1, 0, 4), atCaret = g.Cell(11, 0, 4);
    pane.SendMessage(WM_TIMER, pane.GetBlinkTimer(), 0);
    CDC* dc = pane.GetFrontDC();
    // The first tick: light text on the dark fill; the item at the caret is inverted instead.
    EXPECT_EQ(dc->GetPixel(blink.left - 1, blink.top), kDark);
    EXPECT_GT(CountColour(dc, blink, kBack), 0);
    EXPECT_EQ(dc->GetPixel(atCaret.left - 1, atCaret.top), kInvertedBack);
    pane.SendMessage(WM_TIMER, pane.GetBlinkTimer(), 0);
    EXPECT_EQ(dc->GetPixel(blink.left - 1, blink.top), kBack);
}

TEST_F(ControllerPane, TapAndDragReachTheController) {
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Ring(0, 2, 0, 40, 80);
    for (uint8_t line = 0; line < 40; ++line) Text(0, 2, 0, line, "LINE OF THE RING");
    Draw(0, 0, 0x02, {0, 0, 0, 0, 0, 0, 10, 0});
    Update(0, 0x02);
    CMultiMainWnd& pane = Main();
    Cells g = CellsOf(pane, 2);
    auto at = [&](int x, int y) { return MAKELPARAM(x, y); };
    auto screen = [&](int x, int y) {
        POINT p{x, y};
        ::ClientToScreen(pane, &p);
        return p;
    };

    // A tap: the cell under the point, one column less as the grid counts.
    const int x = 5 * g.cw + 2, y = 3 * g.pitch + 4;
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
    POINT up = screen(x, y);
    area->OnTouchUp(up.x, up.y, 1);
    ASSERT_EQ(Requests(REQ_TOUCH_CELL), 1u);
    EXPECT_EQ(Payloads(REQ_TOUCH_CELL)[0], (std::vector<uint8_t>{0, 2, 4, 0, 3, 0, 0, 0}));

    // Bit 2 of update byte 8 suppresses the tap.
    Command(VPX_UPDATE_PRM_CODE, {0x04, 0, 0, 0, 0, 0});
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
    area->OnTouchUp(up.x, up.y, 1);
    EXPECT_EQ(Requests(REQ_TOUCH_CELL), 1u);
    Command(VPX_UPDATE_PRM_CODE, {0, 0, 0, 0, 0, 0});

    // A drag up by three lines scrolls the picture under the finger, and the release asks for it.
    const int y2 = y - 3 * g.pitch;
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(x, y + 40));
    pane.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(x, y2 + 40));
    EXPECT_EQ(area->GetFrame(0)->GetTouchMode(), 1);
    CPoint origin = area->GetFrame(0)->GetKindOrigin(2);
    pane.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(x, y2 + 20));
    EXPECT_GT(area->GetFrame(0)->GetKindOrigin(2).y, origin.y);
    POINT release = screen(x, y2 + 40);
    area->OnTouchUp(release.x, release.y, 1);
    ASSERT_EQ(Requests(REQ_TOUCH_SCROLL), 1u);
    EXPECT_EQ(Payloads(REQ_TOUCH_SCROLL)[0], (std::vector<uint8_t>{0, 2, 0, 0, 0xFD, 0xFF, 0, 0}));
    EXPECT_EQ(area->GetFrame(0)->GetTouchMode(), 0);
    EXPECT_FALSE(IsTouchGestureActive(CurrentTouchGesture()));

    // A drag that ends within its cell sends nothing.
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
    pane.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(x, y + 40));
    POINT back = screen(x, y);
    area->OnTouchUp(back.x, back.y, 1);
    EXPECT_EQ(Requests(REQ_TOUCH_SCROLL), 1u);
    EXPECT_EQ(Requests(REQ_TOUCH_CELL), 1u);
}

TEST_F(ControllerPane, EnterAndEscReachTheAreaOnce) {
    std::vector<uint8_t> buttons = Record(
        QV_BTN_INFO_DATA_CODE, {2, 0, 0, 0,  44, 0,   'O', 'K', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0, 1, 0, 45, 0,  'N', 'O', 0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    area->SetButtonInfo(buttons.data());
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Draw(0, 0, 0x02, {0, 0, 0, 0, 0, 0, 4, 0});
    Update(0, 0x02);
    HWND pane = Main();
    const struct {
        const char* name;
        WPARAM key;
        bool repeat;
        int lamp; // -1: none lit
        int armed;
    } cases[] = {
        {"Enter", VK_RETURN, false, -1, 1},
        {"an auto-repeated Enter", VK_RETURN, true, -1, 0},
        {"Enter under lamp 7", VK_RETURN, false, 7, 0},
        {"Enter under lamp 10", VK_RETURN, false, 10, 0},
        {"Enter under lamp 11", VK_RETURN, false, 11, 0},
        {"Esc under lamp 7", VK_ESCAPE, false, 7, 1},
        {"an auto-repeated Esc", VK_ESCAPE, true, -1, 0},
    };
    for (const auto& c : cases) {
        DecodeLampBits(0, 0);
        if (c.lamp >= 0) LightLamp(c.lamp);
        ::SendMessageW(pane, WM_KEYDOWN, c.key, c.repeat ? 0x40000000 : 0);
        EXPECT_EQ(area->IsEnterArmed(), c.armed) << c.name;
        layout.codes.clear();
        ::SendMessageW(pane, WM_KEYUP, c.key, 0xC0000000);
        PumpPlain();
        // Key-ups always go up; they send the button's code once when the press armed it.
        EXPECT_EQ(layout.codes.size(), static_cast<size_t>(c.armed)) << c.name;
        EXPECT_EQ(area->IsEnterArmed(), 0) << c.name;
    }
}

TEST_F(ControllerPane, TabUpAndDownWhileKeyNineIsHeld) {
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Draw(0, 0, 0x02, {0, 0, 0, 0, 0, 0, 4, 0});
    Update(0, 0x02);
    CMultiMainWnd& pane = Main();
    auto key = [&](UINT message, WPARAM vk) {
        MSG msg{pane, message, vk, 0, 0, {}};
        return pane.PreTranslateMessage(&msg);
    };
    EXPECT_FALSE(key(WM_KEYDOWN, VK_DOWN));
    theApp.SetKeyHeld(9, 1);
    EXPECT_TRUE(key(WM_KEYDOWN, VK_UP));
    EXPECT_TRUE(key(WM_KEYDOWN, VK_DOWN));
    EXPECT_TRUE(key(WM_KEYUP, VK_UP));
    EXPECT_EQ(area->IsTabHeld(), 1);
    // Releasing key 9 gives the slot back: the key is released and the Tab flag cleared.
    EXPECT_TRUE(key(WM_KEYUP, VK_TAB));
    EXPECT_EQ(theApp.IsKeyHeld(9), 0);
    EXPECT_EQ(area->IsTabHeld(), 0);
    EXPECT_FALSE(key(WM_KEYUP, VK_TAB));
    EXPECT_FALSE(key(WM_KEYUP, VK_DOWN));
}

TEST_F(ControllerPane, FocusStateSendsTheCursorReport) {
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Draw(0, 0, 0x02, {0, 0, 0, 0, 0, 0, 4, 0});
    Update(0, 0x02);
    CMultiMainWnd& pane = Main();
    CMultiFrame& frame = *area->GetFrame(0);
    EXPECT_EQ(pane.SetFocusState(1, 0x100), 0);
    EXPECT_EQ(Requests(REQ_CODE_23), 1u);
    frame.SetMode(6, 3);
    EXPECT_EQ(pane.SetFocusState(1, 0x200), 0);
    EXPECT_EQ(Payloads(REQ_AREA_CURSOR), (std::vector<std::vector<uint8_t>>{{6, 0, 3, 0}}));
    theApp.SetReducedMenu(1);
    pane.SetFocusState(1, 0x200);
    EXPECT_EQ(Payloads(REQ_CODE_25), (std::vector<std::vector<uint8_t>>{{6, 0, 0, 0}}));
    theApp.SetReducedMenu(0);
    // Leaving: a part selection is dropped (result 1), else the controller hears request 24.
    EXPECT_EQ(pane.SetFocusState(0, 0x200), 1);
    EXPECT_EQ((std::pair{frame.GetRequestedMode(), frame.GetOperationMode()}),
              (std::pair<uint8_t, uint8_t>{255, 255}));
    EXPECT_EQ(pane.SetFocusState(0, 0), 0);
    EXPECT_EQ(Requests(REQ_CODE_24), 1u);
}

TEST_F(ControllerPane, PanesGoAwayWithoutLeavingGdiObjects) {
    auto cycle = [&] {
        Command(VPX_WINAREA_CREATE_CODE, {0});
        Ring(0, 2, 0, 4);
        Text(0, 2, 0, 0, "ABCD");
        Entries(VPX_WINAREA_ATTR_CODE, 0, 2, {{0, 0, 4, 0x02}});
        Draw(0, 0, 0x07, {0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 2, 0});
        Update(0, 0x07);
        Command(VPX_WINAREA_DELETE_CODE, {0});
        EXPECT_EQ(area->GetFrame(0)->GetMainPane(), nullptr);
    };
    cycle();
    const DWORD gdi = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD user = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    cycle();
    cycle();
    EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), gdi);
    EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS), user);
}

TEST_F(ControllerPane, BoldSlotsCaretAndOversizedLineCounts) {
    // A bold slot's caret box lies on the bold font's cells.
    area->SetSlotFont(0, 2, 1);
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Ring(0, 2, 0, 4);
    Entries(VPX_WINAREA_ATTR_CODE, 0, 2, {{9, 1, 10, 0x11}});
    // A title count of 255 counts as the title's 3 lines.
    Draw(0, 0, 0x03, {0, 0, 255, 0, 0, 0, 4, 0});
    Update(0, 0x03);
    CMultiMainWnd& pane = Main();
    ASSERT_EQ(pane.GetBold(), 1);
    Cells g = CellsOf(pane, 2);
    CRect caret = g.Cell(10, 1, 10);
    CDC* dc = pane.GetFrontDC();
    EXPECT_EQ(dc->GetPixel(caret.right + 2, caret.top), kInvertedBack);
    EXPECT_EQ(dc->GetPixel(caret.right + 4, caret.top), kBack);
    int32_t values[2] = {};
    area->GetFrame(0)->GetFrameValues(values);
    EXPECT_EQ(Title().GetPanelRect().Height(), 3 * values[1]);
}

// Value entry over a pane's caret field: a numeric request (data type 6, five characters) for a screen,
// with or without the keypad, and its end record.
class PaneEntry : public ControllerPane {
protected:
    void Request(uint16_t screenCode, uint16_t option) {
        std::vector<uint8_t> data(224, 0);
        auto put = [&](size_t offset, uint64_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) data[offset - 8 + i] = static_cast<uint8_t>(value >> (8 * i));
        };
        put(10, screenCode, 2);
        put(14, 6, 2);
        put(16, option, 2);
        put(24, 1, 4);
        double maximum = 99999.0;
        uint64_t bits = 0;
        std::memcpy(&bits, &maximum, sizeof bits);
        put(36, bits, 8);
        put(44, 5, 4);
        std::vector<uint8_t> r = Record(QV_VALUE_CTRL_DATA_CODE, data);
        area->SetInputRequest(2, r.data(), QV_VALUE_CTRL_DATA_CODE);
        area->StartInput();
        PumpPlain();
    }
    void End() {
        std::vector<uint8_t> r = Record(QV_VALUE_END_DATA_CODE, {0, 0});
        area->OnInputEnd(r.data(), QV_VALUE_END_DATA_CODE);
        area->EndInput(0);
        PumpPlain();
    }
    // The caret field of a pane as its caret measures it, in screen coordinates.
    static CRect FieldOnScreen(CMultiWnd& pane) {
        CClientDC dc(&pane);
        HGDIOBJ old = dc.SelectObject(pane.GetTextFont());
        RECT box{};
        CCaret* caret = pane.GetCaret(0);
        caret->GetCaretRect(&dc, caret->GetPos(), pane.GetTextFont(), &box, 1, 0, pane.GetBold());
        dc.SelectObject(old);
        CRect r(box);
        pane.ClientToScreen(&r);
        return r;
    }
};

TEST_F(PaneEntry, KeypadMakesRoomAndReportsItsState) {
    // A slot low on the screen, so that the keypad (311 pixels below the layout window's top) covers
    // the field on the main pane's third line.
    area->SetAreaGeometry(119, 240, 521, 198);
    area->UpdateLayout();
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Ring(0, 2, 0, 3);
    Text(0, 2, 0, 2, " 0002 TIMER T=1.00");
    Entries(VPX_WINAREA_ATTR_CODE, 0, 2, {{14, 2, 4, 0x11}});
    const struct {
        uint8_t titleLines;
        int keypadTop;
        int gap; // between the moved field's bottom and the keypad's top
    } cases[] = {
        {2, 311, 10},
        // A three-line title over at most three main lines: the keypad steps down and the field ends on it.
        {3, 317, 0},
    };
    for (const auto& c : cases) {
        Ring(0, 1, 0, c.titleLines);
        Draw(0, 0, 0x03, {0, 0, c.titleLines, 0, 0, 0, 3, 0});
        Update(0, 0x03, 0, 1);
        CMultiMainWnd& pane = Main();
        CRect before;
        pane.GetWindowRect(&before);
        ASSERT_GT(FieldOnScreen(pane).bottom, 311) << int(c.titleLines);
        layout.keypadStates.clear();
        Request(0, 0);
        ASSERT_TRUE(pane.IsKeypadOpen()) << int(c.titleLines);
        CRect pad;
        pane.GetKeypad()->GetWindowRect(&pad);
        EXPECT_EQ(pad.top, c.keypadTop) << int(c.titleLines);
        EXPECT_EQ(pad.top - FieldOnScreen(pane).bottom, c.gap) << int(c.titleLines);
        EXPECT_EQ(layout.keypadStates, std::vector<WPARAM>{1}) << int(c.titleLines);
        End();
        EXPECT_FALSE(pane.IsKeypadOpen());
        CRect after;
        pane.GetWindowRect(&after);
        EXPECT_EQ(after, before) << int(c.titleLines);
        EXPECT_EQ(layout.keypadStates, (std::vector<WPARAM>{1, 0})) << int(c.titleLines);
    }
}

// The job and sub window screens enter in their companion's caret field; a job screen without its buffer
// in the main pane's.
TEST_F(PaneEntry, CompanionScreensEditTheirCompanionsField) {
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Ring(0, 2, 0, 4);
    Ring(0, 4, 0, 2);
    Ring(0, 8, 0, 2);
    Text(0, 2, 0, 1, " 0001 TIMER T=1.00");
    Entries(VPX_WINAREA_ATTR_CODE, 0, 2, {{14, 1, 4, 0x11}});
    Text(0, 4, 0, 1, "  VJ=25.00");
    Entries(VPX_WINAREA_ATTR_CODE, 0, 4, {{5, 1, 5, 0x11}});
    Text(0, 8, 0, 1, "  V=138.0");
    Entries(VPX_WINAREA_ATTR_CODE, 0, 8, {{4, 1, 5, 0x11}});
    Draw(0, 0, 0x0E, {0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 2, 0});
    Update(0, 0x0E, 0, 1);
    CMultiMainWnd& pane = Main();
    ASSERT_TRUE(pane.GetSubWnd() && pane.GetSubWnd()->IsWindowVisible());
    ASSERT_TRUE(pane.GetJobInputBuff() && pane.GetJobInputBuff()->IsWindowVisible());
    const struct {
        uint16_t screenCode;
        CMultiWnd* plane; // null: the job input buffer is destroyed first
        const char16_t* text;
    } cases[] = {
        {84, pane.GetSubWnd(), u"25.00"},
        {635, pane.GetSubWnd(), u"25.00"},
        {229, pane.GetJobInputBuff(), u"138.0"},
        {120, pane.GetJobInputBuff(), u"138.0"},
        {12, &pane, u"1.00"},
        {229, nullptr, u"1.00"},
    };
    for (const auto& c : cases) {
        if (!c.plane) pane.DestroyJobInputBuff();
        Request(c.screenCode, 1);
        CInputEdit* edit = pane.GetValueEdit();
        ASSERT_TRUE(edit && edit->m_hWnd) << c.screenCode;
        EXPECT_EQ(edit->GetText(), c.text) << c.screenCode;
        CRect placed, overlap;
        edit->GetWindowRect(&placed);
        EXPECT_TRUE(overlap.IntersectRect(placed, FieldOnScreen(c.plane ? *c.plane : pane))) << c.screenCode;
        End();
        EXPECT_FALSE(edit->m_hWnd) << c.screenCode;
    }
}

TEST_F(PaneEntry, OpenListFollowsAFontChange) {
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Ring(0, 2, 0, 4);
    Text(0, 2, 0, 1, " 0001 SPEED FAST");
    Entries(VPX_WINAREA_ATTR_CODE, 0, 2, {{12, 1, 4, 0x11}});
    Draw(0, 0, 0x02, {0, 0, 0, 0, 0, 0, 4, 0});
    Update(0, 0x02, 0, 1);
    std::vector<uint8_t> data = {3, 0, 0, 0};
    for (const char* item : {"SLOW", "MEDIUM", "FAST"}) {
        std::string text(item);
        text.resize(44, '\0');
        data.insert(data.end(), text.begin(), text.end());
    }
    std::vector<uint8_t> r = Record(QV_SDIALOG_DATA_CODE, data);
    area->SetInputRequest(3, r.data(), QV_SDIALOG_DATA_CODE);
    area->StartInput();
    PumpPlain();
    CInputList* list = Main().GetListDialog();
    ASSERT_TRUE(list && list->m_hWnd);
    CRect before;
    list->GetWindowRect(&before);
    const LRESULT oldFont = list->List().SendMessage(WM_GETFONT);

    // The largest size class: the next drawing rebuilds the pane's fonts and the open list follows them.
    area->SetSlotFont(0, 0, 0);
    Draw(0, 0, 0x02, {0, 0, 0, 0, 0, 0, 4, 0});
    Update(0, 0x02);
    ASSERT_TRUE(list->m_hWnd);
    CRect after;
    list->GetWindowRect(&after);
    EXPECT_NE(list->List().SendMessage(WM_GETFONT), oldFont);
    EXPECT_GT(after.Width(), before.Width());
    EXPECT_EQ(list->List().GetCount(), 3);
}

// A controller-defined dialog stands over an open list as the second request: it takes the focus from the
// list, its button answers through the pane as type 10, and its end leaves the list and its type open.
TEST_F(PaneEntry, UserDialogOverAListEndsAloneAndAnswersAsTypeTen) {
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Ring(0, 2, 0, 4);
    Draw(0, 0, 0x02, {0, 0, 0, 0, 0, 0, 4, 0});
    Update(0, 0x02, 0, 1);
    std::vector<uint8_t> items = {2, 0, 0, 0};
    items.resize(4 + 2 * 44, 'A');
    std::vector<uint8_t> list = Record(QV_SDIALOG_DATA_CODE, items);
    area->SetInputRequest(3, list.data(), QV_SDIALOG_DATA_CODE);
    area->StartInput();
    // One line and one button (heads: kind, column, row), then their 36-byte texts.
    std::vector<uint8_t> heads = {2, 0, 1, 0, 0, 2, 2, 1};
    heads.resize(32, 0);
    for (const char* text : {"SAVE?", "YES"}) {
        std::string field(text);
        field.resize(36, '\0');
        heads.insert(heads.end(), field.begin(), field.end());
    }
    std::vector<uint8_t> dialog = Record(QV_USER_DIALOG_DATA_CODE, heads);
    area->SetInputRequest(10, dialog.data(), QV_USER_DIALOG_DATA_CODE);
    area->StartInput();
    PumpPlain();
    CMultiMainWnd& pane = Main();
    CUserDialog* user = pane.GetUserDialog();
    ASSERT_TRUE(user && user->m_hWnd);
    ASSERT_TRUE(pane.GetListDialog()->m_hWnd);
    EXPECT_EQ(pane.GetInputType(), 10);
    HWND yes = ::GetDlgItem(user->m_hWnd, IDC_USER_BUTTON1);
    EXPECT_TRUE(::IsWindowVisible(yes));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(user->m_hWnd, IDC_USER_BUTTON1 + 1)));
    ::SetFocus(nullptr);
    EXPECT_EQ(pane.FocusOpenInput(), 1);
    EXPECT_EQ(::GetFocus(), yes) << "the list took the focus over the dialog";

    ::SendMessageW(yes, BM_CLICK, 0, 0);
    PumpPlain();
    ASSERT_EQ(layout.results.size(), 1u);
    EXPECT_EQ(layout.results[0].inputType, 10);
    EXPECT_EQ(layout.results[0].value, 1);

    std::vector<uint8_t> end = Record(QV_USER_DIALOG_END_DATA_CODE, {0, 0});
    area->OnInputEnd(end.data(), QV_USER_DIALOG_END_DATA_CODE);
    EXPECT_EQ(area->EndInput(0), 0) << "the list is still open";
    EXPECT_FALSE(user->m_hWnd);
    EXPECT_TRUE(pane.GetListDialog()->m_hWnd);
    EXPECT_EQ(pane.GetInputType(), 3);
}

TEST(InputResultText, NumbersAreCutWholeAndTextsReadWithinTheirField) {
    uint8_t block[408];
    std::memset(block, 0xEE, sizeof block);
    const std::wstring digits = L"1234567890123456789012345";
    std::memcpy(block + 8, digits.c_str(), (digits.size() + 1) * 2);
    CMultiWnd::ConvertInputResult(block, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 276), 25),
              std::string("123456789012345678901234") + '\0');
    EXPECT_EQ(block[301], 0xEE);
    int32_t type = 0;
    std::memcpy(&type, block, 4);
    EXPECT_EQ(type, 2);

    // A text of 132 characters without terminator: exactly those characters, the value field untouched.
    for (int i = 0; i < 132; ++i) block[8 + 2 * i] = 'A', block[9 + 2 * i] = 0;
    block[272] = 0x55;
    block[274] = block[275] = 0;
    CMultiWnd::ConvertInputResult(block, 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 276), 132), std::string(132, 'A'));
    EXPECT_EQ(block[272], 0x55);
    // Cancelled: 132 zero bytes.
    block[274] = 1;
    CMultiWnd::ConvertInputResult(block, 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 276), 132), std::string(132, '\0'));
}

} // namespace
