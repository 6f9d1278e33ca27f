// The general-area window that carries another program's main window inside a slot: it starts the program
// hidden, docks the window the program reports, keeps it placed and shown with the slot, tells it about the
// pendant through the subclass's protocol, and closes it again. Another process is on the other side: only
// a window of the process we started is docked, and nothing we send can block us for long.
#pragma once
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/hosted/CExeWrapper.h"
#include "VpxMain/hosted/CHostedPicture.h"
#include "VpxMain/hosted/CNotRespondingPrompt.h"
#include "VpxMain/hosted/IHostedKeyboard.h"
#include "VpxMain/hosted/IHostedSlot.h"
#include "VpxMain/hosted/portable/HostedResponseState.h"
#include "VpxMain/hosted/portable/IHostedApp.h"
#include "VpxMain/pane/CMultiWnd.h"

#include <memory>
#include <string>

// Timers of the hosting window.
constexpr UINT_PTR APP_RELEASE_TIMER = 16;
// After a program's end, the hosting object reports itself gone once this has passed.
constexpr UINT APP_RELEASE_MS = 100;
// WM_PP_APP_NOTICE codes of the hosting window to its frame.
constexpr uint32_t PP_CMD_PROGRAM_GONE = 0x8120; // lparam: the token of a HostedProgramGone
// The hosting object whose program has gone; the frame's table releases it if it is still one of its own.
class CMultiApp;
struct HostedProgramGone {
    CMultiApp* app;
};
// The others are in GeneralAreaMessages.h.
// The bounds of a docked program that may not respond (HostedResponseState.h says why they are what they
// are): a WM_COPYDATA send, the check before a focus move, the silence before the operator is asked, and the
// time the program has after his End to close itself.
constexpr UINT kHostedSendTimeoutMs = hosted::kNotRespondingMs;
constexpr UINT kFocusCheckMs = hosted::kFocusCheckMs;
constexpr ULONGLONG kAskAfterMs = hosted::kAskAfterMs;
constexpr UINT kEndCloseMs = static_cast<UINT>(hosted::kEndCloseMs);
// Timers of a program that does not respond: the probe's renewal, and the end the operator chose.
constexpr UINT_PTR APP_PROBE_TIMER = 26;
constexpr UINT kProbeRetryMs = 1000;
constexpr UINT_PTR APP_END_TIMER = 27;
// How long the pendant waits for the process it ended.
constexpr DWORD kEndWaitMs = 2000;

class CMultiApp : public CMultiWnd, public IHostedApp {
public:
    explicit CMultiApp(IHostedSlot* slot) : CMultiWnd(slot) {}
    ~CMultiApp() override;

    // IHostedApp.
    void SetProgram(std::u16string_view file, std::u16string_view argument) override;
    const std::u16string& GetProgramFile() const override { return m_file; }
    int CreateHost(const char16_t* title) override;
    // The generic start: the mailbox, then the program with "/L /H /CIP /PIP" and its arguments.
    int StartApp() override;
    void CloseProgram() override;
    void UndockProgram() override { UndockHostedWindow(); }
    void DestroyHost() override;

    // The slot the window sits in (a re-used tool moves to the slot that shows it).
    void SetOwnerSlot(IHostedSlot* slot) { m_frame = slot; }
    // The pane's frame, which a hosting window is only ever given as its slot.
    IHostedSlot* Slot() const { return static_cast<IHostedSlot*>(m_frame); }
    void SetSlotRect(const CRect& rect) { m_slotRect = rect; }
    const std::u16string& GetArgument() const { return m_argument; }
    HWND GetProgramWnd() const { return m_programWnd; }
    DWORD GetProcessId() const { return m_processId; }
    int IsStarting() const { return m_starting; }
    int IsDocked() const { return m_docked; }

    int CreateAppWindow(CWnd* parent, const wchar_t* title);
    int StartHostedProgram(const std::u16string& path, const std::u16string& commandLine);
    void SetProgramState(int state);
    void DockHostedWindow();
    void UndockHostedWindow();
    // Sends a WM_COPYDATA record to the program window; false when there is none, when it did not respond
    // within kHostedSendTimeoutMs, or while its sends are held back. A program that did not respond is not
    // ended: nothing more is sent to it (each send would hold the pendant for the bound) until it responds
    // again, and then it gets the latest of each state record it missed (its owed order).
    bool SendCopyData(uint32_t code, uint32_t length, const void* data);

    // A docked program that does not respond (CMultiAppResponse.cpp; the rules are HostedResponseState's).
    //
    // Whether the docked program responds to a short bounded check (kFocusCheckMs), asked before the pendant
    // moves the focus into or out of it: on Windows a child window of another process shares the pendant's
    // input queue, so a focus change waits on the program's thread. While it does not, the focus stays.
    bool RespondsBeforeFocus();
    // Before a tap, the key sheet or an activation moves the focus: whether it may leave the docked program
    // that holds it. One that does not respond keeps it (the focus guard refuses every move meanwhile). With
    // `operatorNeedsPendant`, the operator is asked about such a program, about one docked under `root`
    // that keeps back a focus move into it, and about one whose slot was closed around it, once it has not
    // responded for long.
    static bool FocusMayLeaveDockedProgram(HWND root, bool operatorNeedsPendant);
    bool IsResponding() const { return m_response.Responds(); }
    bool AreSendsHeldBack() const { return m_response.SendsHeldBack(); }
    // Whether the object still tracks a program after its slot was closed (it did not respond then).
    bool IsTrackingClosedProgram() const { return m_response.Closed() && m_response.KeepProgram(); }
    // The operator needs the pendant: when the program has not responded for kAskAfterMs and does not
    // respond to a check now, he is asked on the prompt whether to wait for it or to end it.
    void AskOperatorIfLongSilent();
    // The operator's answers on the prompt: give it another while, or end it (closed first, then ended).
    void WaitForProgram();
    void EndProgramForOperator();
    // Whether the prompt asks the operator now, and over which area of the layout window it was last shown.
    bool IsAskingOperator() const { return m_prompt && m_prompt->IsShown(); }
    const CRect& PromptArea() const { return m_promptArea; }

    // The hosted-program operations; the subclasses fill in their protocol.
    virtual void NotifySettingChanged(int /*kind*/) {}
    virtual void NotifyLayout() {}
    virtual void OnLadderMonitorData(const uint8_t* /*record*/) {}
    virtual void NotifyUserLevel(uint16_t /*level*/) {}
    virtual void NotifyActive(int /*active*/, int /*focus*/) {}
    virtual void NotifyInactive() {}
    virtual void NotifyStatus(const uint8_t* /*flags*/, const uint8_t* /*values*/) {}
    virtual void NotifyMessages(int /*count*/, const uint8_t* /*entries*/) {}
    virtual int SetFocusState(int focus, uint16_t flags);
    virtual void ShowApp(int show);
    virtual void MoveApp(int offset);
    void DrawCaret(CDC*, int) override {}

    // Data for the program's own mailbox protocol, the lamp word, and controller records meant for it.
    virtual void PostExeData(uint32_t /*command*/, uint32_t /*length*/, const void* /*data*/) {}
    virtual void NotifyLampState(int32_t /*value*/) {}
    virtual void OnInputData(const uint8_t* /*record*/) {}

    // The software keyboard opened for the program; `text` is also the answer when the operator cancels.
    void OpenKeyboard(const std::u16string& text);
    void CloseKeyboard();
    int IsKeyboardOpen() const { return m_keyboard && m_keyboard->IsOpen(); }
    // kKeyPassThrough and kKeyTabGuard go to the key packet's hosted-key flags.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A keyboard result that belongs to the program, outside the message lock.
    virtual void OnKeyboardResult(const InputResult& result);
    // Opens the keyboard with `setup` (face name and notify window filled in here): false when none could
    // be made, and then no input is marked active.
    bool OpenKeyboardWith(HostedKeyboardSetup setup);
    // The result's text, read within its field.
    static std::u16string ResultText(const InputResult& result);
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    // The focus check of SetFocusState: false keeps the move for when the program responds again.
    bool FocusMayMove(int focus, uint16_t flags);
    // The base focus handling without the check.
    int MoveFocusState(int focus, uint16_t flags);
    // A window reported by the program belongs to the process we started.
    bool IsProgramWindow(HWND window) const;
    void ForgetProcess();
    // The slot may let this object go (the program ended or was closed): the frame releases it.
    void ReportGone();
    // The program's window or process is gone: nothing is left to wait for.
    bool ProgramGone() const;
    // It reported its end, or its window or process is gone: forgotten, and the slot released.
    void ReleaseGoneProgram();
    HWND FindProgramTitle() const;

    // A check or a send found the program not responding: the probe goes, the prompt may follow.
    void NoteNotResponding();
    // It responded: the sends go again with what it is owed, the prompt goes away; a program whose slot was
    // closed around it closes now.
    void NoteResponding();
    static void CALLBACK ProbeReturned(HWND window, UINT message, ULONG_PTR host, LRESULT result);
    void OnProbeTimer();
    // The rest of a close, once the program responds (`askToClose`: WM_CLOSE has not gone yet): undocked,
    // forgotten, the slot released.
    void FinishClose(bool askToClose);
    // A program whose slot was closed while it did not respond responds again.
    virtual void OnClosedProgramResponds() { FinishClose(false); }
    // The prompt: hidden with its slot, and moved with it.
    void HidePrompt();
    void FollowSlotWithPrompt();
    void ShowPrompt();
    // The first step of the operator's End: WM_CLOSE (the editor: its own close request first).
    virtual void AskProgramToClose();
    // The last, at kEndCloseMs: the process ended when it did not close, then the slot released and the
    // operator told.
    void FinishEnd();
    // Ends the process of the End when it reported no end (its window and process are still there), waiting
    // for it bounded; true when it had to.
    bool EndProcessNow();
    void ReportForcedEnd();
    // The hosting object of the docked program whose window `window` is or lies in; null for any other.
    static CMultiApp* HostOfProgramWindow(HWND window);
    // Keeps the focus from moving into or out of a docked program that does not respond (WH_CBT on this
    // thread, set with the first docking).
    static void GuardFocus();
    static LRESULT CALLBACK FocusGuard(int code, WPARAM wParam, LPARAM lParam);
    bool FocusBarred();

    std::u16string m_file;
    std::u16string m_argument;
    std::unique_ptr<CExeWrapper> m_mailbox;
    HWND m_programWnd = nullptr;
    HANDLE m_process = nullptr;
    DWORD m_processId = 0;
    int m_starting = 0;
    int m_shown = 0;
    int m_docked = 0;
    int m_shortResult = 0;
    HWND m_previousParent = nullptr;
    LONG_PTR m_savedStyle = 0;
    CRect m_slotRect;
    bool m_releaseReported = false; // the slot was told to let this object go
    std::unique_ptr<IHostedKeyboard> m_keyboard;
    std::u16string m_keyboardText;
    int m_keyboardInput = 0; // the window's input type while the keyboard is open for the program
    CHostedPicture m_picture;
    bool m_picturePending = false; // a WM_APP_TAKE_PICTURE is queued
    // Whether the program responds, what it is owed, the operator's End (CMultiAppResponse.cpp).
    hosted::HostedResponseState m_response;
    bool m_focusPending = false; // a focus move kept back, carried out when it responds
    int m_pendingFocus = 0;
    uint16_t m_pendingFlags = 0;
    std::unique_ptr<CNotRespondingPrompt> m_prompt;
    CRect m_promptArea;
};
