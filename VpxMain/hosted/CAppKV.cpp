#include "VpxMain/hosted/CAppKV.h"

#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/hosted/HostedWindowCalls.h"
#include "VpxMain/hosted/portable/HostedPayloads.h"
#include "VpxMain/hosted/portable/HostedProgramRules.h"
#include "VpxMain/hosted/portable/LadderHostHeader.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "shared/HostedPicture.h"
#include "shared/HostedProgramProtocol.h"
#include "shared/LadderEditorProtocol.h"
#include "shared/PostedMessage.h"

#include <cstring>
#include <vector>

namespace {

// A WM_COPYDATA record of the editor, copied and posted to the window itself so that it is handled
// after the editor's send has returned (the editor waits in it).
constexpr UINT WM_APP_EDITOR_RECORD = 0x8000 + 0x132;
struct EditorRecord {
    uint32_t code;
    std::vector<uint8_t> data;
};

LadderMapHeader& Header(uint8_t* view) { return *reinterpret_cast<LadderMapHeader*>(view); }

} // namespace

int CAppKV::StartApp() {
    IMultiCoreServices& core = MultiCoreServices();
    std::u16string path = hosted::ProgramFolderFile(
        core.GetProgramFolder(), hosted::KnownProgramFile(m_file, core.GetControllerType()));
    m_shortResult = 1;
    uint16_t level = 0;
    if (RequestUserLevel(&level) != 0) level = 0;
    std::u16string line = KelvadraCommandLine::Write(
        core.GetLanguageId(), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_hWnd)),
        static_cast<int16_t>(level));
    return StartHostedProgram(path, line);
}

LRESULT CAppKV::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TELA_NOTIFY:
        OnNotice(static_cast<uint32_t>(wParam), lParam);
        return 1;
    case WM_COPYDATA: {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // Only the editor we started, and each code with its own length.
        if (copy && IsProgramWindow(reinterpret_cast<HWND>(wParam)) &&
            hosted::IsEditorLength(static_cast<uint32_t>(copy->dwData), copy->cbData) &&
            (copy->cbData == 0 || copy->lpData)) {
            const auto* bytes = static_cast<const uint8_t*>(copy->lpData);
            PostItemInLParam(
                m_hWnd, WM_APP_EDITOR_RECORD, wParam,
                std::make_unique<EditorRecord>(EditorRecord{
                    static_cast<uint32_t>(copy->dwData), std::vector<uint8_t>(bytes, bytes + copy->cbData)}));
        }
        return TRUE;
    }
    case WM_APP_EDITOR_RECORD: {
        if (const auto record = TakePosted<EditorRecord>(message, lParam))
            OnEditorRecord(record->code, record->data.data(), record->data.size());
        return 0;
    }
    default:
        return CMultiApp::WindowProc(message, wParam, lParam);
    }
}

void CAppKV::OnDestroy() {
    // Records still queued are freed with the window.
    MSG msg;
    while (::PeekMessageW(&msg, m_hWnd, WM_APP_EDITOR_RECORD, WM_APP_EDITOR_RECORD, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        DropPosted<EditorRecord>(msg.lParam);
    }
    if (EditorKnown()) {
        SendCopyData(TELA_CLOSE, 0, nullptr);
        WaitTakingSentMessages(500);
    }
    CMultiApp::OnDestroy();
}

void CAppKV::OnNotice(uint32_t code, LPARAM value) {
    // Posted notices carry no sender: only the editor's reported window makes load and save act.
    IHostedSlot* frame = Slot() && Slot()->GetSlotWnd() ? Slot() : nullptr;
    switch (code) {
    case TELA_STARTUP:
        if (m_starting) SetProgramState(2);
        break;
    case TELA_ACTIVE:
        if (value != 0 && frame) {
            frame->SetMode(1, 2);
            ::PostMessageW(frame->GetSlotWnd(), WM_PP_AREA_COMMAND, PP_CMD_FOCUS, 0);
        }
        break;
    case TELA_LOCALE:
        if (frame) ::PostMessageW(frame->GetSlotWnd(), WM_PP_KEY_PULSE, reinterpret_cast<WPARAM>(m_hWnd), 1);
        break;
    case TELA_WINDOW: {
        HWND window = reinterpret_cast<HWND>(value);
        if (!window) {
            SetProgramState(3);
            break;
        }
        if (!IsProgramWindow(window) || m_programWnd) break;
        m_programWnd = window;
        TraceHosted("window", 0);
        if (m_starting) SetProgramState(2);
        DockHostedWindow();
        if (m_docked) OfferPicture();
        const uint32_t zero = 0;
        SendCopyData(TELA_SHARED_MEMORY, sizeof zero, &zero);
        SetTimer(PANE_APP_TIMER, 100);
        ShowApp(1);
        // The slot may have become the active one while the editor was starting, when it could not be told:
        // the focus pass tells it now, or the editor would ignore the operator's keys.
        if (frame && frame->IsActiveFrame())
            ::PostMessageW(frame->GetSlotWnd(), WM_PP_AREA_COMMAND, PP_CMD_FOCUS, 0);
        break;
    }
    case TELA_EXIT:
        if (m_programWnd || m_processId) OnEditorExit();
        break;
    case TELA_MONITOR_START:
        if (!EditorKnown()) break;
        m_monitoring = 1;
        RequestLadderMonitorStart();
        break;
    case TELA_MONITOR_STOP:
        if (!EditorKnown()) break;
        m_monitoring = 0;
        RequestLadderMonitorStop();
        break;
    case TELA_MONITOR_LINE:
        if (!EditorKnown()) break;
        RequestLadderMonitorLine(static_cast<uint32_t>(value));
        m_monitorId = hosted::MonitorIdOfLine(static_cast<uint32_t>(value));
        break;
    case TELA_LOAD_MIDCODE:
        if (EditorKnown()) LoadLadderImage();
        break;
    case TELA_SAVE_MIDCODE:
    case TELA_SAVE_STORE:
        if (EditorKnown()) SaveLadderImage(code);
        break;
    default:
        break;
    }
}

void CAppKV::OnEditorRecord(uint32_t code, const uint8_t* data, size_t length) {
    switch (code) {
    case TELA_EXIT:
        OnEditorExit();
        break;
    case TELA_RELAY_NAME:
        if (EditorKnown()) {
            const std::u16string name = hosted::ReadRelayName(data, length);
            OpenKeyboard(name);
            // Without a keyboard the editor gets its own name back, as after a cancel, and is not left
            // waiting.
            if (!IsKeyboardOpen()) {
                auto block = hosted::RelayNameBlock(name);
                SendCopyData(TELA_RELAY_NAME, static_cast<uint32_t>(block.size()), block.data());
            }
        }
        break;
    case TELA_CLOSE:
        UndockHostedWindow();
        WaitTakingSentMessages(200);
        if (EditorKnown()) ::PostMessageW(m_programWnd, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void CAppKV::OnKeyboardResult(const InputResult& result) {
    auto block = hosted::RelayNameBlock(result.endCode != 0 ? m_keyboardText : ResultText(result));
    SendCopyData(TELA_RELAY_NAME, static_cast<uint32_t>(block.size()), block.data());
    CloseKeyboard();
}

void CAppKV::OnEditorExit() {
    // Its own fact, apart from the slot's close: an End that runs has nothing more to end.
    m_response.ReportedEnd();
    m_programWnd = nullptr;
    m_docked = 0;
    if (m_hWnd) KillTimer(APP_PROBE_TIMER);
    HidePrompt();
    ReportGone();
}

void CAppKV::LoadLadderImage() {
    if (!m_view) return;
    {
        CSharedBlockLock lock(m_mutex);
        if (!lock.IsTaken()) {
            // As a failed read: the controller hears of it, the editor gets no image.
            SetProgramState(3);
            RequestProgramState(0, Slot() ? Slot()->GetSlotIndex() : 0);
            return;
        }
        if (lock.WasAbandoned()) ladder_host::RepairAbandoned(Header(m_view));
        if (!ladder_host::BeginLoad(Header(m_view))) return;
    }
    // The header reads busy while the controller's image comes in; nobody waits on the mutex meanwhile.
    const bool read = ReceiveBulkBlock(m_view + ladder_image::kMapHeaderBytes) == 0;
    {
        CSharedBlockLock lock(m_mutex);
        ladder_host::FinishLoad(Header(m_view), read);
    }
    if (read) {
        if (EditorKnown()) ::PostMessageW(m_programWnd, WM_TELA_NOTIFY, TELA_LOAD_MIDCODE, 0);
        return;
    }
    SetProgramState(3);
    RequestProgramState(0, Slot() ? Slot()->GetSlotIndex() : 0);
}

void CAppKV::SaveLadderImage(uint32_t code) {
    ladder_host::SavePlan plan;
    bool lockedOut = false;
    for (int check = 0; m_view && check < ladder_host::kSaveChecks && !plan.ready; ++check) {
        if (check) WaitTakingSentMessages(ladder_host::kSaveCheckMs);
        CSharedBlockLock lock(m_mutex);
        if (!lock.IsTaken()) { // held past the bound: the save cannot proceed
            lockedOut = true;
            break;
        }
        if (lock.WasAbandoned()) ladder_host::RepairAbandoned(Header(m_view));
        plan = ladder_host::BeginSave(Header(m_view));
        if (!plan.ready && check + 1 == ladder_host::kSaveChecks) ladder_host::Free(Header(m_view));
    }
    bool stored = false;
    if (plan.write) {
        const bool written = SendBulkBlock(m_view + ladder_image::kMapHeaderBytes) == 0;
        stored = plan.store && written && RequestLadderStore() == 0;
        CSharedBlockLock lock(m_mutex);
        ladder_host::Free(Header(m_view));
    }
    // A store request is always answered: silence would keep the editor from saving again. The editor
    // posts 22 for both kinds of save, so a header that could not be read at all may hold a store request.
    if (plan.store || (!plan.ready && (code == TELA_SAVE_STORE || lockedOut))) SendSaveResult(stored);
}

void CAppKV::AskProgramToClose() {
    // The editor's own close for the host first (it ends its dialogs and answers TELA_CLOSE), bounded as a
    // focus check is: an editor that does not take it gets WM_CLOSE.
    if (EditorKnown()) {
        COPYDATASTRUCT copy{TELA_CLOSE, 0, nullptr};
        SendToHostedWindow(m_programWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd),
                           reinterpret_cast<LPARAM>(&copy), kFocusCheckMs);
    }
    CMultiApp::AskProgramToClose();
}

void CAppKV::SendSaveResult(bool stored) {
    // A result the editor does not take now is owed: it goes first once it responds again.
    const int32_t result = ladder_host::SaveResult(stored);
    SendCopyData(TELA_SAVE_RESULT, sizeof result, &result);
}

void CAppKV::OnClosedProgramResponds() {
    if (EditorKnown()) SendCopyData(TELA_CLOSE, 0, nullptr);
}

void CAppKV::OnLadderMonitorData(const uint8_t* record) {
    if (!m_monitoring || !record || !EditorKnown()) return;
    std::array<uint8_t, kMonitorDataBytes> out{};
    if (hosted::BuildMonitorRecord(RecordView(record), m_monitorId, out))
        SendCopyData(TELA_MONITOR_DATA, static_cast<uint32_t>(out.size()), out.data());
}

void CAppKV::NotifySettingChanged(int kind) {
    if (kind != 2) return;
    const uint32_t language = static_cast<uint32_t>(MultiCoreServices().GetLanguageId());
    SendCopyData(TELA_LOCALE, sizeof language, &language);
}

void CAppKV::OfferPicture() {
    // The editor's window is as large as the hosted area (MoveApp).
    const CRect area = LayoutRect();
    const auto block = m_picture.Offer(m_process, area.Width(), area.Height());
    TraceHosted("picture-block", block ? 1 : 0);
    if (!block) return;
    const auto record = HostedPictureBlockRecord(*block);
    SendCopyData(TELA_PICTURE_BLOCK, static_cast<uint32_t>(record.size()), record.data());
}

CRect CAppKV::LayoutRect() const { return Slot() ? Slot()->GetHostedAreaRect() : CRect(); }

void CAppKV::NotifyLayout() {
    MoveApp(0);
    const CRect r = LayoutRect();
    const int32_t rect[4] = {r.left, r.top, r.right, r.bottom};
    SendCopyData(TELA_LAYOUT, sizeof rect, rect);
}

void CAppKV::NotifyUserLevel(uint16_t level) {
    const uint32_t word = level;
    SendCopyData(TELA_USER_LEVEL, sizeof word, &word);
}

void CAppKV::NotifyActive(int active, int focus) {
    if (!EditorKnown()) return;
    const uint32_t flags = hosted::ActivityFlags(active == 1, focus != 0);
    SendCopyData(TELA_ACTIVE, sizeof flags, &flags);
}

void CAppKV::NotifyMessages(int count, const uint8_t* entries) {
    uint32_t flag = 0;
    for (int i = 0; entries && i < count && !flag; ++i)
        flag = (entries[i * kMessageEntryBytes] | entries[i * kMessageEntryBytes + 1] << 8) == 1;
    SendCopyData(TELA_MESSAGE_FLAG, sizeof flag, &flag);
}

int CAppKV::SetFocusState(int focus, uint16_t flags) {
    // An editor that does not respond is told nothing and keeps the focus where it is, until it does.
    if (!FocusMayMove(focus, flags)) return 0;
    MoveFocusState(focus, flags);
    if (EditorKnown()) {
        const uint32_t word = hosted::ActivityFlags(Slot() && Slot()->IsActiveFrame(), focus != 0);
        SendCopyData(TELA_ACTIVE, sizeof word, &word);
    }
    return 1;
}

void CAppKV::ShowApp(int show) {
    if (show) {
        m_shown = 1;
        if (EditorKnown()) {
            // SWP_DEFERERASE: an erase now would wait on the editor's thread (measured under Wine).
            if (m_hWnd)
                SetWindowPos(static_cast<HWND>(nullptr), 0, 0, 0, 0,
                             SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                                 SWP_DEFERERASE);
            PlaceHostedWindow(m_programWnd, HWND_TOP, 0, 0, 0, 0,
                              SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        }
        return;
    }
    m_shown = 0;
    HidePrompt();
    if (m_hWnd) ShowWindow(SW_HIDE);
    if (EditorKnown())
        PlaceHostedWindow(m_programWnd, HWND_BOTTOM, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW | SWP_NOACTIVATE);
}

void CAppKV::MoveApp(int /*offset*/) {
    const CRect layout = LayoutRect();
    if (EditorKnown())
        PlaceHostedWindow(m_programWnd, nullptr, 0, 0, layout.Width(), layout.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (m_shown && m_docked && Slot() && m_hWnd) {
        const CRect content = Slot()->GetContentRect();
        if (content != m_slotRect) m_slotRect = content;
        SetWindowPos(static_cast<HWND>(nullptr), m_slotRect.left, m_slotRect.top, m_slotRect.Width(),
                     m_slotRect.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_DEFERERASE);
    }
    FollowSlotWithPrompt();
}

void CAppKV::CloseProgram() {
    if (m_starting || !m_programWnd) {
        HWND found = FindProgramTitle();
        if (!found) {
            WaitTakingSentMessages(500);
            found = FindProgramTitle();
        }
        // The title is the editor's; only the process we started is asked to close.
        if (found && IsProgramWindow(found)) ::PostMessageW(found, WM_CLOSE, 0, 0);
        SetProgramState(3);
        ForgetProcess();
        return;
    }
    RequestLadderMonitorStop();
    m_monitoring = 0;
    if (m_keyboard) CloseKeyboard();
    HidePrompt();
    m_response.SlotClosed();
    // The process stays known until the editor reports its end: an editor that stops responding while it
    // closes can still be ended by the operator. One that does not respond now closes when it takes its
    // messages again (WM_CLOSE now, its own close once it responds).
    if (m_response.KeepProgram()) {
        if (EditorKnown()) ::PostMessageW(m_programWnd, WM_CLOSE, 0, 0);
        TraceHosted("closed-tracked", m_response.FailedCode());
        return;
    }
    if (!SendCopyData(TELA_CLOSE, 0, nullptr) && EditorKnown()) ::PostMessageW(m_programWnd, WM_CLOSE, 0, 0);
    WaitTakingSentMessages(500);
}
