// The main dialog's close: what a close does wherever it arrives (the operator's, a decided end, the debug
// console's inside a modal loop), and the close sequence, which runs once.
#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/app/CVpxMainDlg.h"
#include "VpxMain/app/DebugConsole.h"
#include "VpxMain/app/portable/MainDialogRules.h"
#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/transfer/FileTransferServer.h"

#include <cwchar>

void CVpxMainDlg::OnClose() {
    CloseState state;
    state.sequenceBegun = m_closeCount != 0;
    state.consoleClosing = IsConsoleClosing();
    state.exitBegun = m_exitBegun != 0;
    state.modalOpen = state.consoleClosing && !OpenModalDialogs().empty();
    CloseStep step = NextCloseStep(state);
    if (step == CloseStep::Ask) {
        if (!AskToClose()) return;
        // The question's loop may have taken another close meanwhile, which began the sequence.
        state.sequenceBegun = m_closeCount != 0;
        state.answered = true;
        step = NextCloseStep(state);
    }
    switch (step) {
    case CloseStep::EndDialogsFirst:
        // The console's close came inside a modal loop: each loop ends once this message returns, and the
        // close comes back in the dialog's own loop, when no dialog's run is left on the stack.
        for (HWND dialog : OpenModalDialogs()) EndModalDialog(dialog);
        PostMessage(WM_CLOSE);
        return;
    case CloseStep::Run:
        RunCloseSequence();
        return;
    default:
        return;
    }
}

bool CVpxMainDlg::AskToClose() {
    if (IsFileTransferBusy()) {
        WarningBox(9009, 9010, MB_OK);
        ::SetActiveWindow(m_hWnd);
        return false;
    }
    if (!VpxApp().IsOffline() && WarningBox(9005, 9006, MB_OKCANCEL) != IDOK) {
        ::SetActiveWindow(m_hWnd);
        return false;
    }
    return true;
}

std::vector<HWND> CVpxMainDlg::OpenModalDialogs() const {
    // The pendant's modal dialogs are top-level windows of this thread or children of its windows (those
    // that stay above the screen); the system's message boxes are top-level dialogs without an object.
    struct Search {
        HWND main;
        std::vector<HWND> found;
        static BOOL CALLBACK Any(HWND window, LPARAM self) {
            auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
            if (dialog && dialog->IsModal()) reinterpret_cast<Search*>(self)->found.push_back(window);
            return TRUE;
        }
        static BOOL CALLBACK TopLevel(HWND window, LPARAM self) {
            auto* search = reinterpret_cast<Search*>(self);
            if (window != search->main) {
                // A hidden dialog runs no loop: a message box is shown while it asks.
                wchar_t className[8] = {};
                bool systemDialog = !CWnd::FromHandlePermanent(window) && ::IsWindowVisible(window) &&
                                    ::GetClassNameW(window, className, 8) &&
                                    wcscmp(className, L"#32770") == 0;
                if (systemDialog)
                    search->found.push_back(window);
                else
                    Any(window, self);
            }
            ::EnumChildWindows(window, &Any, self);
            return TRUE;
        }
    } search{m_hWnd, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), &Search::TopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void CVpxMainDlg::EndModalDialog(HWND dialog) {
    // As Cancel: a dialog's choice is not taken, a question is answered no.
    if (auto* object = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dialog)))
        object->EndDialog(IDCANCEL);
    else
        ::EndDialog(dialog, IDCANCEL);
}

void CVpxMainDlg::RunCloseSequence() {
    // An end already reported (a lost link, a disconnection the controller asked for) stays the last one
    // the launcher gets: a normal end reported after it would hide the failure.
    bool endReported = m_exitBegun != 0;
    m_closeCount = 1;
    if (!endReported) RequestParentExit(0x1004);
    VpxApp().SetClosing(1);
    // The key packet asks the controller to disconnect: the link is stopped only once a packet carrying the
    // request went out (within one packet period); the bound only covers a link thread that no longer sends.
    m_link.control.SetLinkRequest(5);
    m_link.control.WaitForLinkRequestSent(1000);
    SavePosition();
    SendParentClosing();
    if (m_layout) {
        m_layout->DestroyWindow();
        delete m_layout;
        m_layout = nullptr;
    }
    DestroyRemoteServerWindow();
    DestroyKeySheet();
    StopFileTransferLibrary();
    StopControllerLink();
    EndDialog(IDCANCEL);
}
