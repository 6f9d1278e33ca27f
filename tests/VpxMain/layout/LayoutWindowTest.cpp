// The layout window under Wine, with fake screen components, a fake owner and a fake controller on the
// request channel: its construction and frame image, the routing of controller commands and link
// events, the start-up, the panel messages and their requests, and the heap records that travel with
// them, which must never outlive their message.
#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/base/CQvPpMessageBox.h"
#include "VpxMain/base/portable/LinkCodes.h"
#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/hosted/portable/ExternalAppRules.h"
#include "VpxMain/input/CInputStatic.h"
#include "VpxMain/input/CRegWord.h"
#include "VpxMain/layout/CAppErrDlg.h"
#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/layout/CMainMenuArea.h"
#include "VpxMain/layout/CPullDownArea.h"
#include "VpxMain/layout/LayoutHeapRecords.h"
#include "VpxMain/layout/portable/LayoutMessages.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/link/PendantKeys.h"
#include "VpxMain/link/portable/LinkMailbox.h"
#include "VpxMain/messagearea/CAlertDlg.h"
#include "VpxMain/messagearea/CQvMsgMultiPanel.h"
#include "VpxMain/messagearea/CWaitDlg.h"
#include "VpxMain/res/DisplaySettingsResource.h"
#include "VpxMain/res/ExternalProgramsResource.h"
#include "VpxMain/res/InputResource.h"
#include "VpxMain/res/RemoteServerResource.h"
#include "VpxMain/res/resource.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "classlib/ModalHook.h"
#include "shared/Foreground.h"
#include "shared/HostedProgramProtocol.h"
#include "shared/PostedItems.h"
#include "tests/VpxMain/WinTestFiles.h"
#include "tests/VpxMain/base/FakeCoreServices.h"
#include "tests/VpxMain/layout/FakeLayoutComponents.h"
#include "tests/VpxMain/transfer/FakeRequestController.h"
#include "tests/support/ExpectSequence.h"
#include "tests/support/MessagePump.h"
#include "ui/base/CMenuData.h"
#include "ui/base/CQvLanguage.h"
#include "ui/widgets/CQvPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

CVpxMainApp g_app;

// The main dialog as the layout window sees it: a window, a state-flag word and what it was told.
class FakeOwner : public CWnd, public ILayoutOwner {
public:
    uint32_t flags = 0;
    int startingUp = 1;
    int readyPending = 1;
    int parentExit = 0;
    std::vector<int> keyModes;
    std::vector<std::string> calls;
    // Optional: sees each call as "owner.<call>" as it is made (key modes included).
    std::function<void(const std::string&)> sink;

    using CWnd::Create;
    bool Create() {
        return CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 536), nullptr, 0);
    }
    void Say(const char* format, ...) {
        char line[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        calls.emplace_back(line);
        if (sink) sink(std::string("owner.") + line);
    }
    bool Called(const std::string& line) const {
        for (const std::string& c : calls)
            if (c == line) return true;
        return false;
    }

    HWND GetOwnerWindow() const override { return m_hWnd; }
    void SetStateFlag(uint32_t bits, bool on) override { flags = on ? (flags | bits) : (flags & ~bits); }
    uint32_t GetStateFlags() const override { return flags; }
    void SelectKeyMode(int request) override {
        keyModes.push_back(request);
        if (sink) sink("owner.SelectKeyMode " + std::to_string(request));
    }
    void ResetKeyMode(const uint32_t* words) override { Say("ResetKeyMode %x %x", words[0], words[1]); }
    void SetInputActive(int value) override {
        Say("SetInputActive %d", value);
        SetStateFlag(kStateInput, value != 0);
    }
    int StartKeyPulse() override {
        Say("StartKeyPulse");
        return 0;
    }
    int IsStartingUp() const override { return startingUp; }
    void EndStartUp() override {
        Say("EndStartUp");
        startingUp = 0;
    }
    int IsReadyPending() const override { return readyPending; }
    void SetReadyPending(int value) override {
        Say("SetReadyPending %d", value);
        readyPending = value;
    }
    void ResetState() override {
        Say("ResetState");
        startingUp = 1;
        readyPending = 1;
        flags = 0;
    }
    void SendParentOwnHandle() override { Say("SendParentOwnHandle"); }
    int RequestParentExit(int32_t request) override {
        Say("RequestParentExit 0x%x", request);
        return parentExit;
    }
    int SendParentData(uint32_t code, uint32_t size, const void* data) override {
        Say("SendParentData %u %u", code, size == 4 ? *static_cast<const uint32_t*>(data) : size);
        return 0;
    }
    void OnLamps() override { Say("OnLamps"); }
    void OnStatusByte(uint8_t byte) override { Say("OnStatusByte 0x%x", byte); }
    void SetSheetLamps(uint32_t word) override { Say("SetSheetLamps 0x%x", word); }
    void RepaintKeySheet() override { Say("RepaintKeySheet"); }
    void SetMovePermission(uint8_t permission) override { Say("SetMovePermission %u", permission); }
    void SetBusy(int on) override { Say("SetBusy %d", on); }
    void SetKeySheetLanguage(int language) override { Say("SetKeySheetLanguage %d", language); }
    void Send3DData(uint16_t code, const uint8_t*) override { Say("Send3DData 0x%x", code); }
};

// The main dialog as the remote-operation server's host: no server runs and none starts.
class FakeRemoteServerHost : public IRemoteServerHost {
public:
    int flag = 0;
    std::vector<std::string> calls;

    int CreateRemoteServerWindow() override {
        calls.push_back("CreateRemoteServerWindow");
        return -1;
    }
    void DestroyRemoteServerWindow() override { calls.push_back("DestroyRemoteServerWindow"); }
    int GetRemoteFlag() const override { return flag; }
    void NotifyRemoteServer(int kind) override {
        calls.push_back("NotifyRemoteServer " + std::to_string(kind));
    }
};

// The token of a link event as the link queues it, for a WM_LINK_EVENT.
LPARAM QueuedEvent(uint32_t event, intptr_t value, const wchar_t* text = L"") {
    return static_cast<LPARAM>(PostedItems<PostedLinkEvent>::Add(
        std::make_unique<PostedLinkEvent>(PostedLinkEvent{event, value, text})));
}

std::vector<uint8_t> Le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// A controller command, the calls it must set off in order (screen components and the main dialog),
// and what must hold before and after it.
struct RouteCase {
    const char* name;
    uint16_t code;
    std::vector<uint8_t> data;
    std::vector<std::string> calls;
    std::function<void()> before = nullptr;
    std::function<void()> after = nullptr;
};

struct LayoutWindow : ::testing::Test {
    ScratchFolder folder; // the layout window makes "DiskOnChip\PP_Sys" in the current directory
    FakeLayoutComponents fakes;
    FakeOwner owner;
    FakeRemoteServerHost remoteServer;
    std::unique_ptr<CLayoutMng> layout;
    AttachedController attached;
    // The calls of the screen components and of the owner, in the order made.
    std::vector<std::string> sequence;
    // Parameter values the controller answers, by request code * 100000 + parameter number.
    std::map<uint32_t, uint32_t> parameters;
    uint32_t simpleMenuStatus = 1;

    void SetUp() override {
        ResetKeyState();
        g_app.Link().BuildKeyMasks();
        ClearLinkMailbox();
        g_app.SetMessageLock(0);
        g_app.SetReducedMenu(0);
        SetLayoutComponentFactory(&fakes);
        fakes.sink = [this](const std::string& call) { sequence.push_back(call); };
        owner.sink = [this](const std::string& call) { sequence.push_back(call); };
        attached.controller.onRequest = [this](FakeRequestController& c, const Datagram& d) {
            switch (d.header.code) {
            case REQ_USER_LEVEL:
                c.Answer(d, StatusPayload(0, {5, 0, 0, 0}));
                break;
            case REQ_PARAM_READ_139:
            case REQ_PARAM_READ_141:
            case REQ_PARAM_READ_147: {
                uint32_t first = d.payload[0] | d.payload[1] << 8 | d.payload[2] << 16 | d.payload[3] << 24;
                c.Answer(d, StatusPayload(0, Le32(parameters[d.header.code * 100000u + first])));
                break;
            }
            case REQ_MENU_SELECT:
                c.Answer(d, StatusPayload(0, Le32(0)));
                break;
            case REQ_SIMPLE_MENU:
                c.Answer(d, StatusPayload(simpleMenuStatus));
                break;
            default:
                c.Answer(d, StatusPayload(0));
                break;
            }
        };
        ASSERT_TRUE(owner.Create());
        g_app.m_pMainWnd = &owner;
        layout = std::make_unique<CLayoutMng>(&owner, &remoteServer, g_app.Link().Views());
        ASSERT_TRUE(layout->CreateEx(0, nullptr, L"Programming Pendant", WS_CHILD | WS_VISIBLE,
                                     CRect(0, 56, 640, 536), &owner, 2));
        fakes.calls.clear();
    }
    void TearDown() override {
        if (layout && layout->m_hWnd) layout->DestroyWindow();
        layout.reset();
        owner.DestroyWindow();
        g_app.m_pMainWnd = nullptr;
        SetLayoutComponentFactory(nullptr);
        g_app.SetMessageLock(0);
        g_app.Link().SetDisconnecting(0, 0);
        AfxClearModalAnswers();
        EndKeyState();
    }

    // A controller command through a mailbox slot, as the link hands it over.
    void Command(uint16_t code, const std::vector<uint8_t>& data, uint16_t parts = 1) {
        uint8_t record[kMailboxRecordSize] = {};
        MakeLinkRecord(record, static_cast<uint16_t>(data.size() + 2), code, data.data());
        record[6] = static_cast<uint8_t>(parts);
        const uintptr_t token = StoreLinkCommand(record);
        ASSERT_NE(token, 0u);
        layout->SendMessage(WM_LINK_COMMAND, code, static_cast<LPARAM>(token));
    }
    // Data bytes for a record field at `offset` (offsets count from the record's start).
    static std::vector<uint8_t> At(size_t offset, std::vector<uint8_t> bytes, size_t total = 0) {
        std::vector<uint8_t> data(offset - 8, 0);
        data.insert(data.end(), bytes.begin(), bytes.end());
        if (data.size() < total) data.resize(total, 0);
        return data;
    }
    // Runs the cases in order; a failure names the case and the first call that differed.
    void Route(const std::vector<RouteCase>& cases) {
        for (const RouteCase& c : cases) {
            if (c.before) c.before();
            sequence.clear();
            Command(c.code, c.data);
            EXPECT_TRUE(SequenceIs(c.name, c.calls, sequence));
            if (c.after) c.after();
            EXPECT_EQ(CountBusyLinkMailbox(), 0) << c.name;
        }
    }
    // A link event as the link queues it.
    void Event(uint32_t event, intptr_t value, const wchar_t* text = L"") {
        layout->SendMessage(WM_LINK_EVENT, event, QueuedEvent(event, value, text));
    }
    std::vector<uint16_t> RequestCodes() const {
        std::vector<uint16_t> codes;
        for (const Datagram& d : attached.controller.requests) codes.push_back(d.header.code);
        return codes;
    }
    size_t Requests(uint16_t code) const {
        size_t n = 0;
        for (const Datagram& d : attached.controller.requests) n += d.header.code == code;
        return n;
    }
    // Requests that read controller parameter `number`.
    size_t ParameterReads(uint16_t code, uint32_t number) const {
        size_t n = 0;
        for (const Datagram& d : attached.controller.requests)
            n += d.header.code == code && d.payload.size() >= 4 &&
                 (d.payload[0] | d.payload[1] << 8 | d.payload[2] << 16 | uint32_t(d.payload[3]) << 24) ==
                     number;
        return n;
    }
    // A new layout window, made with the components the fakes are now set to make.
    void Remake() {
        layout->DestroyWindow();
        owner.ResetState();
        layout = std::make_unique<CLayoutMng>(&owner, &remoteServer, g_app.Link().Views());
        ASSERT_TRUE(layout->CreateEx(0, nullptr, L"Programming Pendant", WS_CHILD | WS_VISIBLE,
                                     CRect(0, 56, 640, 536), &owner, 2));
    }
    void StartIdle() {
        owner.startingUp = 0;
        fakes.calls.clear();
        owner.calls.clear();
        owner.keyModes.clear();
        attached.controller.requests.clear();
    }
};

TEST_F(LayoutWindow, BuildsItsAreasTheFrameImageAndTheStartUpPicture) {
    for (int area = 0; area < 8; ++area) EXPECT_TRUE(layout->HasArea(area)) << area;
    EXPECT_EQ(layout->GetCurrentArea(), AREA_NONE);
    EXPECT_EQ(layout->GetAreaState(AREA_MAIN_MENU), 1);
    EXPECT_EQ(layout->GetAreaState(AREA_SIMPLE_MENU), 0);
    EXPECT_EQ(layout->GetAreaState(9), 0);
    EXPECT_EQ(layout->GetPulldownSkip(), 1);

    // The shared frame image: the frame look above, the face look below, each bevelled.
    CDC* image = layout->GetBackgroundSource();
    ASSERT_NE(image, nullptr);
    BITMAP info{};
    ::GetObjectW(::GetCurrentObject(image->GetSafeHdc(), OBJ_BITMAP), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 640);
    EXPECT_EQ(info.bmHeight, 960);
    EXPECT_EQ(image->GetPixel(320, 240), RGB(0xA0, 0xA0, 0xA0));
    EXPECT_EQ(image->GetPixel(320, 720), static_cast<COLORREF>(0xB44632));
    EXPECT_NE(image->GetPixel(0, 0), image->GetPixel(639, 479)) << "a raised bevel: light and dark edges";
    EXPECT_NE(image->GetPixel(0, 480), image->GetPixel(320, 720));

    CDC* picture = layout->GetStartupPicture();
    ASSERT_NE(picture, nullptr);
    ::GetObjectW(::GetCurrentObject(picture->GetSafeHdc(), OBJ_BITMAP), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 640);
    EXPECT_EQ(info.bmHeight, 480);
    // While starting up the picture fills the screen.
    layout->RedrawWindow();
    CClientDC dc(layout.get());
    EXPECT_EQ(dc.GetPixel(320, 400), picture->GetPixel(320, 400));
    // After it the erase paints nothing: the areas cover the window.
    owner.startingUp = 0;
    CBrush mark(RGB(0xFF, 0, 0xFF));
    CRect client;
    layout->GetClientRect(&client);
    dc.FillRect(client, mark);
    layout->RedrawWindow();
    EXPECT_EQ(dc.GetPixel(320, 400), RGB(0xFF, 0, 0xFF));
}

TEST_F(LayoutWindow, ControllerCommandsReachTheirAreasAndEverySlotIsFreed) {
    StartIdle();
    Route({
        {"an activation reaches the general area, which takes the focus",
         VPX_WINAREA_ACTIVE_CODE,
         {0, 2, 0, 0},
         {"general.SetActiveArea 2", "main.Deactivate", "owner.SelectKeyMode 3"},
         [this] { layout->SetFocusArea(AREA_MAIN_MENU); },
         [this] { EXPECT_EQ(layout->GetCurrentArea(), AREA_GENERAL); }},
        {"a draw command starts the slot's program once, through the area",
         VPX_WINAREA_DRAW_CODE,
         {1, 0, 2, 5},
         {"general.StartAreaProgram 1 2 5"}},
        {"under the message lock an activation never reaches the general area",
         VPX_WINAREA_ACTIVE_CODE,
         {0, 1, 0, 0},
         {},
         [] { g_app.SetMessageLock(1); },
         [] { g_app.SetMessageLock(0); }},
        {"3D data goes to the main dialog's 3D link",
         VPX_3D_APR_MDL_DISP_CODE,
         {1, 2},
         {"owner.Send3DData 0x72"}},
        {"an unknown code goes nowhere", 0x99, {1, 2, 3}, {}},
        {"a forwarded code without a handler goes nowhere", QV_CREATE_WINDOW_DATA_CODE, {1, 2, 3}, {}},
        {"the start-up parameters set the protocol level and reach the general area",
         VPX_STARTUP_PRM_CODE,
         At(134, {20, 0}, 128),
         {"general.Command 0x59 0x59"},
         nullptr,
         [this] {
             EXPECT_EQ(layout->GetStartupParams().level, 24);
             EXPECT_EQ(layout->GetStartupParams().updateLevel, 7);
         }},
        {"an alarm file goes to the general area", QV_FILE_READ_DATA_CODE, {0}, {"general.PassInputData"}},
        {"a state message goes to the general area", QV_STATE_MSG_CODE, {0}, {"general.ShowStateMessage"}},
        {"registered words are kept for the keyboard, also before one exists",
         QV_REG_WORD_DATA_CODE,
         {0, 0, 2, 0, 'O', 'N', 'E', '\n', 'T', 'W', 'O', '\n', 0},
         {},
         nullptr,
         [] { EXPECT_EQ(CRegWord::GetWordCount(), 2); }},
        {"ladder monitor lines go to the general area",
         QV_LADDER_MON_DATA_CODE,
         {0},
         {"general.SendLadderMonitorData"}},
    });

    // Once the exit has begun, commands are freed unhandled.
    fakes.calls.clear();
    layout->PrepareExit();
    EXPECT_TRUE(fakes.Called("general.EndInput 1"));
    for (uint16_t code : std::initializer_list<uint16_t>{
             VPX_WINAREA_ACTIVE_CODE, VPX_PENDANT_STYLE_CODE, QV_CHAR_CTRL_DATA_CODE,
             VPX_ERROR_DIALOG_DATA_CODE, QV_PROTECT_KEY_DATA_CODE, QV_MAIN_MENU_LOCK_COMMAND_CODE}) {
        sequence.clear();
        Command(code, Le32(1));
        EXPECT_TRUE(SequenceIs("after the exit began, code " + std::to_string(code), {}, sequence));
    }
    EXPECT_EQ(CountBusyLinkMailbox(), 0);
    // A message that names no record the link queued is simply passed over.
    layout->SendMessage(WM_LINK_COMMAND, VPX_WINAREA_UPDATE_CODE, 63);
    layout->SendMessage(WM_LINK_COMMAND, VPX_WINAREA_UPDATE_CODE, 1000);
}

TEST_F(LayoutWindow, PendantStyleSetsTheAreaFontsButtonsAndMainMenu) {
    StartIdle();
    std::vector<uint8_t> style = Le32(3);
    for (uint32_t font : {1u, 2u, 0x83u, 9u, 0u}) {
        auto b = Le32(font);
        style.insert(style.end(), b.begin(), b.end());
    }
    for (uint32_t v : {0x81u, 2u, 0u, 1u}) { // main menu, pull-down, display flag 0, instruction list
        auto b = Le32(v);
        style.insert(style.end(), b.begin(), b.end());
    }
    Command(VPX_PENDANT_STYLE_CODE, style);
    EXPECT_TRUE(fakes.Called("general.SetLayoutPattern 3"));
    EXPECT_EQ(fakes.CallsOf("general.SetSlotFont"),
              (std::vector<std::string>{"general.SetSlotFont 0 3 0", "general.SetSlotFont 1 1 0",
                                        "general.SetSlotFont 2 0 1", "general.SetSlotFont 3 2 0",
                                        "general.SetSlotFont 4 2 0"}));
    EXPECT_EQ(layout->GetButtonSize(0), 3);
    EXPECT_EQ(layout->GetButtonSize(1), 1);
    EXPECT_EQ(layout->GetButtonSize(2), 3);
    EXPECT_EQ(PendantKeyState().StatusBytes().areaLayout, 3);
    // Display flag 0 hides the main menu: the general area takes the full width.
    EXPECT_EQ(layout->GetMainMenuWanted(), 0);
    EXPECT_EQ(layout->GetAreaState(AREA_MAIN_MENU), 0);
    EXPECT_TRUE(fakes.Called("general.SetAreaGeometry 0 43 640 395"));
    EXPECT_TRUE(fakes.Called("main.Show 0"));
}

TEST_F(LayoutWindow, InputRequestsAndTheEndsThatMatchThem) {
    StartIdle();
    layout->SetFocusArea(AREA_GENERAL);
    Route({
        {"a numeric input starts",
         QV_VALUE_CTRL_DATA_CODE,
         {1, 2, 3},
         {"owner.SelectKeyMode 2", "general.SetInputRequest 2 0xc5", "general.StartInput",
          "general.EnterArea 0x0", "owner.SelectKeyMode 3"},
         nullptr,
         [this] { EXPECT_TRUE(owner.flags & kStateInput); }},
        {"a numeric end matches the numeric type 5 the general area switched to",
         QV_VALUE_END_DATA_CODE,
         {0},
         {"general.OnInputEnd 0xc6", "general.EndInput 0", "owner.SelectKeyMode -2",
          "general.ResetActiveInput", "general.EnterArea 0x0", "owner.SelectKeyMode 3"},
         [this] { fakes.answers.activeInputType = 5; },
         [this] { EXPECT_FALSE(owner.flags & kStateInput); }},
        {"a selection end does not end a numeric input; it clears the input flag and the key mode",
         QV_SDIALOG_END_DATA_CODE,
         {0},
         {"owner.SelectKeyMode -2"},
         [this] { owner.flags |= kStateInput; },
         [this] { EXPECT_FALSE(owner.flags & kStateInput); }},
        {"a text end only ends a text input", QV_CHAR_END_DATA_CODE, {0}, {}},
        {"a selection end ends a selection of type 8",
         QV_SDIALOG_END_DATA_CODE,
         {0},
         {"general.OnInputEnd 0xc8", "general.EndInput 0", "owner.SelectKeyMode -2",
          "general.ResetActiveInput", "general.EnterArea 0x0", "owner.SelectKeyMode 3"},
         [this] { fakes.answers.activeInputType = 8; }},
    });
}

TEST_F(LayoutWindow, ProtectCodesSetTheStateFlagsAndKeyModes) {
    StartIdle();
    auto protect = [this] { return owner.flags & (kStateProtectKey | kStateKeyLock | kStateProtectTouch); };
    Route({
        {"key protection on",
         QV_PROTECT_KEY_DATA_CODE,
         Le32(1),
         {"general.SetButtonMode 0", "owner.SelectKeyMode 8"},
         nullptr,
         [&] { EXPECT_EQ(protect(), kStateProtectKey); }},
        {"key lock: the general area's key mode, its input reset and its focus",
         QV_PROTECT_KEY_DATA_CODE,
         Le32(2),
         {"general.SetButtonMode 1", "owner.SelectKeyMode 3", "general.ResetActiveInput",
          "general.EnterArea 0x0", "owner.SelectKeyMode 3"},
         nullptr,
         [&] { EXPECT_EQ(protect(), kStateKeyLock); }},
        {"key protection off",
         QV_PROTECT_KEY_DATA_CODE,
         Le32(0),
         {"general.SetButtonMode 1", "owner.SelectKeyMode 3"},
         nullptr,
         [&] { EXPECT_EQ(protect(), 0u); }},
        {"touch protection with the wait cursor",
         QV_PROTECT_TOUCH_DATA_CODE,
         Le32(2),
         {"general.SetButtonMode 0"},
         nullptr,
         [&] { EXPECT_EQ(protect(), kStateProtectTouch); }},
        {"touch protection off",
         QV_PROTECT_TOUCH_DATA_CODE,
         Le32(0),
         {"general.SetButtonMode 1"},
         nullptr,
         [&] { EXPECT_EQ(protect(), 0u); }},
    });
}

TEST_F(LayoutWindow, TheStartUpEndsAtTheFirstUnlockWithOneReadyRequest) {
    parameters[147 * 100000u + 139] = 1; // P2: the launcher menu enabled
    parameters[141 * 100000u + 1058] = 0x1234;
    parameters[147 * 100000u + 360] = 1; // the move permission
    std::vector<uint8_t> topInfo(8, 0);
    topInfo[2] = 2; // menu style: full
    Command(QV_TOP_MENU_INFO_COMMAND_CODE, topInfo);
    EXPECT_EQ(layout->GetUserLevel(), 5);
    EXPECT_EQ(layout->GetLauncherEnabled(), 1);
    EXPECT_TRUE(owner.Called("SetMovePermission 1"));
    EXPECT_TRUE(fakes.Called("pulldown.Show 1"));
    EXPECT_TRUE(fakes.Called("status.ShowArea 1"));
    EXPECT_TRUE(fakes.Called("launcher1.Show"));
    EXPECT_TRUE(fakes.Called("message.UpdateMessages"));
    EXPECT_EQ(Requests(REQ_USER_LEVEL), 1u);
    // A second top-menu packet of the start-up does not repeat the steps.
    Command(QV_TOP_MENU_INFO_COMMAND_CODE, topInfo);
    EXPECT_EQ(Requests(REQ_USER_LEVEL), 1u);

    Command(QV_TOP_MENU_DISP_COMMAND_CODE, {0, 0, 0, 0});
    EXPECT_TRUE(owner.Called("SendParentOwnHandle"));
    EXPECT_TRUE(fakes.Called("general.CreateKindBuffers"));
    EXPECT_EQ(layout->GetCurrentArea(), AREA_MAIN_MENU) << "the first focus goes to the main menu";

    Command(QV_MAIN_MENU_LOCK_COMMAND_CODE, Le32(1)); // still locked
    EXPECT_EQ(owner.startingUp, 1);
    EXPECT_EQ(Requests(REQ_PENDANT_READY), 0u);
    Command(QV_MAIN_MENU_LOCK_COMMAND_CODE, Le32(0));
    EXPECT_EQ(owner.startingUp, 0);
    EXPECT_TRUE(fakes.Called("main.Lock 0"));
    EXPECT_EQ(Requests(REQ_PENDANT_READY), 1u);
    EXPECT_EQ(owner.readyPending, 0);
    // Level 0: the parameters the record did not carry were read.
    for (uint16_t code : {REQ_PARAM_READ_139, REQ_PARAM_READ_141, REQ_PARAM_READ_147})
        EXPECT_GT(Requests(code), 0u);
    Command(QV_MAIN_MENU_LOCK_COMMAND_CODE, Le32(0));
    EXPECT_EQ(Requests(REQ_PENDANT_READY), 1u) << "once per start-up";
}

TEST_F(LayoutWindow, TheStartUpRecordCarriesTheLinkOptionAndTheMovePermission) {
    parameters[141 * 100000u + 1058] = 0x4321;
    parameters[147 * 100000u + 360] = 2;
    const struct {
        const char* name;
        int version; // of the start-up record; -1: none came
        int32_t linkOption;
        int permission;
        size_t optionReads, permissionReads;
    } cases[] = {
        {"no record: both are read", -1, 0x4321, 2, 1, 1},
        {"version 25: the permission is read, the option is the record's", 25, 0x1234, 2, 0, 1},
        {"version 30: both are the record's", 30, 0x1234, 1, 0, 0},
    };
    std::vector<uint8_t> topInfo(8, 0);
    topInfo[2] = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Remake();
        attached.controller.requests.clear();
        owner.calls.clear();
        g_app.Link().SetLinkOption(-1);
        if (c.version >= 0) {
            std::vector<uint8_t> record(128, 0);
            record[30 - 8] = 0x34; // parameter 1058
            record[31 - 8] = 0x12;
            record[33 - 8] = 1; // parameter 360
            record[134 - 8] = static_cast<uint8_t>(c.version);
            Command(VPX_STARTUP_PRM_CODE, record);
        }
        Command(QV_TOP_MENU_INFO_COMMAND_CODE, topInfo);
        Command(QV_MAIN_MENU_LOCK_COMMAND_CODE, Le32(0));
        ASSERT_EQ(owner.startingUp, 0);
        EXPECT_EQ(g_app.Link().GetLinkOption(), c.linkOption);
        EXPECT_TRUE(owner.Called("SetMovePermission " + std::to_string(c.permission)));
        EXPECT_EQ(ParameterReads(REQ_PARAM_READ_141, 1058), c.optionReads);
        EXPECT_EQ(ParameterReads(REQ_PARAM_READ_147, 360), c.permissionReads);
    }
}

TEST_F(LayoutWindow, LinkEventsAndALostLink) {
    StartIdle();
    // The disconnect text replaces every message.
    const wchar_t text[] = L"Programming pendant is disconnected.";
    const struct {
        const char* name;
        LinkEvent event;
        intptr_t value;
        std::vector<std::string> calls;
    } cases[] = {
        {"lamp 0x2000 to the general area", LINK_EVENT_LAMP_2000, 0x2000, {"general.NotifyLampState 0x2000"}},
        {"the lamp word changed", LINK_EVENT_LAMPS, 0, {"general.OnLampChanged", "owner.OnLamps"}},
        {"the status byte, its low byte only", LINK_EVENT_STATUS_BYTE, 0x155, {"owner.OnStatusByte 0x55"}},
        {"the watchdog to the launcher", LINK_EVENT_WATCHDOG, 1, {"owner.SendParentData 3 1"}},
        {"the blinking lamps to the key sheet",
         LINK_EVENT_LAMP_BLINK,
         0x2004,
         {"owner.SetSheetLamps 0x2004"}},
        {"the disconnect text",
         LINK_EVENT_TEXT,
         0,
         {"message.RemoveAllMessages", "message.AddMessage Programming pendant is disconnected. 502 1001 0",
          "message.SetMessageData 0 36", "message.UpdateMessages", "message.SetProperty 110 0"}},
    };
    for (const auto& c : cases) {
        sequence.clear();
        Event(c.event, c.value, c.event == LINK_EVENT_TEXT ? text : L"");
        EXPECT_TRUE(SequenceIs(c.name, c.calls, sequence));
    }

    // A lost link: the launcher hears the lost-link code, and from now on commands are ignored.
    Event(LINK_EVENT_LINK_STATE, 0x1005);
    EXPECT_TRUE(owner.Called("RequestParentExit 0x2005"));
    EXPECT_EQ(layout->IsExiting(), 1);
}

// Any program can post the link's two messages. Among the link's own (three records and a lamp event,
// each queued as the link queues them), posts of another program name every mailbox slot under the
// slot-delete code and every event the screen acts on without a dialog (a lost link among them), and one
// repeats a token the window already took: the records are handled once each, under their own codes, in
// the order queued, the lamp event once, and the pendant neither ends nor shows anything else.
TEST_F(LayoutWindow, LinkMessagesThatTheLinkDidNotQueueChangeNothing) {
    StartIdle();
    const struct {
        uint16_t code;
        std::vector<uint8_t> data;
    } records[] = {{VPX_WINAREA_ACTIVE_CODE, {0, 2, 0, 0}},
                   {VPX_WINAREA_DRAW_CODE, {1, 0, 2, 5}},
                   {QV_STATE_MSG_CODE, {0}}};
    auto forge = [this] {
        for (LPARAM slot = 0; slot < kMailboxSlots; ++slot)
            layout->PostMessage(WM_LINK_COMMAND, VPX_WINAREA_DELETE_CODE, slot);
        const std::pair<uint32_t, LPARAM> events[] = {
            {LINK_EVENT_LINK_STATE, 0x1004}, {LINK_EVENT_REQUEST_FAILED, 0}, {LINK_EVENT_LAMPS, 0},
            {LINK_EVENT_LAMP_2000, 0x2000},  {LINK_EVENT_STATUS_BYTE, 0x55}, {LINK_EVENT_WATCHDOG, 1},
            {LINK_EVENT_LAMP_BLINK, 0x2004}, {LINK_EVENT_PC_KEYS, 0},        {LINK_EVENT_TEXT, 1}};
        for (const auto& [event, value] : events) layout->PostMessage(WM_LINK_EVENT, event, value);
    };
    layout->SetFocusArea(AREA_MAIN_MENU);
    LPARAM lastToken = 0;
    for (const auto& r : records) {
        forge();
        uint8_t record[kMailboxRecordSize] = {};
        MakeLinkRecord(record, static_cast<uint16_t>(r.data.size() + 2), r.code, r.data.data());
        lastToken = static_cast<LPARAM>(StoreLinkCommand(record));
        layout->PostMessage(WM_LINK_COMMAND, r.code, lastToken);
    }
    layout->PostMessage(WM_LINK_EVENT, LINK_EVENT_LAMPS, QueuedEvent(LINK_EVENT_LAMPS, 0));
    forge();
    layout->PostMessage(WM_LINK_COMMAND, QV_STATE_MSG_CODE, lastToken);
    sequence.clear();
    PumpPlain();
    EXPECT_TRUE(SequenceIs("the link's own messages only",
                           {"general.SetActiveArea 2", "main.Deactivate", "owner.SelectKeyMode 3",
                            "general.StartAreaProgram 1 2 5", "general.ShowStateMessage",
                            "general.OnLampChanged", "owner.OnLamps"},
                           sequence));
    EXPECT_EQ(CountBusyLinkMailbox(), 0);
    EXPECT_EQ(layout->IsExiting(), 0);
    EXPECT_EQ(g_app.Link().IsDisconnecting(), 0);
}

TEST_F(LayoutWindow, ALostLinkThatTheLauncherDoesNotTakeShowsTheBoxThatStays) {
    StartIdle();
    owner.parentExit = -1;
    // P13 set: the link state itself is reported.
    Command(VPX_STARTUP_PRM_CODE, At(21, {1}, 128));
    // The box cannot be closed by the operator; the test ends it as the program's end would.
    static bool s_seen;
    s_seen = false;
    // The timer may tick before the box is made (the steps before it pump messages, and a loaded machine
    // is slow): it looks until the box is there. A box that never comes lets Event return.
    UINT_PTR timer = SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND box = FindWindowW(nullptr, L"Pendant Information");
        if (!box) return;
        KillTimer(nullptr, id);
        SendMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
        SendMessageW(box, WM_COMMAND, IDOK, 0);
        s_seen = IsWindow(box);
        PostMessageW(box, WM_PP_CLOSE_DIALOG, 0, 0);
    });
    Event(LINK_EVENT_LINK_STATE, 0x1005);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(owner.Called("RequestParentExit 0x1005"));
    EXPECT_TRUE(s_seen) << "the communication-error box was not shown, or OK and Esc closed it";
}

TEST_F(LayoutWindow, TheReconnectionBoxQueuesTheAnswerAndCountsTheReconnection) {
    StartIdle();
    g_app.Link().SetReconnectCount(0);
    AfxAnswerNextModal(AfxModalKey(IDD_QV_PP_MESSAGEBOX), IDOK);
    Event(LINK_EVENT_LINK_STATE, 1);
    EXPECT_EQ(layout->GetReconnectMode(), 1);
    EXPECT_EQ(g_app.Link().GetReconnectCount(), 1);
    EXPECT_EQ(layout->IsExiting(), 0);
    EXPECT_TRUE(owner.Called("SetReadyPending 1"));
    EXPECT_EQ(fakes.CallsOf("general."),
              (std::vector<std::string>{"general.FreeDataStore", "general.InitDataStore"}));
    // The controller took the link up again (WATCH_START): timer 4 finds the count 0 and does nothing.
    g_app.Link().SetReconnectCount(0);
    PumpPlainFor(CLayoutMng::kReconnectPeriodMs + 200);
    EXPECT_EQ(fakes.CallsOf("general.FreeDataStore").size(), 1u);

    // A failed request marks the link as going down.
    Event(LINK_EVENT_REQUEST_FAILED, 0);
    EXPECT_EQ(layout->IsExiting(), 1);
    EXPECT_EQ(g_app.Link().IsDisconnecting(), 1);
}

TEST_F(LayoutWindow, TheWaitScreenAndTheRebuildAfterIt) {
    StartIdle();
    Event(LINK_EVENT_WAIT_SCREEN, 1);
    CWaitDlg* wait = layout->WaitDialog();
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->IsWindowVisible());
    HWND waitWindow = wait->m_hWnd;
    PumpPlainUntil([&] { return wait->GetFrame() != -1; }, 5000);
    EXPECT_NE(wait->GetFrame(), -1) << "the animation did not run";
    Event(LINK_EVENT_WAIT_SCREEN, 1);
    EXPECT_EQ(layout->WaitDialog(), wait) << "one wait picture at a time";

    Event(LINK_EVENT_WAIT_SCREEN, 0);
    EXPECT_EQ(layout->WaitDialog(), nullptr);
    EXPECT_FALSE(IsWindow(waitWindow));
    EXPECT_TRUE(owner.Called("ResetState"));
    EXPECT_TRUE(fakes.Called("general.Destroy"));
    EXPECT_TRUE(fakes.Called("main.Create background"));
    EXPECT_TRUE(layout->HasArea(AREA_GENERAL));
    EXPECT_EQ(layout->GetCurrentArea(), AREA_NONE);
    // No wait picture: a 0 changes nothing.
    fakes.calls.clear();
    Event(LINK_EVENT_WAIT_SCREEN, 0);
    EXPECT_TRUE(fakes.calls.empty());
}

TEST_F(LayoutWindow, TheHostedProgramsErrorDialogEndsWithTheLayout) {
    const struct {
        const char* name;
        std::function<void()> end;
    } cases[] = {
        {"the wait screen's rebuild",
         [this] {
             Event(LINK_EVENT_WAIT_SCREEN, 1);
             Event(LINK_EVENT_WAIT_SCREEN, 0);
         }},
        {"the layout window's end", [this] { layout->DestroyWindow(); }},
    };
    for (const auto& c : cases) {
        auto report = std::make_unique<external::TimeoutReport>();
        report->code = VPX2EXE_CONTROL_CMD;
        external::SetReportProgram(*report, u"Stuck.exe");
        layout->SendMessage(
            WM_PP_EXTAPP, external::kExtAppTimeoutReport,
            static_cast<LPARAM>(PostedItems<external::TimeoutReport>::Add(std::move(report))));
        ASSERT_TRUE(PumpPlainUntil([] { return GetAppErrDialog() != nullptr; }, 5000)) << c.name;
        c.end();
        // Ended and its worker awaited by the time the layout is rebuilt or gone.
        EXPECT_EQ(GetAppErrDialog(), nullptr) << c.name;
    }
    CancelAppErrDialog();
}

TEST_F(LayoutWindow, NoHeapRecordOutlivesItsMessage) {
    int baseline = LiveLayoutHeapRecords();
    // Every event but the focus question carries a record (the focus question a plain value).
    auto recordOf = [](uint32_t event, auto record) -> LPARAM {
        using Record = typename decltype(record)::element_type;
        return event == PP_CMD_FOCUS ? 0 : static_cast<LPARAM>(PostedItems<Record>::Add(std::move(record)));
    };
    auto postAll = [this, recordOf] {
        layout->PostMessage(WM_PP_AREA_BUTTON,
                            PostedItems<CAreaButtonCode>::Add(std::make_unique<CAreaButtonCode>(7)));
        for (uint32_t event : {PP_CMD_FOCUS, PP_CMD_TOP_ITEM_EXECUTED, PP_CMD_SUBMENU_CLOSED, 0x8105u,
                               0x8109u, 0x810Au, 0x810Bu, PP_CMD_ITEM_EXECUTED, 0x9999u})
            layout->PostMessage(WM_PP_MAIN_MENU, event,
                                recordOf(event, std::make_unique<CMenuData>(1, 130, 0x81)));
        for (uint32_t event : {PP_CMD_FOCUS, PP_CMD_ITEM_EXECUTED, PP_CMD_ITEM_EXECUTED,
                               PP_CMD_SUBMENU_CLOSED, PP_CMD_TOP_ITEM_EXECUTED, 0x9999u})
            layout->PostMessage(WM_PP_PULLDOWN, event, recordOf(event, std::make_unique<CMenuData>(2, 3, 1)));
        for (uint32_t event :
             {PP_CMD_FOCUS, PP_CMD_SIMPLE_REGISTER, PP_CMD_SIMPLE_EDIT, PP_CMD_SIMPLE_ITEM, 0x9999u})
            layout->PostMessage(WM_PP_SIMPLE_MENU, event,
                                recordOf(event, std::make_unique<CSimpleMenuData>(1, 4)));
    };
    struct State {
        const char* what;
        std::function<void()> set;
    };
    const State states[] = {
        {"running", [this] { StartIdle(); }},
        {"under the message lock", [] { g_app.SetMessageLock(1); }},
        {"with the simple menu enabled",
         [this] {
             g_app.SetMessageLock(0);
             parameters[147 * 100000u + 139] = 1;
             std::vector<uint8_t> topInfo(8, 0);
             owner.startingUp = 1;
             Command(QV_TOP_MENU_INFO_COMMAND_CODE, topInfo);
             owner.startingUp = 0;
         }},
        {"after the exit began", [this] { layout->PrepareExit(); }},
    };
    for (const State& state : states) {
        state.set();
        ASSERT_EQ(LiveLayoutHeapRecords(), baseline) << state.what;
        postAll();
        EXPECT_GT(LiveLayoutHeapRecords(), baseline);
        // Pull-down records that came during the hold after a dropped double choice wait for its end.
        EXPECT_TRUE(PumpPlainUntil([&] { return LiveLayoutHeapRecords() == baseline; })) << state.what;
    }
    // Records still queued when the window goes are freed with it.
    postAll();
    for (int i = 0; i < 5; ++i) {
        uint8_t record[kMailboxRecordSize] = {};
        MakeLinkRecord(record, 4, VPX_WINAREA_UPDATE_CODE, record + 100);
        layout->PostMessage(WM_LINK_COMMAND, VPX_WINAREA_UPDATE_CODE,
                            static_cast<LPARAM>(StoreLinkCommand(record)));
    }
    layout->DestroyWindow();
    EXPECT_EQ(LiveLayoutHeapRecords(), baseline);
    EXPECT_EQ(CountBusyLinkMailbox(), 0);
    // Without a general area the records are freed all the same.
    fakes.makeAreas[3] = false;
    layout = std::make_unique<CLayoutMng>(&owner, &remoteServer, g_app.Link().Views());
    ASSERT_TRUE(
        layout->CreateEx(0, nullptr, L"Programming Pendant", WS_CHILD, CRect(0, 56, 640, 536), &owner, 2));
    postAll();
    EXPECT_TRUE(PumpPlainUntil([&] { return LiveLayoutHeapRecords() == baseline; }));
}

// A menu entry of 32 bytes: text, id, icon key, data.
std::vector<uint8_t> MenuEntryBytes(const char* text, uint16_t id, uint16_t key, uint16_t data) {
    std::vector<uint8_t> e(32, 0);
    for (size_t i = 0; text[i] && i < 24; ++i) e[i] = static_cast<uint8_t>(text[i]);
    for (auto [at, v] : {std::pair{24, id}, std::pair{26, key}, std::pair{28, data}}) {
        e[at] = static_cast<uint8_t>(v);
        e[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    return e;
}

std::vector<uint8_t> U16s(std::initializer_list<uint16_t> values) {
    std::vector<uint8_t> out;
    for (uint16_t v : values) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    return out;
}

TEST_F(LayoutWindow, MainMenuPacketsBecomeItemsWithTheirIcons) {
    // The first top-menu packet of the start-up loads the icon maps (full menu: both).
    std::vector<uint8_t> top = U16s({0, 0, 2, 0});
    for (auto e : {MenuEntryBytes("JOB", 1, 1, 0), MenuEntryBytes("NOKEY", 2, 4, 0)})
        top.insert(top.end(), e.begin(), e.end());
    Command(QV_TOP_MENU_INFO_COMMAND_CODE, top);
    EXPECT_EQ(
        fakes.CallsOf("main.SetTopItem"),
        (std::vector<std::string>{"main.SetTopItem 1 530 530 JOB 0", "main.SetTopItem 2 999 999 NOKEY 0",
                                  "main.SetTopItem 1002 524 524 DISPLAY SETUP 0"}));
    sequence.clear();
    Command(QV_TOP_MENU_DISP_COMMAND_CODE, U16s({1, 2, 2, 1}));
    EXPECT_EQ(
        fakes.CallsOf("main.ShowTopItem"),
        (std::vector<std::string>{"main.ShowTopItem 2", "main.ShowTopItem 1", "main.ShowTopItem 1002"}));
    EXPECT_TRUE(fakes.Called("main.SetProperty 112 1"));
    EXPECT_TRUE(fakes.Called("main.Refresh 0"));

    // Sub-items take the extended map; data 0x83 names the one-touch program.
    std::vector<uint8_t> sub = U16s({0, 1, 2, 0});
    for (auto e : {MenuEntryBytes("A", 5, 16, 3), MenuEntryBytes("B", 6, 4, 0x83)})
        sub.insert(sub.end(), e.begin(), e.end());
    Command(QV_SUB_MENU_INFO_COMMAND_CODE, sub);
    EXPECT_EQ(fakes.CallsOf("main.SetSubItem"),
              (std::vector<std::string>{"main.SetSubItem 1 5 3 533 A 0", "main.SetSubItem 1 6 131 999 B 0"}));
    fakes.calls.clear();
    Command(QV_SUB_MENU_DISP_COMMAND_CODE, U16s({0, 1, 2, 0, 6, 5}));
    EXPECT_EQ(fakes.CallsOf("main."),
              (std::vector<std::string>{"main.ResetSubItems 1", "main.ShowSubItem 1 6",
                                        "main.ShowSubItem 1 5", "main.LayoutSubMenu 1"}));
    fakes.calls.clear();
    Command(QV_SUB_MENU_DISP_COMMAND_CODE, U16s({0, 1, 0, 0}));
    EXPECT_EQ(fakes.CallsOf("main."), (std::vector<std::string>{"main.ResetSubItems 1"}));
    EXPECT_EQ(CountBusyLinkMailbox(), 0);
}

TEST_F(LayoutWindow, TheMainMenuActsOnlyWhenItGotTheFocus) {
    StartIdle();
    EXPECT_EQ(layout->SendMessage(WM_PP_MAIN_MENU, PP_CMD_FOCUS, 0), 0);
    EXPECT_EQ(layout->GetCurrentArea(), AREA_MAIN_MENU);
    layout->SetFocusArea(AREA_GENERAL);
    g_app.SetMessageLock(1);
    EXPECT_EQ(layout->SendMessage(WM_PP_MAIN_MENU, PP_CMD_FOCUS, 0), -1);
    EXPECT_NE(layout->GetCurrentArea(), AREA_MAIN_MENU);
}

// Any local process can send the layout window's private messages with any number: the address of a live
// record, or garbage. None is taken for a record: nothing is read, written or freed, no request goes out.
TEST_F(LayoutWindow, RecordsSentByAnyoneElseChangeNothing) {
    StartIdle();
    CAreaButtonCode button(9);
    InputResult block{};
    block.inputType = 1;
    block.endCode = 1;
    CMenuData menu(1, 130, 0x81);
    const int live = LiveLayoutHeapRecords();
    attached.controller.requests.clear();
    for (const WPARAM forged : {reinterpret_cast<WPARAM>(&button), reinterpret_cast<WPARAM>(&block),
                                reinterpret_cast<WPARAM>(&menu), WPARAM(0x12345678), ~WPARAM(0)}) {
        SCOPED_TRACE(forged);
        layout->SendMessage(WM_PP_AREA_BUTTON, forged);
        layout->SendMessage(WM_PP_INPUT_RESULT, forged);
        layout->SendMessage(WM_PP_KEY_MODE_RESET, forged);
        for (uint32_t event : {PP_CMD_ITEM_EXECUTED, PP_CMD_TOP_ITEM_EXECUTED, PP_CMD_SUBMENU_CLOSED}) {
            layout->SendMessage(WM_PP_MAIN_MENU, event, static_cast<LPARAM>(forged));
            layout->SendMessage(WM_PP_PULLDOWN, event, static_cast<LPARAM>(forged));
        }
        layout->SendMessage(WM_PP_SIMPLE_MENU, PP_CMD_SIMPLE_ITEM, static_cast<LPARAM>(forged));
        layout->SendMessage(WM_LINK_EVENT, LINK_EVENT_TEXT, static_cast<LPARAM>(forged));
        layout->SendMessage(WM_PP_EXTAPP, external::kExtAppTimeoutReport, static_cast<LPARAM>(forged));
    }
    PumpPlain();
    EXPECT_TRUE(attached.controller.requests.empty());
    EXPECT_EQ(LiveLayoutHeapRecords(), live);
    EXPECT_EQ(button.m_code, 9);
    EXPECT_EQ(block.inputType, 1);
    EXPECT_EQ(menu.m_data, 0x81);
    // The same message with a token of this process goes through.
    layout->SendMessage(WM_PP_AREA_BUTTON,
                        PostedItems<CAreaButtonCode>::Add(std::make_unique<CAreaButtonCode>(9)));
    EXPECT_EQ(Requests(REQ_AREA_BUTTON), 1u);
}

// What the layout window took while a pull-down hold lasted: a message of another thread answered, and the
// hold's timer, each with the sub-item requests sent by then.
struct HoldRecord {
    static inline HoldRecord* current = nullptr;
    HWND window = nullptr;
    std::function<size_t()> sent;
    std::vector<std::pair<std::string, size_t>> events;

    static LRESULT CALLBACK Sent(int code, WPARAM wParam, LPARAM lParam) {
        const auto* s = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // wParam 0: sent by another thread.
        if (code == HC_ACTION && !wParam && current && s->hwnd == current->window && s->message == WM_NULL)
            current->events.emplace_back("answered", current->sent());
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static LRESULT CALLBACK Taken(int code, WPARAM wParam, LPARAM lParam) {
        const auto* m = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && current && m->hwnd == current->window &&
            m->message == WM_TIMER && m->wParam == CLayoutMng::kPulldownHoldTimer)
            current->events.emplace_back("hold timer", current->sent());
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

TEST_F(LayoutWindow, PanelMessagesBecomeRequests) {
    StartIdle();
    // Two area buttons within 400 ms: one request; after the guard's timer, the next one goes.
    layout->SendMessage(WM_PP_AREA_BUTTON, static_cast<WPARAM>(PostedItems<CAreaButtonCode>::Add(
                                               std::make_unique<CAreaButtonCode>(9))));
    layout->SendMessage(WM_PP_AREA_BUTTON, static_cast<WPARAM>(PostedItems<CAreaButtonCode>::Add(
                                               std::make_unique<CAreaButtonCode>(10))));
    EXPECT_EQ(Requests(REQ_AREA_BUTTON), 1u);
    PumpPlainFor(CLayoutMng::kAreaButtonGuardMs + 100);
    layout->SendMessage(WM_PP_AREA_BUTTON, static_cast<WPARAM>(PostedItems<CAreaButtonCode>::Add(
                                               std::make_unique<CAreaButtonCode>(11))));
    EXPECT_EQ(Requests(REQ_AREA_BUTTON), 2u);

    // Input results by type; the block stays the sender's.
    const struct {
        int type;
        uint16_t request;
    } results[] = {{1, REQ_INPUT_TEXT},   {2, REQ_INPUT_NUMBER}, {11, REQ_INPUT_NUMBER},
                   {3, REQ_INPUT_SELECT}, {8, REQ_INPUT_SELECT}, {4, REQ_INPUT_CONFIRM},
                   {10, REQ_INPUT_LIST2}};
    for (auto r : results) {
        InputResult block{};
        block.inputType = r.type;
        block.value = 6;
        block.endCode = 1;
        attached.controller.requests.clear();
        PostedItems<InputResult>::Loan loan(block);
        layout->SendMessage(WM_PP_INPUT_RESULT, loan.Token());
        ASSERT_EQ(RequestCodes(), std::vector<uint16_t>{r.request}) << r.type;
        if (r.type == 10) {
            EXPECT_EQ(attached.controller.requests[0].payload[0], 6) << "the value alone";
        }
    }

    // Menu choices: data 129 goes with its own ids, other data with bit 0x80 as item 20, sub-item 0.
    attached.controller.requests.clear();
    layout->SendMessage(
        WM_PP_MAIN_MENU, PP_CMD_ITEM_EXECUTED,
        static_cast<LPARAM>(PostedItems<CMenuData>::Add(std::make_unique<CMenuData>(5, 7, 129))));
    layout->SendMessage(
        WM_PP_MAIN_MENU, PP_CMD_ITEM_EXECUTED,
        static_cast<LPARAM>(PostedItems<CMenuData>::Add(std::make_unique<CMenuData>(5, 7, 0x82))));
    ASSERT_EQ(RequestCodes(),
              (std::vector<uint16_t>{REQ_CODE_3, REQ_MENU_SELECT, REQ_CODE_3, REQ_MENU_SELECT}));
    EXPECT_EQ(attached.controller.requests[1].payload[0], 5);
    EXPECT_EQ(attached.controller.requests[1].payload[2], 7);
    EXPECT_EQ(attached.controller.requests[3].payload[0], 20);
    EXPECT_EQ(attached.controller.requests[3].payload[2], 0);

    // A second pull-down choice before the answer is dropped; the bar's records of the next 300 ms wait
    // for the hold to end and then count as new choices. The window keeps answering meanwhile: the hold is
    // its timer, not a wait, as the record of what it took shows.
    attached.controller.requests.clear();
    HoldRecord record{layout->m_hWnd, [&] { return Requests(REQ_PULLDOWN_SUB_ITEM); }};
    HoldRecord::current = &record;
    HHOOK sentHook = ::SetWindowsHookExW(WH_CALLWNDPROC, HoldRecord::Sent, nullptr, ::GetCurrentThreadId());
    HHOOK takenHook = ::SetWindowsHookExW(WH_GETMESSAGE, HoldRecord::Taken, nullptr, ::GetCurrentThreadId());
    layout->SendMessage(
        WM_PP_PULLDOWN, PP_CMD_ITEM_EXECUTED,
        static_cast<LPARAM>(PostedItems<CMenuData>::Add(std::make_unique<CMenuData>(1, 4, 0))));
    EXPECT_EQ(layout->GetPulldownAnswerState(), 1);
    DWORD before = GetTickCount();
    layout->SendMessage(
        WM_PP_PULLDOWN, PP_CMD_ITEM_EXECUTED,
        static_cast<LPARAM>(PostedItems<CMenuData>::Add(std::make_unique<CMenuData>(1, 5, 0))));
    layout->SendMessage(
        WM_PP_PULLDOWN, PP_CMD_ITEM_EXECUTED,
        static_cast<LPARAM>(PostedItems<CMenuData>::Add(std::make_unique<CMenuData>(1, 6, 0))));
    EXPECT_EQ(Requests(REQ_PULLDOWN_SUB_ITEM), 1u);
    // Another thread's message waits for the window before it pumps again; the hold's timer comes after.
    const HWND window = layout->m_hWnd;
    std::thread other([window] { ::SendMessageW(window, WM_NULL, 0, 0); });
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 5000, QS_SENDMESSAGE, 0); // a bound that only tells a hang
    EXPECT_TRUE(PumpPlainUntil([&] { return Requests(REQ_PULLDOWN_SUB_ITEM) == 2u; }));
    other.join();
    ::UnhookWindowsHookEx(sentHook);
    ::UnhookWindowsHookEx(takenHook);
    HoldRecord::current = nullptr;
    EXPECT_GE(GetTickCount() - before, 250u);
    EXPECT_EQ(record.events,
              (std::vector<std::pair<std::string, size_t>>{{"answered", 1}, {"hold timer", 1}}))
        << "the window answered during the hold, and the held choice went after the hold's timer";
    EXPECT_EQ(layout->GetPulldownAnswerState(), 1); // the held choice was taken as a new one
    Command(QV_PULLDOWN_END_DATA_CODE, {0});
    Command(VPX_WINAREA_UPDATE_CODE, {0});
    ASSERT_EQ(layout->GetPulldownAnswerState(), 0);
    // The pull-down end with an outstanding request: the next other command clears the answer state.
    layout->SendMessage(
        WM_PP_PULLDOWN, PP_CMD_ITEM_EXECUTED,
        static_cast<LPARAM>(PostedItems<CMenuData>::Add(std::make_unique<CMenuData>(1, 4, 0))));
    Command(QV_PULLDOWN_END_DATA_CODE, {0});
    EXPECT_EQ(layout->GetPulldownAnswerState(), 2);
    Command(VPX_WINAREA_UPDATE_CODE, {0});
    EXPECT_EQ(layout->GetPulldownAnswerState(), 0);

    // Under the message lock input results are ignored, but layout commands and 0x200 still work.
    g_app.SetMessageLock(1);
    attached.controller.requests.clear();
    InputResult block{};
    block.inputType = 1;
    {
        PostedItems<InputResult>::Loan loan(block);
        layout->SendMessage(WM_PP_INPUT_RESULT, loan.Token());
    }
    layout->SendMessage(WM_PP_KEYPAD_SHOWN, 1);
    layout->SendMessage(WM_PP_BLOCK_INPUT, 1);
    EXPECT_TRUE(attached.controller.requests.empty());
    EXPECT_TRUE(owner.flags & kStateKeypadShown);
    EXPECT_FALSE(owner.flags & kStateBlocked);
    fakes.calls.clear();
    layout->SendMessage(WM_PP_COMMAND, PP_CMD_STATUS_ITEMS, 0);
    EXPECT_TRUE(fakes.Called("general.SendStatusToPrograms 1 100 115"));
    g_app.SetMessageLock(0);

    // The status area never takes the focus.
    int area = layout->GetCurrentArea();
    layout->SendMessage(WM_PP_STATUS_AREA, PP_CMD_FOCUS);
    EXPECT_EQ(layout->GetCurrentArea(), area);
}

TEST_F(LayoutWindow, MainMenuShownAndHiddenLaysOutTheGeneralArea) {
    StartIdle();
    layout->SetFocusArea(AREA_MAIN_MENU);
    fakes.calls.clear();
    layout->ShowMainMenu(0);
    EXPECT_EQ(fakes.CallsOf("general.SetAreaGeometry"),
              std::vector<std::string>{"general.SetAreaGeometry 0 43 640 395"});
    EXPECT_EQ(layout->GetCurrentArea(), AREA_GENERAL) << "the general area had a live window";
    EXPECT_EQ(PendantKeyState().StatusBytes().mainMenuShown, 0);
    fakes.calls.clear();
    layout->ShowMainMenu(1);
    EXPECT_EQ(fakes.CallsOf("general.SetAreaGeometry"),
              std::vector<std::string>{"general.SetAreaGeometry 120 43 520 395"});
    EXPECT_EQ(layout->GetCurrentArea(), AREA_MAIN_MENU);
    // Shown already, only a wrong width is corrected.
    fakes.calls.clear();
    layout->ShowMainMenu(1);
    EXPECT_TRUE(fakes.CallsOf("general.SetAreaGeometry").empty());
    fakes.answers.areaWidth = 640;
    layout->ShowMainMenu(1);
    EXPECT_EQ(fakes.CallsOf("general.SetAreaGeometry").size(), 1u);
    // The toggle remembers what the operator wants.
    layout->ToggleMainMenu();
    EXPECT_EQ(layout->GetMainMenuWanted(), 0);
}

TEST_F(LayoutWindow, TheLauncherButtonFollowsTheSimpleMenuBeforeItOpensOrCloses) {
    StartIdle();
    layout->SetFocusArea(AREA_MAIN_MENU);
    const struct {
        const char* name;
        int value;
        std::vector<std::string> calls;
    } cases[] = {
        {"opened",
         1,
         {"launcher1.SetItemState 2 1", "launcher1.Update", "owner.SelectKeyMode 8", "simple.Show 1"}},
        {"closed",
         0,
         {"launcher1.SetItemState 2 0", "launcher1.Update", "owner.SelectKeyMode -2", "simple.Show 0"}},
    };
    for (const auto& c : cases) {
        sequence.clear();
        layout->ShowSimpleMenu(c.value);
        EXPECT_TRUE(SequenceIs(c.name, c.calls, sequence));
        EXPECT_EQ(layout->GetAreaState(AREA_SIMPLE_MENU), c.value) << c.name;
    }
}

TEST_F(LayoutWindow, AControllerErrorEndsTheOperatorsDialogAndOpensAfterIt) {
    StartIdle();
    CQvPpMessageBox question(layout.get());
    question.SetMode(1);
    static HWND s_layout;
    s_layout = layout->m_hWnd;
    // The controller's error arrives while the dialog runs.
    SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        uint8_t record[kMailboxRecordSize] = {};
        uint8_t data[8] = {1};
        MakeLinkRecord(record, 10, VPX_ERROR_DIALOG_DATA_CODE, data);
        PostMessageW(s_layout, WM_LINK_COMMAND, VPX_ERROR_DIALOG_DATA_CODE,
                     static_cast<LPARAM>(StoreLinkCommand(record)));
    });
    INT_PTR result = layout->RunModalDialog(question, true);
    EXPECT_EQ(result, 100);
    EXPECT_TRUE(fakes.Called("error.SetErrorData"));
    EXPECT_TRUE(owner.Called("SetInputActive 1"));
    EXPECT_TRUE(owner.Called("SetInputActive 0"));
    PumpPlain();
    EXPECT_TRUE(fakes.Called("error.Open held")) << "reopened after the dialog";
    EXPECT_EQ(g_app.GetMessageLock(), 1);
    EXPECT_EQ(owner.keyModes.back(), 7);
    // The controller ends the error: the lock goes and the focus returns.
    Command(VPX_ERROR_DIALOG_END_DATA_CODE, {0, 0});
    EXPECT_EQ(g_app.GetMessageLock(), 0);
    EXPECT_TRUE(fakes.Called("error.Close"));
}

// The message and status packets.

std::vector<uint8_t> MessagePacket(uint8_t period,
                                   const std::vector<std::pair<uint8_t, std::string>>& entries) {
    std::vector<uint8_t> data{period, static_cast<uint8_t>(entries.size()), 0, 0};
    for (const auto& [kind, text] : entries) {
        std::vector<uint8_t> e{kind, static_cast<uint8_t>(text.size()), 1, 0};
        e.insert(e.end(), text.begin(), text.end());
        e.push_back(1); // the data byte: the first character highlighted
        while (e.size() % 4) e.push_back(0);
        data.insert(data.end(), e.begin(), e.end());
    }
    return data;
}

std::vector<uint8_t> StatusPacket(const std::vector<std::pair<int, uint16_t>>& given) {
    std::vector<uint8_t> data(64, 0);
    for (const auto& [kind, value] : given) {
        data[static_cast<size_t>(2 * kind)] = 1;
        data[static_cast<size_t>(32 + 2 * kind)] = static_cast<uint8_t>(value);
        data[static_cast<size_t>(33 + 2 * kind)] = static_cast<uint8_t>(value >> 8);
    }
    return data;
}

TEST_F(LayoutWindow, MessagePacketsFillTheAreaAndAKindOneMessageLocksTheScreen) {
    StartIdle();
    Command(QV_MSG_INFO_CODE, MessagePacket(3, {{2, "AB"}, {4, "!"}, {1, "LOCK"}}));
    EXPECT_EQ(
        fakes.CallsOf("message.AddMessage"),
        (std::vector<std::string>{"message.AddMessage AB 501 1001 0", "message.AddMessage LOCK 502 1001 1"}));
    EXPECT_EQ(fakes.CallsOf("message.SetMessageData"),
              (std::vector<std::string>{"message.SetMessageData 0 1", "message.SetMessageData 1 1"}));
    EXPECT_TRUE(fakes.Called("message.SetProperty 201 3"));
    EXPECT_EQ(fakes.calls.back(), "message.SetProperty 110 0");
    EXPECT_EQ(g_app.GetMessageLock(), 1);
    ASSERT_FALSE(owner.keyModes.empty());
    EXPECT_EQ(owner.keyModes.back(), 7);

    // A packet without a kind-1 message releases the lock and the key mode.
    fakes.calls.clear();
    Command(QV_MSG_INFO_CODE, MessagePacket(0, {{3, "FREE"}}));
    EXPECT_EQ(g_app.GetMessageLock(), 0);
    EXPECT_EQ(owner.keyModes.back(), kKeyModePrevious);
    EXPECT_EQ(fakes.CallsOf("message.AddMessage"),
              (std::vector<std::string>{"message.AddMessage FREE 500 1001 0"}));
}

// Without its status area a status packet does nothing: no kind-9 change, no user level, nothing passed on.
TEST_F(LayoutWindow, AStatusPacketWithoutTheStatusAreaDoesNothing) {
    layout->DestroyWindow();
    fakes.makeAreas[2] = false;
    layout = std::make_unique<CLayoutMng>(&owner, &remoteServer, g_app.Link().Views());
    ASSERT_TRUE(layout->CreateEx(0, nullptr, L"Programming Pendant", WS_CHILD | WS_VISIBLE,
                                 CRect(0, 56, 640, 536), &owner, 2));
    StartIdle();
    Command(QV_STATUS_DATA_CODE, StatusPacket({{3, 1}, {9, 1}}));
    EXPECT_EQ(Requests(REQ_USER_LEVEL), 0u);
    EXPECT_EQ(fakes.calls, std::vector<std::string>{});
    EXPECT_EQ(CountBusyLinkMailbox(), 0);
}

TEST_F(LayoutWindow, StatusPacketsEnableKindsSetTheMarginsAndReadTheUserLevel) {
    StartIdle();
    Command(QV_STATUS_DATA_CODE, StatusPacket({{0, 3}, {7, 1}, {8, 2}}));
    EXPECT_TRUE(fakes.Called("status.SetItemsEnabled 0x5ff")) << "kinds 0 to 8 and 10";
    EXPECT_TRUE(fakes.Called("status.SetProperty 109 6"));
    EXPECT_TRUE(fakes.Called("status.SetProperty 113 3"));
    EXPECT_TRUE(fakes.Called("status.ArrangeItems"));

    // Kind 3 beside a raised alarm: the user level is read once and passed on (the packet that raises
    // the alarm reports the alarm instead).
    Command(QV_STATUS_DATA_CODE, StatusPacket({{3, 1}, {5, 1}, {7, 1}, {8, 2}}));
    fakes.calls.clear();
    attached.controller.requests.clear();
    Command(QV_STATUS_DATA_CODE, StatusPacket({{3, 1}, {5, 1}, {7, 1}, {8, 2}}));
    EXPECT_EQ(Requests(REQ_USER_LEVEL), 1u);
    EXPECT_TRUE(fakes.Called("general.NotifyUserLevel 5"));
    EXPECT_FALSE(fakes.Called("status.ArrangeItems")) << "nothing to arrange when the shown kinds stay";
}

} // namespace

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

} // namespace

TEST_F(LayoutWindow, PulldownPacketsFillTheBarAndItsSubMenus) {
    using Calls = std::vector<std::string>;
    std::vector<uint8_t> captions = {4, 0};
    for (uint8_t b : Bytes(std::string("FILE,EDIT,VIEW,TOOL") + '\0')) captions.push_back(b);
    Command(QV_OMENU_DATA_CODE, captions);
    EXPECT_EQ(fakes.CallsOf("pulldown.SetTopItem"),
              (Calls{"pulldown.SetTopItem 1 [FILE]", "pulldown.SetTopItem 2 [EDIT]",
                     "pulldown.SetTopItem 3 [VIEW]", "pulldown.SetTopItem 4 [TOOL]"}));
    EXPECT_TRUE(fakes.Called("pulldown.Refresh"));
    EXPECT_EQ(layout->GetPulldownSkip(), 0);

    // Items for bar button 2; the sub-menu opens only while the bar holds the focus.
    std::vector<uint8_t> items = {3, 0, 2, 0};
    for (const char* text : {"OPEN", "SAVE"}) {
        std::vector<uint8_t> field(24, 0);
        std::memcpy(field.data(), text, std::strlen(text));
        items.insert(items.end(), field.begin(), field.end());
    }
    fakes.calls.clear();
    Command(QV_PULLDOWN_DATA_CODE, items);
    EXPECT_EQ(fakes.CallsOf("pulldown."),
              (Calls{"pulldown.ResetSubItems", "pulldown.SetSubItem 2 1 999 [OPEN]",
                     "pulldown.SetSubItem 2 2 999 [SAVE]", "pulldown.LayoutSubMenus"}));
    EXPECT_EQ(layout->SendMessage(WM_PP_PULLDOWN, PP_CMD_FOCUS, 0), 0);
    EXPECT_EQ(layout->GetCurrentArea(), AREA_PULLDOWN);
    fakes.calls.clear();
    Command(QV_PULLDOWN_DATA_CODE, items);
    EXPECT_TRUE(fakes.Called("pulldown.OpenSubMenu 2"));

    // A top index naming no bar button fills nothing.
    for (uint8_t index : {0, 5, 255}) {
        items[2] = index;
        fakes.calls.clear();
        Command(QV_PULLDOWN_DATA_CODE, items);
        EXPECT_TRUE(fakes.CallsOf("pulldown.").empty()) << int(index);
    }

    // A blank first caption: the others are set, the bar leaves the focus and refuses it on a click.
    fakes.calls.clear();
    std::vector<uint8_t> blank = {2, 0};
    for (uint8_t b : Bytes(" ,EDIT")) blank.push_back(b); // no zero: the data ends the text
    Command(QV_OMENU_DATA_CODE, blank);
    EXPECT_EQ(fakes.CallsOf("pulldown.SetTopItem"),
              (Calls{"pulldown.SetTopItem 1 [ ]", "pulldown.SetTopItem 2 [EDIT]"}));
    EXPECT_EQ(layout->GetPulldownSkip(), 1);
    EXPECT_NE(layout->GetCurrentArea(), AREA_PULLDOWN);
    EXPECT_NE(layout->SendMessage(WM_PP_PULLDOWN, PP_CMD_FOCUS, 0), 0);
    EXPECT_NE(layout->GetCurrentArea(), AREA_PULLDOWN);
    EXPECT_EQ(CountBusyLinkMailbox(), 0);
}

// Button settings, questions and the language switch.

namespace {

const std::wstring kIni = L"DiskOnChip\\PP_Sys\\VpxMain.ini";

KeyStatusBytes SizeBytes() { return PendantKeyState().StatusBytes(); }

} // namespace

TEST_F(LayoutWindow, ButtonSettingsAreWrittenInPlaceReadAtStartAndOnlyChangesAreReset) {
    CreateDirectoryW(L"DiskOnChip", nullptr);
    CreateDirectoryW(L"DiskOnChip\\PP_Sys", nullptr);
    const std::string other = "[MultiWindow]\r\nFONT=" + std::string(100, 'x') + "\r\n";
    WriteBytes(kIni, other + "[PulldownMenu]\r\nBUTTON_SIZE = 2\r\n[InstList]\r\n");
    layout->WriteButtonSetting(1, "BUTTON_SIZE", 3);
    layout->WriteButtonSetting(1, "BUTTON_BOLD", 1);
    EXPECT_EQ(ReadBytes(kIni), other + "[PulldownMenu]\r\nBUTTON_SIZE=3\r\nBUTTON_BOLD=1\r\n[InstList]\r\n");
    EXPECT_EQ(layout->ReadButtonSetting(1, "BUTTON_SIZE"), 3);
    EXPECT_EQ(layout->ReadButtonSetting(2, "BUTTON_SIZE"), 2);
    EXPECT_EQ(layout->ReadButtonSetting(1, "BUTTON_WIDTH"), -1);

    // A restart reads the settings before any style command: the small bold bar.
    layout->DestroyWindow();
    fakes.calls.clear();
    ASSERT_TRUE(layout->CreateEx(0, nullptr, L"Programming Pendant", WS_CHILD | WS_VISIBLE,
                                 CRect(0, 56, 640, 536), &owner, 2));
    EXPECT_TRUE(fakes.Called("pulldown.SetProperty 106 32"));
    EXPECT_TRUE(fakes.Called("pulldown.SetProperty 108 1"));
    EXPECT_EQ(SizeBytes().pulldownSize, 1);
    EXPECT_EQ(SizeBytes().mainMenuSize, 0);

    // The default layout resets the bar only; the main menu follows it, and the instruction list, laid out
    // again, is written as standard; the other sections stay.
    layout->RestoreDefaultLayout();
    EXPECT_EQ(ReadBytes(kIni), other + "[PulldownMenu]\r\nBUTTON_SIZE=2\r\nBUTTON_BOLD=0\r\n"
                                       "[InstList]\r\nBUTTON_SIZE=2\r\nBUTTON_BOLD=0\r\n");
    EXPECT_EQ(SizeBytes().pulldownSize, 0);
    EXPECT_TRUE(fakes.Called("main.ApplyButtonSize"));
    // Already standard: nothing is written, nothing laid out.
    DeleteFileW(kIni.c_str());
    fakes.calls.clear();
    layout->RestoreDefaultLayout();
    EXPECT_EQ(ReadBytes(kIni), "<missing>");
    EXPECT_TRUE(fakes.CallsOf("main.ApplyButtonSize").empty());
}

TEST_F(LayoutWindow, TheDefaultLayoutResetsTheSlotFontsOnlyWhenTheActiveSlotIsNotStandard) {
    struct Case {
        int size;
        int bold;
        bool reset;
    } cases[] = {{2, 0, false}, {3, 0, true}, {1, 0, true}, {2, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " bold " << c.bold);
        fakes.answers.activeFontSize = c.size;
        fakes.answers.activeFontBold = c.bold;
        fakes.calls.clear();
        layout->RestoreDefaultLayout();
        EXPECT_EQ(fakes.Called("general.ResetFonts"), c.reset);
    }
}

TEST_F(LayoutWindow, PendantStyleSizesReachTheKeyPacketWithoutWriting) {
    // Size codes 1, 2 and 0 for the main menu, the bar and the instruction list.
    std::vector<uint8_t> style(40, 0);
    style[24] = 1; // main menu
    style[28] = 2; // pull-down bar
    style[36] = 0; // instruction list
    Command(VPX_PENDANT_STYLE_CODE, style);
    EXPECT_EQ(SizeBytes().mainMenuSize, 1);
    EXPECT_EQ(SizeBytes().pulldownSize, 2);
    EXPECT_EQ(SizeBytes().instListSize, 0);
    EXPECT_TRUE(fakes.Called("general.PlaceInstMenu 70 33 80 35 2 0"));
    EXPECT_EQ(ReadBytes(kIni), "<missing>");
}

// The general area places its instruction-list menu under the pull-down bar: when a pendant style makes it
// place the menu, it is told the height of the bar's new preset (the bar itself is laid out after it),
// whether the bar is shown or still hidden; no height when there is no bar.
TEST_F(LayoutWindow, TheGeneralAreaIsToldTheHeightOfThePulldownBar) {
    fakes.realPulldown = true;
    Remake();
    std::vector<int32_t> seen;
    fakes.sink = [&](const std::string& call) {
        if (call.rfind("general.PlaceInstMenu", 0) == 0)
            seen.push_back(layout->PanelsOf().GetPulldownBarHeight());
    };
    const struct {
        uint8_t code;
        int32_t height;
    } cases[] = {{1, 32}, {2, 56}, {0, 43}};
    for (int shown : {0, 1}) {
        layout->Pulldown()->Show(shown);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "bar shown " << shown << ", size code " << int(c.code));
            seen.clear();
            std::vector<uint8_t> style(40, 0);
            style[28] = c.code;
            Command(VPX_PENDANT_STYLE_CODE, style);
            EXPECT_EQ(seen, std::vector<int32_t>{c.height});
        }
    }
    fakes.sink = nullptr;
    fakes.makeAreas[1] = false;
    Remake();
    EXPECT_EQ(layout->PanelsOf().GetPulldownBarHeight(), -1) << "no bar";
}

// The controller's confirmation request closes the operator's open dialog by its close message, so that
// the dialog ends with its own result for it (101), not as a Cancel; then the request is shown.
TEST_F(LayoutWindow, AControllerConfirmationClosesTheOpenDialogByItsCloseMessage) {
    StartIdle();
    CAlertDlg alert(layout.get(), g_app.Link().Views().modeSwitch);
    alert.SetOwner(layout->m_hWnd);
    alert.SetType(3); // yes and no
    alert.SetMessageId(IDS_MANUAL_LOAD_QUESTION);
    AfxAnswerNextModal(AfxModalKey(2022), 2109,
                       [&](HWND) { Command(QV_CDIALOG_DATA_CODE, std::vector<uint8_t>(24, 0)); });
    EXPECT_EQ(layout->RunModalDialog(alert, false), 101);
    EXPECT_TRUE(fakes.Called("general.StartInput"));
}

TEST_F(LayoutWindow, TheRemotePendantQuestionIsThePendantsOwnAlert) {
    struct Case {
        INT_PTR button;
        uint8_t request;
    } cases[] = {{IDCANCEL, 2}, {IDOK, 5}};
    for (const Case& c : cases) {
        std::wstring line;
        AfxAnswerNextModal(AfxModalKey(2022), c.button == IDOK ? 2109 : 2110, [&](HWND dlg) {
            auto* text = static_cast<CInputStatic*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, 2114)));
            if (text) line = text->GetText().GetString();
        });
        Event(LINK_EVENT_RECONNECT_DIALOG, 0);
        EXPECT_EQ(g_app.Link().GetLinkRequest(), c.request);
        EXPECT_FALSE(line.empty()) << "text 2206";
    }
}

TEST_F(LayoutWindow, TheServerSettingsLabelsAreAtLeastTheActiveSlotsCellHigh) {
    // The template's labels are lower than 40 pixels and higher than 5; each keeps its top.
    auto labels = [this](int32_t cellHeight) {
        fakes.answers.activeCellHeight = cellHeight;
        std::vector<RECT> rects;
        AfxAnswerNextModal(AfxModalKey(IDD_REMOTE_MAINTENANCE), IDCANCEL, [&](HWND dialog) {
            for (int id :
                 {IDC_REMOTE_HEADING, IDC_REMOTE_JPEG_LABEL, IDC_REMOTE_REFRESH_LABEL, IDC_REMOTE_SECONDS}) {
                RECT r{};
                ::GetWindowRect(::GetDlgItem(dialog, id), &r);
                ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
                rects.push_back(r);
            }
        });
        layout->SendMessage(
            WM_PP_MAIN_MENU, PP_CMD_ITEM_EXECUTED,
            static_cast<LPARAM>(PostedItems<CMenuData>::Add(std::make_unique<CMenuData>(1004, 1011, 0))));
        return rects;
    };
    const std::vector<RECT> none = labels(0);
    ASSERT_EQ(none.size(), 4u);
    for (const RECT& r : none) ASSERT_LT(r.bottom - r.top, 40);
    for (int32_t cell : {5, 40}) {
        const std::vector<RECT> shown = labels(cell);
        ASSERT_EQ(shown.size(), 4u) << cell;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].top, none[i].top) << cell;
            EXPECT_EQ(shown[i].bottom - shown[i].top, std::max<LONG>(cell, none[i].bottom - none[i].top))
                << cell;
        }
    }
}

TEST_F(LayoutWindow, TheLanguageEventLoadsTheRowsFileAndRelabelsEveryArea) {
    // The program folder's language file: this test program's own folder.
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring folder(module);
    folder = folder.substr(0, folder.find_last_of(L'\\') + 1) + L"DiskOnChip";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring english = folder + L"\\VpxMain_EN.lng";
    WriteBytes(english, "2204\tTXT_2204\t;\"Choose one.\"\t;0;\r\n");
    remoteServer.flag = 1; // a server runs
    Event(LINK_EVENT_LANGUAGE, 99);
    EXPECT_EQ(CQvLanguage().GetLanguageId(), 1) << "a number outside the table reads ENGLISH";
    EXPECT_EQ(CQvLanguage().GetLanguageText(2204), CString(L"Choose one."));
    EXPECT_TRUE(owner.Called("SetKeySheetLanguage 99"));
    // The remote-operation server hears the language from the slots (the general area's tests), not a
    // second time from here.
    EXPECT_TRUE(std::find(remoteServer.calls.begin(), remoteServer.calls.end(), "NotifyRemoteServer 2") ==
                remoteServer.calls.end());
    for (const char* call :
         {"main.SetFontName MS Gothic", "pulldown.SetFontName MS Gothic", "message.SetLanguage MS Gothic",
          "simple.SetLanguage MS Gothic", "launcher1.ChangeLanguage MS Gothic",
          "launcher2.ChangeLanguage MS Gothic", "general.OnLanguageChanged MS Gothic"})
        EXPECT_TRUE(fakes.Called(call)) << call;
    DeleteFileW(english.c_str());

    // A missing file: the operator is told, and the texts come from the string table.
    std::wstring caption = g_app.m_pszAppName ? g_app.m_pszAppName : L"";
    AfxAnswerNextModal(caption, IDOK);
    Event(LINK_EVENT_LANGUAGE, 0);
    INT_PTR unused = 0;
    EXPECT_FALSE(AfxTakeModalAnswer(caption, &unused)) << "the box was shown";
    EXPECT_EQ(CQvLanguage().GetLanguageId(), 0);
    EXPECT_EQ(CQvLanguage().GetLanguageText(2204), CString(L"Please choose the operation."));
    RemoveDirectoryW(folder.c_str());
}

namespace {
// The message boxes of the test's thread, closed as an operator closes them (OK, one check each 20 ms),
// and the most that were open at once.
struct BoxOperator {
    static inline int open = 0, most = 0, closed = 0;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &Check);
    BoxOperator() { open = most = closed = 0; }
    ~BoxOperator() { ::KillTimer(nullptr, timer); }
    static void CALLBACK Check(HWND, UINT, UINT_PTR, DWORD) {
        std::vector<HWND> boxes;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND hwnd, LPARAM found) {
                wchar_t cls[16] = {};
                ::GetClassNameW(hwnd, cls, 16);
                if (std::wstring(cls) == L"#32770" && ::IsWindowVisible(hwnd))
                    reinterpret_cast<std::vector<HWND>*>(found)->push_back(hwnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&boxes));
        most = std::max(most, static_cast<int>(boxes.size()));
        for (HWND box : boxes) closed += ::PostMessageW(box, WM_COMMAND, IDOK, 0) ? 1 : 0;
    }
};
} // namespace

namespace {
// Language files in this test program's own folder, where the language order looks for them; gone again
// with the object.
struct LanguageFiles {
    std::wstring folder;
    std::vector<std::wstring> files;
    explicit LanguageFiles(std::initializer_list<const wchar_t*> names,
                           const char* text = "2204\tTXT_2204\t;\"Choose one.\"\t;0;\r\n") {
        wchar_t module[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        folder = std::wstring(module);
        folder = folder.substr(0, folder.find_last_of(L'\\') + 1) + L"DiskOnChip";
        CreateDirectoryW(folder.c_str(), nullptr);
        for (const wchar_t* name : names) {
            files.push_back(folder + L"\\" + name);
            WriteBytes(files.back(), text);
        }
    }
    ~LanguageFiles() {
        for (const std::wstring& file : files) DeleteFileW(file.c_str());
        RemoveDirectoryW(folder.c_str());
    }
};
} // namespace

TEST_F(LayoutWindow, ALanguageOrderedWhileTheMissingFilesBoxIsOpenIsAppliedAfterIt) {
    LanguageFiles german({L"VpxMain_DE.lng"}, "2204\tTXT_2204\t;\"Eins waehlen.\"\t;0;\r\n");
    StartIdle();
    // Korean's file is missing: its box is open while English, Korean again and German are taken from the
    // queue. Korean ends first, alone, then German, the last ordered, with its own font and key sheet.
    BoxOperator boxes;
    for (intptr_t language : {1, 8, 2})
        layout->PostMessage(WM_LINK_EVENT, LINK_EVENT_LANGUAGE, QueuedEvent(LINK_EVENT_LANGUAGE, language));
    Event(LINK_EVENT_LANGUAGE, 8);
    std::vector<std::string> sheets;
    for (const std::string& call : owner.calls)
        if (call.rfind("SetKeySheetLanguage", 0) == 0) sheets.push_back(call);
    EXPECT_TRUE(SequenceIs("key sheet", {"SetKeySheetLanguage 8", "SetKeySheetLanguage 2"}, sheets));
    EXPECT_EQ(boxes.most, 1) << "boxes open at once";
    EXPECT_EQ(boxes.closed, 1);
    CQvLanguage language;
    CString face;
    language.GetFontName(face);
    EXPECT_EQ(language.GetLanguageId(), 2);
    EXPECT_EQ(language.GetCharBytes(), 1);
    EXPECT_EQ(face, CString(L"MS Gothic"));
    EXPECT_EQ(language.GetLanguageText(2204), CString(L"Eins waehlen."));
}

TEST_F(LayoutWindow, MenusAndMessageAreaGetTheirFontsAndCaptionsFromTheLanguageOrder) {
    LanguageFiles english({L"VpxMain_EN.lng"});
    fakes.realMainMenu = fakes.realPulldown = fakes.realMessageComponents = true;
    // A face already known, as after a wait screen's rebuild: still no font before the order.
    CQvLanguage().SetFontName(L"MS Gothic");
    Remake();
    auto* main = dynamic_cast<CMainMenuArea*>(layout->MainMenu());
    auto* bar = dynamic_cast<CPullDownArea*>(layout->Pulldown());
    auto* line = dynamic_cast<CQvPanel*>(
        CWnd::FromHandlePermanent(FindWindowExW(layout->m_hWnd, nullptr, nullptr, L"MessageArea SingleMsg")));
    HWND list = FindWindowExW(layout->m_hWnd, nullptr, nullptr, L"MessageArea MultiMsg");
    ASSERT_TRUE(main && bar && line && list);
    // What each draws with once laid out, and the list's two button captions.
    auto state = [&] {
        main->Refresh(0);
        bar->Refresh();
        wchar_t help[32] = {}, close[32] = {};
        GetDlgItemTextW(list, CQvMsgMultiPanel::kHelpId, help, 32);
        GetDlgItemTextW(list, CQvMsgMultiPanel::kCloseId, close, 32);
        return std::vector<std::wstring>{main->Menu().TopPanel().GetPanelFont() ? L"font" : L"none",
                                         bar->Menu().Bar().GetPanelFont() ? L"font" : L"none",
                                         line->GetPanelFont() ? L"font" : L"none", help, close};
    };
    EXPECT_EQ(state(), (std::vector<std::wstring>{L"none", L"none", L"none", L"", L""}));
    Event(LINK_EVENT_LANGUAGE, 1);
    EXPECT_EQ(state(), (std::vector<std::wstring>{L"font", L"font", L"font", L"Help", L"Close"}));
}

TEST_F(LayoutWindow, TheOneTouchButtonShowsTheProgramsTitleInTheCurrentLanguageOnly) {
    LanguageFiles files({L"VpxMain_JP.lng", L"VpxMain_EN.lng"});
    // One program, the one-touch one, titled in Japanese only.
    FakeCoreServices core;
    core.files[core.programFolder + u"DiskOnChip\\PP_APP\\PP_MENU.ini"] =
        "[APPLICATION_INFO]\r\nAPP_NUM = 1\r\n[APPLICATION_INFO1]\r\nTOPMENU_ID = 21\r\n"
        "APP_TYPE = APP_TYPE_EMBEDDED\r\nAPP_PATH = PP_APP\\Cell\\cell.exe\r\n"
        "SUBMENU_NAME_JAPANESE = CellJ\r\nONE-TOUCH_RUN = TRUE\r\n";
    CMultiDataMng store;
    store.InitAreaDataStore();
    ASSERT_EQ(store.GetProgramCount(), 1);
    Command(VPX_STARTUP_PRM_CODE, At(15, {1}, 128)); // P7: the program menu is enabled
    StartIdle();
    const struct {
        int language;
        const char* button;
    } cases[] = {{0, "CellJ"}, {1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        fakes.calls.clear();
        Event(LINK_EVENT_LANGUAGE, c.language);
        EXPECT_EQ(fakes.CallsOf("launcher2.SetItemText"),
                  std::vector<std::string>{std::string("launcher2.SetItemText 4 ") + c.button});
        // The program menu shows the Japanese title in every language.
        EXPECT_EQ(store.GetProgram(0)->m_wideTitle, u"CellJ");
    }
    store.ReleaseDataStore();
}

// The display-setup choices and the launcher's program commands, chosen as the main menu hands them over.

namespace {
void ChooseMenuItem(CLayoutMng& layout, int item, int subItem) {
    layout.SendMessage(
        WM_PP_MAIN_MENU, PP_CMD_ITEM_EXECUTED,
        static_cast<LPARAM>(PostedItems<CMenuData>::Add(std::make_unique<CMenuData>(item, subItem, 0))));
}
} // namespace

TEST_F(LayoutWindow, ChangeButtonStoresTheChosenMenusSizeAndTheTouchDialogRunsInTheFrame) {
    StartIdle();
    // CHANGE BUTTON: the pull-down bar, Bold Type, then Small.
    AfxAnswerNextModal(AfxModalKey(IDD_SIZE), 0xFFFF, [](HWND dlg) {
        for (int id : {IDC_SIZE_TARGET_FIRST + 1, IDC_SIZE_BOLD, IDC_SIZE_FIRST + 3})
            ::SendMessageW(::GetDlgItem(dlg, id), BM_CLICK, 0, 0);
    });
    ChooseMenuItem(*layout, 1002, 1);
    EXPECT_EQ(ReadBytes(kIni), "[PulldownMenu]\r\nBUTTON_SIZE=3\r\nBUTTON_BOLD=1\r\n");
    EXPECT_EQ(SizeBytes().pulldownSize, 1);
    EXPECT_EQ(layout->GetButtonSize(1), 3);
    EXPECT_TRUE(owner.Called("SetInputActive 1"));
    EXPECT_TRUE(owner.Called("SetInputActive 0"));
    // The same choice again writes nothing.
    DeleteFileW(kIni.c_str());
    AfxAnswerNextModal(AfxModalKey(IDD_SIZE), 0xFFFF, [](HWND dlg) {
        ::SendMessageW(::GetDlgItem(dlg, IDC_SIZE_FIRST + 3), BM_CLICK, 0, 0);
    });
    ChooseMenuItem(*layout, 1002, 1);
    EXPECT_EQ(ReadBytes(kIni), "<missing>");

    // TOUCH OPE. SETTING: the dialog runs with the layout window as its owner, Cancel sends nothing.
    HWND dialogOwner = nullptr;
    AfxAnswerNextModal(AfxModalKey(IDD_TOUCH_FUNC), IDC_TOUCH_CANCEL,
                       [&](HWND dlg) { dialogOwner = ::GetWindow(dlg, GW_OWNER); });
    attached.controller.requests.clear();
    ChooseMenuItem(*layout, 1002, 4);
    EXPECT_NE(dialogOwner, nullptr);
    EXPECT_EQ(Requests(REQ_TOUCH_SETTINGS), 0u);
    // Without the general area's dialogs the font and pattern choices change nothing.
    fakes.calls.clear();
    ChooseMenuItem(*layout, 1002, 0);
    ChooseMenuItem(*layout, 1002, 3);
    EXPECT_EQ(ReadBytes(kIni), "<missing>");
}

TEST_F(LayoutWindow, LauncherCommandsStartTheirProgramsThroughTheCurrentRecord) {
    fakes.makeExternal = true;
    // The program table of the general area, which the fake area does not make.
    CMultiDataMng().InitAreaDataStore();
    StartIdle();
    struct Case {
        int subItem;
        const char* path;
        int type;
        const char* call;
    } cases[] = {
        {1000, "DEBUG", 1, "external0.Activate 1"},
        {1001, "DEBUG", 2, "general.StartAreaProgram 0 0 128"},
        {1004, "KOLVA.EXE", 1, "external0.Activate 1"},
        {1005, "KOLVA.EXE", 2, "general.StartAreaProgram 0 0 128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subItem);
        fakes.calls.clear();
        // "DEBUG" beside the screen is the debug dialog, which OK accepts as the started program.
        if (c.subItem == 1000) AfxAnswerNextModal(AfxModalKey(IDD_EXT_EXE_DEBUG), IDOK);
        ChooseMenuItem(*layout, 1001, c.subItem);
        CPpAppInfo* current = CMultiDataMng().BuiltInProgramInfo(0);
        ASSERT_NE(current, nullptr);
        EXPECT_STREQ(current->m_path, c.path);
        EXPECT_EQ(current->m_type, c.type);
        EXPECT_EQ(current->m_args[0], '\0');
        EXPECT_EQ(current->m_menuItemId, c.subItem);
        EXPECT_TRUE(fakes.Called(c.call));
        if (c.type != 1) continue;
        // While one external application runs another one is refused; its end lets the next one start.
        if (c.subItem == 1000) {
            fakes.calls.clear();
            attached.controller.requests.clear();
            ChooseMenuItem(*layout, 1001, 1004);
            EXPECT_FALSE(fakes.Called("external0.Activate 1"));
            EXPECT_EQ(Requests(REQ_PROGRAM_STATE), 1u);
        }
        layout->SendMessage(WM_PP_EXTAPP, EXE2VPX_END_CMD, 0);
    }
    CMultiDataMng().ReleaseDataStore();
}

// The flashes of the pendant's taskbar button, as Windows would be asked for them.
std::vector<FLASHWINFO> g_flashes;

// With Windows refusing the front (the program in front had the operator's last input), the pendant's
// button flashes where a program hands the front back for good, and not after a repaint that puts the
// pendant behind the program again.
TEST_F(LayoutWindow, ARefusedFrontFlashesThePendantOnlyWhereItIsToStayInFront) {
    StartIdle();
    const ForegroundCalls refusing{[](HWND) -> BOOL { return FALSE; }, nullptr,
                                   [](PFLASHWINFO info) -> BOOL {
                                       g_flashes.push_back(*info);
                                       return TRUE;
                                   }};
    SetForegroundCallsForTest(&refusing);
    const DWORD start = FLASHW_TRAY | FLASHW_TIMERNOFG;
    const struct {
        const char* name;
        uint32_t code;
        std::vector<DWORD> flashes;
    } cases[] = {
        {"active 0", EXE2VPX_ACTIVE_CMD, {start}},
        {"end", EXE2VPX_END_CMD, {start}},
        {"redraw", EXE2VPX_REDRAW_CMD, {start, FLASHW_STOP}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_flashes.clear();
        layout->SendMessage(WM_PP_EXTAPP, c.code, 0);
        std::vector<DWORD> flashes;
        for (const FLASHWINFO& f : g_flashes) {
            flashes.push_back(f.dwFlags);
            EXPECT_EQ(f.hwnd, owner.m_hWnd);
        }
        EXPECT_EQ(flashes, c.flashes);
    }
    SetForegroundCallsForTest(nullptr);
}

TEST_F(LayoutWindow, ManualMenuFileIsLoadedOnlyWhenValidAndSavedAndDeleted) {
    // The memory stick is a folder at the root of the current drive.
    const std::wstring stick = L"\\USB Memory\\VORNEXA\\";
    ::CreateDirectoryW(L"\\USB Memory", nullptr);
    ::CreateDirectoryW(stick.c_str(), nullptr);
    const std::wstring onStick = stick + L"ManualMenu.ini";
    const std::wstring inUse = L"DiskOnChip\\PP_Sys\\ManualMenu.ini";
    const auto write = [&](const std::string& text) {
        HANDLE f = ::CreateFileW(onStick.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        ::CloseHandle(f);
    };
    const auto itemText = [](HWND dlg, int id) {
        auto* text = static_cast<CInputStatic*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, id)));
        return text ? std::wstring(text->GetText().GetString()) : std::wstring();
    };
    const std::string pairs = "FILE1=arc.pdf\nMENU1=Arc welding\nFILE2=\"spot gun.pdf\"\nMENU2=Spot\n";
    const std::string valid = "; manuals\n[JAPANESE]\n" + pairs + "[ENGLISH]\n" + pairs;
    write(valid);
    // Without the start-up parameters' manual flags there is no manuals menu to build.
    ASSERT_EQ(layout->LoadManualMenuFile(), 0);
    EXPECT_FALSE(fakes.Called("main.LayoutSubMenu 102"));
    Command(VPX_STARTUP_PRM_CODE, At(9, {1}, 128));
    fakes.calls.clear();
    ASSERT_EQ(layout->LoadManualMenuFile(), 0);
    EXPECT_EQ(ReadBytes(inUse), valid);
    ASSERT_EQ(layout->GetManualMenu().size(), 2u);
    EXPECT_EQ(layout->GetManualMenu()[1].file, "spot gun.pdf");
    EXPECT_EQ(layout->GetManualMenu()[1].text, "Spot");
    // The file's entries, then the three fixed ones, all shown in order.
    const std::vector<std::string> built = {"main.SetSubItem 102 0 0 999 Arcwelding 0",
                                            "main.SetSubItem 102 1 0 999 Spot 0",
                                            "main.SetSubItem 102 2 0 999 USERS MANUAL 0",
                                            "main.SetSubItem 102 3 0 999 MANUAL LIST 0",
                                            "main.SetSubItem 102 4 0 999 MENU SETTING 0",
                                            "main.ResetSubItems 102",
                                            "main.ShowSubItem 102 0",
                                            "main.ShowSubItem 102 1",
                                            "main.ShowSubItem 102 2",
                                            "main.ShowSubItem 102 3",
                                            "main.ShowSubItem 102 4",
                                            "main.LayoutSubMenu 102"};
    EXPECT_TRUE(SequenceIs("manuals menu", built, fakes.calls));

    std::string many = "[JAPANESE]\n";
    for (int n = 1; n <= 17; ++n)
        many += "FILE" + std::to_string(n) + "=m.pdf\nMENU" + std::to_string(n) + "=M\n";
    const struct {
        const char* name;
        std::string text;
        const wchar_t* line;
    } refused[] = {
        {"17th pair", many, L"34"},
        {"25-byte text", "[JAPANESE]\nFILE1=a.pdf\nMENU1=" + std::string(25, 'x') + "\n", L"3"},
        {"file outside the folder", "[JAPANESE]\nFILE1=..\\x.pdf\nMENU1=X\n", L"2"},
    };
    for (const auto& c : refused) {
        write(c.text);
        std::wstring message, line;
        AfxAnswerNextModal(AfxModalKey(2022), 2109, [&](HWND dlg) {
            message = itemText(dlg, 2113);
            line = itemText(dlg, 2114);
        });
        EXPECT_EQ(layout->LoadManualMenuFile(), -1) << c.name;
        EXPECT_EQ(message, L"Failed to load.") << c.name;
        EXPECT_NE(line.find(c.line), std::wstring::npos)
            << c.name << " " << std::string(line.begin(), line.end());
        EXPECT_EQ(ReadBytes(inUse), valid) << c.name;
        EXPECT_EQ(layout->GetManualMenu().size(), 2u) << c.name;
    }

    ::DeleteFileW(onStick.c_str());
    EXPECT_EQ(layout->SaveManualMenuFile(), 0);
    EXPECT_EQ(ReadBytes(onStick), valid);
    fakes.calls.clear();
    EXPECT_EQ(layout->DeleteManualMenuFile(), 0);
    EXPECT_EQ(ReadBytes(inUse), "<missing>");
    EXPECT_TRUE(layout->GetManualMenu().empty());
    EXPECT_TRUE(fakes.Called("main.SetSubItem 102 2 0 999 MENU SETTING 0"));
    std::wstring message;
    AfxAnswerNextModal(AfxModalKey(2022), 2109, [&](HWND dlg) { message = itemText(dlg, 2114); });
    EXPECT_EQ(layout->DeleteManualMenuFile(), -1);
    EXPECT_EQ(message, L"Failed to delete.");

    ::DeleteFileW(onStick.c_str());
    ::RemoveDirectoryW(stick.c_str());
    ::RemoveDirectoryW(L"\\USB Memory");
}

TEST_F(LayoutWindow, ManualMenuSettingRunsTheChosenOperationOnlyAfterYes) {
    const std::wstring stick = L"\\USB Memory\\VORNEXA\\";
    ::CreateDirectoryW(L"\\USB Memory", nullptr);
    ::CreateDirectoryW(stick.c_str(), nullptr);
    const std::wstring onStick = stick + L"ManualMenu.ini";
    const std::wstring inUse = L"DiskOnChip\\PP_Sys\\ManualMenu.ini";
    const std::string menu = "[JAPANESE]\nFILE1=a.pdf\nMENU1=A\n";
    StartIdle();
    Command(VPX_STARTUP_PRM_CODE, At(9, {1}, 128));
    layout->BuildManualMenu();
    // The entry's position follows the file's entries; a load or delete builds the menu again.
    const auto setting = [&] {
        for (auto call = fakes.calls.rbegin(); call != fakes.calls.rend(); ++call)
            if (call->find("MENU SETTING") != std::string::npos) return std::stoi(call->substr(20));
        return -1;
    };
    ASSERT_EQ(setting(), 2);

    // The arrow keys move between the four buttons; Up from Cancel and Down from a button stay.
    std::vector<std::string> moves;
    AfxAnswerNextModal(AfxModalKey(IDD_MANUAL_SETTING), IDCANCEL, [&](HWND dlg) {
        auto* dialog = static_cast<CDialog*>(CWnd::FromHandlePermanent(dlg));
        const struct {
            int from;
            WPARAM key;
            int to;
        } cases[] = {
            {IDC_MANUAL_LOAD, VK_LEFT, IDC_MANUAL_DELETE},
            {IDC_MANUAL_LOAD, VK_RIGHT, IDC_MANUAL_SAVE},
            {IDC_MANUAL_SAVE, VK_LEFT, IDC_MANUAL_LOAD},
            {IDC_MANUAL_DELETE, VK_RIGHT, IDC_MANUAL_LOAD},
            {IDC_MANUAL_SAVE, VK_UP, IDCANCEL},
            {IDC_MANUAL_SAVE, VK_DOWN, IDC_MANUAL_SAVE},
            {IDCANCEL, VK_LEFT, IDC_MANUAL_LOAD},
            {IDCANCEL, VK_RIGHT, IDC_MANUAL_DELETE},
            {IDCANCEL, VK_UP, IDCANCEL},
            {IDCANCEL, VK_DOWN, IDC_MANUAL_DELETE},
        };
        for (const auto& c : cases) {
            ::SetFocus(::GetDlgItem(dlg, c.from));
            MSG key{::GetFocus(), WM_KEYDOWN, c.key, 0};
            EXPECT_TRUE(dialog->PreTranslateMessage(&key));
            const int to = ::GetDlgCtrlID(::GetFocus());
            if (to != c.to)
                moves.push_back(std::to_string(c.from) + " " + std::to_string(c.key) + " -> " +
                                std::to_string(to));
        }
    });
    attached.controller.requests.clear();
    ChooseMenuItem(*layout, 102, setting());
    EXPECT_TRUE(moves.empty()) << moves.front();
    EXPECT_EQ(Requests(REQ_MENU_PROGRAM), 0u) << "the setting entry is no manual";

    const auto write = [&](const std::wstring& path, const std::string& text) {
        HANDLE f = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        ::CloseHandle(f);
    };
    const struct {
        const char* name;
        int operation;
        int answer; // 0: no question expected
        const char* stickAfter;
        const char* inUseAfter;
    } cases[] = {
        {"cancel asks nothing", IDCANCEL, 0, "<missing>", "<missing>"},
        {"load refused by No", IDC_MANUAL_LOAD, IDC_CONFIRM_BUTTON2, "stick", "<missing>"},
        {"load", IDC_MANUAL_LOAD, IDC_CONFIRM_BUTTON1, "stick", "stick"},
        {"save", IDC_MANUAL_SAVE, IDC_CONFIRM_BUTTON1, "stick", "stick"},
        {"delete", IDC_MANUAL_DELETE, IDC_CONFIRM_BUTTON1, "stick", "<missing>"},
    };
    for (const auto& c : cases) {
        ::DeleteFileW(onStick.c_str());
        if (std::string(c.stickAfter) == "stick") write(onStick, menu);
        if (c.operation == IDC_MANUAL_SAVE) {
            ::DeleteFileW(onStick.c_str());
            write(inUse, menu);
        }
        std::wstring question;
        AfxAnswerNextModal(AfxModalKey(IDD_MANUAL_SETTING), c.operation);
        if (c.answer) {
            AfxAnswerNextModal(AfxModalKey(2022), c.answer, [&](HWND dlg) {
                for (int id : {2113, 2114})
                    if (auto* text =
                            static_cast<CInputStatic*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, id))))
                        question += text->GetText().GetString();
            });
        }
        ChooseMenuItem(*layout, 102, setting());
        INT_PTR unused = 0;
        EXPECT_FALSE(AfxTakeModalAnswer(AfxModalKey(2022), &unused)) << c.name << ": no question asked";
        if (c.answer) EXPECT_NE(question.find(L"?"), std::wstring::npos) << c.name;
        EXPECT_EQ(ReadBytes(onStick) == menu ? "stick" : ReadBytes(onStick), c.stickAfter) << c.name;
        EXPECT_EQ(ReadBytes(inUse) == menu ? "stick" : ReadBytes(inUse), c.inUseAfter) << c.name;
    }
    AfxClearModalAnswers();
    ::DeleteFileW(onStick.c_str());
    ::RemoveDirectoryW(stick.c_str());
    ::RemoveDirectoryW(L"\\USB Memory");
}
