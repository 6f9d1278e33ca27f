// The general area's windows under Wine, with a recording layout window and a controller on a virtual
// clock: slot frames made, sized and placed by the window commands, the button bar, the messages passed
// up, the slot fonts, the state line, the built-in programs' files, and the pixels of the border
// pictures and of the focused button.
#include "VpxMain/generalarea/CMultiMainWnd.h"
#include "VpxMain/hosted/portable/ExternalAppRules.h"
#include "classlib/ModalHook.h"
#include "shared/PostedItems.h"
#include "tests/VpxMain/generalarea/GeneralAreaFixture.h"
#include "tests/VpxMain/hosted/WindowsHangRule.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

CVpxMainApp theApp;

namespace {

TEST_F(GeneralArea, SlotsOfTheSevenPatternsAreAnsweredAndPlaced) {
    // Area 521 x 347 above the button bar: sizes round up, positions down.
    const struct {
        int pattern;
        std::vector<std::tuple<int, int, CRect>> slots; // size mode, position, frame rectangle
    } cases[] = {
        {0, {{0, 0, CRect(0, 0, 521, 347)}}},
        {1, {{3, 0, CRect(0, 0, 261, 347)}, {3, 1, CRect(260, 0, 521, 347)}}},
        {2, {{1, 0, CRect(0, 0, 521, 174)}, {1, 2, CRect(0, 173, 521, 347)}}},
        {3,
         {{1, 0, CRect(0, 0, 521, 174)}, {2, 2, CRect(0, 173, 261, 347)}, {2, 3, CRect(260, 173, 521, 347)}}},
        {4,
         {{3, 0, CRect(0, 0, 261, 347)}, {2, 1, CRect(260, 0, 521, 174)}, {2, 3, CRect(260, 173, 521, 347)}}},
        {5,
         {{2, 0, CRect(0, 0, 261, 174)}, {2, 1, CRect(260, 0, 521, 174)}, {1, 2, CRect(0, 173, 521, 347)}}},
        {6,
         {{2, 0, CRect(0, 0, 261, 174)},
          {2, 1, CRect(260, 0, 521, 174)},
          {2, 2, CRect(0, 173, 261, 347)},
          {2, 3, CRect(260, 173, 521, 347)}}},
    };
    size_t updates = 0;
    for (const auto& c : cases) {
        std::vector<uint8_t> update = {static_cast<uint8_t>(c.slots.size()), 0, 0, 0};
        for (size_t slot = 0; slot < c.slots.size(); ++slot) {
            Slot(static_cast<uint8_t>(slot), static_cast<uint8_t>(std::get<0>(c.slots[slot])));
            update.insert(update.end(), {static_cast<uint8_t>(slot), 0x0F,
                                         static_cast<uint8_t>(std::get<1>(c.slots[slot])), 0});
        }
        Command(VPX_WINAREA_UPDATE_CODE, update);
        ++updates;
        for (size_t slot = 0; slot < c.slots.size(); ++slot) {
            EXPECT_EQ(FrameRect(static_cast<int>(slot)), std::get<2>(c.slots[slot]))
                << "pattern " << c.pattern << " slot " << slot;
            wchar_t name[32] = {};
            ::GetWindowTextW(*area->GetFrame(static_cast<int>(slot)), name, 32);
            EXPECT_STREQ(name, L"Frame Window");
        }
    }
    EXPECT_EQ(Requests(REQ_AREA_UPDATE_DONE), updates);
    for (const auto& payload : Payloads(REQ_AREA_UPDATE_DONE))
        EXPECT_EQ(payload, (std::vector<uint8_t>{0, 0, 0, 0}));

    // A size mode outside 0-3 hides the slot and makes the draw fail without ending the program.
    std::vector<uint8_t> draw = Record(VPX_WINAREA_DRAW_CODE, {0, 0, 9, 0, 0, 0, 0});
    EXPECT_EQ(area->StartAreaProgram(draw.data()), -1);
    EXPECT_FALSE(area->GetFrame(0)->IsWindowVisible());
}

TEST_F(GeneralArea, HiddenMaskAndOneClosedReportPerDelete) {
    Slot(0, 2);
    Slot(1, 2);
    Command(VPX_WINAREA_UPDATE_CODE, {2, 0x02, 0, 0, 0, 0x0F, 0, 0, 1, 0x0F, 1, 0});
    EXPECT_TRUE(area->GetFrame(0)->IsWindowVisible());
    EXPECT_FALSE(area->GetFrame(1)->IsWindowVisible());
    Command(VPX_WINAREA_UPDATE_CODE, {0, 0x00});
    EXPECT_TRUE(area->GetFrame(1)->IsWindowVisible());

    Command(VPX_WINAREA_DELETE_CODE, {1});
    EXPECT_EQ(Requests(REQ_AREA_CLOSED), 1u);
    LightLamp3();
    ASSERT_TRUE(IsLampOn(3));
    Command(VPX_WINAREA_DELETE_CODE, {0});
    EXPECT_EQ(Requests(REQ_AREA_CLOSED), 1u);
    // A slot without a frame is no delete at all.
    DecodeLampBits(0, 0);
    Command(VPX_WINAREA_DELETE_CODE, {3});
    EXPECT_EQ(Requests(REQ_AREA_CLOSED), 1u);
}

TEST_F(GeneralArea, MessagesOfTheSlotsGoUpToTheLayoutWindow) {
    Slot(0, 0);
    HWND manager = *area;
    HWND frame = *area->GetFrame(0);
    const struct {
        HWND to;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        PostedMessage up; // what the layout window gets; message 0: nothing
    } cases[] = {
        {manager, WM_PP_KEY_PULSE, 7, 9, {WM_PP_KEY_PULSE, reinterpret_cast<WPARAM>(manager), 9}},
        // A token that is no record of ours (another process posted it) goes no further.
        {manager, WM_PP_INPUT_RESULT, 5, 6, {0, 0, 0}},
        {manager, WM_PP_AREA_COMMAND, 0x810C, 3, {WM_PP_COMMAND, 0x810C, 3}},
        {manager, WM_PP_APP_NOTICE, 0x8111, 4, {WM_PP_COMMAND, 0x8111, 4}},
        {manager, WM_PP_LOCKED_INPUT, 1, 0, {WM_PP_LOCKED_INPUT, 1, 0}},
        {frame, WM_PP_KEY_PULSE, 7, 9, {WM_PP_KEY_PULSE, reinterpret_cast<WPARAM>(manager), 9}},
        {frame, WM_PP_AREA_COMMAND, 0x810C, 0, {WM_PP_COMMAND, 0x810C, reinterpret_cast<LPARAM>(frame)}},
        {frame, WM_PP_APP_NOTICE, 0x8120, 0x1234, {0, 0, 0}},
        {frame, WM_PP_APP_NOTICE, 0x8111, 5, {WM_PP_COMMAND, 0x8111, 5}},
    };
    for (const auto& c : cases) {
        layout.seen.clear();
        ::PostMessageW(c.to, c.message, c.wParam, c.lParam);
        PumpPlain();
        std::vector<PostedMessage> expected;
        if (c.up.message) expected.push_back(c.up);
        EXPECT_EQ(layout.seen, expected)
            << "0x" << std::hex << c.message << " to " << (c.to == frame ? "frame" : "manager");
    }

    // A pending result travels on from the frame through the manager, its record the layout window's now.
    layout.seen.clear();
    const uintptr_t result = PostedItems<InputResult>::Add(std::make_unique<InputResult>(), 0);
    ::PostMessageW(frame, WM_PP_INPUT_RESULT, static_cast<WPARAM>(result), 0);
    PumpPlain();
    EXPECT_EQ(layout.Of(WM_PP_INPUT_RESULT),
              (std::vector<PostedMessage>{{WM_PP_INPUT_RESULT, static_cast<WPARAM>(result), 0}}));
    EXPECT_TRUE(PostedItems<InputResult>::Take(result));

    // Heap codes travel through and are freed by the receiver; codes still queued when the area goes
    // away are freed with it.
    layout.seen.clear();
    ::PostMessageW(
        frame, WM_PP_AREA_BUTTON,
        static_cast<WPARAM>(PostedItems<CAreaButtonCode>::Add(std::make_unique<CAreaButtonCode>(12))), 0);
    PumpPlain();
    EXPECT_EQ(layout.Of(WM_PP_AREA_BUTTON), (std::vector<PostedMessage>{{WM_PP_AREA_BUTTON, 12, 0}}));
    ::PostMessageW(
        manager, WM_PP_AREA_BUTTON,
        static_cast<WPARAM>(PostedItems<CAreaButtonCode>::Add(std::make_unique<CAreaButtonCode>(13))), 0);
    ::PostMessageW(
        frame, WM_PP_AREA_BUTTON,
        static_cast<WPARAM>(PostedItems<CAreaButtonCode>::Add(std::make_unique<CAreaButtonCode>(14))), 0);
    EXPECT_EQ(LiveLayoutHeapRecords(), 2);
    area.reset();
    EXPECT_EQ(LiveLayoutHeapRecords(), 0);
}

TEST_F(GeneralArea, ButtonBarCaptionsClicksAndEnter) {
    std::vector<uint8_t> buttons = ButtonRecord({{0, 44, "OK"}, {2, 7, "JOB"}, {3, 0, ""}});
    area->SetButtonInfo(buttons.data());
    wchar_t caption[32] = {};
    ::GetWindowTextW(Button(0), caption, 32);
    EXPECT_STREQ(caption, L"OK");
    EXPECT_TRUE(::IsWindowEnabled(Button(2)));
    EXPECT_FALSE(::IsWindowEnabled(Button(1)));
    EXPECT_FALSE(::IsWindowEnabled(Button(3)));
    // Four buttons of a quarter of the bar each, 40 high.
    CRect r;
    ::GetWindowRect(Button(1), &r);
    EXPECT_EQ(r.Width(), (521 - 8) / 4);
    EXPECT_EQ(r.Height(), 40);

    // A click sends the button's code; the bar takes the focus (key mode 1).
    layout.seen.clear();
    Buttons().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MULTI_BTN_3, BN_CLICKED),
                          reinterpret_cast<LPARAM>(Button(2)));
    PumpPlain();
    EXPECT_EQ(layout.Of(WM_PP_AREA_BUTTON), (std::vector<PostedMessage>{{WM_PP_AREA_BUTTON, 7, 0}}));
    EXPECT_EQ(layout.Of(WM_PP_KEY_MODE), (std::vector<PostedMessage>{{WM_PP_KEY_MODE, 1, 0}}));

    // Enter held in the area arms code 44 once; it is sent on the release only.
    layout.seen.clear();
    area->SendMessage(WM_KEYDOWN, VK_RETURN, 0x00000001);
    area->SendMessage(WM_KEYDOWN, VK_RETURN, 0x40000001);
    area->SendMessage(WM_KEYDOWN, VK_RETURN, 0x40000001);
    PumpPlain();
    EXPECT_TRUE(layout.Of(WM_PP_AREA_BUTTON).empty());
    area->SendMessage(WM_KEYUP, VK_RETURN, 0xC0000001);
    area->SendMessage(WM_KEYUP, VK_RETURN, 0xC0000001);
    PumpPlain();
    EXPECT_EQ(layout.Of(WM_PP_AREA_BUTTON), (std::vector<PostedMessage>{{WM_PP_AREA_BUTTON, 44, 0}}));

    // A button record that drops code 44 between press and release sends nothing.
    layout.seen.clear();
    area->SendMessage(WM_KEYDOWN, VK_RETURN, 0x00000001);
    std::vector<uint8_t> without = ButtonRecord({{1, 45, "BACK"}});
    area->SetButtonInfo(without.data());
    area->SendMessage(WM_KEYUP, VK_RETURN, 0xC0000001);
    PumpPlain();
    EXPECT_TRUE(layout.Of(WM_PP_AREA_BUTTON).empty());
}

TEST_F(GeneralArea, ButtonKeysThroughPreTranslate) {
    std::vector<uint8_t> buttons = ButtonRecord({{0, 1, "A"}, {2, 3, "C"}});
    area->SetButtonInfo(buttons.data());
    auto key = [&](HWND to, UINT message, WPARAM vk) {
        MSG msg{to, message, vk, 1, 0, {}};
        return Buttons().PreTranslateMessage(&msg);
    };
    // Where the buttons move the focus, seen in the focus requests (the test's window need not be in
    // front: other tests' windows may hold the foreground).
    FocusRequests focus;
    EXPECT_TRUE(key(Button(0), WM_KEYDOWN, VK_LEFT));
    EXPECT_EQ(focus.last, Button(2)) << "Left from the first enabled button wraps to the last";
    EXPECT_TRUE(key(Button(2), WM_KEYDOWN, VK_RIGHT));
    EXPECT_EQ(focus.last, Button(0)) << "Right from the last wraps to the first";

    // Enter sends the focused button's code on its release, once.
    layout.seen.clear();
    EXPECT_TRUE(key(Button(0), WM_KEYDOWN, VK_RETURN));
    EXPECT_TRUE(key(Button(0), WM_KEYUP, VK_RETURN));
    PumpPlain();
    EXPECT_EQ(layout.Of(WM_PP_AREA_BUTTON), (std::vector<PostedMessage>{{WM_PP_AREA_BUTTON, 1, 0}}));

    // Mode 0 swallows every key and click.
    area->SetButtonMode(0);
    layout.seen.clear();
    focus.last = nullptr;
    EXPECT_TRUE(key(Button(0), WM_KEYDOWN, VK_RIGHT));
    EXPECT_EQ(focus.last, nullptr);
    EXPECT_TRUE(key(Button(0), WM_KEYUP, VK_RETURN));
    PumpPlain();
    EXPECT_TRUE(layout.seen.empty());
    area->SetButtonMode(1);

    // A disabled button's click is swallowed; its command gives the focus back to the slot (key mode).
    EXPECT_TRUE(key(Button(1), WM_LBUTTONDOWN, 0));
    layout.seen.clear();
    Buttons().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MULTI_BTN_2, BN_CLICKED),
                          reinterpret_cast<LPARAM>(Button(1)));
    PumpPlain();
    EXPECT_TRUE(layout.Of(WM_PP_AREA_BUTTON).empty());
    EXPECT_EQ(layout.Of(WM_PP_KEY_MODE).size(), 1u);

    // The pendant-wide keys go to the manager.
    EXPECT_TRUE(key(Button(0), WM_KEYDOWN, 0x9C));
    MSG posted;
    EXPECT_TRUE(::PeekMessageW(&posted, *area, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(posted.wParam, 0x9Cu);
}

TEST_F(GeneralArea, BuiltInProgramsAreLookedForOnceUnderTheProgramFolder) {
    ScratchFolder user; // the current directory, as the pendant's user folder
    std::wstring folder = user.Path() + L"program\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    services.folder.assign(folder.begin(), folder.end());
    // The tools in the user folder, where file transfer can write them, do not count.
    ::CreateDirectoryW(L"DiskOnChip", nullptr);
    for (const wchar_t* tool : {L"Ortvane", L"Hovenack", L"Tismerow"}) {
        ::CreateDirectoryW((std::wstring(L"DiskOnChip\\") + tool).c_str(), nullptr);
        WriteBytes(std::wstring(L"DiskOnChip\\") + tool + L"\\" + tool + L".exe", "MZ");
    }
    for (const wchar_t* dir : {L"DiskOnChip", L"DiskOnChip\\ArcApplication"})
        ::CreateDirectoryW((folder + dir).c_str(), nullptr);
    WriteBytes(folder + L"DiskOnChip\\ArcApplication\\Brisolt.exe", "MZ");

    CMultiDataMng store;
    store.BuiltInProgramInfo(66); // Ortvane
    EXPECT_EQ(area->StartBuiltInProgram(2), 0);
    store.BuiltInProgramInfo(68);
    EXPECT_EQ(area->StartBuiltInProgram(1), 1);
    EXPECT_EQ(Payloads(REQ_PROGRAM_STATE), (std::vector<std::vector<uint8_t>>{{0, 2, 0, 0}}));

    // Found once, never looked for again; missing once, reported on every start even when it appears.
    ::DeleteFileW((folder + L"DiskOnChip\\ArcApplication\\Brisolt.exe").c_str());
    store.BuiltInProgramInfo(68);
    EXPECT_EQ(area->StartBuiltInProgram(1), 1);
    ::CreateDirectoryW((folder + L"DiskOnChip\\Ortvane").c_str(), nullptr);
    WriteBytes(folder + L"DiskOnChip\\Ortvane\\Ortvane.exe", "MZ");
    store.BuiltInProgramInfo(66);
    EXPECT_EQ(area->StartBuiltInProgram(3), 0);
    EXPECT_EQ(Payloads(REQ_PROGRAM_STATE), (std::vector<std::vector<uint8_t>>{{0, 2, 0, 0}, {0, 3, 0, 0}}));

    // Hovenack and Tismerow report the state byte alone.
    for (int program : {70, 71}) {
        store.BuiltInProgramInfo(program);
        EXPECT_EQ(area->StartBuiltInProgram(0), 0) << program;
    }
    EXPECT_EQ(Payloads(REQ_PROGRAM_STATE).size(), 4u);

    // A draw of a built-in program fails in its slot: no hosted program can be shown.
    Command(VPX_WINAREA_CREATE_CODE, {1});
    std::vector<uint8_t> draw = Record(VPX_WINAREA_DRAW_CODE, {1, 0, 0, 68, 0, 0, 0});
    EXPECT_EQ(area->StartAreaProgram(draw.data()), 0);
    EXPECT_EQ(Payloads(REQ_PROGRAM_STATE).back(), (std::vector<uint8_t>{0, 1, 0, 0}));
}

TEST_F(GeneralArea, SlotFontsFromTheSettingsFile) {
    ScratchFolder user;
    ::CreateDirectoryW(L"DiskOnChip", nullptr);
    ::CreateDirectoryW(L"DiskOnChip\\PP_Sys", nullptr);
    WriteBytes(L"DiskOnChip\\PP_Sys\\VpxMain.ini",
               "[BtnSize]\r\nSIZE=1\r\n[MultiWnd]\r\nFONT_SIZE_1=0x3\r\nFONT_BOLD_2=1\r\nFONT_SIZE_2=\r\n"
               "FONT_SIZE_3=7\r\n");
    MakeArea(119, 43, 521, 395);
    KeyStatusBytes bytes = PendantKeyState().StatusBytes();
    EXPECT_EQ(bytes.areaFont[0], FontSizeStatusCode(2));
    EXPECT_EQ(bytes.areaFont[1], FontSizeStatusCode(3));
    EXPECT_EQ(bytes.areaFont[2], FontSizeStatusCode(2) | 0x80);
    EXPECT_EQ(bytes.areaFont[3], FontSizeStatusCode(2)) << "a size outside 0-3 keeps the default";
    EXPECT_EQ(FontSizeStatusCode(3), 1);

    area->ResetFonts();
    bytes = PendantKeyState().StatusBytes();
    EXPECT_EQ(bytes.areaFont[1], FontSizeStatusCode(2));
    EXPECT_EQ(bytes.areaFont[2], FontSizeStatusCode(2));
    std::string file = ReadBytes(L"DiskOnChip\\PP_Sys\\VpxMain.ini");
    EXPECT_NE(file.find("[BtnSize]\r\nSIZE=1\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("FONT_SIZE_1=2\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("FONT_BOLD_2=0\r\n"), std::string::npos) << file;
}

TEST_F(GeneralArea, ASlotsSettingChangeReachesTheRemoteServerOnlyWhileRemoteOperationRuns) {
    Slot(0, 0);
    auto notices = [&] {
        std::vector<LPARAM> kinds;
        for (const PostedMessage& m : layout.Of(WM_PP_COMMAND))
            if (m.wParam == PP_CMD_REMOTE_SETTING) kinds.push_back(m.lParam);
        return kinds;
    };
    area->GetFrame(0)->Redraw(1);
    EXPECT_TRUE(notices().empty());
    layout.remoteActive = 1;
    area->GetFrame(0)->Redraw(1);
    area->GetFrame(0)->OnLanguageChanged();
    EXPECT_EQ(notices(), (std::vector<LPARAM>{1, 2}));
}

TEST_F(GeneralArea, TheLayoutWindowsLanguageChangeGivesTheSlotsAndTheButtonBarTheLanguagesFace) {
    Slot(0, 0);
    const auto buttonFace = [&] {
        LOGFONTW lf{};
        HFONT font = reinterpret_cast<HFONT>(::SendMessageW(Button(0), WM_GETFONT, 0, 0));
        return font && ::GetObjectW(font, sizeof lf, &lf) ? std::wstring(lf.lfFaceName) : std::wstring();
    };
    std::vector<uint8_t> buttons = ButtonRecord({{0, 44, "OK"}});
    area->SetButtonInfo(buttons.data());
    EXPECT_EQ(buttonFace(), L"MS Gothic");
    // Through the layout window's interface, as the language switch calls it; the bar's font is made again
    // at its next buttons.
    IGeneralAreaFonts& asLayoutSeesIt = *area;
    asLayoutSeesIt.OnLanguageChanged(L"GulimChe");
    EXPECT_EQ(area->GetFaceName(), L"GulimChe");
    EXPECT_EQ(area->GetFrame(0)->GetFaceName(), L"GulimChe");
    area->SetButtonInfo(buttons.data());
    EXPECT_EQ(buttonFace(), L"GulimChe");
    // A language without a face keeps the one in force.
    asLayoutSeesIt.OnLanguageChanged(L"");
    EXPECT_EQ(area->GetFaceName(), L"GulimChe");
}

TEST_F(GeneralArea, StateLineOverTheActiveSlot) {
    Slot(0, 0);
    Command(VPX_WINAREA_UPDATE_CODE, {1, 0, 0, 0, 0, 0x0F, 0, 1});
    std::vector<uint8_t> data(132, 0);
    data[0] = 1;
    std::string text(128, 'S'); // fills its field: taken whole
    std::copy(text.begin(), text.end(), data.begin() + 4);
    std::vector<uint8_t> show = Record(QV_STATE_MSG_CODE, data);
    area->ShowStateMessage(show.data());
    PumpPlain();
    HWND line = ::FindWindowExW(*area, nullptr, nullptr, L"State Msg Window");
    ASSERT_NE(line, nullptr);
    CRect r;
    ::GetWindowRect(line, &r);
    area->ScreenToClient(&r);
    EXPECT_EQ(r, CRect(4, 347 - 4 - 30, 521 - 4, 347 - 4));
    EXPECT_EQ(area->GetFrame(0)->GetStateText(), std::wstring(128, L'S'));

    data[0] = 0;
    std::vector<uint8_t> hide = Record(QV_STATE_MSG_CODE, data);
    area->ShowStateMessage(hide.data());
    EXPECT_EQ(::FindWindowExW(*area, nullptr, nullptr, L"State Msg Window"), nullptr);
    EXPECT_TRUE(area->GetFrame(0)->GetStateText().empty());
}

TEST_F(GeneralArea, InstructionListMenuShowsTurnsEventsIntoRequestsAndHides) {
    Slot(0, 0);
    std::vector<uint8_t> refused = InstMenuRecord(0, {}, {});
    EXPECT_EQ(area->HandleInstructionRequest(refused.data(), QV_INST_DIALOG_DATA_CODE), -1);
    EXPECT_EQ(area->GetInstMenu(), nullptr);
    // The layout window gives the button sizes at start-up.
    area->PlaceInstMenu(110, 44, 0, 40, 2, 0);

    std::vector<uint8_t> menu =
        InstMenuRecord(0, {{"MOVE", 1, 0}, {"I/O", 2, 0}, {"CONTROL", 3, 0}},
                       {{"MOVJ", 11, 1}, {"MOVL", 12, 1}, {"DOUT", 21, 2}, {"JUMP", 31, 3}});
    ASSERT_EQ(area->HandleInstructionRequest(menu.data(), QV_INST_DIALOG_DATA_CODE), 0);
    PumpPlain();
    CInstMenu* inst = area->GetInstMenu();
    ASSERT_NE(inst, nullptr);
    ASSERT_TRUE(inst->GetSafeHwnd() && inst->IsWindowVisible());
    CRect placed;
    inst->GetWindowRect(&placed);
    layout.ScreenToClient(&placed);
    EXPECT_EQ(placed.top, 42);
    EXPECT_EQ(placed.right, 636) << "on the right of the general area, 4 pixels in";
    EXPECT_GT(placed.Width(), 0);
    EXPECT_EQ(area->HandleInstructionRequest(refused.data(), QV_INST_DIALOG_DATA_CODE), -1);
    std::vector<uint8_t> showOnly = InstMenuRecord(2, {}, {});
    EXPECT_EQ(area->HandleInstructionRequest(showOnly.data(), QV_INST_DIALOG_DATA_CODE), 0);

    const struct {
        uint32_t event;
        uint16_t code;
        std::vector<uint8_t> payload;
    } events[] = {
        {PP_CMD_ITEM_EXECUTED, REQ_INSTLIST_ITEM, {1, 0, 12, 0}},
        {PP_CMD_SUBITEM_CHOSEN, REQ_INSTLIST_ITEM, {1, 0, 12, 0}},
        {PP_CMD_TOP_ITEM_EXECUTED, REQ_INSTLIST_ITEM, {1, 0, 0xFF, 0xFF}},
        {PP_CMD_SUBITEM_ENTERED, REQ_CODE_16, {1, 0, 12, 0}},
        {PP_CMD_ITEM_ENTERED, REQ_CODE_16, {1, 0, 0xFF, 0xFF}},
        {PP_CMD_SUBITEM_FOCUSED, REQ_CODE_17, {1, 0, 12, 0}},
        {PP_CMD_ITEM_FOCUSED, REQ_CODE_17, {1, 0, 0xFF, 0xFF}},
    };
    for (const auto& e : events) {
        SCOPED_TRACE(testing::Message() << std::hex << e.event);
        size_t before = Payloads(e.code).size();
        area->PostMessage(
            WM_PP_INST_MENU, e.event,
            static_cast<LPARAM>(PostedItems<CMenuData>::Add(std::make_unique<CMenuData>(1, 12, 0))));
        PumpPlain();
        auto sent = Payloads(e.code);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(std::vector<uint8_t>(sent.back().begin(), sent.back().begin() + 4), e.payload);
    }

    std::vector<uint8_t> keep = Record(QV_INST_DIALOG_END_DATA_CODE, {1, 0});
    area->OnInputEnd(keep.data(), QV_INST_DIALOG_END_DATA_CODE);
    EXPECT_TRUE(inst->IsWindowVisible()) << "only 0 closes";
    std::vector<uint8_t> end = Record(QV_INST_DIALOG_END_DATA_CODE, {0, 0});
    area->OnInputEnd(end.data(), QV_INST_DIALOG_END_DATA_CODE);
    PumpPlain();
    EXPECT_FALSE(inst->IsWindowVisible());
    // Hidden: an event sends nothing, and its record is freed all the same (the heap count in TearDown).
    size_t sent = Requests(REQ_INSTLIST_ITEM);
    area->PostMessage(
        WM_PP_INST_MENU, PP_CMD_ITEM_EXECUTED,
        static_cast<LPARAM>(PostedItems<CMenuData>::Add(std::make_unique<CMenuData>(1, 12, 0))));
    PumpPlain();
    EXPECT_EQ(Requests(REQ_INSTLIST_ITEM), sent);

    // The menu's focus request leaves the cursor to the controller at the next entry into the area.
    area->PostMessage(WM_PP_INST_MENU, PP_CMD_FOCUS, 0);
    PumpPlain();
    EXPECT_EQ(layout.Of(WM_PP_COMMAND).back().wParam, PP_CMD_FOCUS);
    area->EnterArea(0);
    PumpPlain();
    auto cursor = Payloads(REQ_AREA_CURSOR);
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(cursor[0].begin(), cursor[0].begin() + 3),
              (std::vector<uint8_t>{6, 0, 0}));
    // A menu event still queued when the manager goes is freed with it.
    area->PostMessage(
        WM_PP_INST_MENU, PP_CMD_ITEM_EXECUTED,
        static_cast<LPARAM>(PostedItems<CMenuData>::Add(std::make_unique<CMenuData>(1, 12, 0))));
}

// One pixel of a window as its own process reads it back.
COLORREF WindowPixel(HWND wnd, int x, int y) {
    HDC dc = ::GetDC(wnd);
    HDC mem = ::CreateCompatibleDC(dc);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, dib);
    ::BitBlt(mem, 0, 0, 1, 1, dc, x, y, SRCCOPY);
    COLORREF pixel = ::GetPixel(mem, 0, 0);
    ::SelectObject(mem, old);
    ::DeleteObject(dib);
    ::DeleteDC(mem);
    ::ReleaseDC(wnd, dc);
    return pixel;
}

CRect RectIn(HWND wnd, HWND parent) {
    CRect r;
    ::GetWindowRect(wnd, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The area's menu settings: margins and gaps of the top and sub items, the sub-menus' faces composed from
// the layout window's face-colour image, and Esc, which cancels only while lamp 3 is off.
TEST_F(GeneralArea, InstructionListMenuTakesTheAreasSettings) {
    constexpr COLORREF kFaceImage = 0x3366CC;
    background.dc()->FillSolidRect(CRect(0, 480, 640, 960), kFaceImage);
    Slot(0, 0);
    area->PlaceInstMenu(110, 44, 0, 40, 2, 0);
    area->OnLanguageChanged(L"MS Gothic");
    std::vector<std::tuple<std::string, uint16_t, uint16_t>> subs = {{"MOVJ", 21, 2}, {"MOVL", 22, 2}};
    for (uint16_t k = 0; k < 80; ++k) subs.push_back({"DOUT", static_cast<uint16_t>(100 + k), 1});
    std::vector<uint8_t> record = InstMenuRecord(0, {{"I/O", 1, 0}, {"MOVE", 2, 0}}, subs);
    ASSERT_EQ(area->HandleInstructionRequest(record.data(), QV_INST_DIALOG_DATA_CODE), 0);
    PumpPlain();
    CInstMenu* inst = area->GetInstMenu();
    ASSERT_TRUE(inst && inst->IsWindowVisible() && inst->IsEngaged());
    EXPECT_EQ(RectIn(inst->GetSafeHwnd(), layout.m_hWnd).right, 636);
    EXPECT_EQ(RectIn(inst->GetDisplayed(0)->GetSafeHwnd(), inst->GetSafeHwnd()), CRect(5, 5, 115, 49));
    EXPECT_EQ(RectIn(inst->GetDisplayed(1)->GetSafeHwnd(), inst->GetSafeHwnd()), CRect(5, 52, 115, 96));

    // Esc on the focused top item, as the keyboard delivers it.
    const struct {
        bool lamp3;
        size_t cancels;
    } escapes[] = {{true, 0}, {false, 1}};
    for (const auto& e : escapes) {
        if (e.lamp3)
            LightLamp3();
        else
            DecodeLampBits(0, 0);
        ASSERT_EQ(IsLampOn(3) != 0, e.lamp3);
        size_t before = layout.Of(WM_PP_INPUT_CANCEL).size();
        HWND top = ::GetFocus();
        ASSERT_EQ(::GetParent(top), inst->GetSafeHwnd()) << "a top item has the focus";
        ::SendMessageW(top, WM_KEYDOWN, VK_ESCAPE, 1);
        ::SendMessageW(top, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001u));
        PumpPlain();
        EXPECT_EQ(layout.Of(WM_PP_INPUT_CANCEL).size() - before, e.cancels) << "lamp 3 lit: " << e.lamp3;
    }

    // Item 2's sub-menu: one column of 8 characters, text margin 10 and offsets 5 at each side.
    inst->ChooseItem(2, 0);
    PumpPlain();
    CQvInstMenuSubPanel* sub = inst->FindSubMenu(2);
    ASSERT_TRUE(sub && sub->IsWindowVisible());
    int width = 8 * inst->GetCharSize(inst->GetFont()).cx + 10 + 2 * 5;
    HWND first = sub->GetDisplayed(0)->GetSafeHwnd();
    EXPECT_EQ(RectIn(first, sub->GetSafeHwnd()), CRect(5, 5, 5 + width, 45));
    EXPECT_EQ(RectIn(sub->GetDisplayed(1)->GetSafeHwnd(), sub->GetSafeHwnd()).top, 48);
    CRect client, item = RectIn(inst->GetDisplayed(1)->GetSafeHwnd(), sub->GetSafeHwnd());
    sub->GetClientRect(&client);
    const struct {
        const char* where;
        int x, y;
    } faces[] = {{"between the first two items", 20, 46},
                 {"left of the items", 2, 30},
                 {"the tab level with its top item", client.right - 2, item.top + item.Height() / 2}};
    for (const auto& f : faces) EXPECT_EQ(WindowPixel(sub->GetSafeHwnd(), f.x, f.y), kFaceImage) << f.where;

    // Item 1's sub-menu pages: the groove between its scroll buttons shows the lit bar above the cut.
    inst->ChooseItem(1, 0);
    PumpPlain();
    CQvInstMenuSubPanel* paging = inst->FindSubMenu(1);
    ASSERT_TRUE(paging && paging->IsWindowVisible() && paging->GetLayout().paging);
    CQvScrollButton* previous = paging->GetPagingButton(kPagingUpId);
    CQvScrollButton* next = paging->GetPagingButton(kPagingDownId);
    ASSERT_TRUE(previous && next);
    CRect a = RectIn(previous->GetSafeHwnd(), paging->GetSafeHwnd());
    CRect b = RectIn(next->GetSafeHwnd(), paging->GetSafeHwnd());
    ASSERT_LT(a.right + 8, b.left);
    EXPECT_EQ(WindowPixel(paging->GetSafeHwnd(), (a.right + b.left) / 2, a.top + 1), COLORREF{0xB44632});
    EXPECT_EQ(WindowPixel(paging->GetSafeHwnd(), 20, a.top - 2), kFaceImage) << "the body around the groove";
}

// New button sizes place the shown menu 4 pixels under the layout window's pull-down bar, whichever of its
// three heights is in force; with no bar shown it goes back to the top a record gives it.
TEST_F(GeneralArea, InstructionListMenuIsPlacedUnderThePulldownBar) {
    Slot(0, 0);
    std::vector<uint8_t> record = InstMenuRecord(0, {{"MOVE", 1, 0}}, {{"MOVJ", 11, 1}});
    ASSERT_EQ(area->HandleInstructionRequest(record.data(), QV_INST_DIALOG_DATA_CODE), 0);
    PumpPlain();
    CInstMenu* inst = area->GetInstMenu();
    ASSERT_TRUE(inst && inst->IsWindowVisible());
    const struct {
        int32_t bar;
        int top;
    } cases[] = {{32, 36}, {43, 47}, {56, 60}, {-1, 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.bar);
        layout.barHeight = c.bar;
        area->PlaceInstMenu(70, 33, 80, 35, 2, 0);
        PumpPlain();
        CRect placed = RectIn(inst->GetSafeHwnd(), layout.m_hWnd);
        EXPECT_EQ(placed.top, c.top);
        EXPECT_EQ(placed.Height(), area->GetAreaRect().Height() - 8);
        EXPECT_TRUE(inst->IsWindowVisible());
    }
}

TEST_F(GeneralArea, JobStackListAtTheRightEdgeAndTagListBesideTheMenu) {
    Slot(0, 0);
    std::vector<uint8_t> stack =
        Record(QV_JOB_STACK_DATA_CODE, {3, 0, 0, 0, 'A', '\r', '\n', '\r', '\n', 'B'});
    ASSERT_EQ(area->HandleInstructionRequest(stack.data(), QV_JOB_STACK_DATA_CODE), 0);
    PumpPlain();
    CInputList* list = area->GetJobStackList();
    ASSERT_TRUE(list && list->m_hWnd && list->IsWindowVisible());
    EXPECT_EQ(list->List().GetCount(), 2);
    CRect at, client;
    list->GetWindowRect(&at);
    area->ScreenToClient(&at);
    area->GetClientRect(&client);
    EXPECT_EQ(at.right, client.right - 4);
    EXPECT_EQ(at.top, (client.Height() - at.Height()) / 2);
    // Its answer reaches the layout window with the type 0, for which nothing is sent.
    HWND box = list->List().m_hWnd;
    ::PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
    ::PostMessageW(box, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
    PumpPreTranslated(); // with the key filters
    auto answers = layout.Of(WM_PP_INPUT_RESULT);
    ASSERT_EQ(answers.size(), 1u);
    auto answer = PostedItems<InputResult>::Take(answers[0].wParam);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->inputType, 0);
    std::vector<uint8_t> endStack = Record(QV_JOB_STACK_END_DATA_CODE, {0, 0});
    area->OnInputEnd(endStack.data(), QV_JOB_STACK_END_DATA_CODE);
    EXPECT_EQ(list->m_hWnd, nullptr);

    std::vector<uint8_t> menu = InstMenuRecord(0, {{"MOVE", 1, 0}}, {{"MOVJ", 11, 1}});
    ASSERT_EQ(area->HandleInstructionRequest(menu.data(), QV_INST_DIALOG_DATA_CODE), 0);
    std::vector<uint8_t> none = Record(QV_TAG_LIST_DATA_CODE, {0, 0});
    area->HandleInstructionRequest(none.data(), QV_TAG_LIST_DATA_CODE);
    EXPECT_EQ(area->GetTagList(), nullptr) << "a count of 0 opens nothing";

    std::vector<uint8_t> tags(2 + 3 * 34, 0);
    tags[0] = 3;
    for (int i = 0; i < 3; ++i) {
        std::string name = "TAG" + std::to_string(i);
        std::copy(name.begin(), name.end(), tags.begin() + 2 + 34 * i);
        tags[2 + 34 * i + 32] = static_cast<uint8_t>(0x20 + i);
    }
    std::vector<uint8_t> tagRecord = Record(QV_TAG_LIST_DATA_CODE, tags);
    area->HandleInstructionRequest(tagRecord.data(), QV_TAG_LIST_DATA_CODE);
    PumpPlain();
    ASSERT_NE(area->GetTagList(), nullptr);
    EXPECT_EQ(area->GetTagList()->GetItemCount(), 3);
    EXPECT_EQ(area->GetTagList()->List().GetCurSel(), 0);
    area->PostMessage(WM_PP_TAG_LIST, PP_CMD_TAG_CHOSEN, 0x21);
    PumpPlain();
    auto chosen = Payloads(REQ_TAG_LIST_SELECT);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(chosen[0].begin(), chosen[0].begin() + 2),
              (std::vector<uint8_t>{0x21, 0}));
    EXPECT_EQ(area->GetTagList(), nullptr);
}

// The menu side of the area's focus: the tag list while it is up, else the menu; leaving the area, or the
// controller's status change, closes the tag list.
TEST_F(GeneralArea, AreaFocusGoesToTheTagListOrTheMenu) {
    Slot(0, 0);
    area->PlaceInstMenu(110, 44, 0, 40, 2, 0);
    std::vector<uint8_t> menu = InstMenuRecord(0, {{"MOVE", 1, 0}}, {{"MOVJ", 11, 1}});
    ASSERT_EQ(area->HandleInstructionRequest(menu.data(), QV_INST_DIALOG_DATA_CODE), 0);
    PumpPlain();
    CInstMenu* inst = area->GetInstMenu();
    ASSERT_TRUE(inst && inst->IsWindowVisible());
    std::vector<uint8_t> tags(2 + 2 * 34, 0);
    tags[0] = 2;
    std::vector<uint8_t> tagRecord = Record(QV_TAG_LIST_DATA_CODE, tags);
    auto openTags = [&] {
        area->HandleInstructionRequest(tagRecord.data(), QV_TAG_LIST_DATA_CODE);
        PumpPlain();
        return area->GetTagList();
    };

    ASSERT_NE(openTags(), nullptr);
    inst->Deactivate();
    area->SetAreaFocus(1);
    EXPECT_EQ(::GetFocus(), area->GetTagList()->List().m_hWnd);
    EXPECT_EQ(inst->IsActive(), 0) << "the tag list takes the focus, not the menu";
    area->SetAreaFocus(0);
    EXPECT_EQ(area->GetTagList(), nullptr);
    area->EnterArea(0x4000);
    EXPECT_EQ(inst->IsActive(), 1);
    ASSERT_NE(openTags(), nullptr);
    area->LeaveArea(0);
    EXPECT_EQ(inst->IsActive(), 0);
    EXPECT_EQ(area->GetTagList(), nullptr);

    ASSERT_NE(openTags(), nullptr);
    area->CloseActivePopup();
    PumpPlain();
    EXPECT_EQ(area->GetTagList(), nullptr);
    area->CloseActivePopup();
    EXPECT_TRUE(inst->IsWindowVisible());
}

// A frame whose active flag the test sets (the panes that would activate it come later).
class LookFrame : public CMultiFrame {
public:
    using CMultiFrame::CMultiFrame;
    void SetLook(int active) {
        m_active = active;
        RedrawWindow();
    }
};

TEST_F(GeneralArea, BorderPicturesRingAndLooks) {
    // A 200 x 150 source in two looks, each colour-coded: body, right 6 columns, bottom 6 rows, corner.
    MemoryCanvas source(200, 300);
    const COLORREF inactive[4] = {0x0000A0, 0x00A000, 0xA00000, 0xA0A0A0};
    const COLORREF active[4] = {0x000050, 0x005000, 0x500000, 0x505050};
    for (int look = 0; look < 2; ++look) {
        const COLORREF* c = look ? active : inactive;
        int top = look * 150;
        source.dc()->FillSolidRect(CRect(0, top, 200, top + 150), c[0]);
        source.dc()->FillSolidRect(CRect(194, top, 200, top + 150), c[1]);
        source.dc()->FillSolidRect(CRect(0, top + 144, 200, top + 150), c[2]);
        source.dc()->FillSolidRect(CRect(194, top + 144, 200, top + 150), c[3]);
    }
    LookFrame frame(area.get());
    ASSERT_TRUE(frame.m_hWnd);
    frame.SetBackgroundSource(source.dc(), 200, 150);
    frame.SetFrameRect(CRect(10, 10, 110, 90));
    frame.MoveWindow(CRect(10, 10, 110, 90));
    ASSERT_EQ(frame.PrepareBackground(), 1);
    for (int pair = 0; pair < 2; ++pair) {
        CDC* dc = frame.PairDC(pair);
        ASSERT_NE(dc, nullptr);
        for (int look = 0; look < 2; ++look) {
            const COLORREF* c = look ? active : inactive;
            int top = look * 80;
            EXPECT_EQ(dc->GetPixel(50, top + 40), c[0]) << pair << look;
            EXPECT_EQ(dc->GetPixel(96, top + 40), c[1]) << pair << look;
            EXPECT_EQ(dc->GetPixel(50, top + 76), c[2]) << pair << look;
            EXPECT_EQ(dc->GetPixel(96, top + 76), c[3]) << pair << look;
            EXPECT_EQ(dc->GetPixel(93, top + 73), c[0]) << pair << look;
        }
    }
    // Only the 4-pixel ring belongs to the window.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(frame, region), ERROR);
    for (auto [x, y, inside] : std::vector<std::tuple<int, int, bool>>{
             {0, 0, true}, {3, 40, true}, {4, 40, false}, {50, 40, false}, {96, 40, true}, {50, 77, true}})
        EXPECT_EQ(::PtInRegion(region, x, y) != 0, inside) << x << "," << y;
    ::DeleteObject(region);

    // The window shows the inactive look, or the active one.
    frame.UpdateFrame(0, 0);
    auto shown = [&](int x, int y) {
        MemoryCanvas copy(100, 80);
        HDC window = ::GetDC(frame);
        ::BitBlt(copy.dc()->GetSafeHdc(), 0, 0, 100, 80, window, 0, 0, SRCCOPY);
        ::ReleaseDC(frame, window);
        return copy.At(x, y);
    };
    EXPECT_EQ(shown(1, 40), inactive[0]);
    EXPECT_EQ(shown(97, 40), inactive[1]);
    frame.SetLook(1);
    EXPECT_EQ(shown(1, 40), active[0]);
    EXPECT_EQ(shown(97, 78), active[3]);
}

TEST_F(GeneralArea, FocusedButtonIsWhiteOnBlue) {
    // The owner drawing on a memory DC: the focused enabled button, an enabled one, a disabled one.
    std::vector<uint8_t> buttons = ButtonRecord({{0, 1, "A"}});
    area->SetButtonInfo(buttons.data());
    CMultiBtnButton* button = static_cast<CMultiBtnButton*>(CWnd::FromHandlePermanent(Button(0)));
    ASSERT_NE(button, nullptr);
    const struct {
        UINT state;
        bool blue;
    } cases[] = {{ODS_FOCUS, true}, {0, false}, {ODS_FOCUS | ODS_DISABLED, false}};
    for (const auto& c : cases) {
        MemoryCanvas canvas(60, 40);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.hwndItem = Button(0);
        item.hDC = canvas.dc()->GetSafeHdc();
        item.rcItem = CRect(0, 0, 60, 40);
        item.itemState = c.state;
        button->DrawItem(&item);
        EXPECT_EQ(canvas.At(4, 4) == CMultiBtnButton::kFocusFace, c.blue) << c.state;
    }
}

} // namespace

TEST_F(GeneralArea, UserProgramIsStartedDockedAndReleased) {
    PeerFolder peers(services, L"DiskOnChip\\User\\UserPeer.exe");
    const auto lines = [&](const std::string& prefix) { return peers.Lines(prefix); };
    const std::string path = peers.Path();

    Slot(0, 0);
    CMultiFrame* frame = area->GetFrame(0);
    frame->SetContentKind(SLOT_CONTENT_PROGRAM);
    // Neither a bare name nor a path outside the program folder is started.
    for (const char* refused : {"UserPeer.exe", "..\\UserPeer.exe", "C:\\windows\\notepad.exe"})
        EXPECT_EQ(frame->RunProgram(refused, ""), -1) << refused;
    attached->controller.requests.clear();
    ASSERT_EQ(frame->RunProgram(path.c_str(), ""), 0);
    CMultiApp* app = frame->GetHostedWnd();
    ASSERT_TRUE(app);
    peers.ids.push_back(app->GetProcessId());
    ASSERT_TRUE(PumpPlainUntil([&] { return app->IsDocked() && !lines("code 20005").empty(); }));
    HWND peer = app->GetProgramWnd();
    EXPECT_EQ(::GetParent(peer), app->m_hWnd);
    EXPECT_TRUE(::GetWindowLongPtrW(peer, GWL_STYLE) & WS_CHILD);
    const auto states = Payloads(REQ_PROGRAM_STATE);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(std::vector<uint8_t>(states[0].begin(), states[0].begin() + 2), (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(std::vector<uint8_t>(states[1].begin(), states[1].begin() + 2), (std::vector<uint8_t>{2, 0}));
    const std::string host = std::to_string(reinterpret_cast<uintptr_t>(app->m_hWnd));
    ASSERT_EQ(lines("command-line").size(), 1u);
    EXPECT_EQ(lines("command-line")[0].rfind("command-line /L1 /H" + host + " /CIP", 0), 0u)
        << lines("command-line")[0];
    EXPECT_EQ(lines("code 20005"), (std::vector<std::string>{"code 20005 4 1"}));

    // Shown with the slot: the hosting window fills the content rectangle, the program its client area.
    frame->UpdateFrame(0, 0);
    PumpPlain();
    EXPECT_TRUE(::IsWindowVisible(app->m_hWnd));
    // The program's window is placed without waiting for its process, so it takes its size when that runs.
    CRect hostRect, peerRect;
    ::GetClientRect(app->m_hWnd, &hostRect);
    PumpPlainUntil([&] {
        ::GetClientRect(peer, &peerRect);
        return peerRect.Size() == hostRect.Size();
    });
    EXPECT_EQ(peerRect.Size(), hostRect.Size());
    // Activating the slot tells the program it has the focus in the active slot: once as the slot is shown
    // active again (operation mode 1), once as it is activated.
    Command(VPX_WINAREA_ACTIVE_CODE, {1, 0, 0, 0});
    EXPECT_EQ(lines("code 20001"), (std::vector<std::string>{"code 20001 4 3", "code 20001 4 3"}));
    // Status items and messages of the layout window reach the program in its slot.
    EXPECT_EQ(area->HasHostedProgram(), 1);
    const int32_t given[16] = {1}, values[16] = {7};
    area->SendStatusToPrograms(given, values);
    std::vector<uint8_t> message(kMessageEntryBytes, 0);
    message[0] = 1;
    message[2] = 'A';
    area->SendMessagesToPrograms(1, message.data());
    EXPECT_EQ(lines("code 20002"), (std::vector<std::string>{"code 20002 64 1"}));
    EXPECT_EQ(lines("code 20004"), (std::vector<std::string>{"code 20004 260 65537"}));
    EXPECT_EQ(frame->RunProgram(path.c_str(), ""), 0); // a second draw starts nothing
    PumpPlain();
    EXPECT_EQ(lines("command-line").size(), 1u);

    // Foreign senders and wrong lengths change nothing; the key words reach the layout window only from it.
    layout.seen.clear();
    COPYDATASTRUCT foreign{EXE2VPX_KEYMODE_CMD, 0, nullptr};
    ::SendMessageW(app->m_hWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(layout.m_hWnd),
                   reinterpret_cast<LPARAM>(&foreign));
    ::PostMessageW(peer, WM_APP + 3, reinterpret_cast<WPARAM>(layout.m_hWnd), 0); // docks a window of ours
    ::PostMessageW(peer, WM_APP + 1, EXE2VPX_KEYMODE_CMD, 4);
    ::PostMessageW(peer, WM_APP + 1, EXE2VPX_HWND_CMD, 8);
    ::PostMessageW(peer, WM_APP + 1, 0x12345, 0);
    ::Sleep(300);
    PumpPlain();
    EXPECT_TRUE(layout.Of(WM_PP_KEY_MODE_RESET).empty());
    EXPECT_TRUE(layout.Of(WM_PP_KEY_MODE).empty());
    EXPECT_EQ(app->GetProgramWnd(), peer);
    EXPECT_EQ(::GetParent(layout.m_hWnd), nullptr);
    ::PostMessageW(peer, WM_APP + 1, EXE2VPX_KEYMODE_CMD, 8);
    ::PostMessageW(peer, WM_APP + 1, EXE2VPX_KEYMODE_CMD, 0);
    EXPECT_TRUE(PumpPlainUntil([&] { return !layout.Of(WM_PP_KEY_MODE).empty(); }, 3000));
    EXPECT_EQ(layout.Of(WM_PP_KEY_MODE_RESET).size(), 1u);

    // Closed when the slot shows something else: focus off, undocked, WM_CLOSE, and the process ends.
    DWORD pid = app->GetProcessId();
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    EXPECT_EQ(frame->DetachHostedWnd(), 1);
    EXPECT_TRUE(PumpPlainUntil([&] { return ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }));
    ::CloseHandle(process);
    EXPECT_EQ(lines("code 20001").back(), "code 20001 4 0");
    EXPECT_EQ(lines("close").size(), 1u);
    PumpPlainFor(APP_RELEASE_MS + 50); // the close's release timer

    // Started again in the pooled object; a program that stops answering gives up the send within its bound,
    // and is not ended: it stays in the slot, and nothing more is sent to it until it answers again.
    ASSERT_EQ(frame->RunProgram(path.c_str(), ""), 0);
    CMultiApp* pooled = app;
    app = frame->GetHostedWnd();
    ASSERT_TRUE(app);
    peers.ids.push_back(app->GetProcessId());
    EXPECT_EQ(app, pooled);
    ASSERT_TRUE(PumpPlainUntil([&] { return app->IsDocked(); }));
    peer = app->GetProgramWnd();
    process = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, app->GetProcessId());
    ::PostMessageW(peer, WM_APP + 2, 0, 0);
    ASSERT_TRUE(PumpPlainUntil([&] { return !lines("hang").empty(); }, 3000));
    const DWORD start = ::GetTickCount();
    WindowsHangRule windows; // Wine's own answers, the sends recorded
    app->NotifySettingChanged(2);
    EXPECT_LT(::GetTickCount() - start, kHostedSendTimeoutMs + 3000);
    EXPECT_TRUE(app->AreSendsHeldBack());
    app->NotifySettingChanged(2);
    EXPECT_EQ(windows.Sends().size(), 1u) << "a held program was sent to again";
    PumpPlain();
    EXPECT_EQ(frame->GetHostedWnd(), app);
    EXPECT_EQ(app->GetProgramWnd(), peer);
    EXPECT_EQ(::WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the program was ended";
    ::TerminateProcess(process, 0);
    ::WaitForSingleObject(process, 5000);
    ::CloseHandle(process);
    // Its end is noticed: the slot lets it go.
    EXPECT_TRUE(PumpPlainUntil([&] { return frame->GetHostedWnd() == nullptr; }, 3000));
}

TEST_F(GeneralArea, LadderEditorIsDockedSavesAndCloses) {
    PeerFolder peers(services, L"DiskOnChip\\KelvadraCE\\KTR5000\\KelvadraCE.exe");
    FakeKeyboards keyboards;
    attached->controller.onRequest = [](FakeRequestController& c, const Datagram& d) {
        // The store succeeds; the controller refuses to read its ladder.
        if (d.header.code == REQ_LADDER_STORE)
            c.Answer(d, StatusPayload(0, {0, 0, 0, 0}));
        else
            c.Answer(d, StatusPayload(d.header.code == REQ_LADDER_READ ? 3 : 0));
    };
    Slot(0, 0);
    CMultiFrame* frame = area->GetFrame(0);
    frame->SetContentKind(SLOT_CONTENT_HOSTED);
    attached->controller.requests.clear();
    ASSERT_EQ(frame->RunProgram("KelvadraCE.exe", ""), 0);
    auto* app = dynamic_cast<CAppKV*>(frame->GetHostedWnd());
    ASSERT_TRUE(app);
    peers.ids.push_back(app->GetProcessId());
    ASSERT_TRUE(PumpPlainUntil([&] { return app->IsDocked() && !peers.Lines("code 6 ").empty(); }));
    EXPECT_EQ(peers.Lines("command-line").at(0),
              "command-line  /L1 /H" + std::to_string(reinterpret_cast<uintptr_t>(app->m_hWnd)) + " /S0 /P1");
    std::vector<uint16_t> codes;
    for (const Datagram& d : attached->controller.requests) codes.push_back(d.header.code);
    EXPECT_EQ(codes, (std::vector<uint16_t>{REQ_USER_LEVEL, REQ_PROGRAM_STATE, REQ_PROGRAM_STATE}));
    HWND editor = app->GetProgramWnd();
    wchar_t title[64] = {};
    ::GetWindowTextW(::GetParent(editor), title, 64);
    EXPECT_STREQ(title, L"Kelvadra Window");
    EXPECT_TRUE(::GetWindowLongPtrW(editor, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(::IsWindowVisible(app->m_hWnd));
    CRect placed;
    const CRect hostedArea = frame->GetHostedAreaRect();
    PumpPlainUntil([&] {
        ::GetWindowRect(editor, &placed);
        ::MapWindowPoints(nullptr, app->m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
        return placed == CRect(0, 0, hostedArea.Width(), hostedArea.Height());
    });
    EXPECT_EQ(placed, CRect(0, 0, hostedArea.Width(), hostedArea.Height()));
    EXPECT_EQ(frame->RunProgram("KelvadraCE.exe", ""), 0);
    EXPECT_EQ(peers.Lines("command-line").size(), 1u);

    // The user level and whether a message of kind 1 is listed.
    area->NotifyUserLevel(3);
    std::vector<uint8_t> message(kMessageEntryBytes, 0);
    message[0] = 1;
    area->SendMessagesToPrograms(1, message.data());
    EXPECT_EQ(peers.Lines("code 14 "), (std::vector<std::string>{"code 14 4 3"}));
    EXPECT_EQ(peers.Lines("code 1e "), (std::vector<std::string>{"code 1e 4 1"}));

    // Monitor line with bit 31: passed on unchanged, the id gets bit 15.
    ::PostMessageW(editor, WM_APP + 5, TELA_MONITOR_LINE, static_cast<LPARAM>(0x80000005));
    ::PostMessageW(editor, WM_APP + 5, TELA_MONITOR_START, 0);
    EXPECT_TRUE(PumpPlainUntil([&] { return app->IsMonitoring(); }, 3000));
    EXPECT_EQ(app->GetMonitorId(), 0x8005);
    EXPECT_EQ(Payloads(REQ_LADDER_MONITOR_LINE).back().at(3), 0x80);

    // A save to store: written, stored, answered 0.
    ::PostMessageW(editor, WM_APP + 6, TELA_SAVE_STORE, 0);
    EXPECT_TRUE(PumpPlainUntil([&] { return !peers.Lines("code 18 ").empty(); }, 8000));
    EXPECT_EQ(peers.Lines("code 18 "), (std::vector<std::string>{"code 18 4 0"}));
    EXPECT_EQ(Requests(REQ_LADDER_STORE), 1u);
    // The editor keeps "Kelvadra" past the bound: the save gives up and says so, the pendant goes on.
    ::PostMessageW(editor, WM_APP + 7, 0, 0);
    ::Sleep(200);
    ::PostMessageW(editor, WM_APP + 5, TELA_SAVE_STORE, 0);
    EXPECT_TRUE(PumpPlainUntil([&] { return peers.Lines("code 18 ").size() == 2; }, 8000));
    EXPECT_EQ(peers.Lines("code 18 ").back(), "code 18 4 4294967295");
    ::PostMessageW(editor, WM_APP + 8, 0, 0);

    // The relay name on the keyboard, at most 8 characters: Enter sends the typed name, cancel the editor's.
    const auto relayAnswer = [&](const std::wstring& typed, uint16_t endCode) {
        const size_t before = peers.Lines("code 1b ").size();
        ::PostMessageW(editor, WM_APP + 10, 0, 0);
        EXPECT_TRUE(PumpPlainUntil([&] { return keyboards.open; }, 3000));
        keyboards.Answer(typed, endCode);
        EXPECT_TRUE(PumpPlainUntil([&] { return peers.Lines("code 1b ").size() > before; }, 3000));
        return peers.Lines("code 1b ").back();
    };
    EXPECT_EQ(relayAnswer(L"NEWNAME9X", 0), "code 1b 16 " + std::to_string('N' | 'E' << 16));
    EXPECT_EQ(relayAnswer(L"NEWNAME9X", 1), "code 1b 16 " + std::to_string('R' | 'L' << 16));
    ASSERT_EQ(keyboards.setups.size(), 2u);
    EXPECT_EQ(keyboards.setups[0].maxLength, 8);
    EXPECT_EQ(keyboards.setups[0].text, u"RLY1");

    // A load the controller refuses: the header is freed, the slot's start is reported failed, no image
    // comes.
    {
        HANDLE mapping = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, L"LadderMapFile");
        ASSERT_TRUE(mapping);
        auto* header = static_cast<LadderMapHeader*>(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 16));
        *header = LadderMapHeader{};
        attached->controller.requests.clear();
        ::PostMessageW(editor, WM_APP + 5, TELA_LOAD_MIDCODE, 0);
        EXPECT_TRUE(PumpPlainUntil([&] { return !Payloads(REQ_PROGRAM_STATE).empty(); }, 5000));
        ASSERT_EQ(Payloads(REQ_PROGRAM_STATE).size(), 1u);
        EXPECT_EQ(Payloads(REQ_PROGRAM_STATE)[0][0], 0);
        EXPECT_EQ(header->busy0 | header->busy1 | header->size | header->code, 0u);
        ::Sleep(200);
        PumpPlain();
        EXPECT_TRUE(peers.Lines("notice").empty());
        ::UnmapViewOfFile(header);
        ::CloseHandle(mapping);
    }

    // Closed when the slot shows something else: monitoring stops, TELA_CLOSE both ways, WM_CLOSE, TELA_EXIT.
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, app->GetProcessId());
    EXPECT_EQ(frame->DetachHostedWnd(), 1);
    EXPECT_TRUE(PumpPlainUntil([&] { return ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }));
    ::CloseHandle(process);
    EXPECT_EQ(Requests(REQ_LADDER_MONITOR_STOP), 1u);
    EXPECT_EQ(peers.Lines("code 1d"), (std::vector<std::string>{"code 1d 0 0"}));
    EXPECT_EQ(peers.Lines("close").size(), 1u);
    CMultiApp* found = nullptr;
    EXPECT_TRUE(PumpPlainUntil(
        [&] {
            return CMultiAppMng(frame).FindApp(HostedAppTable::kBuiltIn, u"KelvadraCE.exe", u"", &found) == 2;
        },
        3000));
}

TEST_F(GeneralArea, AHungProgramsWindowIsPlacedWithoutWaitingForIt) {
    PeerFolder peers(services, L"DiskOnChip\\User\\UserPeer.exe");
    Slot(0, 0);
    CMultiFrame* frame = area->GetFrame(0);
    CMultiApp* app = StartUserProgram(frame, peers);
    ASSERT_TRUE(app);
    frame->UpdateFrame(0, 0);
    PumpPlain();
    HWND peer = app->GetProgramWnd();
    ::PostMessageW(peer, WM_APP + 2, 0, 4000);
    ASSERT_TRUE(PumpPlainUntil([&] { return !peers.Lines("hang").empty(); }, 3000));

    // Hidden, shown and placed again while the program does not pump: none of it waits for the program,
    // which was still hung when the last returned (its hang's 4 s only tell a wait for it from none).
    app->ShowApp(0);
    app->ShowApp(1);
    app->MoveApp(0);
    EXPECT_TRUE(peers.Lines("answering again").empty()) << "a call waited for the hung program";
    // Once the program answers again it carries out what was asked: shown, filling the hosting window.
    CRect hostRect;
    ::GetClientRect(app->m_hWnd, &hostRect);
    EXPECT_TRUE(PumpPlainUntil(
        [&] {
            CRect peerRect;
            ::GetClientRect(peer, &peerRect);
            return ::IsWindowVisible(peer) && peerRect.Size() == hostRect.Size();
        },
        8000));
}

// On Windows a docked program's window shares the pendant's input queue, so a focus change into or out of
// it waits on the program's thread. Each way the slot moves the focus first checks, within a short bound,
// that the program answers. One that does not (Windows counts it hung) keeps the focus where it is, is told
// nothing and is not ended; once it answers the probe the pendant sent it, the move is carried out.
TEST_F(GeneralArea, ADockedProgramThatDoesNotAnswerKeepsTheFocusWhereItIsAndLives) {
    PeerFolder peers(services, L"DiskOnChip\\User\\UserPeer.exe");
    Slot(0, 0);
    CMultiFrame* frame = area->GetFrame(0);
    const struct {
        const char* name;
        bool hung;
        int focus;
        const char* told; // the program's VPX2EXE_CONTROL_CMD once the move is carried out
    } cases[] = {
        {"the slot takes the focus", true, 1, "code 20001 4 3"},
        {"the slot gives it up", true, 0, "code 20001 4 2"},
        {"the slot takes the focus, answering", false, 1, "code 20001 4 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMultiApp* app = StartUserProgram(frame, peers);
        ASSERT_TRUE(app);
        app->ShowApp(1);
        HWND peer = app->GetProgramWnd();
        HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, app->GetProcessId());
        ASSERT_TRUE(process);
        ::SetFocus(layout.m_hWnd);
        const size_t told = peers.Lines("code 20001").size();
        WindowsHangRule windows;
        windows.laterMs = kHeldGraceMs; // the start's requests are past their grace
        if (c.hung) windows.hung.insert(peer);
        app->SetFocusState(c.focus, 0);
        PumpPlain();
        for (const auto& send : windows.Sends()) {
            if (send.message == WM_NULL) {
                EXPECT_EQ(send.timeoutMs, kFocusCheckMs);
            }
        }
        EXPECT_EQ(::WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT))
            << "the program was ended";
        EXPECT_EQ(frame->GetHostedWnd(), app);
        EXPECT_EQ(app->GetProgramWnd(), peer);
        if (c.hung) {
            EXPECT_TRUE(windows.Sends().empty()) << "Windows' verdict needs no send";
            EXPECT_NE(::GetFocus(), app->m_hWnd);
            EXPECT_EQ(peers.Lines("code 20001").size(), told);
            // Answering again, it gets what the slot kept for it.
            windows.Unhang(peer);
        }
        ASSERT_TRUE(PumpPlainUntil([&] { return peers.Lines("code 20001").size() > told; }, 3000));
        EXPECT_EQ(peers.Lines("code 20001").back(), c.told);
        EXPECT_TRUE(app->IsResponding());
        frame->DetachHostedWnd();
        EXPECT_EQ(::WaitForSingleObject(process, 5000), WAIT_OBJECT_0);
        PumpPlainUntil([&] { return frame->GetHostedWnd() == nullptr; }, 3000);
        ::CloseHandle(process);
    }
}

// The operator clicks in the docked editor (its WM_PARENTNOTIFY waits for the pendant) while the pendant's
// screen thread is held in the save's controller requests, so that Windows counts the editor hung. That
// verdict is the pendant's own doing: the waiting send is answered, and the save's result goes with its
// bound alone. The editor lives, with its edits, and has its result. Past the grace, Windows' verdict is
// the editor's: a send gives up at once and the next ones wait for it to respond again, and still nothing
// ends it. What it missed meanwhile goes once it responds: the save's result first, then the latest of each
// state record in the order they are sent (a lowered access level, a clear of the message flag), once.
TEST_F(GeneralArea, AnEditorThatLooksHungWhileThePendantHoldsItsSaveLivesAndGetsTheResult) {
    PeerFolder peers(services, L"DiskOnChip\\KelvadraCE\\KTR5000\\KelvadraCE.exe");
    WindowsHangRule windows;
    HWND editor = nullptr;
    bool clicked = false;
    attached->controller.onRequest = [&](FakeRequestController& c, const Datagram& d) {
        if (d.header.code == REQ_LADDER_WRITE && editor && !clicked) {
            clicked = true;
            ::PostMessageW(editor, WM_APP + 12, 0, 0);
            // Held here, as in a request that waits for the controller: the editor's send comes and waits.
            EXPECT_EQ(::MsgWaitForMultipleObjectsEx(0, nullptr, 5000, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE),
                      WAIT_OBJECT_0);
            windows.hung.insert(editor);
        }
        c.Answer(d, d.header.code == REQ_LADDER_STORE ? StatusPayload(0, {0, 0, 0, 0}) : StatusPayload(0));
    };
    Slot(0, 0);
    CMultiFrame* frame = area->GetFrame(0);
    frame->SetContentKind(SLOT_CONTENT_HOSTED);
    ASSERT_EQ(frame->RunProgram("KelvadraCE.exe", ""), 0);
    auto* app = dynamic_cast<CAppKV*>(frame->GetHostedWnd());
    ASSERT_TRUE(app);
    peers.ids.push_back(app->GetProcessId());
    ASSERT_TRUE(PumpPlainUntil([&] { return app->IsDocked() && !peers.Lines("code 6 ").empty(); }));
    editor = app->GetProgramWnd();
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, app->GetProcessId());
    ASSERT_TRUE(process);

    ::PostMessageW(editor, WM_APP + 6, TELA_SAVE_STORE, 0);
    EXPECT_TRUE(PumpPlainUntil([&] { return !peers.Lines("code 18 ").empty(); }, 8000));
    EXPECT_EQ(peers.Lines("code 18 "), (std::vector<std::string>{"code 18 4 0"}));
    EXPECT_TRUE(PumpPlainUntil([&] { return !peers.Lines("parent-notify returned").empty(); }, 3000));
    EXPECT_TRUE(clicked);
    EXPECT_EQ(::WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the editor was ended";
    EXPECT_EQ(app->GetProgramWnd(), editor);
    for (const auto& send : windows.Sends()) {
        if (send.code == TELA_SAVE_RESULT) {
            EXPECT_EQ(send.flags, static_cast<UINT>(SMTO_NORMAL));
        }
    }

    // The operator's access level and a listed message of kind 1, taken while it responds.
    std::vector<uint8_t> message(kMessageEntryBytes, 0);
    message[0] = 1;
    area->NotifyUserLevel(5);
    area->SendMessagesToPrograms(1, message.data());
    EXPECT_EQ(peers.Lines("code 14 "), (std::vector<std::string>{"code 14 4 5"}));
    EXPECT_EQ(peers.Lines("code 1e "), (std::vector<std::string>{"code 1e 4 1"}));

    windows.laterMs = kHeldGraceMs;
    const auto levels = [&] {
        size_t n = 0;
        for (const auto& send : windows.Sends()) n += send.code == TELA_USER_LEVEL;
        return n;
    };
    const size_t levelsBefore = levels();
    area->NotifyUserLevel(3);
    EXPECT_TRUE(app->AreSendsHeldBack());
    area->NotifyUserLevel(2);
    area->SendMessagesToPrograms(0, nullptr);
    EXPECT_EQ(levels(), levelsBefore + 1) << "a send went while they were held back";
    EXPECT_EQ(::WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the editor was ended";
    // A save's result that finds the sends held back is not lost either.
    ::PostMessageW(editor, WM_APP + 6, TELA_SAVE_STORE, 0);
    EXPECT_TRUE(PumpPlainUntil([&] { return Requests(REQ_LADDER_STORE) == 2; }, 8000));
    PumpPlain();
    const std::vector<std::string> before = peers.Lines("code ");
    EXPECT_EQ(peers.Lines("code 18 ").size(), 1u);
    windows.Unhang(editor);
    EXPECT_TRUE(PumpPlainUntil([&] { return !app->AreSendsHeldBack(); }, 3000));
    ASSERT_TRUE(PumpPlainUntil([&] { return peers.Lines("code ").size() >= before.size() + 3; }, 3000));
    PumpPlain();
    const std::vector<std::string> after = peers.Lines("code ");
    EXPECT_EQ(
        std::vector<std::string>(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end()),
        (std::vector<std::string>{"code 18 4 0", "code 14 4 2", "code 1e 4 0"}));
    ::CloseHandle(process);
}

// Only the operator ends a docked program, on the pendant's own question, asked when he needs the pendant
// and the program has not answered for long, without taking the focus from it. His Wait leaves it for another
// while. His End asks the editor to close (TELA_CLOSE, then WM_CLOSE); one that does not close is ended, and
// he is told as of an external program's time-out. One that closes when asked is not ended.
TEST_F(GeneralArea, TheOperatorsEndClosesTheProgramFirstAndEndsItWhenItStays) {
    PeerFolder peers(services, L"DiskOnChip\\KelvadraCE\\KTR5000\\KelvadraCE.exe");
    Slot(0, 0);
    CMultiFrame* frame = area->GetFrame(0);
    frame->SetContentKind(SLOT_CONTENT_HOSTED);
    const struct {
        const char* name;
        bool asleep;
    } cases[] = {{"asleep", true}, {"closes when asked", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(frame->RunProgram("KelvadraCE.exe", ""), 0);
        auto* app = dynamic_cast<CAppKV*>(frame->GetHostedWnd());
        ASSERT_TRUE(app);
        peers.ids.push_back(app->GetProcessId());
        ASSERT_TRUE(PumpPlainUntil([&] { return app->IsDocked() && !peers.Lines("code 6 ").empty(); }));
        HWND editor = app->GetProgramWnd();
        HANDLE process =
            ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, app->GetProcessId());
        ASSERT_TRUE(process);
        const size_t hangs = peers.Lines("hang").size();
        if (c.asleep) {
            ::PostMessageW(editor, WM_APP + 2, 0, 0);
            ASSERT_TRUE(PumpPlainUntil([&] { return peers.Lines("hang").size() > hangs; }, 3000));
        }
        WindowsHangRule windows;
        windows.laterMs = kHeldGraceMs;
        windows.hung.insert(editor);
        const std::wstring question = L"KelvadraCE does not respond.";
        const auto prompt = [&] { return ::FindWindowW(L"VpxNotRespondingPrompt", question.c_str()); };

        // Found not answering at a focus move; not asked about before the grace.
        EXPECT_EQ(app->SetFocusState(1, 0), 0);
        app->AskOperatorIfLongSilent();
        EXPECT_FALSE(prompt() && ::IsWindowVisible(prompt()));
        windows.laterMs += kAskAfterMs;
        if (c.asleep) {
            // Wait: the program stays, and is asked about again only after another while.
            AfxAnswerNextModal(CNotRespondingPrompt::SeamKey(), CNotRespondingPrompt::kWaitButton);
            app->AskOperatorIfLongSilent();
            // Its thread puts the question and presses the seam's answer, hides it, then tells the screen
            // thread, whose queue is then drained.
            ASSERT_TRUE(PumpPlainUntil([&] { return prompt() && !::IsWindowVisible(prompt()); }, 3000));
            PumpPlain();
            app->AskOperatorIfLongSilent();
            EXPECT_FALSE(::IsWindowVisible(prompt()));
            EXPECT_EQ(::WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "ended at Wait";
            windows.laterMs += kAskAfterMs;
        }
        AfxAnswerNextModal(CNotRespondingPrompt::SeamKey(), CNotRespondingPrompt::kEndButton);
        const HWND focus = ::GetFocus();
        app->AskOperatorIfLongSilent();
        ASSERT_TRUE(PumpPlainUntil([&] { return prompt() != nullptr; }, 3000));
        // A top-level window of a thread of its own, owned by none: no input of the screen thread's is ahead.
        EXPECT_EQ(::GetAncestor(prompt(), GA_PARENT), ::GetDesktopWindow());
        EXPECT_EQ(::GetWindow(prompt(), GW_OWNER), nullptr);
        EXPECT_NE(::GetWindowThreadProcessId(prompt(), nullptr), ::GetCurrentThreadId());
        EXPECT_TRUE(::GetWindowLongPtrW(prompt(), GWL_EXSTYLE) & WS_EX_NOACTIVATE);
        EXPECT_EQ(::GetFocus(), focus);
        layout.seen.clear();

        EXPECT_TRUE(PumpPlainUntil([&] { return ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0; },
                                   kEndCloseMs + 5000));
        EXPECT_TRUE(PumpPlainUntil([&] { return frame->GetHostedWnd() == nullptr; }, kEndCloseMs + 3000));
        // Asked to close first: its own close request, then WM_CLOSE.
        size_t closes = 0;
        for (const auto& send : windows.Sends()) closes += send.code == TELA_CLOSE;
        EXPECT_EQ(closes, 1u);
        DWORD exitCode = 0;
        ::GetExitCodeProcess(process, &exitCode);
        const auto reports = layout.Of(WM_PP_EXTAPP);
        if (c.asleep) {
            EXPECT_EQ(exitCode, static_cast<DWORD>(ERROR_TIMEOUT));
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].wParam, external::kExtAppTimeoutReport);
            auto report =
                PostedItems<external::TimeoutReport>::Take(static_cast<uintptr_t>(reports[0].lParam));
            ASSERT_TRUE(report);
            EXPECT_EQ(std::u16string(report->program), u"KelvadraCE.exe");
        } else {
            EXPECT_NE(exitCode, static_cast<DWORD>(ERROR_TIMEOUT)) << "ended though it closed";
            EXPECT_TRUE(reports.empty());
            EXPECT_FALSE(peers.Lines("close").empty());
        }
        ::CloseHandle(process);
    }
}

// A slot closed around a program that does not respond lets it go only once it is gone: the program stays
// docked with its process known, the prompt hides with the slot and comes again over the slot's place the
// next time the operator needs the pendant, and his End, pressed before or after the close, ends it; one
// that responds again closes, and nothing ends it. The prompt follows its slot's place while shown, and
// hides when the slot is hidden.
TEST_F(GeneralArea, TheOperatorsEndReachesAProgramWhoseSlotClosesAroundIt) {
    Slot(0, 0);
    CMultiFrame* frame = area->GetFrame(0);
    const struct {
        const char* name;
        const wchar_t* program;
        bool endFirst;   // End, then the close within kEndCloseMs; else the close, then End
        bool end = true; // false: it responds again after the close
    } cases[] = {
        {"a user program, End, then the close", L"DiskOnChip\\User\\UserPeer.exe", true},
        {"a user program, the close, then End", L"DiskOnChip\\User\\UserPeer.exe", false},
        {"the editor, End, then the close", L"DiskOnChip\\KelvadraCE\\KTR5000\\KelvadraCE.exe", true},
        {"the editor, the close, then End", L"DiskOnChip\\KelvadraCE\\KTR5000\\KelvadraCE.exe", false},
        {"a user program, the close, then it responds", L"DiskOnChip\\User\\UserPeer.exe", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PeerFolder peers(services, c.program);
        const bool editor = std::wstring(c.program).find(L"KelvadraCE") != std::wstring::npos;
        CMultiApp* app = nullptr;
        if (editor) {
            frame->SetContentKind(SLOT_CONTENT_HOSTED);
            ASSERT_EQ(frame->RunProgram("KelvadraCE.exe", ""), 0);
            app = frame->GetHostedWnd();
            ASSERT_TRUE(app);
            ASSERT_TRUE(PumpPlainUntil([&] { return app->IsDocked() && !peers.Lines("code 6 ").empty(); }));
        } else {
            app = StartUserProgram(frame, peers);
        }
        ASSERT_TRUE(app);
        peers.ids.push_back(app->GetProcessId());
        const std::u16string file = app->GetProgramFile();
        app->ShowApp(1);
        HWND program = app->GetProgramWnd();
        HANDLE process =
            ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, app->GetProcessId());
        ASSERT_TRUE(process);
        ::PostMessageW(program, WM_APP + 2, 0, c.end ? 0 : 4000);
        ASSERT_TRUE(PumpPlainUntil([&] { return !peers.Lines("hang").empty(); }, 3000));
        WindowsHangRule windows;
        windows.laterMs = kHeldGraceMs;
        windows.hung.insert(program);
        EXPECT_EQ(app->SetFocusState(1, 0), 0);
        windows.laterMs += kAskAfterMs;
        app->AskOperatorIfLongSilent();
        ASSERT_TRUE(app->IsAskingOperator());
        // Hidden with its slot; shown again, the slot laid out elsewhere: the prompt is moved over it.
        app->ShowApp(0);
        EXPECT_FALSE(app->IsAskingOperator()) << "the prompt stayed over a hidden slot";
        app->ShowApp(1);
        app->AskOperatorIfLongSilent();
        ASSERT_TRUE(app->IsAskingOperator());
        const CRect first = app->PromptArea();
        CRect placed;
        area->GetWindowRect(&placed);
        ::MapWindowPoints(nullptr, ::GetParent(area->m_hWnd), reinterpret_cast<POINT*>(&placed), 2);
        area->SetWindowPos(static_cast<HWND>(nullptr), placed.left + 20, placed.top + 30, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        app->MoveApp(0);
        CRect slotPlace;
        ::GetWindowRect(app->m_hWnd, &slotPlace);
        ::MapWindowPoints(nullptr, layout.m_hWnd, reinterpret_cast<POINT*>(&slotPlace), 2);
        EXPECT_NE(slotPlace, first);
        EXPECT_EQ(app->PromptArea(), slotPlace) << "the prompt stayed where the slot was";
        EXPECT_TRUE(app->IsAskingOperator());
        area->SetWindowPos(static_cast<HWND>(nullptr), placed.left, placed.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        layout.seen.clear();

        if (c.endFirst) app->EndProgramForOperator();
        frame->DetachHostedWnd();
        EXPECT_FALSE(app->IsAskingOperator()) << "the prompt stayed over a closed slot";
        PumpPlain();
        EXPECT_EQ(::WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT))
            << "ended at the close";
        if (!c.endFirst) {
            ::Sleep(200); // past the release a close gives a program that responds
            PumpPlain();
            EXPECT_TRUE(app->IsTrackingClosedProgram()) << "let go while it is still there";
            EXPECT_EQ(app->GetProgramWnd(), program);
            if (c.end) {
                // The operator needs the pendant: asked again, over the slot's place.
                CMultiApp::FocusMayLeaveDockedProgram(::GetAncestor(app->m_hWnd, GA_ROOT), true);
                ASSERT_TRUE(app->IsAskingOperator());
                app->EndProgramForOperator();
            } else {
                windows.Unhang(program);
            }
        }
        EXPECT_TRUE(PumpPlainUntil([&] { return ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0; },
                                   kEndCloseMs + 8000))
            << "the End was lost, or the close";
        DWORD exitCode = 0;
        ::GetExitCodeProcess(process, &exitCode);
        EXPECT_EQ(exitCode == static_cast<DWORD>(ERROR_TIMEOUT), c.end);
        if (c.end) {
            EXPECT_TRUE(PumpPlainUntil([&] { return !layout.Of(WM_PP_EXTAPP).empty(); }, 3000)) << "not told";
        } else {
            EXPECT_TRUE(PumpPlainUntil([&] { return !app->IsTrackingClosedProgram(); }, 3000))
                << "still tracked";
            PumpPlain();
            EXPECT_TRUE(layout.Of(WM_PP_EXTAPP).empty()) << "told of an end";
        }
        for (const auto& report : layout.Of(WM_PP_EXTAPP))
            PostedItems<external::TimeoutReport>::Take(static_cast<uintptr_t>(report.lParam));
        // Let go once it is gone: the slot's table holds no object for it any more.
        EXPECT_TRUE(PumpPlainUntil([&] { return CMultiAppMng(frame).GetAppWnd(file, u"") == nullptr; }, 3000))
            << "kept after its end";
        ::CloseHandle(process);
    }
}

TEST_F(GeneralArea, UserProgramKeyboardAndHostedKeys) {
    PeerFolder peers(services, L"DiskOnChip\\User\\UserPeer.exe");
    FakeKeyboards keyboards;
    Slot(0, 0);
    CMultiFrame* frame = area->GetFrame(0);
    CMultiApp* app = StartUserProgram(frame, peers);
    ASSERT_TRUE(app);
    HWND peer = app->GetProgramWnd();

    // Keys 0x99 and 0x802A held in the key packet under the hosted-program mask.
    theApp.Link().SelectKeyMask(4, 0);
    const auto keyBytes = [] {
        uint8_t keys[8] = {};
        PendantKeyState().ApplyKeyAdjustments(keys);
        return std::vector<uint8_t>{keys[0], keys[6]};
    };
    const auto key = [&](UINT message, WPARAM code, bool repeat) {
        MSG msg{app->m_hWnd, message, code, repeat || message == WM_KEYUP ? (1 << 30) : 0};
        return app->PreTranslateMessage(&msg);
    };
    EXPECT_TRUE(key(WM_KEYDOWN, 0x99, false));
    EXPECT_EQ(keyBytes(), (std::vector<uint8_t>{0x10, 0}));
    EXPECT_TRUE(key(WM_KEYUP, 0x99, false));
    EXPECT_FALSE(key(WM_KEYDOWN, 0x802A, false));
    EXPECT_TRUE(key(WM_KEYDOWN, 0x802A, true));
    EXPECT_EQ(keyBytes(), (std::vector<uint8_t>{0, 0x20}));
    EXPECT_FALSE(key(WM_KEYUP, 0x802A, false));
    EXPECT_EQ(keyBytes(), (std::vector<uint8_t>{0, 0}));

    // The program's keyboard: its group, its maximum clamped, its text; Enter returns the typed text.
    layout.seen.clear();
    ::PostMessageW(peer, WM_APP + 4, 2, 500);
    ASSERT_TRUE(PumpPlainUntil([&] { return keyboards.open; }, 3000));
    ASSERT_EQ(keyboards.setups.size(), 1u);
    const HostedKeyboardSetup& setup = keyboards.setups[0];
    EXPECT_EQ(keyboards.owner, app->m_hWnd);
    EXPECT_EQ(setup.layoutGroup, 2);
    EXPECT_EQ(setup.maxLength, 128);
    EXPECT_EQ(setup.text, u"AB");
    EXPECT_EQ(setup.notifyWindow, layout.m_hWnd);
    ASSERT_EQ(layout.Of(WM_PP_INPUT_ACTIVE).size(), 1u);
    EXPECT_EQ(layout.Of(WM_PP_INPUT_ACTIVE)[0].wParam, 1u);
    keyboards.Answer(L"XY", 0);
    ASSERT_TRUE(PumpPlainUntil([&] { return !peers.Lines("code 20000").empty(); }, 3000));
    EXPECT_EQ(peers.Lines("code 20000").back(), "code 20000 258 " + std::to_string('X' << 16));
    EXPECT_FALSE(keyboards.open);
    EXPECT_EQ(layout.Of(WM_PP_INPUT_ACTIVE).back().wParam, 0u);

    // Under the message lock the result goes nowhere and the keyboard stays; Esc returns a code, no text.
    ::PostMessageW(peer, WM_APP + 4, 0, 8);
    ASSERT_TRUE(PumpPlainUntil([&] { return keyboards.open; }, 3000));
    theApp.SetMessageLock(1);
    keyboards.Answer(L"XY", 0);
    ::Sleep(100);
    PumpPlain();
    theApp.SetMessageLock(0);
    EXPECT_TRUE(keyboards.open);
    EXPECT_EQ(peers.Lines("code 20000").size(), 1u);
    keyboards.Answer(L"XY", 1);
    ASSERT_TRUE(PumpPlainUntil([&] { return peers.Lines("code 20000").size() == 2; }, 3000));
    EXPECT_EQ(peers.Lines("code 20000").back(), "code 20000 258 1");
    EXPECT_FALSE(keyboards.open);

    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, app->GetProcessId());
    EXPECT_EQ(frame->DetachHostedWnd(), 1);
    EXPECT_TRUE(PumpPlainUntil([&] { return ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }));
    ::CloseHandle(process);
    PumpPlainFor(APP_RELEASE_MS + 50); // the close's release timer
}

// Records what the slot frames hand to the program in their slot.
class RecordingApp : public CAppCustom {
public:
    using CAppCustom::CAppCustom;
    std::vector<std::string> calls;
    void NotifyLampState(int32_t value) override { calls.push_back("lamp " + std::to_string(value)); }
    void OnInputData(const uint8_t* record) override {
        calls.push_back("input " + std::to_string(RecordView(record).U8(9)));
    }
    void NotifySettingChanged(int kind) override { calls.push_back("setting " + std::to_string(kind)); }
};

TEST_F(GeneralArea, LampsInputDataAndSettingsReachTheSlotsProgram) {
    Slot(0, 0);
    CMultiFrame* frame = area->GetFrame(0);
    RecordingApp app(frame);
    ASSERT_EQ(app.CreateAppWindow(area.get(), L"Custom Window"), 0);
    frame->SetHostedWnd(&app);
    const auto input = [&](uint8_t slot, uint8_t tag, uint16_t kind) {
        std::vector<uint8_t> data(262, 0);
        data[0] = slot;
        data[1] = tag;
        data[260] = static_cast<uint8_t>(kind);
        std::vector<uint8_t> r = Record(QV_FILE_READ_DATA_CODE, data);
        area->PassInputData(r.data());
    };
    const struct {
        uint16_t content;
        std::vector<std::string> expected;
    } cases[] = {
        {SLOT_CONTENT_HOSTED, {"lamp 32", "input 1", "setting 2"}},
        {SLOT_CONTENT_PROGRAM, {"setting 2"}},
    };
    for (const auto& c : cases) {
        app.calls.clear();
        frame->SetContentKind(c.content);
        area->NotifyLampState(32);
        input(0, 1, 2);
        input(0, 2, 1); // an alarm-detail request
        input(1, 3, 2); // another slot's
        area->OnLanguageChanged(area->GetFaceName().c_str());
        EXPECT_EQ(app.calls, c.expected) << c.content;
    }
    frame->SetHostedWnd(nullptr);
}

TEST_F(GeneralArea, ReusedToolMovesToTheSlotThatDrawsIt) {
    PeerFolder peers(services, L"DiskOnChip\\ArcApplication\\Brisolt.exe");
    for (uint8_t slot : {0, 1}) Command(VPX_WINAREA_CREATE_CODE, {slot});
    const auto draw = [&](uint8_t slot) {
        std::vector<uint8_t> r = Record(VPX_WINAREA_DRAW_CODE, {slot, 0, 0, 68, 0, 0, 0});
        return area->StartAreaProgram(r.data());
    };
    ASSERT_EQ(draw(0), 0);
    CMultiApp* app = area->GetFrame(0)->GetHostedWnd();
    ASSERT_TRUE(app);
    peers.ids.push_back(app->GetProcessId());
    ASSERT_TRUE(PumpPlainUntil([&] { return app->IsDocked(); }));
    ASSERT_EQ(draw(1), 0);
    EXPECT_EQ(area->GetFrame(1)->GetHostedWnd(), app);
    EXPECT_EQ(area->GetFrame(0)->GetHostedWnd(), nullptr);
    EXPECT_EQ(peers.Lines("command-line").size(), 1u);
    // Hiding and showing the slot looks the object up again in the table: still the same one.
    area->GetFrame(1)->ShowFrame(0);
    area->GetFrame(1)->ShowFrame(1);
    EXPECT_EQ(area->GetFrame(1)->GetHostedWnd(), app);

    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, app->GetProcessId());
    EXPECT_EQ(area->GetFrame(1)->DetachHostedWnd(), 1);
    EXPECT_TRUE(PumpPlainUntil([&] { return ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }));
    ::CloseHandle(process);
    PumpPlainFor(APP_RELEASE_MS + 50); // the close's release timer
}

TEST_F(GeneralArea, AlarmHelpReachesOnlyASlotShowingAlarmDetail) {
    const auto request = [&](uint8_t slot, uint16_t form) {
        std::vector<uint8_t> data(0x118 - 8, 0);
        data[0] = slot;
        const std::string path = "\\ALARM\\EN\\none.csv";
        std::copy(path.begin(), path.end(), data.begin() + (0x0C - 8));
        data[0x10C - 8] = static_cast<uint8_t>(form);
        data[0x10E - 8] = 7;
        std::vector<uint8_t> r = Record(QV_FILE_READ_DATA_CODE, data);
        area->PassInputData(r.data());
    };
    Command(VPX_WINAREA_CREATE_CODE, {0});
    Command(VPX_WINAREA_DRAW_CODE, {0, 0, 0, 1, 0, 0, 0}); // program 1: alarm detail
    CMultiFrame* frame = area->GetFrame(0);
    ASSERT_EQ(frame->GetContentKind(), SLOT_CONTENT_FILE);
    CMultiMainWnd* pane = frame->GetMainPane();
    request(0, 2); // input for a hosted program
    request(1, 0); // another slot's
    EXPECT_EQ(pane->GetAlarmDetail(), nullptr);
    request(0, 0);
    ASSERT_NE(pane->GetAlarmDetail(), nullptr);
    EXPECT_TRUE(pane->IsAlarmDetailVisible());
    EXPECT_EQ(::GetParent(pane->GetAlarmDetail()->GetSafeHwnd()), pane->GetSafeHwnd());
    EXPECT_TRUE(PumpPlainUntil([&] { return pane->GetAlarmDetail()->GetStatusCode() == 2; }));

    // Drawn as a plain controller window: its update hides the detail, and a request leaves it hidden.
    Command(VPX_WINAREA_DRAW_CODE, {0, 0, 0, 0, 0, 0, 0});
    Command(VPX_WINAREA_UPDATE_CODE, {1, 0, 0, 0, 0, 0x0F, 0, 1});
    EXPECT_FALSE(pane->IsAlarmDetailVisible());
    request(0, 0);
    EXPECT_FALSE(pane->IsAlarmDetailVisible());
}
