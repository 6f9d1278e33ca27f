// Which slot is active and where the focus goes: the instruction-list menu's share of the activate command,
// a part picked by a tap, the job-stack list after the area moved, and a hosted program told about its slot
// while the panes under it stay hidden.
#include "VpxMain/generalarea/CMultiMainWnd.h"
#include "VpxMain/generalarea/CMultiTitle.h"
#include "tests/VpxMain/generalarea/GeneralAreaFixture.h"

#include <string>

namespace {

// The messages of the menu's share of an activate command, in the order they reach the layout window.
std::vector<PostedMessage> MenuShare(const RecordingLayout& layout) {
    std::vector<PostedMessage> out;
    for (const PostedMessage& m : layout.seen)
        if (m.message == WM_PP_LAYOUT_FLAG || m.message == WM_PP_INPUT_ACTIVE || m.message == WM_PP_KEY_MODE)
            out.push_back(m);
    return out;
}

// The control words a user program was sent (VPX2EXE_CONTROL_CMD), from the stand-in's log.
std::vector<uint32_t> ControlWords(const PeerFolder& peers) {
    std::vector<uint32_t> out;
    for (const std::string& line : peers.Lines("code 20001 4 "))
        out.push_back(static_cast<uint32_t>(std::stoul(line.substr(13))));
    return out;
}

constexpr uint32_t kSlotActiveBit = 0x2;

} // namespace

TEST_F(GeneralArea, ActivateCommandGivesTheMenuTheFocusForTypeSixOnly) {
    Slot(0, 0);
    area->PlaceInstMenu(110, 44, 0, 40, 2, 0);
    std::vector<uint8_t> menu = InstMenuRecord(0, {{"MOVE", 1, 0}}, {{"MOVJ", 11, 1}});
    ASSERT_EQ(area->HandleInstructionRequest(menu.data(), QV_INST_DIALOG_DATA_CODE), 0);
    PumpPlain();
    CInstMenu* inst = area->GetInstMenu();
    ASSERT_TRUE(inst);
    inst->Deactivate();
    const struct {
        const char* name;
        uint8_t type;
        std::vector<PostedMessage> first; // the first messages of the command, in order
        int menuActive;
    } steps[] = {
        {"type 6", 6, {{WM_PP_LAYOUT_FLAG, 2, 1}, {WM_PP_INPUT_ACTIVE, 1, 0}, {WM_PP_KEY_MODE, 1, 0}}, 1},
        {"type 1 takes it away",
         1,
         {{WM_PP_LAYOUT_FLAG, 2, 0}, {WM_PP_INPUT_ACTIVE, 0, 0}, {WM_PP_KEY_MODE, 3, 0}},
         0},
    };
    for (const auto& step : steps) {
        layout.seen.clear();
        Command(VPX_WINAREA_ACTIVE_CODE, {step.type, 0, 0, 0});
        std::vector<PostedMessage> share = MenuShare(layout);
        ASSERT_GE(share.size(), step.first.size()) << step.name;
        for (size_t i = 0; i < step.first.size(); ++i) {
            EXPECT_EQ(share[i].message, step.first[i].message) << step.name << ", message " << i;
            EXPECT_EQ(share[i].wParam, step.first[i].wParam) << step.name << ", message " << i;
            EXPECT_EQ(share[i].lParam, step.first[i].lParam) << step.name << ", message " << i;
        }
        EXPECT_EQ(inst->IsActive(), step.menuActive) << step.name;
    }
    // Another type while the menu is not active leaves the layout flag alone.
    layout.seen.clear();
    Command(VPX_WINAREA_ACTIVE_CODE, {1, 0, 0, 0});
    EXPECT_TRUE(layout.Of(WM_PP_LAYOUT_FLAG).empty());
    // With lamp 3 lit the menu takes the focus without marking the input active.
    LightLamp3();
    layout.seen.clear();
    Command(VPX_WINAREA_ACTIVE_CODE, {6, 0, 0, 0});
    EXPECT_TRUE(layout.Of(WM_PP_INPUT_ACTIVE).empty());
    EXPECT_EQ(inst->IsActive(), 1);
}

TEST_F(GeneralArea, TappedPartAsksForTheFocusUnlessTheSelectMenuIsOpen) {
    Slot(0, 0);
    CMultiFrame* frame = area->GetFrame(0);
    auto focusRequests = [&] {
        size_t n = 0;
        for (const PostedMessage& m : layout.Of(WM_PP_COMMAND))
            n += m.wParam == PP_CMD_FOCUS && m.lParam == 0;
        return n;
    };

    frame->SelectPart(9, 3);
    PumpPlain();
    EXPECT_EQ(frame->GetRequestedMode(), 9);
    EXPECT_EQ(frame->GetModeValue(), 3);
    EXPECT_EQ(focusRequests(), 1u);

    // The instruction-list menu up: the tap selects nothing.
    area->PlaceInstMenu(110, 44, 0, 40, 2, 0);
    std::vector<uint8_t> menu = InstMenuRecord(0, {{"MOVE", 1, 0}}, {{"MOVJ", 11, 1}});
    ASSERT_EQ(area->HandleInstructionRequest(menu.data(), QV_INST_DIALOG_DATA_CODE), 0);
    PumpPlain();
    ASSERT_EQ(area->IsSelectMenuOpen(), 1);
    frame->SelectPart(2, 0);
    PumpPlain();
    EXPECT_EQ(frame->GetRequestedMode(), 9);
    EXPECT_EQ(focusRequests(), 1u);

    // Lamp 3 lit: the menu counts as closed.
    LightLamp3();
    EXPECT_EQ(area->IsSelectMenuOpen(), 0);
    frame->SelectPart(2, 0);
    PumpPlain();
    EXPECT_EQ(frame->GetRequestedMode(), 2);
    EXPECT_EQ(focusRequests(), 2u);
}

TEST_F(GeneralArea, JobStackListFollowsTheAreasNewRightEdge) {
    Slot(0, 0);
    std::vector<uint8_t> stack = Record(QV_JOB_STACK_DATA_CODE, {2, 0, 0, 0, 'A', '\r', '\n', 'B'});
    ASSERT_EQ(area->HandleInstructionRequest(stack.data(), QV_JOB_STACK_DATA_CODE), 0);
    PumpPlain();
    CInputList* list = area->GetJobStackList();
    ASSERT_TRUE(list && list->m_hWnd && list->IsWindowVisible());
    area->SetAreaGeometry(119, 43, 401, 395);
    Command(VPX_WINAREA_UPDATE_CODE, {1, 0, 0, 0, 0, 0x0F, 0, 1});
    CRect at, client;
    list->GetWindowRect(&at);
    area->ScreenToClient(&at);
    area->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 401);
    EXPECT_EQ(at.right, client.right - 4);
}

// A controller window in slot 0 and a user program in slot 1.
TEST_F(GeneralArea, HostedSlotIsToldItsActivationAndKeepsTheFocus) {
    PeerFolder peers(services, L"DiskOnChip\\User\\UserPeer.exe");
    Slot(0, 3);
    Slot(1, 3);
    CMultiFrame* frame = area->GetFrame(1);
    CMultiApp* app = StartUserProgram(frame, peers);
    ASSERT_TRUE(app);
    Command(VPX_WINAREA_UPDATE_CODE, {2, 0, 0, 0, 0, 0x0F, 0, 1, 1, 0x0F, 1, 0});
    CMultiMainWnd* hiddenPane = frame->GetMainPane();
    ASSERT_TRUE(hiddenPane && hiddenPane->m_hWnd);
    ASSERT_FALSE(hiddenPane->IsWindowVisible());

    size_t before = ControlWords(peers).size();
    Command(VPX_WINAREA_ACTIVE_CODE, {1, 1, 0, 0});
    EXPECT_EQ(area->GetActiveIndex(), 1);
    std::vector<uint32_t> told = ControlWords(peers);
    ASSERT_GT(told.size(), before);
    for (size_t i = before; i < told.size(); ++i) EXPECT_TRUE(told[i] & kSlotActiveBit) << i;
    EXPECT_EQ(::GetFocus(), app->m_hWnd);

    // Hidden and shown again by the update's mask: the panes stay under the program, hidden.
    Command(VPX_WINAREA_UPDATE_CODE, {0, 2, 0, 0});
    Command(VPX_WINAREA_UPDATE_CODE, {0, 0, 0, 0});
    EXPECT_FALSE(hiddenPane->IsWindowVisible());
    EXPECT_FALSE(frame->GetTitle() && frame->GetTitle()->IsWindowVisible());

    before = ControlWords(peers).size();
    Command(VPX_WINAREA_ACTIVE_CODE, {1, 0, 0, 0});
    told = ControlWords(peers);
    ASSERT_GT(told.size(), before);
    for (size_t i = before; i < told.size(); ++i) EXPECT_FALSE(told[i] & kSlotActiveBit) << i;
    EXPECT_NE(::GetFocus(), hiddenPane->m_hWnd);
}
