// The ladder control over the shared ladder block: loading, navigation, edits, compile and write, the
// preview's scroll bar, keys and clicks, copy and paste, and each event reaching the sink before its member
// returns.
#include "tests/Rqd32/control/Rqd32ControlHarness.h"

#include "shared/LadderImageLayout.h"
#include "tests/Rqd32/model/LadderFixtures.h"

#include <algorithm>
#include <cstring>

using namespace rqd32_test;

namespace {

TEST_F(Rqd32ControlTest, SharedBlockOfTheWrongSizeIsRefused) {
    Control control(false);
    SharedBlock small(L"LadderMapFileSmall", 4096, {});
    Text name(L"LadderMapFileSmall");
    EXPECT_EQ(control.Long(221, {name.v, I4(4096)}), 0);
    Text file(L"x");
    EXPECT_EQ(control.Long(27, {file.v}), -1) << "OpenBinary without a view";
    EXPECT_EQ(control.Long(30, {file.v, file.v}), -1) << "WriteBinary without a view";
    EXPECT_EQ(control.String(35), L"");
}

TEST_F(Rqd32ControlTest, LoadNavigateEditCompileAndWriteOverTheSharedBlock) {
    SharedBlock block(L"LadderMapFile", ladder_image::kMapFileBytes, FixtureImage());
    Control control(true);
    ASSERT_EQ(control.Created(), S_OK);
    ASSERT_TRUE(control.Window());
    Text name(L"LadderMapFile"), file(L"ladder.bin");
    ASSERT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
    // A second call releases the first view and maps the block again.
    ASSERT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
    ASSERT_EQ(control.Long(27, {file.v}), 0);
    ASSERT_FALSE(control.events.empty());
    EXPECT_EQ(control.events.back().id, kRefreshLadderList) << "raised before OpenBinary returned";
    EXPECT_EQ(control.String(34), L"ladder.bin");
    EXPECT_EQ(control.Long(165), 1) << "the user ladder is current";
    EXPECT_EQ(control.Long(45), 6);

    // Navigation: each move raises ChangeCurrentLine with the new line before it returns.
    struct Step {
        DISPID member;
        long line;
    } steps[] = {{70, 1}, {70, 2}, {71, 1}, {73, 5}, {72, 0}};
    for (const Step& s : steps) {
        control.events.clear();
        EXPECT_EQ(control.Long(s.member), 0) << s.member;
        EXPECT_EQ(control.Long(43), s.line) << s.member;
        ASSERT_FALSE(control.events.empty()) << s.member;
        EXPECT_EQ(control.events.back().id, kChangeCurrentLine);
        EXPECT_EQ(control.events.back().args, std::vector<long>{s.line});
    }

    // InsLine stores the grid as a new line and says so.
    control.Put(15, I2(1));
    control.events.clear();
    EXPECT_EQ(control.Long(92), 0);
    EXPECT_EQ(control.Long(45), 7);
    ASSERT_FALSE(control.events.empty());
    EXPECT_EQ(control.events.front().id, kInsertLineEvent);
    EXPECT_EQ(control.events.front().args, (std::vector<long>{1, -1}));
    EXPECT_EQ(control.Long(50), -1) << "ladder changed";
    // The copy would fail the compile (one coil twice): DelLine takes it out again.
    control.events.clear();
    EXPECT_EQ(control.Long(94), 0);
    EXPECT_EQ(control.Long(45), 6);
    ASSERT_FALSE(control.events.empty());
    EXPECT_EQ(control.events.front().id, 12);
    EXPECT_EQ(control.events.front().args, std::vector<long>{1});

    // An edited line asks when it is left: No discards the edit, Yes stores it over the line.
    control.Call(223, {I4(0), I4(1)}); // English texts
    control.Call(220, {I4(0)});
    const long before = control.Long(43);
    EXPECT_EQ(control.Long(91), 0); // Clear
    EXPECT_EQ(control.Long(49), -1);
    AfxAnswerNextModal(AfxModalKey(121), 1001); // discard
    EXPECT_EQ(control.Long(70), 0);
    EXPECT_EQ(control.Long(49), 0);
    EXPECT_EQ(control.Long(71), 0);
    EXPECT_EQ(control.Long(91), 0);
    EXPECT_EQ(control.Long(167), 0); // undo the clearing: the grid holds the line again, still unstored
    EXPECT_EQ(control.Long(49), -1);
    AfxAnswerNextModal(AfxModalKey(121), 1000); // overwrite
    AfxAnswerNextModal(AfxModalKey(148), IDOK); // an unexpected alert must not block the run
    control.events.clear();
    EXPECT_EQ(control.Long(70), 0);
    ASSERT_GE(control.events.size(), 2u);
    EXPECT_EQ(control.events.front().id, kAltLineEvent);
    EXPECT_EQ(control.events.front().args, (std::vector<long>{before, 0}));
    INT_PTR unused = 0;
    EXPECT_FALSE(AfxTakeModalAnswer(AfxModalKey(121), &unused));
    EXPECT_TRUE(AfxTakeModalAnswer(AfxModalKey(148), &unused));

    // Compile writes the image; WriteBinary clears the flags.
    EXPECT_EQ(control.Long(95), 0);
    EXPECT_EQ(control.Long(52), -1);
    EXPECT_EQ(control.Long(30, {file.v, file.v}), 0);
    EXPECT_EQ(control.Long(50), 0);
    EXPECT_EQ(control.Long(52), 0);
    // The image the compile wrote holds the ladder's lines as they were loaded.
    std::vector<uint8_t> written(block.Image(), block.Image() + ladder_image::kImageBytes);
    const std::string printed = LadderPrint(written);
    EXPECT_NE(printed.find("section 0 (system): 4 words, 1 lines"), std::string::npos) << printed;
    EXPECT_NE(printed.find("section 1 (user): 24 words, 6 lines"), std::string::npos) << printed;
    EXPECT_NE(printed.find("OUT #00025"), std::string::npos) << printed;
}

TEST_F(Rqd32ControlTest, PreviewScrollBarKeysAndClicksRaiseTheirEvents) {
    fx::List user;
    for (int i = 0; i < 40; ++i)
        user.Append(fx::SimpleLine(10 + i / 8 * 10 + i % 8, 1000 + i / 8 * 10 + i % 8));
    std::vector<uint8_t> image = fx::ImageOfSections(fx::List(), user);
    image.resize(ladder_image::kImageBytes, 0);
    SharedBlock block(L"LadderMapFileLong", ladder_image::kMapFileBytes, image);
    Control control(true);
    Text name(L"LadderMapFileLong"), file(L"x");
    ASSERT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
    ASSERT_EQ(control.Long(27, {file.v}), 0);
    ASSERT_EQ(control.Long(45), 40);
    HWND w = control.Window();
    // The first paint after the load raises ActivateControl, once.
    control.events.clear();
    ::RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    int activations = 0;
    for (const Event& e : control.events) activations += e.id == 5;
    EXPECT_EQ(activations, 1);
    const auto lastEvent = [&](DISPID id) -> std::vector<long> {
        for (auto it = control.events.rbegin(); it != control.events.rend(); ++it)
            if (it->id == id) return it->args;
        return {-99};
    };
    constexpr DISPID kChangeDispTopLine = 18;

    // The scroll bar moves the first shown line, not the cursor.
    HWND bar = ::GetDlgItem(w, 9999);
    ASSERT_TRUE(bar);
    control.events.clear();
    ::SendMessageW(w, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(lastEvent(kChangeDispTopLine), std::vector<long>{1});
    ::SendMessageW(w, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(lastEvent(kChangeDispTopLine), std::vector<long>{11});
    ::SendMessageW(w, WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(lastEvent(kChangeDispTopLine), std::vector<long>{0});
    EXPECT_EQ(control.Long(43), 0);

    // Keys: Down moves the cursor line; past the screen the first shown line follows.
    control.events.clear();
    ::SendMessageW(w, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(w, WM_KEYUP, VK_DOWN, 0);
    EXPECT_EQ(lastEvent(kChangeCurrentLine), std::vector<long>{1});
    for (int i = 0; i < 20; ++i) {
        ::SendMessageW(w, WM_KEYDOWN, VK_DOWN, 0);
        ::SendMessageW(w, WM_KEYUP, VK_DOWN, 0);
    }
    EXPECT_EQ(lastEvent(kChangeCurrentLine), std::vector<long>{21});
    EXPECT_NE(lastEvent(kChangeDispTopLine), std::vector<long>{-99});
    // A key released here that was pressed elsewhere does nothing.
    control.events.clear();
    ::SendMessageW(w, WM_KEYUP, VK_DOWN, 0);
    EXPECT_TRUE(control.events.empty());

    // A click: ignored until the mouse has moved over the control since the last edit-mode member; then it
    // moves the cursor line and raises the stock Click.
    const auto clicks = [&] {
        return std::count_if(control.events.begin(), control.events.end(),
                             [](const Event& e) { return e.id == kClickEvent; });
    };
    control.Call(85); // SetStrParts
    ::SendMessageW(w, WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(bar));
    control.events.clear();
    const LPARAM thirdLine = MAKELPARAM(100, 2 * 32 + 10);
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, thirdLine);
    ::SendMessageW(w, WM_LBUTTONUP, 0, thirdLine);
    EXPECT_EQ(lastEvent(kChangeCurrentLine), std::vector<long>{-99});
    EXPECT_EQ(clicks(), 0);
    ::SendMessageW(w, WM_MOUSEMOVE, 0, thirdLine);
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, thirdLine);
    ::SendMessageW(w, WM_LBUTTONUP, 0, thirdLine);
    EXPECT_EQ(lastEvent(kChangeCurrentLine), std::vector<long>{2});
    EXPECT_EQ(clicks(), 1);
    // A double click is one click: the release that ends it raises none.
    control.events.clear();
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, thirdLine);
    ::SendMessageW(w, WM_LBUTTONUP, 0, thirdLine);
    ::SendMessageW(w, WM_LBUTTONDBLCLK, MK_LBUTTON, thirdLine);
    ::SendMessageW(w, WM_LBUTTONUP, 0, thirdLine);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(Rqd32ControlTest, LinesTallerThanTheWindowAreWalkedOneByOne) {
    fx::List user;
    for (int i = 0; i < 6; ++i) user.Append(fx::List().Str(10 + i).Or(30 + i).Out(50 + i));
    std::vector<uint8_t> image = fx::ImageOfSections(fx::List(), user);
    image.resize(ladder_image::kImageBytes, 0);
    SharedBlock block(L"LadderMapFileTall", ladder_image::kMapFileBytes, image);
    Control control(true, 40); // each line takes two rows of 32
    Text name(L"LadderMapFileTall"), file(L"x");
    ASSERT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
    ASSERT_EQ(control.Long(27, {file.v}), 0);
    HWND w = control.Window();
    const auto key = [&](UINT vk) {
        control.events.clear();
        ::SendMessageW(w, WM_KEYDOWN, vk, 0);
        ::SendMessageW(w, WM_KEYUP, vk, 0);
        long top = -1;
        for (const Event& e : control.events)
            if (e.id == 18) top = e.args[0];
        return top;
    };
    EXPECT_EQ(key(VK_DOWN), 1) << "the first shown line follows the cursor and stops at it";
    EXPECT_EQ(key(VK_DOWN), 2);
    EXPECT_EQ(control.Long(43), 2);
    key(VK_NEXT);
    EXPECT_GE(control.Long(43), 2) << "Page Down never moves the cursor back";
    key(VK_PRIOR);
    EXPECT_LE(control.Long(43), 2);
    for (int i = 0; i < 10; ++i) key(VK_DOWN);
    EXPECT_EQ(control.Long(43), 5) << "stops at the last line";
}

TEST_F(Rqd32ControlTest, CopyCutAndPasteOfThePreviewSelection) {
    SharedBlock block(L"LadderMapFile", ladder_image::kMapFileBytes, FixtureImage());
    Control control(true);
    Text name(L"LadderMapFile"), file(L"ladder.bin");
    ASSERT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
    ASSERT_EQ(control.Long(27, {file.v}), 0);
    control.Put(15, I2(1));
    // Select lines 1 to 3 with Shift+Space and Shift+Down.
    control.Long(69, {I2(1)});
    HWND w = control.Window();
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageW(w, WM_KEYDOWN, VK_SPACE, 0);
    ::SendMessageW(w, WM_KEYUP, VK_SPACE, 0);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    for (int i = 0; i < 2; ++i) {
        ::SendMessageW(w, WM_KEYDOWN, VK_DOWN, 0);
        ::SendMessageW(w, WM_KEYUP, VK_DOWN, 0);
    }
    long unused = 0;
    VARIANT ref;
    ref.vt = VT_I4 | VT_BYREF;
    ref.plVal = &unused;
    EXPECT_EQ(control.Long(196, {ref, I2(0)}), 0);
    EXPECT_EQ(control.Long(195), 3);

    control.Long(69, {I2(1)});
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageW(w, WM_KEYDOWN, VK_SPACE, 0);
    ::SendMessageW(w, WM_KEYUP, VK_SPACE, 0);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    ::SendMessageW(w, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(w, WM_KEYUP, VK_DOWN, 0);
    control.events.clear();
    EXPECT_EQ(control.Long(198, {ref, I2(0)}), 0);
    EXPECT_EQ(control.Long(45), 4);
    bool sawCut = false;
    for (const Event& e : control.events)
        if (e.id == kDeleteLineEx) {
            sawCut = true;
            EXPECT_EQ(e.args, (std::vector<long>{1, 2, 2}));
        }
    EXPECT_TRUE(sawCut);

    EXPECT_EQ(control.Long(197, {I2(0), I2(2)}), -1) << "unknown paste mode";
    // The block now holds the two cut lines.
    control.events.clear();
    EXPECT_EQ(control.Long(197, {I2(0), I2(1)}), 0);
    EXPECT_EQ(control.Long(45), 6);
    ASSERT_FALSE(control.events.empty());
    EXPECT_EQ(control.events.front().id, 11);
    EXPECT_EQ(control.events.front().args[1], 2);
}

TEST_F(Rqd32ControlTest, NamesMessagesAndMembersKeptForTheInterface) {
    Control control(false);
    Text shortName(L"START"), tooLong(L"NINECHARS"), alarm(L"Door open");
    EXPECT_EQ(control.Long(102, {I4(10), shortName.v}), 0);
    EXPECT_EQ(control.String(110, {I4(10)}), L"START");
    EXPECT_EQ(control.Long(53), -1);
    EXPECT_EQ(control.Long(102, {I4(11), tooLong.v}), -1);
    EXPECT_EQ(control.String(110, {I4(-1)}), L"");
    EXPECT_EQ(control.Long(179, {I2(3), I2(1), alarm.v}), 0);
    EXPECT_EQ(control.String(180, {I2(3), I2(1)}), L"Door open");
    EXPECT_EQ(control.Long(51), -1);

    // Members that answer a constant.
    const struct {
        DISPID id;
        long value;
    } constants[] = {{41, 32}, {42, 32}, {211, 60000}, {38, 0}, {115, 0}, {116, 0}, {26, 0}, {29, 0}};
    for (auto c : constants) {
        Text any(L"a");
        long got = c.id == 26 || c.id == 29 ? control.Long(c.id, {any.v}) : control.Long(c.id);
        EXPECT_EQ(got, c.value) << "DISPID " << c.id;
    }
    EXPECT_EQ(control.String(203), L"DS1.00.00(JP/US)-00");

    // Unsupported members say so in the alert and answer -1.
    AfxAnswerNextModal(AfxModalKey(148), IDOK);
    EXPECT_EQ(control.Long(39, {I2(0)}), -1);
    INT_PTR unused = 0;
    EXPECT_FALSE(AfxTakeModalAnswer(AfxModalKey(148), &unused));

    // A monitor record passed as a script variable is not read.
    VARIANT inner = I4(5);
    VARIANT ref;
    ref.vt = VT_VARIANT | VT_BYREF;
    ref.pvarVal = &inner;
    control.Call(219, {ref});
    EXPECT_EQ(control.LastHr(), S_OK);
}

} // namespace
