// A docked program that does not respond: the Win32 side of HostedAnswerState (the rules are there). The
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
    if (!m_answers.Responds() && m_answers.ProbeOut()) return false;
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
                if (kept && kept->m_programWnd && !kept->m_answers.Responds() &&
                    ((kept->m_docked && kept->m_shown && kept->m_focusPending) || kept->m_answers.Closed()))
                    kept->AskOperatorIfLongSilent();
                return TRUE;
            },
            0);
    }
    return true;
}

void CMultiApp::NoteNotResponding() {
    if (m_answers.Responds()) TraceHosted("not-responding", m_answers.FailedCode());
    m_answers.CheckFailed(HostedClockMs());
    if (m_answers.ProbeDue() && m_programWnd)
        m_answers.ProbeSent(
            ProbeHostedWindow(m_programWnd, &CMultiApp::ProbeReturned, reinterpret_cast<ULONG_PTR>(m_hWnd)));
    if (m_hWnd) SetTimer(APP_ANSWER_TIMER, kAnswerRetryMs);
}

void CMultiApp::NoteResponding() {
    if (m_answers.Responds()) return;
    const bool resumed = m_answers.Responded();
    TraceHosted("responding", 0);
    if (m_hWnd) KillTimer(APP_ANSWER_TIMER);
    HidePrompt();
    if (m_answers.Closed()) {
        // Its slot was closed meanwhile: it closes now, and is owed nothing.
        m_answers.TakeOwed();
        if (!m_answers.Ending()) OnClosedProgramResponds();
        return;
    }
    // What it missed, the latest of each, in the order it is normally sent; one that fails again is owed
    // again, with those after it.
    if (resumed)
        for (const hosted::OwedRecord& record : m_answers.TakeOwed())
            SendCopyData(record.code, static_cast<uint32_t>(record.data.size()), record.data.data());
}

void CALLBACK CMultiApp::ProbeReturned(HWND window, UINT, ULONG_PTR host, LRESULT) {
    // Called by the system for our own probe only; the hosting window may be gone by now.
    auto* app = dynamic_cast<CMultiApp*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(host)));
    if (!app || !app->m_answers.ProbeOut() || window != app->m_programWnd) return;
    app->m_answers.ProbeSent(false);
    // The system answers the probe also for a program that ended meanwhile.
    if (app->ProgramGone()) {
        if (app->m_answers.Ending())
            app->m_answers.ReportedEnd();
        else
            app->ReleaseGoneProgram();
        return;
    }
    app->NoteResponding();
    // The focus move it held back, now that it responds (checked again, as any move is).
    if (app->m_focusPending && !app->m_answers.Ending() && !app->m_answers.Closed()) {
        app->m_focusPending = false;
        app->SetFocusState(app->m_pendingFocus, app->m_pendingFlags);
    }
}

void CMultiApp::OnAnswerTimer() {
    if (m_answers.Responds()) return;
    if (ProgramGone()) {
        if (m_answers.Ending())
            m_answers.ReportedEnd();
        else
            ReleaseGoneProgram();
        return;
    }
    NoteNotResponding(); // a probe that could not go goes again
}

void CMultiApp::AskOperatorIfLongSilent() {
    if (!m_answers.AskOperatorNow(HostedClockMs()) || !Slot() || !m_hWnd || !m_programWnd) return;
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
    TraceHosted(shown ? "asked" : "ask-failed", m_answers.FailedCode());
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
    m_answers.OperatorWaits(HostedClockMs());
    TraceHosted("wait-chosen", 0);
}

void CMultiApp::EndProgramForOperator() {
    HidePrompt();
    if (!m_programWnd && !m_process) return;
    if (ProgramGone()) m_answers.ReportedEnd();
    if (!m_answers.OperatorEnds(HostedClockMs())) return;
    TraceHosted("end-chosen", m_answers.FailedCode());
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
    if (ProgramGone()) m_answers.ReportedEnd();
    const bool running = m_answers.Ending() && !m_answers.EndedByItself();
    m_answers.Ended();
    if (!running) return false;
    TraceHosted("ended", m_answers.FailedCode());
    if (!m_process || !::TerminateProcess(m_process, ERROR_TIMEOUT)) {
        TraceHosted("end-refused", ::GetLastError());
        return true;
    }
    // Answering what it sends us meanwhile: it may be sending to us as it goes.
    WaitAnsweringSent(kEndWaitMs, m_process);
    return true;
}

void CMultiApp::FinishEnd() {
    if (!m_answers.Ending()) {
        if (m_hWnd) KillTimer(APP_END_TIMER);
        return;
    }
    if (ProgramGone()) m_answers.ReportedEnd();
    const ULONGLONG now = HostedClockMs();
    if (!m_answers.EndNow(now) && !m_answers.EndedByItself()) return; // the timer comes again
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
    report->code = m_answers.FailedCode();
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
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

bool CMultiApp::FocusBarred() {
    if (!m_answers.FocusMayMove()) return true;
    // Windows' verdict, whatever its cause: where it is ours the program waits in its own send and would
    // have taken the move, and a refused move costs the operator a second tap, where a move into a hung
    // thread would hold the screen thread for good. Otherwise the short check, taking nothing meanwhile.
    if (!SystemCountsNotResponding(m_programWnd) && HostedWindowRespondsBlocked(m_programWnd, kFocusCheckMs))
        return false;
    TraceHosted("focus-refused", 0);
    NoteNotResponding();
    return true;
}
