// The slot frame's hosted program: which program the slot shows, starting or taking it over, and giving
// it up. The objects belong to the manager's table; the frame only points at the one it shows.
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/hosted/CMultiApp.h"
#include "VpxMain/generalarea/CMultiAppMng.h"
#include "VpxMain/generalarea/CMultiFrame.h"
#include "VpxMain/generalarea/CMultiMainWnd.h"
#include "VpxMain/generalarea/CMultiMng.h"
#include "VpxMain/hosted/C3DDataLink.h"
#include "VpxMain/hosted/HostedWindowCalls.h"
#include "VpxMain/generalarea/portable/GeneralAreaRules.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "shared/HostedProgramProtocol.h"

namespace {
constexpr std::u16string_view kZeroingFile = u"Ortvane.exe";
constexpr std::u16string_view kEditorFile = u"KelvadraCE.exe";
constexpr std::u16string_view k3DViewFile = u"Dimview.exe";
// The 16-bit kind of a QV_FILE_READ_DATA_CODE record: 2 is data for the slot's hosted program.
constexpr size_t kInputDataKindOffset = 268;
constexpr uint16_t kInputDataForProgram = 2;
} // namespace

// Returns 0 once the slot shows the wanted program and -1 after a failure, when
// RequestProgramState(0, m_slot) has gone out as well. A null file or argument counts as empty
// text. The method first keeps or gives up the program shown now, then hides the panes, and last
// creates the wanted program or takes it over from the table.
int CMultiFrame::RunProgram(const char* file, const char* argument) {
    IMultiCoreServices& core = MultiCoreServices();
    const std::u16string name = file ? core.SystemTextToWide(file) : std::u16string();
    const std::u16string args = argument ? core.SystemTextToWide(argument) : std::u16string();
    CMultiAppMng programs(this);
    const auto fail = [&] {
        RequestProgramState(0, m_slot);
        return -1;
    };
    bool stays = false;
    if (m_hostedApp) {
        // The same file name keeps the running window even when the argument differs. Only
        // kZeroingFile needs the same argument too; with another one it is detached and looked up
        // afresh. When a different program is shown, the IsZeroingActive test comes before the
        // detach, so a refusal leaves that program in the slot.
        if (m_hostedApp->GetProgramFile() == name)
            stays = !(name == kZeroingFile && m_hostedApp->GetArgument() != args);
        else if (name == kZeroingFile && programs.IsZeroingActive())
            return fail();
        if (!stays) DetachHostedWnd();
    } else if (name == kZeroingFile && programs.IsZeroingActive()) {
        return fail();
    }
    if (m_mainPane && m_mainPane->IsAlarmDetailVisible()) m_mainPane->HideAlarmDetail();
    // This stands before the early return, so the panes are hidden even when the shown program
    // stays.
    ShowPanes(0);
    if (stays) return 0;

    const int kind =
        m_contentKind == SLOT_CONTENT_PROGRAM ? HostedAppTable::kUserProgram : HostedAppTable::kBuiltIn;
    const CRect rect = name == kEditorFile ? GetHostedAreaRect() : m_contentRect;
    CMultiApp* app = nullptr;
    int found = programs.FindApp(kind, name, args, &app);
    // Any earlier program has been detached by now, so a failure from here on leaves the slot
    // without one.
    if (found == HostedAppTable::kImpossible || found == HostedAppTable::kRefused) return fail();
    if (found == HostedAppTable::kNotRunning) {
        if (programs.CreateApp(kind, name, args, rect, &app) != 0 || !app) return fail();
    } else if (found == HostedAppTable::kRunning) {
        // A program that already runs is not started again: its window is moved to this slot's
        // rectangle and gets this frame as its owner.
        if (!app || !app->m_hWnd) return fail();
        if (name == k3DViewFile && m_manager) ::SetParent(app->m_hWnd, m_manager->m_hWnd);
        app->SetSlotRect(rect);
        app->SetOwnerSlot(this);
        app->SetFocusState(1, 0);
    }
    if (name == k3DViewFile) TellServerHostWindow();
    m_hostedApp = app;
    return 0;
}

void CMultiFrame::TellServerHostWindow() {
    CMultiAppMng programs(this);
    HWND server = C3DDataLink::Get3DWindow();
    if (!server) return;
    const uint32_t host = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(programs.Get3DHostWindow()));
    COPYDATASTRUCT copy{VPX2EXE_SET_MSGWND_CMD, sizeof host, const_cast<uint32_t*>(&host)};
    SendToHostedWindow(server, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&copy),
                       kHostedSendTimeoutMs);
}

// Returns 1 when there was a program to give up, else 0. The member is cleared first, so code
// reached through the calls below finds the slot already empty. ShowApp still runs on the object
// after CloseApp, so the object has to outlive that call.
int CMultiFrame::DetachHostedWnd() {
    if (!m_hostedApp) return 0;
    CMultiApp* app = m_hostedApp;
    m_hostedApp = nullptr;
    CMultiAppMng(this).CloseApp(app->GetProgramFile(), app->GetArgument());
    if (HWND layout = GetLayoutWnd()) ::SendMessageW(layout, WM_PP_BLOCK_INPUT, 0, 0);
    app->ShowApp(0);
    return 1;
}

// The slot lets go of its pointer before the table releases the object. An object this slot does
// not show is released all the same.
void CMultiFrame::ReleaseHostedWnd(CMultiApp* app) {
    if (!app) return;
    if (m_hostedApp == app) m_hostedApp = nullptr;
    CMultiAppMng(this).ReleaseAppWnd(app);
}

void CMultiFrame::RefreshHostedWnd() {
    if (!m_hostedApp) return;
    m_hostedApp = CMultiAppMng(this).GetAppWnd(m_hostedApp->GetProgramFile(), m_hostedApp->GetArgument());
}

// The record must reach at least byte 269, because the kind is two bytes at offset 268. Kind 2 is
// dropped unless the content is SLOT_CONTENT_HOSTED; any other kind counts only for
// SLOT_CONTENT_FILE, where the main pane shows it as alarm detail.
void CMultiFrame::PassInputData(const uint8_t* record) {
    if (!record) return;
    RecordView r(record);
    if (r.U16(kInputDataKindOffset) == kInputDataForProgram) {
        if (m_contentKind == SLOT_CONTENT_HOSTED && m_hostedApp) m_hostedApp->OnInputData(record);
    } else if (m_contentKind == SLOT_CONTENT_FILE && m_mainPane) {
        m_mainPane->ShowAlarmDetail(record);
    }
}

void CMultiFrame::NotifyLampState(int32_t value) {
    if (m_contentKind == SLOT_CONTENT_HOSTED && m_hostedApp && m_hostedApp->m_hWnd)
        m_hostedApp->NotifyLampState(value);
}
