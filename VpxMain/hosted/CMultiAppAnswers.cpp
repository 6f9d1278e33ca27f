// A docked program that does not answer. Windows' verdict is no proof that a program is dead: a busy
// program, or one that waits in a send to our held screen thread, looks the same, and ending it would lose
// the operator's work (the ladder editor's edits, its save's answer). So the pendant never ends one by
// itself: it keeps the focus where it is (a focus change would wait on the program's thread), holds back its
// sends after one has failed, probes it without waiting until it answers again, and, when the operator needs
// the pendant and the program has not answered for long, asks him on a prompt of its own whether to wait or
// to end it. Only his End closes it, and ends its process when it does not close.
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

bool CMultiApp::AnswersBeforeFocus() {
    if (!m_docked || !m_programWnd) return true;
    // Known not to answer: the probe tells when it does again, and no check waits for it meanwhile.
    if (m_silentSince && m_probeOut) return false;
    if (HostedWindowAnswers(m_programWnd, kFocusCheckMs)) {
        NoteAnswering();
        return true;
    }
    NoteNotAnswering();
    return false;
}

bool CMultiApp::FocusMayMove(int focus, uint16_t flags) {
    if (AnswersBeforeFocus()) {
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
    if (app && !app->AnswersBeforeFocus()) {
        if (operatorNeedsPendant) app->AskOperatorIfLongSilent();
        return app->IsAnswering();
    }
    if (operatorNeedsPendant && root) {
        // A shown program that keeps back the focus the operator wanted in it: nothing is sent to any here.
        ::EnumChildWindows(
            root,
            [](HWND window, LPARAM) -> BOOL {
                auto* kept = dynamic_cast<CMultiApp*>(CWnd::FromHandlePermanent(window));
                if (kept && kept->m_docked && kept->m_shown && kept->m_focusPending && kept->m_silentSince)
                    kept->AskOperatorIfLongSilent();
                return TRUE;
            },
            0);
    }
    return true;
}

void CMultiApp::NoteNotAnswering() {
    if (!m_silentSince) {
        m_silentSince = HostedClockMs();
        TraceHosted("not-answering", m_failedCode);
    }
    if (!m_probeOut && m_programWnd)
        m_probeOut =
            ProbeHostedWindow(m_programWnd, &CMultiApp::ProbeAnswered, reinterpret_cast<ULONG_PTR>(m_hWnd));
    if (m_hWnd) SetTimer(APP_ANSWER_TIMER, kAnswerRetryMs);
}

void CMultiApp::NoteAnswering() {
    if (!m_silentSince) return;
    m_silentSince = 0;
    const bool held = m_sendsHeld;
    m_sendsHeld = false;
    TraceHosted("answering", 0);
    if (m_hWnd) KillTimer(APP_ANSWER_TIMER);
    if (m_prompt) m_prompt->Hide();
    if (held) OnSendsResumed();
}

void CALLBACK CMultiApp::ProbeAnswered(HWND window, UINT, ULONG_PTR host, LRESULT) {
    // Called by the system for our own probe only; the hosting window may be gone by now.
    auto* app = dynamic_cast<CMultiApp*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(host)));
    if (!app || !app->m_probeOut || window != app->m_programWnd) return;
    app->m_probeOut = false;
    // The system answers the probe also for a program that ended meanwhile.
    if (app->ProgramGone()) {
        if (!app->m_ending) app->ReleaseGoneProgram();
        return;
    }
    app->NoteAnswering();
    // The focus move it held back, now that it answers (checked again, as any move is).
    if (app->m_focusPending && !app->m_ending) {
        app->m_focusPending = false;
        app->SetFocusState(app->m_pendingFocus, app->m_pendingFlags);
    }
}

void CMultiApp::OnAnswerTimer() {
    if (!m_silentSince) return;
    if (ProgramGone()) {
        if (!m_ending) ReleaseGoneProgram();
        return;
    }
    NoteNotAnswering(); // a probe that could not go goes again
}

void CMultiApp::AskOperatorIfLongSilent() {
    if (!m_silentSince || m_ending || !Slot() || !m_hWnd) return;
    if (m_prompt && m_prompt->IsShown()) return;
    if (HostedClockMs() - m_silentSince < kAskAfterMs) return;
    // Checked once more right before asking: a program that answers now is not asked about.
    if (HostedWindowAnswers(m_programWnd, kFocusCheckMs)) {
        NoteAnswering();
        return;
    }
    HWND layout = Slot()->GetLayoutWnd();
    if (!layout) return;
    CRect area;
    GetWindowRect(&area);
    ::MapWindowPoints(nullptr, layout, reinterpret_cast<POINT*>(&area), 2);
    if (!m_prompt) m_prompt = std::make_unique<CNotRespondingPrompt>();
    const HWND host = m_hWnd;
    // The answer comes from the prompt's own buttons; the hosting window may be gone by then.
    const bool shown = m_prompt->Show(
        layout, area, hosted::ProgramDisplayName(m_file), [host](CNotRespondingPrompt::Answer answer) {
            auto* app = dynamic_cast<CMultiApp*>(CWnd::FromHandlePermanent(host));
            if (!app) return;
            if (answer == CNotRespondingPrompt::Answer::End)
                app->EndProgramForOperator();
            else
                app->WaitForProgram();
        });
    TraceHosted(shown ? "asked" : "ask-failed", m_failedCode);
}

void CMultiApp::WaitForProgram() {
    if (m_prompt) m_prompt->Hide();
    // Another while before the next question.
    if (m_silentSince) m_silentSince = HostedClockMs();
    TraceHosted("wait-chosen", 0);
}

void CMultiApp::EndProgramForOperator() {
    if (m_prompt) m_prompt->Hide();
    if (m_ending || !m_programWnd) return;
    m_ending = true;
    m_endWindow = m_programWnd;
    TraceHosted("end-chosen", m_failedCode);
    if (m_process) {
        HANDLE self = ::GetCurrentProcess();
        ::DuplicateHandle(self, m_process, self, &m_endProcess, 0, FALSE, DUPLICATE_SAME_ACCESS);
    }
    AskProgramToClose();
    if (m_hWnd) SetTimer(APP_END_TIMER, kEndCloseMs);
}

void CMultiApp::AskProgramToClose() {
    if (::IsWindow(m_programWnd)) ::PostMessageW(m_programWnd, WM_CLOSE, 0, 0);
}

bool CMultiApp::EndProcessNow() {
    HANDLE process = m_endProcess;
    m_endProcess = nullptr;
    m_ending = false;
    if (!process) return false;
    // A program that reported its end, or whose window is gone, took the close and is on its way out,
    // however long that takes (measured under Wine: a docked window that its program destroys can take
    // seconds to go while the pendant destroys the hosting window).
    const bool running =
        ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT && ::IsWindow(m_endWindow) && !m_goneReported;
    m_endWindow = nullptr;
    if (running) {
        TraceHosted("ended", m_failedCode);
        ::TerminateProcess(process, ERROR_TIMEOUT);
        // Answering what it sends us meanwhile: it may be sending to us as it goes.
        WaitTakingSentMessages(kEndWaitMs, process);
    }
    ::CloseHandle(process);
    return running;
}

void CMultiApp::FinishEnd(bool release) {
    if (!m_ending) return;
    if (m_hWnd) KillTimer(APP_END_TIMER);
    // Closed by itself within the time: nothing to end and nothing to tell.
    if (EndProcessNow()) ReportForcedEnd();
    if (release) ReleaseGoneProgram();
}

void CMultiApp::ReportForcedEnd() {
    HWND layout = Slot() ? Slot()->GetLayoutWnd() : nullptr;
    if (!layout) return;
    // The layout window shows it as it shows an external program's time-out: the program and the record
    // that went unanswered, "Forcibly terminated due to timeout occurrence."
    auto report = std::make_unique<external::TimeoutReport>();
    report->code = m_failedCode;
    external::SetReportProgram(*report, m_file);
    PostItemInLParam(layout, WM_PP_EXTAPP, external::kExtAppTimeoutReport, std::move(report));
}

// The focus guard.

void CMultiApp::GuardFocus() {
    if (!t_focusGuard)
        t_focusGuard = ::SetWindowsHookExW(WH_CBT, &CMultiApp::FocusGuard, nullptr, ::GetCurrentThreadId());
}

LRESULT CALLBACK CMultiApp::FocusGuard(int code, WPARAM wParam, LPARAM lParam) {
    // Every focus change this thread makes, whoever asks for it (a handler of ours, the dialog manager at an
    // activation, a control at a click): one into or out of a program that does not answer is refused.
    if (code == HCBT_SETFOCUS) {
        for (HWND window : {reinterpret_cast<HWND>(lParam), reinterpret_cast<HWND>(wParam)}) {
            CMultiApp* app = HostOfProgramWindow(window);
            if (app && app->FocusBarred()) return 1;
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

bool CMultiApp::FocusBarred() {
    if (m_silentSince) return true;
    // Inside SetFocus no message is sent or taken: Windows' verdict alone, when it is not our doing.
    if (!HostedWindowHungNow(m_programWnd)) return false;
    NoteNotAnswering();
    return true;
}
