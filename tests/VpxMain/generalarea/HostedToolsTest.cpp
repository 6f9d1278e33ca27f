// The built-in hosted tools under Wine with the stand-in peer: the zero-point tools with their posted-message
// protocol and shared mailbox, and the 3D view server fed through its block and docked into a slot.
#include "VpxMain/hosted/C3DDataLink.h"
#include "VpxMain/hosted/CApp3D.h"
#include "VpxMain/hosted/CAppZeroing.h"
#include "VpxMain/hosted/portable/Shared3DBlock.h"
#include "VpxMain/hosted/portable/ZeroingRules.h"
#include "classlib/ModalHook.h"
#include "tests/VpxMain/generalarea/GeneralAreaFixture.h"
#include "tests/VpxMain/hosted/WindowsHangRule.h"
#include "tests/support/MessagePump.h"

#include <algorithm>
#include <cstdio>

namespace {

using Lines = std::vector<std::string>;

// Starts the zero-point tool with `argument` in the slot and waits until notice 8 has docked it.
CAppZeroing* StartTool(CMultiFrame* frame, PeerFolder& peers, const char* argument) {
    if (frame->RunProgram("Ortvane.exe", argument) != 0) return nullptr;
    auto* tool = dynamic_cast<CAppZeroing*>(frame->GetHostedWnd());
    if (!tool) return nullptr;
    peers.ids.push_back(tool->GetProcessId());
    return PumpPlainUntil([&] { return tool->IsDocked() != 0; }) ? tool : nullptr;
}

TEST_F(GeneralArea, ZeroPointToolsDockTalkAndClose) {
    PeerFolder peers(services, L"DiskOnChip\\Ortvane\\Ortvane.exe");
    FakeKeyboards keyboards;
    for (uint8_t slot : {0, 1}) {
        Slot(slot, 0);
        area->GetFrame(slot)->SetContentKind(SLOT_CONTENT_HOSTED);
    }
    CMultiFrame* frame = area->GetFrame(0);
    CAppZeroing* tool = StartTool(frame, peers, "/OFFSET");
    ASSERT_TRUE(tool);
    // Notice 8 docked the tool's window under the hosting window, answered by command 6.
    HWND offset = tool->GetProgramWnd();
    EXPECT_EQ(::GetParent(offset), tool->m_hWnd);
    wchar_t title[64] = {};
    ::GetWindowTextW(tool->m_hWnd, title, 64);
    EXPECT_STREQ(title, L"ZEROING Window");
    EXPECT_EQ(tool->IsStarting(), 0);
    EXPECT_TRUE(PumpPlainUntil([&] { return peers.Lines("zero-command 6").size() == 1; }, 3000));
    ASSERT_EQ(peers.Lines("zero-command-line").size(), 1u);
    EXPECT_TRUE(peers.Lines("zero-command-line")[0].ends_with(" /OFFSET"));
    // Another slot cannot start a tool while one is in use.
    EXPECT_EQ(area->GetFrame(1)->RunProgram("Ortvane.exe", "/ABSO"), -1);

    attached->controller.requests.clear();
    layout.seen.clear();
    // Notice 15 asks the controller; notice 2 alone changes no key mask, notice 3 sends the pair.
    ::PostMessageW(offset, WM_APP + 5, 15, 0);
    ::PostMessageW(offset, WM_APP + 5, 2, 7);
    ASSERT_TRUE(PumpPlainUntil([&] { return Requests(REQ_ZEROING_NOTICE) == 1; }, 3000));
    EXPECT_EQ(Payloads(REQ_ZEROING_NOTICE)[0].at(0), 2);
    EXPECT_TRUE(layout.Of(WM_PP_KEY_MODE_RESET).empty());
    ::PostMessageW(offset, WM_APP + 5, 3, 5);
    EXPECT_TRUE(PumpPlainUntil([&] { return layout.Of(WM_PP_KEY_MODE_RESET).size() == 1; }, 3000));
    // A window of another process is never docked, and notices posted by anyone to a host without a tool
    // window do nothing.
    ::PostMessageW(tool->m_hWnd, WM_CALIBRATION_NOTIFY, 8, reinterpret_cast<LPARAM>(layout.m_hWnd));
    CAppZeroing idle(area->GetFrame(1));
    ASSERT_EQ(idle.CreateAppWindow(area.get(), L"ZEROING Window"), 0);
    for (uint32_t code : {15u, 29u, 9u, 3u}) ::PostMessageW(idle.m_hWnd, WM_CALIBRATION_NOTIFY, code, 0);
    PumpPlain();
    EXPECT_EQ(::GetParent(layout.m_hWnd), nullptr);
    EXPECT_EQ(Requests(REQ_ZEROING_NOTICE), 1u);
    EXPECT_EQ(layout.Of(WM_PP_KEY_MODE_RESET).size(), 1u);

    // Mailbox 14 opens the keyboard with the tool's text; Enter returns mailbox 10 with the typed text.
    ::PostMessageW(offset, WM_APP + 1, 0, 0);
    ASSERT_TRUE(PumpPlainUntil([&] { return keyboards.open; }, 3000));
    EXPECT_EQ(keyboards.setups.back().text, u"P1");
    keyboards.Answer(L"12.5", 0);
    EXPECT_TRUE(PumpPlainUntil([&] { return !peers.Lines("zero-mail 10").empty(); }, 3000));
    EXPECT_EQ(peers.Lines("zero-mail 10"), (Lines{"zero-mail 10 12.5"}));
    // Input data of kind 2 with six entries reaches the tool as four; another kind not at all.
    for (uint16_t kind : {1, 2}) {
        std::vector<uint8_t> data(272 + 6 * 8, 0);
        data[260] = static_cast<uint8_t>(kind);
        data[270] = 6;
        for (size_t i = 0; i < 6; ++i) data[272 + 8 * i] = static_cast<uint8_t>(0x11 * (i + 1));
        std::vector<uint8_t> record = Record(QV_FILE_READ_DATA_CODE, data);
        area->PassInputData(record.data());
    }
    EXPECT_TRUE(PumpPlainUntil([&] { return !peers.Lines("zero-mail 15").empty(); }, 3000));
    EXPECT_EQ(peers.Lines("zero-mail 15"), (Lines{"zero-mail 15 4 17"}));
    area->NotifyLampState(32);
    EXPECT_TRUE(PumpPlainUntil([&] { return !peers.Lines("zero-command 1 32").empty(); }));

    // The slot switches to the other tool: the first gets 29 and is released by its notices 29 and 9 while
    // the second starts beside it on the shared mailbox; closing the slot closes the second alike.
    HANDLE first = ::OpenProcess(SYNCHRONIZE, FALSE, tool->GetProcessId());
    CAppZeroing* absolute = StartTool(frame, peers, "/ABSO");
    ASSERT_TRUE(absolute);
    EXPECT_NE(absolute, tool);
    EXPECT_TRUE(PumpPlainUntil([&] { return ::WaitForSingleObject(first, 0) == WAIT_OBJECT_0; }));
    ::CloseHandle(first);
    EXPECT_TRUE(PumpPlainUntil([&] { return !CMultiAppMng(frame).GetAppWnd(u"Ortvane.exe", u"/OFFSET"); }));
    HANDLE second = ::OpenProcess(SYNCHRONIZE, FALSE, absolute->GetProcessId());
    EXPECT_EQ(frame->DetachHostedWnd(), 1);
    EXPECT_TRUE(PumpPlainUntil([&] { return ::WaitForSingleObject(second, 0) == WAIT_OBJECT_0; }));
    ::CloseHandle(second);
    EXPECT_TRUE(PumpPlainUntil([&] { return !CMultiAppMng(frame).GetAppWnd(u"Ortvane.exe", u"/ABSO"); }));
    EXPECT_EQ(peers.Lines("zero-command 29").size(), 2u);
    EXPECT_EQ(CMultiAppMng(area->GetFrame(0)).IsZeroingActive(), 0);
}

std::string NotifyLine(uint32_t kind, uint32_t size, const std::vector<uint8_t>& payload) {
    char line[64];
    std::snprintf(line, sizeof line, "dim-notify 1 %u %u %08x", kind, size,
                  Checksum3DPayload(payload.data(), payload.size()));
    return line;
}

TEST_F(GeneralArea, ThreeDServerIsFedDockedAndNeverStartedTwice) {
    PeerFolder peers(services, L"DiskOnChip\\3DGraphic\\Dimview.exe");
    C3DDataLink link;
    std::vector<uint8_t> pose(288);
    for (size_t i = 0; i < pose.size(); ++i) pose[i] = static_cast<uint8_t>(i * 3 + 1);
    const std::vector<uint8_t> poseRecord = Record(0x66, pose);
    // The first command starts one hidden server from the program folder and tells it by a send.
    link.Send(0x66, poseRecord.data(), layout.m_hWnd);
    HWND server = link.GetServerWindow();
    ASSERT_TRUE(server);
    peers.ids.push_back(link.GetServerProcessId());
    EXPECT_FALSE(::IsWindowVisible(server));
    EXPECT_EQ(peers.Lines("dim-command-line").at(0),
              "dim-command-line /L1 /H" + std::to_string(reinterpret_cast<uintptr_t>(layout.m_hWnd)));
    EXPECT_EQ(peers.Lines("dim-notify"), (Lines{NotifyLine(1, 288, pose)}));
    // A server that still reads drops the command; a window looked for again starts no second server.
    ::SendMessageW(server, WM_APP + 1, 1, 0);
    link.Send(0x66, poseRecord.data(), layout.m_hWnd);
    ::SendMessageW(server, WM_APP + 1, 0, 0);
    link.SetServerWindow(nullptr);
    const std::vector<uint8_t> shortRecord = Record(0x67, {9, 9});
    link.Send(0x67, shortRecord.data(), layout.m_hWnd);
    std::vector<uint8_t> filled(28, 0);
    filled[0] = filled[1] = 9;
    EXPECT_EQ(peers.Lines("dim-notify"), (Lines{NotifyLine(1, 288, pose), NotifyLine(2, 28, filled)}));
    EXPECT_EQ(link.GetServerWindow(), server);

    // Program 73's slot docks the running server and tells it the hosting window; closing only undocks.
    Slot(0, 0);
    CMultiFrame* frame = area->GetFrame(0);
    frame->SetContentKind(SLOT_CONTENT_HOSTED);
    ASSERT_EQ(frame->RunProgram("Dimview.exe", ""), 0);
    auto* view = dynamic_cast<CApp3D*>(frame->GetHostedWnd());
    ASSERT_TRUE(view);
    EXPECT_EQ(::GetParent(server), view->m_hWnd);
    const std::string host = std::to_string(reinterpret_cast<uintptr_t>(view->m_hWnd));
    EXPECT_EQ(peers.Lines("dim-msgwnd"), (Lines{"dim-msgwnd " + host}));
    EXPECT_EQ(frame->DetachHostedWnd(), 1);
    EXPECT_NE(::GetParent(server), view->m_hWnd);
    EXPECT_TRUE(::IsWindow(server));
    // Given back hidden and without the foreground: a later activation of ours would wait on its thread.
    EXPECT_FALSE(::IsWindowVisible(server));
    EXPECT_NE(::GetForegroundWindow(), server);
    ASSERT_EQ(frame->RunProgram("Dimview.exe", ""), 0);
    EXPECT_EQ(frame->GetHostedWnd(), view);
    frame->UpdateFrame(0, 0);
    PumpPlain();
    EXPECT_EQ(::GetParent(server), view->m_hWnd);
    EXPECT_EQ(peers.Lines("dim-msgwnd").size(), 2u);
    EXPECT_EQ(frame->DetachHostedWnd(), 1);

    // A hung server: 0x6A is only posted, so nothing waits for it; any other command gives the box after
    // four bounded sends. (The rule records the sends; the server really hangs.)
    ::PostMessageW(server, WM_APP + 2, 0, 0);
    ::Sleep(200);
    WindowsHangRule windows;
    auto notifies = [&] {
        return std::count_if(windows.sends.begin(), windows.sends.end(),
                             [](const WindowsHangRule::Send& s) { return s.message == WM_3D_DATA_NOTIFY; });
    };
    const std::vector<uint8_t> pathRecord = Record(0x6A, std::vector<uint8_t>(360, 1));
    link.Send(0x6A, pathRecord.data(), layout.m_hWnd);
    EXPECT_EQ(notifies(), 0) << "0x6A was sent to the hung server";
    const std::vector<uint8_t> toolRecord = Record(0x6D, std::vector<uint8_t>(188, 2));
    AfxAnswerNextModal(theApp.m_pszAppName, IDOK);
    const DWORD start = ::GetTickCount();
    link.Send(0x6D, toolRecord.data(), layout.m_hWnd);
    const DWORD took = ::GetTickCount() - start;
    EXPECT_EQ(notifies(), 4);
    EXPECT_GE(took, 1900u);
    EXPECT_LT(took, 6000u);
    INT_PTR unused = 0;
    EXPECT_FALSE(AfxTakeModalAnswer(theApp.m_pszAppName, &unused)); // the box was shown
    EXPECT_EQ(peers.Lines("dim-command-line").size(), 1u);
}

} // namespace
