// The message line, the message list, the status strip and the error dialog as windows under Wine:
// their properties, pixels read back from their images and windows, timers, list rows and keys.
#include "VpxMain/messagearea/CErrorDlg.h"
#include "VpxMain/messagearea/CMessageArea.h"
#include "VpxMain/messagearea/CQvMsgMultiPanel.h"
#include "VpxMain/messagearea/CQvMsgSinglePanel.h"
#include "VpxMain/messagearea/CQvStatusAreaPanel.h"
#include "VpxMain/messagearea/CStatusArea.h"
#include "VpxMain/messagearea/portable/StatusTables.h"
#include "tests/support/MessagePump.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Only the message lock keeps a value; the other setters do nothing and their getters answer 0.
// The single instance is shared by the tests, so the fixture resets the lock before each one.
class TestApp : public IPendantApp {
public:
    int lock = 0;
    int IsKeyHeld(int) const override { return 0; }
    void SetKeyHeld(int, int) override {}
    void ExitProgram() override {}
    void SetMessageLock(int value) override { lock = value; }
    int GetMessageLock() const override { return lock; }
    void SetErrorDialogShown(int) override {}
    int IsErrorDialogShown() const override { return 0; }
    void SetReducedMenu(int) override {}
    int IsReducedMenu() const override { return 0; }
    void SetPanelPressed(int) override {}
    int IsPanelPressed() const override { return 0; }
} g_app;

// The layout window as the areas see it: a 640 by 480 window that answers the focus question and
// records what is posted to it.
class Owner : public CWnd {
public:
    LRESULT focusAnswer = -1;
    std::vector<std::pair<UINT, WPARAM>> received;
    using CWnd::Create;
    // A popup without a frame at the screen's origin has a client area equal to its window, so the
    // screen coordinates from GetWindowRect are also positions inside the owner. The using line
    // above keeps the base class's Create overloads visible, which this one would hide.
    bool Create() {
        return CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Messages from WM_APP up are recorded in order of arrival and go no further; the rest get
        // the normal handling. The recorded pair leaves out lParam.
        if (message >= WM_APP) {
            received.emplace_back(message, wParam);
            return message == WM_PP_MESSAGE_AREA ? focusAnswer : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The window's pixels, read back with a BitBlt of its client area.
std::vector<COLORREF> Capture(CWnd& wnd, int& width, int& height) {
    CRect r;
    wnd.GetClientRect(&r);
    width = r.Width();
    height = r.Height();
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    // A negative height makes the bitmap run from the top down, so its first row in memory is the
    // top one.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    // This copies what is on the window now and does not paint it. Callers have to bring the
    // window up to date first, with UpdateWindow, RedrawWindow or a pump.
    HDC window = GetDC(wnd.m_hWnd);
    BitBlt(mem, 0, 0, width, height, window, 0, 0, SRCCOPY);
    ReleaseDC(wnd.m_hWnd, window);
    std::vector<COLORREF> out(static_cast<size_t>(width * height));
    // Pixels are stored row by row, so (x, y) is at y * width + x. GetPixel gives a COLORREF with
    // blue in the high byte: 0xC87828 is blue C8, green 78, red 28.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out[static_cast<size_t>(y * width + x)] = GetPixel(mem, x, y);
    // The old bitmap goes back first, because a bitmap must not be deleted while it is selected
    // into a device context.
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return out;
}

// Each test gets a fresh owner and message area. The application object is registered before
// either exists and unregistered after both are gone.
struct MessageArea : ::testing::Test {
    Owner owner;
    std::unique_ptr<CMessageArea> area;

    void SetUp() override {
        RegisterPendantApp(&g_app);
        g_app.lock = 0;
        ASSERT_TRUE(owner.Create());
        area = std::make_unique<CMessageArea>(&owner, 640, 480);
        area->InitPanels();
        // 503 is the icon that LineShowsIconsTextAndHighlightedCells later looks for as the mark
        // for more messages.
        area->SetProperty(202, 503);
        area->RecalcLayout();
        area->ShowArea();
    }
    void TearDown() override {
        // The area was built on a pointer to the owner, so it goes while the owner's window still
        // exists.
        area.reset();
        owner.DestroyWindow();
        RegisterPendantApp(nullptr);
    }
    // Replaces all messages with the ones given, under keys 0, 1, 2 and so on, so a key equals the
    // message's place. Every message gets the same highlight data. On return the line has been
    // painted and the waiting messages handled, so pixels and state can be read.
    void Show(const std::vector<std::pair<std::wstring, int>>& messages, const uint8_t* data = nullptr,
              int length = 0) {
        area->RemoveAllMessages();
        int key = 0;
        for (const auto& [text, icon] : messages) {
            area->AddMessage(text.c_str(), icon, 1001, key);
            // SetMessageData finds its message by key, so the message has to be added first.
            if (data) area->SetMessageData(data, key, length);
            ++key;
        }
        // Added messages do not count until this call, as PropertiesAndPlacement checks with
        // property 109.
        area->UpdateMessages();
        area->SetProperty(110, 0);
        area->SinglePanel()->UpdateWindow();
        PumpPlain();
    }
};

TEST_F(MessageArea, PropertiesAndPlacement) {
    // Property 201 reads back a thousand times the value set, with 10000 as the top: 3 gives 3000,
    // but 15 gives 10000 and not 15000. Properties 302 and 999 do not keep what is set and read 0.
    struct Case {
        int id;
        int32_t set;
        int32_t read;
    } cases[] = {{201, 15, 10000}, {201, 3, 3000}, {201, 0, 0},     {108, 0x123456, 0x123456},
                 {203, 5, 5},      {302, 9, 0},    {316, 530, 530}, {999, 1, 0}};
    for (const Case& c : cases) {
        area->SetProperty(c.id, c.set);
        EXPECT_EQ(area->GetProperty(c.id), c.read) << c.id;
    }
    // Placement reads the frame colour back as the background.
    area->RecalcLayout();
    // The loop above left 0x123456 in this property, so the grey can only come from RecalcLayout.
    EXPECT_EQ(area->GetProperty(108), 0xA0A0A0);
    CRect line, list;
    area->SinglePanel()->GetWindowRect(&line);
    area->MultiPanel()->GetWindowRect(&list);
    // The line is 400 by 42 in the owner's lower right corner. The list ends at the same bottom
    // edge, is 146 high and reaches 20 pixels past the owner's right side.
    EXPECT_EQ(line, CRect(240, 438, 640, 480));
    EXPECT_EQ(list, CRect(0, 334, 660, 480));

    EXPECT_EQ(area->GetProperty(109), 0);
    area->AddMessage(L"late", 500, 1001, 0);
    EXPECT_EQ(area->GetProperty(109), 0) << "a message before the update is not counted";
    area->UpdateMessages();
    EXPECT_EQ(area->GetProperty(109), 1);
}

TEST_F(MessageArea, LineShowsIconsTextAndHighlightedCells) {
    // With more than one message the mark takes the place at 5, and icon and text both move 40 to
    // the right: 5 becomes 45 and 45 becomes 85.
    struct Case {
        const char* name;
        int messages;
        int markX; // x of the more-messages mark, -1 none
        int iconX; // x of the message's icon
        int textLeft;
    } cases[] = {{"one", 1, -1, 5, 45}, {"two", 2, 5, 45, 85}};
    for (const Case& c : cases) {
        // Only the first byte is set, so only the A of ALARM is highlighted.
        uint8_t data[4] = {1, 0, 0, 0};
        std::vector<std::pair<std::wstring, int>> messages;
        for (int i = 0; i < c.messages; ++i) messages.push_back({L"ALARM", 500});
        Show(messages, data, 4);
        CDC* images = area->SinglePanel()->Images();
        ASSERT_TRUE(images) << c.name;
        // Icon 500 is a blue tile, the mark 503 a grey one; a pixel below their numbers.
        EXPECT_EQ(images->GetPixel(c.iconX + 3, 5 + 27), 0xC87828u) << c.name;
        if (c.markX >= 0) EXPECT_EQ(images->GetPixel(c.markX + 3, 5 + 27), 0x5A5A5Au) << c.name;
        EXPECT_EQ(area->SinglePanel()->TextLeft(), c.textLeft) << c.name;

        int w = 0, h = 0;
        std::vector<COLORREF> pixels = Capture(*area->SinglePanel(), w, h);
        ASSERT_EQ(w, 400);
        // The first character is highlighted: its cell is filled with the mark colour, right where
        // the text starts; nothing of the text stands left of it.
        int firstMark = -1;
        // The columns are searched from left to right, so the first hit is the leftmost
        // highlighted pixel. The break leaves only the inner loop; the test on firstMark ends the
        // outer one. The top and bottom four rows are left out.
        for (int x = 0; x < w && firstMark < 0; ++x)
            for (int y = 4; y < h - 4; ++y)
                if (pixels[static_cast<size_t>(y * w + x)] == 0x963228) {
                    firstMark = x;
                    break;
                }
        EXPECT_EQ(firstMark, c.textLeft) << c.name;
    }
}

TEST_F(MessageArea, LongTextsScrollAndTheLineTurns) {
    Show({{std::wstring(120, L'W'), 500}});
    EXPECT_TRUE(area->SinglePanel()->IsScrolling());
    // The offset moves while messages are pumped. The wait can also end without reaching 20, so
    // the check after it decides.
    PumpPlainUntil([&] { return area->SinglePanel()->ScrollOffset() >= 20; }, 5000);
    EXPECT_GE(area->SinglePanel()->ScrollOffset(), 20);
    Show({{L"short", 500}});
    EXPECT_FALSE(area->SinglePanel()->IsScrolling());

    // Stored as 1000, see PropertiesAndPlacement. It is set before Show so that the next messages
    // already use it.
    area->SetProperty(201, 1);
    Show({{L"one", 500}});
    EXPECT_FALSE(area->SinglePanel()->IsRotating()) << "one message never turns";
    Show({{L"one", 500}, {L"two", 500}, {L"three", 500}});
    EXPECT_TRUE(area->SinglePanel()->IsRotating());
    // The wait ends at the first change of position, so the index 1 checked next shows that a turn
    // goes one message on.
    PumpPlainUntil([&] { return area->MessageList().CurrentIndex() != 0; }, 5000);
    EXPECT_EQ(area->MessageList().CurrentIndex(), 1);
    // The lock is in place before the messages come in. SetUp clears it again for the next test.
    g_app.lock = 1;
    Show({{L"one", 500}, {L"two", 500}});
    EXPECT_FALSE(area->SinglePanel()->IsRotating()) << "no turning under the message lock";
}

TEST_F(MessageArea, FirstClickAsksForTheFocusSecondOpensTheList) {
    Show({{L"one", 500}, {L"two", 500}, {L"three", 500}});
    CQvMsgSinglePanel& line = *area->SinglePanel();
    // SendMessage returns only after the click has been handled, so the checks can follow without
    // a pump.
    line.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_FALSE(area->MultiPanel()->IsWindowVisible());
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0], std::make_pair(UINT{WM_PP_MESSAGE_AREA}, WPARAM{PP_CMD_FOCUS}));
    // The owner only records the request and answers -1, so the test itself gives the area the
    // focus. The same click now opens the list.
    area->Activate(1);
    line.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_TRUE(area->MultiPanel()->IsWindowVisible());
    area->MultiPanel()->UpdateWindow();
    PumpPlain();
    EXPECT_EQ(std::wstring(area->MultiPanel()->Counter().GetWindowText()), L"1 / 3");

    // Down, Down, Esc in the list: the line shows message 3.
    CQvMsgMultiListPanel& list = area->MultiPanel()->ListPanel();
    // The list opens on message 1, row 0. Two presses reach row 2 and the third has nowhere to go.
    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(list.GetSelection(), 2) << "Down on the last message stays";
    list.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    PumpPlain();
    EXPECT_FALSE(area->MultiPanel()->IsWindowVisible());
    // Keys start at 0, so key 2 is the third message: the choice made in the list has been carried
    // over to the shared message list.
    EXPECT_EQ(area->MessageList().GetCurrent()->key, 2);
    EXPECT_TRUE(line.IsFocusLook());
}

TEST_F(MessageArea, ListRowsAndTheirNumbers) {
    Show({{L"one", 500}, {L"two", 500}});
    CQvMsgMultiListPanel& list = area->MultiPanel()->ListPanel();
    // Two messages still make three rows. The filler row has the height of a one-line row and -1
    // as its message.
    ASSERT_EQ(list.RowTable().size(), 3u);
    for (const auto& row : list.RowTable()) EXPECT_EQ(row.height, 38);
    EXPECT_EQ(list.RowTable()[2].message, -1);
    // A click on the empty third row selects the last message.
    list.SendMessage(WM_PP_BUTTON_CLICK, 1002, 1002);
    EXPECT_EQ(list.GetSelection(), 1);
    // The selection is at 1: the first click takes it to 0 and the second leaves it there.
    list.SendMessage(WM_PP_BUTTON_CLICK, CQvMsgMultiListPanel::kUpId, 0);
    list.SendMessage(WM_PP_BUTTON_CLICK, CQvMsgMultiListPanel::kUpId, 0);
    EXPECT_EQ(list.GetSelection(), 0) << "Up on the first message stays";

    // A long message takes as many lines as its width asks for.
    Show({{std::wstring(200, L'M'), 500}, {L"two", 500}});
    EXPECT_GT(list.RowTable()[0].height, 38);

    std::vector<std::pair<std::wstring, int>> many;
    for (int i = 0; i < 255; ++i) many.push_back({L"x", 504});
    Show(many);
    EXPECT_EQ(list.RowTable().size(), 255u);
    // Each row is one line of 38 pixels, so the last starts below 254 others.
    EXPECT_EQ(list.RowTable().back().top, 254 * 38);
    list.SetSelection(254);
    list.EnsureVisible();
    // Three rows are in view, so row 254 at the bottom puts 252 at the top.
    EXPECT_EQ(list.FirstVisibleRow(), 252);
}

// The scroll track between the list's arrows: a light grey groove edged by four rounded outlines on each
// half, lighter on the left and darker on the right, in the face colour beyond 6 pixels of the centre.
TEST_F(MessageArea, ScrollTrackAndArrowLooks) {
    Show({{L"one", 500}, {L"two", 500}});
    area->MultiPanel()->Open();
    PumpPlain();
    CQvMsgMultiListPanel& list = area->MultiPanel()->ListPanel();
    list.UpdateWindow();
    int w = 0, h = 0;
    std::vector<COLORREF> pixels = Capture(list, w, h);
    // Between the two arrows there must be more than 16 pixels of track, so that the middle row
    // lies clear of the arrows and the rounded ends.
    ASSERT_GT(h, 2 * CQvMsgMultiListPanel::kScrollButtonSize + 16);
    // The lambda refers to w, which the later captures of the arrow overwrite, so it is valid only
    // up to the end of the loop over the cases.
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * w + x)]; };
    // The groove with its outlines is 12 pixels wide, and right is the first column beyond it.
    // From left to right come four light lines, four columns of groove and four dark lines, so
    // left + 4 and right - 5 are the groove's first and last columns.
    const int left = w - CQvMsgMultiListPanel::kScrollButtonSize + 6, right = left + 12;
    const int top = CQvMsgMultiListPanel::kScrollButtonSize, middle = h / 2;
    const COLORREF face = list.GetFaceColor();
    const struct {
        const char* where;
        int x, y;
        COLORREF expected;
    } cases[] = {
        {"left of the groove", left - 1, middle, face},
        {"outermost light line (1.5)", left, middle, 0xF0F0F0},
        {"innermost light line (1.1)", left + 3, middle, 0xB0B0B0},
        {"the groove", left + 4, middle, 0xD2D2D2},
        {"the groove's right half", right - 5, middle, 0xD2D2D2},
        {"innermost dark line (0.9)", right - 4, middle, 0x909090},
        {"outermost dark line (0)", right - 1, middle, 0x000000},
        {"right of the groove", right, middle, face},
        {"the rounded top left corner", left, top, face},
        {"the rounded top right corner", right - 1, top, face},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.expected) << c.where << std::hex << " " << at(c.x, c.y);

    // A click on an arrow moves the selection; the list takes the focus back and the arrow keeps its
    // normal look.
    CQvMsgButton& up = list.ScrollButton(CQvMsgMultiListPanel::kUpId);
    up.UpdateWindow();
    std::vector<COLORREF> before = Capture(up, w, h);
    // Row 1 is selected so that the click on Up has a row to move to.
    list.SetSelection(1);
    ::SendMessageW(up.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::SendMessageW(up.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    // The focus may come back only after further messages, so it is waited for before the arrow is
    // captured again.
    ASSERT_TRUE(PumpPlainUntil([&] { return ::GetFocus() == list.m_hWnd; }));
    PumpPlain();
    EXPECT_EQ(list.GetSelection(), 0);
    EXPECT_EQ(up.GetFocusLook(), 0);
    up.UpdateWindow();
    EXPECT_TRUE(Capture(up, w, h) == before) << "the arrow is painted in its normal look";
}

// Only the rows in view are drawn: after a scroll, each row shows exactly what it shows when the list
// holds just the messages in view.
TEST_F(MessageArea, RowsScrolledIntoViewAreDrawn) {
    // Text and icon depend only on a message's own number, so message 100 looks the same in the
    // long list and in the short one. Neighbours differ in both.
    auto messages = [](int first, int count) {
        static const int kIcons[] = {500, 503, 504};
        std::vector<std::pair<std::wstring, int>> list;
        for (int i = first; i < first + count; ++i)
            list.push_back({L"Message " + std::to_wstring(i), kIcons[i % 3]});
        return list;
    };
    CQvMsgMultiListPanel& list = area->MultiPanel()->ListPanel();
    // Selects a message, scrolls it into view and returns the pixels of the three row windows, top
    // row first. Each is painted before it is captured.
    auto select = [&](int selected) {
        list.SetSelection(selected);
        list.EnsureVisible();
        PumpPlain();
        std::vector<std::vector<COLORREF>> rows;
        for (int i = 0; i < 3; ++i) {
            int w = 0, h = 0;
            list.RowWindow(i)->UpdateWindow();
            rows.push_back(Capture(*list.RowWindow(i), w, h));
        }
        return rows;
    };
    // One list scrolled from step to step, as the operator does.
    struct Step {
        const char* name;
        int selected;
        int firstInView;
    } steps[] = {{"down to the last", 254, 252}, {"up to the middle", 100, 100}, {"up to the first", 0, 0}};
    for (const Step& step : steps) {
        Show(messages(0, 255));
        area->MultiPanel()->Open();
        // Every step starts from the end of the list, so 100 and 0 are reached by scrolling up.
        auto scrolled = select(254);
        if (step.selected != 254) scrolled = select(step.selected);
        EXPECT_EQ(list.FirstVisibleRow(), step.firstInView) << step.name;

        Show(messages(step.firstInView, 3));
        area->MultiPanel()->Open();
        // The same message has to be selected in the short list, since its row may look different:
        // 254 - 252 selects the third row.
        auto alone = select(step.selected - step.firstInView);
        // If all rows were painted alike, for example blank, the comparison below would pass
        // without showing anything.
        EXPECT_FALSE(alone[0] == alone[1]) << step.name << ": the rows show their own messages";
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_FALSE(alone[i].empty()) << step.name;
            EXPECT_TRUE(scrolled[i] == alone[i]) << step.name << ", row " << i;
        }
    }
}

TEST(StatusStrip, ItemsIconsAndClicks) {
    RegisterPendantApp(nullptr);
    Owner owner;
    ASSERT_TRUE(owner.Create());
    {
        // The strip lives in this inner block, so it is destroyed while the owner's window still
        // exists.
        CStatusArea status(&owner);
        status.InitProperties();
        int32_t enabled[16] = {};
        for (const StatusItemDef& item : StatusItemOrder()) status.AddItem(item.kind, item.width);
        // The table ends with a row of kind -1. The array is indexed by kind, so repeated kinds do
        // no harm.
        for (const StatusItemDef* row = StatusItemTable(); row->kind != -1; ++row) enabled[row->kind] = 1;
        for (const StatusIconDef* row = StatusIconTable(); row->kind != -1; ++row)
            status.AddItemIcon(row->kind, row->iconId, row->value);
        enabled[7] = enabled[8] = 1;
        status.SetItemsEnabled(enabled);
        status.SetProperty(109, 3);
        status.SetProperty(113, 1);
        status.RecalcLayout();
        status.ShowArea(1);
        CRect strip;
        status.Panel()->GetWindowRect(&strip);
        // The strip is 302 wide and 43 high, in the owner's upper right corner.
        EXPECT_EQ(strip, CRect(338, 0, 640, 43));

        // A value without an icon gives 0 and hides the item. Kind 11 with 65535 is hidden here,
        // although StatusIconOf gives 928 for the same pair.
        struct Case {
            int kind, value, icon;
            bool shown;
        } cases[] = {{0, 3, 803, true}, {2, 1, 913, true},     {7, 1, 935, true},
                     {1, 9, 0, false},  {11, 65535, 0, false}, {8, 5, 0, false}};
        // All values are set before the one RefreshIcons call, and the items are checked only
        // after it.
        for (const Case& c : cases) status.SetValue(c.kind, c.value);
        status.RefreshIcons();
        for (const Case& c : cases) {
            CQvStatusItemInfo* item = status.Panel()->ItemOfKind(c.kind);
            ASSERT_TRUE(item);
            EXPECT_EQ(item->currentIconId, c.icon) << c.kind;
            EXPECT_EQ(item->IsWindowVisible(), c.shown) << c.kind;
        }
        // Kind 7 comes first in StatusItemOrder, so it stands at the strip's left margin of 3
        // pixels.
        CQvStatusItemInfo* first = status.Panel()->ItemOfKind(7);
        CRect r;
        first->GetWindowRect(&r);
        EXPECT_EQ(r, CRect(338 + 3, 9, 338 + 3 + 22, 33));

        // A click on an icon goes to the layout window as a focus request, never to the item.
        MSG msg{first->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0};
        // A true result means the click has been dealt with and is not dispatched to the icon.
        EXPECT_TRUE(status.Panel()->PreTranslateMessage(&msg));
        PumpPlain();
        ASSERT_EQ(owner.received.size(), 1u);
        EXPECT_EQ(owner.received[0], std::make_pair(UINT{WM_PP_STATUS_AREA}, WPARAM{PP_CMD_FOCUS}));
    }
    owner.DestroyWindow();
}

// Builds a whole slot, so offsets count from its first byte. Texts are copied without a terminator
// and end at the zeros around them. The detail has 96 bytes, up to the mark at 0x180, which
// belongs to its first character.
std::vector<uint8_t> ErrorRecord(const char* message, const char* detail, uint8_t type, uint8_t mark = 0) {
    std::vector<uint8_t> record(8192, 0);
    // The length counts from offset 6 up to and including the type byte at 0x1F0, which gives 491.
    uint16_t length = 0x1F1 - 6;
    record[0] = static_cast<uint8_t>(length);
    record[1] = static_cast<uint8_t>(length >> 8);
    record[2] = 0xD8;
    record[6] = 1;
    std::memcpy(&record[0x008], message, std::strlen(message));
    std::memcpy(&record[0x108], "E1234", 5);
    std::memcpy(&record[0x118], "01", 2);
    std::memcpy(&record[0x120], detail, std::strlen(detail));
    record[0x180] = mark;
    std::memcpy(&record[0x1E0], "RESET", 5);
    record[0x1F0] = type;
    return record;
}

TEST(ErrorDialog, OpensOverTheScreenAndOnlyTheControllerEndsIt) {
    RegisterPendantApp(nullptr);
    Owner owner;
    ASSERT_TRUE(owner.Create());
    {
        CErrorDlg dialog(&owner);
        // "テスト" in the controller's Japanese code page, whatever the PC's code page is.
        std::vector<uint8_t> record = ErrorRecord("\x83\x65\x83\x58\x83\x67", "DETAIL", 1, 1);
        ASSERT_EQ(dialog.Open(record.data()), 1);
        // The dialog is already open, so the record is refused with 0; the checks below still find
        // the first record's text.
        EXPECT_EQ(dialog.Open(ErrorRecord("second", "", 0).data()), 0) << "a second record waits";
        PumpPlain();
        EXPECT_EQ(std::wstring(dialog.Message()), L"テスト");
        // The title joins code and sub code with a space.
        EXPECT_EQ(std::wstring(dialog.Title()), L"E1234 01");
        EXPECT_EQ(dialog.IconId(), 137);
        CRect window;
        dialog.GetWindowRect(&window);
        // 480 wide over the middle of the screen; the detail line makes it grow equally up and down.
        EXPECT_EQ(window.Width(), 480);
        EXPECT_EQ(window.left, 80);
        // The height depends on the font, so the test compares the sum of the edges. It stays 480
        // as long as the dialog grows by the same amount at both ends from 144 and 336.
        EXPECT_EQ(window.top + window.bottom, 144 + 336);
        EXPECT_GT(window.Height(), 192);
        EXPECT_FALSE(dialog.GetStyle() & (WS_CAPTION | WS_BORDER));
        dialog.RedrawWindow();
        int w = 0, h = 0;
        std::vector<COLORREF> pixels = Capture(dialog, w, h);
        EXPECT_EQ(pixels[static_cast<size_t>(5 * w + 300)], CErrorDlg::kBackColour) << "background";
        // The first detail character is inverted: a light cell left of the detail text.
        int detailTop = dialog.Layout().detail.top + 2;
        EXPECT_EQ(pixels[static_cast<size_t>(detailTop * w + dialog.Layout().detail.left - 1)],
                  CErrorDlg::kTextColour);

        // Enter and Esc reach a dialog as IDOK and IDCANCEL. Neither may close it or tell the
        // owner anything, which the single recorded message below confirms.
        for (WPARAM command : {WPARAM{IDOK}, WPARAM{IDCANCEL}}) dialog.SendMessage(WM_COMMAND, command, 0);
        MSG space{dialog.m_hWnd, WM_KEYDOWN, VK_SPACE, 0};
        // Space would press the focused button, so the dialog takes the key itself.
        EXPECT_TRUE(dialog.PreTranslateMessage(&space));
        HWND button = ::GetDlgItem(dialog.m_hWnd, 1037);
        // Only the button's click reaches the owner. It reports the click and leaves the dialog
        // open; Close is what ends it.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(1037, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        PumpPlain();
        EXPECT_TRUE(dialog.IsWindow());
        ASSERT_EQ(owner.received.size(), 1u);
        EXPECT_EQ(owner.received[0], std::make_pair(UINT{WM_PP_ERROR_DIALOG}, WPARAM{1}));

        dialog.Close();
        EXPECT_FALSE(dialog.IsWindow());
        // Data set while closed shows at the next opening without a record; type 0 is an error.
        dialog.SetErrorData(ErrorRecord("held", "", 0).data());
        ASSERT_EQ(dialog.Open(nullptr), 1);
        EXPECT_EQ(std::wstring(dialog.Message()), L"held");
        EXPECT_EQ(dialog.IconId(), 504);
        dialog.Close();
    }
    owner.DestroyWindow();
}

} // namespace
