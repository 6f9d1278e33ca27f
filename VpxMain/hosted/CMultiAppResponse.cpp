// A docked program that does not respond: the Win32 side of HostedResponseState (the rules are there). The
// pendant keeps the focus where it is (a focus change would wait on the program's thread), holds back its
// sends after one has failed, probes it without waiting until it responds again, and asks the operator on a
// prompt of its own once it has not responded for long; only his End closes it, and ends its process when
// it does not close.
#include "VpxMain/hosted/CMultiApp.h"

#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/hosted/CNotRespondingPrompt.h"
#include "VpxMain/hosted/CSharedBlock.h"
#include "VpxMain/hosted/HostedWindowCalls.h"
#include "VpxMain/hosted/portable/ExternalAppRules.h"
#include "VpxMain/hosted/portable/HostedProgramRules.h"
#include "shared/PostedMessage.h"

namespace {

// The focus guard of this thread, set once.
thread_local HHOOK t_focusGuard = nullptr;

} // namespace

CMultiApp* CMultiApp::HostOfProgramWindow(HWND window) {
    if (!window) return nullptr;
    // Only windows are walked, nothing is sent: the hosting window is an ancestor of ours.
    for (HWND at = ::GetParent(window); at; at = ::GetParent(at)) {
        if (auto* app = dynamic_cast<CMultiApp*>(CWnd::FromHandlePermanent(at)))
            return app->m_docked && app->m_programWnd &&
                           (window == app->m_programWnd || ::IsChild(app->m_programWnd, window))
                       ? app
                       : nullptr;
    }
    return nullptr;
}

bool CMultiApp::RespondsBeforeFocus() {
    if (!m_docked || !m_programWnd) return true;
    // Known not to respond: the probe tells when it does again, and no check waits for it meanwhile.
    if (!m_response.Responds() && m_response.ProbeOut()) return false;
    if (HostedWindowResponds(m_programWnd, kFocusCheckMs)) {
        NoteResponding();
        return true;
    }
    NoteNotResponding();
    return false;
}

bool CMultiApp::FocusMayMove(int focus, uint16_t flags) {
    if (RespondsBeforeFocus()) {
        m_focusPending = false;
        return true;
    }
    m_focusPending = true;
    m_pendingFocus = focus;
    m_pendingFlags = flags;
    TraceHosted("focus-kept", 0);
    return false;
}

bool CMultiApp::FocusMayLeaveDockedProgram(HWND root, bool operatorNeedsPendant) {
    CMultiApp* app = HostOfProgramWindow(::GetFocus());
    if (app && !app->RespondsBeforeFocus()) {
        if (operatorNeedsPendant) app->AskOperatorIfLongSilent();
        return app->IsResponding();
    }
    if (operatorNeedsPendant && root) {
        // A shown program that keeps back the focus the operator wanted in it, or one whose slot was closed
        // around it: nothing is sent to any here.
        ::EnumChildWindows(
            root,
            [](HWND window, LPARAM) -> BOOL {
                auto* kept = dynamic_cast<CMultiApp*>(CWnd::FromHandlePermanent(window));
                if (kept && kept->m_programWnd && !kept->m_response.Responds() &&
                    ((kept->m_docked && kept->m_shown && kept->m_focusPending) || kept->m_response.Closed()))
                    kept->AskOperatorIfLongSilent();
                return TRUE;
            },
            0);
    }
    return true;
}

void CMultiApp::NoteNotResponding() {
    if (m_response.Responds()) TraceHosted("not-responding", m_response.FailedCode());
    m_response.CheckFailed(HostedClockMs());
    if (m_response.ProbeDue() && m_programWnd)
        m_response.ProbeSent(
            ProbeHostedWindow(m_programWnd, &CMultiApp::ProbeReturned, reinterpret_cast<ULONG_PTR>(m_hWnd)));
    if (m_hWnd) SetTimer(APP_PROBE_TIMER, kProbeRetryMs);
}

void CMultiApp::NoteResponding() {
    if (m_response.Responds()) return;
    const bool resumed = m_response.Responded();
    TraceHosted("responding", 0);
    if (m_hWnd) KillTimer(APP_PROBE_TIMER);
    HidePrompt();
    if (m_response.Closed()) {
        // Its slot was closed meanwhile: it closes now, and is owed nothing.
        m_response.TakeOwed();
        if (!m_response.Ending()) OnClosedProgramResponds();
        return;
    }
    // What it missed, the latest of each, in the order it is normally sent; one that fails again is owed
    // again, with those after it.
    if (resumed)
        for (const hosted::OwedRecord& record : m_response.TakeOwed())
            SendCopyData(record.code, static_cast<uint32_t>(record.data.size()), record.data.data());
}

void CALLBACK CMultiApp::ProbeReturned(HWND window, UINT, ULONG_PTR host, LRESULT) {
    // Called by the system for our own probe only; the hosting window may be gone by now.
    auto* app = dynamic_cast<CMultiApp*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(host)));
    if (!app || !app->m_response.ProbeOut() || window != app->m_programWnd) return;
    app->m_response.ProbeSent(false);
    // The system answers the probe also for a program that ended meanwhile.
    if (app->ProgramGone()) {
        if (app->m_response.Ending())
            app->m_response.ReportedEnd();
        else
            app->ReleaseGoneProgram();
        return;
    }
    app->NoteResponding();
    // The focus move it held back, now that it responds (checked again, as any move is).
    if (app->m_focusPending && !app->m_response.Ending() && !app->m_response.Closed()) {
        app->m_focusPending = false;
        app->SetFocusState(app->m_pendingFocus, app->m_pendingFlags);
    }
}

void CMultiApp::OnProbeTimer() {
    if (m_response.Responds()) return;
    if (ProgramGone()) {
        if (m_response.Ending())
            m_response.ReportedEnd();
        else
            ReleaseGoneProgram();
        return;
    }
    NoteNotResponding(); // a probe that could not go goes again
}

void CMultiApp::AskOperatorIfLongSilent() {
    if (!m_response.AskOperatorNow(HostedClockMs()) || !Slot() || !m_hWnd || !m_programWnd) return;
    if (m_prompt && m_prompt->IsShown()) return;
    // Checked once more right before asking: a program that responds now is not asked about.
    if (HostedWindowResponds(m_programWnd, kFocusCheckMs)) {
        NoteResponding();
        return;
    }
    ShowPrompt();
}

void CMultiApp::ShowPrompt() {
    HWND layout = Slot() ? Slot()->GetLayoutWnd() : nullptr;
    if (!layout || !m_hWnd) return;
    // Over the slot's place, also when the slot was closed and shows something else now.
    CRect area;
    GetWindowRect(&area);
    ::MapWindowPoints(nullptr, layout, reinterpret_cast<POINT*>(&area), 2);
    if (!m_prompt) m_prompt = std::make_unique<CNotRespondingPrompt>();
    m_promptArea = area;
    const HWND host = m_hWnd;
    // The answer comes from the prompt; the hosting window may be gone by then.
    const bool shown = m_prompt->Show(
        layout, area, hosted::ProgramDisplayName(m_file), [host](CNotRespondingPrompt::Answer answer) {
            auto* app = dynamic_cast<CMultiApp*>(CWnd::FromHandlePermanent(host));
            if (!app) return;
            if (answer == CNotRespondingPrompt::Answer::End)
                app->EndProgramForOperator();
            else
                app->WaitForProgram();
        });
    TraceHosted(shown ? "asked" : "ask-failed", m_response.FailedCode());
}

void CMultiApp::HidePrompt() {
    if (m_prompt) m_prompt->Hide();
}

void CMultiApp::FollowSlotWithPrompt() {
    if (m_prompt && m_prompt->IsShown()) ShowPrompt();
}

void CMultiApp::WaitForProgram() {
    HidePrompt();
    // Another while before the next question.
    m_response.OperatorWaits(HostedClockMs());
    TraceHosted("wait-chosen", 0);
}

void CMultiApp::EndProgramForOperator() {
    HidePrompt();
    if (!m_programWnd && !m_process) return;
    if (ProgramGone()) m_response.ReportedEnd();
    if (!m_response.OperatorEnds(HostedClockMs())) return;
    TraceHosted("end-chosen", m_response.FailedCode());
    AskProgramToClose();
    if (m_hWnd) SetTimer(APP_END_TIMER, kEndCloseMs);
}

void CMultiApp::AskProgramToClose() {
    if (::IsWindow(m_programWnd)) ::PostMessageW(m_programWnd, WM_CLOSE, 0, 0);
}

bool CMultiApp::EndProcessNow() {
    // A program that reported its end, or whose window is gone, took the close and is on its way out,
    // however long that takes (measured under Wine: a docked window that its program destroys can take
    // seconds to go while the pendant destroys the hosting window).
    if (ProgramGone()) m_response.ReportedEnd();
    const bool running = m_response.Ending() && !m_response.EndedByItself();
    m_response.Ended();
    if (!running) return false;
    TraceHosted("ended", m_response.FailedCode());
    if (!m_process || !::TerminateProcess(m_process, ERROR_TIMEOUT)) {
        TraceHosted("end-refused", ::GetLastError());
        return true;
    }
    // Answering what it sends us meanwhile: it may be sending to us as it goes.
    WaitTakingSentMessages(kEndWaitMs, m_process);
    return true;
}

void CMultiApp::FinishEnd() {
    if (!m_response.Ending()) {
        if (m_hWnd) KillTimer(APP_END_TIMER);
        return;
    }
    if (ProgramGone()) m_response.ReportedEnd();
    const ULONGLONG now = HostedClockMs();
    if (!m_response.EndNow(now) && !m_response.EndedByItself()) return; // the timer comes again
    if (m_hWnd) KillTimer(APP_END_TIMER);
    // Closed by itself within the time: nothing to end and nothing to tell.
    if (EndProcessNow()) ReportForcedEnd();
    ReleaseGoneProgram();
}

void CMultiApp::ReportForcedEnd() {
    HWND layout = Slot() ? Slot()->GetLayoutWnd() : nullptr;
    if (!layout) return;
    // The layout window shows it as it shows an external program's time-out: the program and the record
    // that went unanswered, "Forcibly terminated due to timeout occurrence."
    auto report = std::make_unique<external::TimeoutReport>();
    report->code = m_response.FailedCode();
    external::SetReportProgram(*report, m_file);
    PostItemInLParam(layout, WM_PP_EXTAPP, external::kExtAppTimeoutReport, std::move(report));
}

// The focus guard.

void CMultiApp::GuardFocus() {
    if (!t_focusGuard)
        t_focusGuard = ::SetWindowsHookExW(WH_CBT, &CMultiApp::FocusGuard, nullptr, ::GetCurrentThreadId());
}

LRESULT CALLBACK CMultiApp::FocusGuard(int code, WPARAM wParam, LPARAM lParam) {
    // Every focus change this thread makes, whoever asks for it (a handler of ours, a dialog or message box
    // it opens, the dialog manager at an activation, a control at a click): one into or out of a program
    // that does not respond is refused, and the dialog opens all the same.
    if (code == HCBT_SETFOCUS) {
        for (HWND window : {reinterpret_cast<HWND>(lParam), reinterpret_cast<HWND>(wParam)}) {
            CMultiApp* app = HostOfProgramWindow(window);
            if (app && app->FocusBarred()) return 1;
        }
    }
    // An activation of another window of ours (a dialog or message box opening) takes the focus with it,
    // without a focus hook of its own: refused as well while the focus is in such a program. The window
    // still opens and shows, only inactive.
    if (code == HCBT_ACTIVATE) {
        CMultiApp* app = HostOfProgramWindow(::GetFocus());
        if (app && ::GetAncestor(app->m_hWnd, GA_ROOT) != reinterpret_cast<HWND>(wParam) &&
            app->FocusBarred())
            return 1;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

bool CMultiApp::FocusBarred() {
    if (!m_response.FocusMayMove()) return true;
    // Windows' verdict, whatever its cause: where it is ours the program waits in its own send and would
    // have taken the move, and a refused move costs the operator a second tap, where a move into a hung
    // thread would hold the screen thread for good. Otherwise the short check, taking nothing meanwhile.
    if (!SystemCountsNotResponding(m_programWnd) && HostedWindowRespondsBlocked(m_programWnd, kFocusCheckMs))
        return false;
    TraceHosted("focus-refused", 0);
    NoteNotResponding();
    return true;
}
