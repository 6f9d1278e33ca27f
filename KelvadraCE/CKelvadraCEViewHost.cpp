// The view's side of the exchange with the host: its requests, the shared ladder block, the monitor,
// the relay names, activation and closing.
#include "KelvadraCE/CKelvadraCEApp.h"
#include "KelvadraCE/CKelvadraCEView.h"
#include "KelvadraCE/CMainFrame.h"
#include "KelvadraCE/portable/EditorTextIds.h"
#include "KelvadraCE/portable/HostRequests.h"
#include "KelvadraCE/portable/LadderMapHandshake.h"
#include "KelvadraCE/portable/StatusTexts.h"

#include <memory>

namespace {
// Host requests are applied to the view and its control here, and ladders travel both ways through
// a named memory block guarded by a named mutex. SetupLadderMap has to succeed before a reply can
// be read or a save requested. A save is tried at once and then by timer while the block is busy;
// once the host has been notified, m_savePending stays set until the result arrives. That flag
// also holds back a new save and the start of the monitor.
constexpr UINT_PTR kSaveTimer = 1;
} // namespace

void CKelvadraCEView::OnHostRequest(std::unique_ptr<host_requests::Request> request) {
    if (!request) return;
    switch (request->code) {
    case TELA_ACTIVE: {
        SetColorState(request->word);
        const uint32_t both = kTelaFocusBit | kTelaActiveAreaBit;
        // Both bits are needed to activate the view. With just one of them, or neither, an active
        // view is deactivated and an inactive one is left alone.
        if ((request->word & both) == both) {
            m_active = 1;
            SetFocusTarget(0);
        } else if (m_active != 0) {
            DeactivateMenus();
            m_control.SetActivate(FALSE);
            m_focusTarget = 1;
            m_active = 0;
        }
        break;
    }
    case TELA_SHARED_MEMORY:
        SetupLadderMap();
        break;
    case TELA_LOCALE:
        m_app->SetLanguage(host_requests::LanguageNumber(request->word));
        ApplyLanguage();
        break;
    case TELA_LAYOUT:
        ArrangeWindows();
        break;
    case TELA_USER_LEVEL: {
        const int16_t level = host_requests::UserLevel(request->word);
        // The level is kept in two places that must agree: the menu gates read the app's copy,
        // while compiling and saving read the control's.
        m_app->SetAccessLevel(level);
        m_control.SetAccessLevel(level);
        UpdateLevelText();
        break;
    }
    case TELA_SAVE_RESULT:
        // Only a save asked of the host ends: a late or repeated result, or one that another program of
        // the session sends in the host's name (CMainFrame::FromHost), would otherwise mark edits that
        // nobody stored as stored and open the monitor to them.
        if (m_savePending) EndSave(host_requests::SaveSucceeded(request->word));
        break;
    case TELA_MONITOR_DATA:
        // Data can still arrive after monitoring was switched off, since stopping is only a
        // notification to the host; it is dropped then.
        if (m_app->GetMonitorFlag()) m_control.Monitor(request->monitor.data());
        break;
    case TELA_RELAY_NAME:
        // The editor stands still for the pause on purpose: nothing else is handled until the name is in
        // the control.
        ::Sleep(kRelayNamePauseMs);
        m_relayName = CString(reinterpret_cast<const wchar_t*>(request->relayName.c_str()));
        m_control.SetDlgRelayName(m_relayName);
        break;
    case TELA_COLOR_STATE:
        SetColorState(request->word);
        break;
    case TELA_CLOSE:
        CloseForHost();
        break;
    case TELA_MESSAGE_FLAG:
        m_messageFlag = host_requests::MessageFlag(request->word);
        break;
    default:
        break;
    }
}

// The shared block --------------------------------------------------------------------------------------

LadderMapHeader* CKelvadraCEView::Header() { return reinterpret_cast<LadderMapHeader*>(m_map); }

bool CKelvadraCEView::LockMap() {
    if (!m_mutex) return false;
    // Waits at most kMutexWaitMs in total, however many sent messages interrupt the wait. A true
    // result means this thread owns the mutex and must call UnlockMap.
    const DWORD deadline = ::GetTickCount() + kMutexWaitMs;
    for (;;) {
        const DWORD now = ::GetTickCount();
        // The signed difference survives the wrap of the tick counter: with the deadline at 0x10
        // and now at 0xFFFFFFF0 it is 32 ms. Past the deadline it becomes 0, which leaves one last
        // check without waiting.
        const DWORD left = static_cast<LONG>(deadline - now) > 0 ? deadline - now : 0;
        // The host may send (not post) while it holds the mutex: those messages are handled meanwhile.
        const DWORD r = ::MsgWaitForMultipleObjects(1, &m_mutex, FALSE, left, QS_SENDMESSAGE);
        // An abandoned mutex also belongs to the caller: its former owner ended without releasing
        // it.
        if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED_0) return true;
        if (r != WAIT_OBJECT_0 + 1) return false;
        // Peeking is what delivers the sent messages. PM_NOREMOVE and the send-only filter leave
        // posted messages in the queue for the normal loop.
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

void CKelvadraCEView::UnlockMap() { ::ReleaseMutex(m_mutex); }

void CKelvadraCEView::SetupLadderMap() {
    InitialLayout();
    // The host may ask for the setup again, so handles from an earlier round are closed first.
    CloseLadderMap();
    const std::wstring mutexName(kLadderMutexName,
                                 kLadderMutexName + std::char_traits<char16_t>::length(kLadderMutexName));
    m_mutex = ::CreateMutexW(nullptr, FALSE, mutexName.c_str());
    if (!OpenLadderMap()) {
        CloseLadderMap();
        CloseForHost();
        return;
    }
    // The control learns the block's name and size only once the block exists, and the host is
    // asked for the ladder last, when both sides can use it.
    m_control.SetShareMem(m_app->MapName(), static_cast<long>(m_app->MapSize()));
    if (CMainFrame* frame = Frame())
        frame->NotifyHost(WM_TELA_NOTIFY, TELA_LOAD_MIDCODE, static_cast<LPARAM>(m_monitorLine));
}

int CKelvadraCEView::OpenLadderMap() {
    if (!m_mutex || m_app->MapName().GetLength() == 0) return 0;
    constexpr DWORD kBytes = static_cast<DWORD>(ladder_image::kMapFileBytes);
    // Backed by the paging file, not by a file on disk. If a mapping of this name already exists,
    // that one is opened. On failure the handles made so far are left to the caller, which runs
    // CloseLadderMap.
    m_mapping =
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBytes, m_app->MapName());
    if (!m_mapping) return 0;
    m_map = static_cast<uint8_t*>(::MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, kBytes));
    if (!m_map) return 0;
    // The header is reset only with the mutex held, so the host cannot be using it at that moment.
    if (LockMap()) {
        *Header() = LadderMapHeader{};
        UnlockMap();
    }
    return 1;
}

void CKelvadraCEView::CloseLadderMap() {
    // Each handle is nulled after closing, so the method works on a half-finished setup and a
    // second call does nothing.
    if (m_mutex) ::CloseHandle(m_mutex);
    m_mutex = nullptr;
    if (m_map) ::UnmapViewOfFile(m_map);
    m_map = nullptr;
    if (m_mapping) ::CloseHandle(m_mapping);
    m_mapping = nullptr;
}

uint32_t CKelvadraCEView::ReadLadderReply() {
    if (!m_map) return 0;
    if (!LockMap()) {
        // The header is left as it is: the answer stays for a later notification.
        ShowAlert(TEXT_LOAD_BUSY, MB_ICONWARNING);
        return 0;
    }
    // The answer is taken out under the lock, and the lock is released before the control reloads,
    // so the host is not kept waiting for the reload and painting.
    const auto reply = ladder_map::TakeReply(*Header());
    UnlockMap();
    if (!reply) return 0;
    if (m_control.GetSafeHwnd() && !m_control.IsWindowVisible()) m_control.ShowWindow(SW_SHOW);
    if (reply->code == TELA_LOAD_MIDCODE) ReloadLadder();
    return reply->size;
}

void CKelvadraCEView::ReloadLadder() {
    m_control.OpenBinary(CString());
    m_control.ResetLoadFileName();
    m_control.OpenRelayName(RelayNameFilePath());
    m_control.GetTotalStepNumEx();
    m_control.TopLine();
    PaintControlNow();
    UpdateStatusTexts();
    // Monitoring starts by itself after the first load only. It comes after the loading because
    // SetMonitor asks the control whether the ladder has changes.
    if (m_firstLoad) {
        SetMonitor(true);
        m_firstLoad = false;
    }
}

// The control checks whether the grid can show a line against the copy its preview painting takes: the
// preview is painted at once, so that a check right after a load sees the loaded ladder.
void CKelvadraCEView::PaintControlNow() {
    if (m_control.GetSafeHwnd()) m_control.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKelvadraCEView::RequestLadderSave(uint32_t code) {
    // A non-zero m_saveTries means that an earlier request is still retrying.
    if (m_savePending || m_saveTries > 0 || !m_map || m_closingForHost) return;
    m_saveCode = code;
    m_saveTries = ladder_map::kSaveTries;
    SaveTry();
    // The timer is needed only when the first try found the block occupied; success, refusal and
    // giving up all leave m_saveTries at 0.
    if (m_saveTries > 0) SetTimer(kSaveTimer, ladder_map::kSaveRetryMs);
}

void CKelvadraCEView::SaveTry() {
    --m_saveTries;
    if (!LockMap()) {
        if (m_saveTries <= 0) ShowAlert(TEXT_SAVE_FAILED, MB_ICONINFORMATION);
        return;
    }
    const auto start = ladder_map::BeginSave(*Header(), m_saveCode, m_control.GetAccessLevel());
    if (start == ladder_map::SaveStart::Busy) {
        // The block is still in use, so the next timer tick tries again. On the last try GiveUp
        // changes the header, which is why it runs before the unlock.
        if (m_saveTries > 0) return UnlockMap();
        ladder_map::GiveUp(*Header());
        UnlockMap();
        ShowAlert(TEXT_SAVE_FAILED, MB_ICONINFORMATION);
        return;
    }
    m_saveTries = 0;
    if (start == ladder_map::SaveStart::Refused) {
        UnlockMap();
        ShowAlert(TEXT_LEVEL_MAY_NOT_WRITE, MB_ICONWARNING);
        return;
    }
    // Set before the host is notified, because a result that arrives with the flag clear is
    // ignored.
    m_savePending = true;
    if (CMainFrame* frame = Frame()) frame->NotifyHost(WM_TELA_NOTIFY, TELA_SAVE_MIDCODE, 0);
    UnlockMap();
}

void CKelvadraCEView::OnTimer(UINT_PTR id) {
    if (id != kSaveTimer) return CFormView::OnTimer(id);
    // A tick that finds no tries left starts nothing and only ends the timer.
    if (m_saveTries > 0) SaveTry();
    if (m_saveTries <= 0) KillTimer(kSaveTimer);
}

void CKelvadraCEView::EndSave(bool saved) {
    // Cleared before the message is shown, so that a repeated result arriving meanwhile is not
    // handled as a second end.
    m_savePending = false;
    if (saved) {
        m_control.WriteBinary(CString(), CString());
        ShowAlert(TEXT_SAVED, MB_ICONINFORMATION);
        UpdateModeText();
    } else {
        ShowAlert(TEXT_SAVE_FAILED, MB_ICONINFORMATION);
    }
}

// Monitor ---------------------------------------------------------------------------------------------

int CKelvadraCEView::StartMonitor(bool on, bool withLine) {
    CMainFrame* frame = Frame();
    // Returns -1 while a save is pending, and SetMonitor then leaves the mode text as it is.
    if (on && m_savePending) return -1;
    if (!frame) return 0;
    if (on) {
        if (withLine) {
            if (m_control.GetCurrentLadderType() != edit_access::kSystemLadder)
                m_monitorLine |= kMonitorLineUserBit;
            frame->NotifyHost(WM_TELA_NOTIFY, TELA_MONITOR_LINE, static_cast<LPARAM>(m_monitorLine));
        }
        frame->NotifyHost(WM_TELA_NOTIFY, TELA_MONITOR_START);
    } else {
        frame->NotifyHost(WM_TELA_NOTIFY, TELA_MONITOR_STOP);
    }
    return 0;
}

void CKelvadraCEView::SetMonitor(bool on) {
    // Refuses switching on and off alike while the ladder has unsaved changes.
    if (m_control.IsLadderAltFlag()) {
        ShowAlert(TEXT_MONITOR_NEEDS_SAVE, MB_ICONWARNING);
        return;
    }
    m_app->SetMonitorFlag(on ? 1 : 0);
    m_control.SetMonitoring(on ? TRUE : FALSE);
    if (StartMonitor(on, true) == 0) UpdateModeText();
}

// Closing ---------------------------------------------------------------------------------------------

void CKelvadraCEView::CloseForHost() {
    // Set first so that no new save can begin while the dialogs are being ended. The host is told
    // last.
    m_closingForHost = true;
    constexpr INT_PTR kClosedForHost = 7;
    for (CDialog* dialog : {static_cast<CDialog*>(&m_alert), static_cast<CDialog*>(&m_mnemonic),
                            static_cast<CDialog*>(&m_confirm)})
        if (dialog->IsWindow()) dialog->EndDialog(kClosedForHost);
    // This dialog is a local object of ShowVersionDialog, so the pointer is null unless it is
    // open.
    if (m_versionDialog && m_versionDialog->IsWindow()) m_versionDialog->EndDialog(kClosedForHost);
    m_control.ClearDialog();
    if (CMainFrame* frame = Frame()) frame->SendHostData(TELA_CLOSE, 0, nullptr);
}
