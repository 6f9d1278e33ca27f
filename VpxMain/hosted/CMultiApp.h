// The general-area window that carries another program's main window inside a slot: it starts the program
// hidden, docks the window the program reports, keeps it placed and shown with the slot, tells it about the
// pendant through the subclass's protocol, and closes it again. Another process is on the other side: only
// a window of the process we started is docked, and nothing we send can block us for long.
#pragma once
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/hosted/CExeWrapper.h"
#include "VpxMain/hosted/CHostedPicture.h"
#include "VpxMain/hosted/IHostedKeyboard.h"
#include "VpxMain/hosted/IHostedSlot.h"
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
// How long a hosted program may take to answer a WM_COPYDATA before it counts as gone: the system's own
// measure of a window that does not respond. Measured under Wine on a loaded machine: the ladder editor,
// laying out its screen and menus after the shared-block record, took over 2 s before it took the next one.
constexpr UINT kHostedSendTimeoutMs = 5000;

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
    // Sends a WM_COPYDATA record to the program window; false when there is none or it did not answer
    // within kHostedSendTimeoutMs (the program is then taken as gone).
    bool SendCopyData(uint32_t code, uint32_t length, const void* data);
    // Whether the docked program answers, asked before the pendant moves the focus into or out of it: on
    // Windows a child window of another process shares the pendant's input queue, so a focus change waits
    // on the program's thread. One that does not answer is released as a failed send releases it.
    bool AnswersBeforeFocus();
    // Before a tap, the key sheet or an activation moves the focus: every program docked under `root` that
    // Windows counts as hung is released. Nothing is sent to it, so a busy program costs the tap nothing.
    static void ReleaseHungPrograms(HWND root);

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
    // A window reported by the program belongs to the process we started.
    bool IsProgramWindow(HWND window) const;
    void ForgetProcess();
    // The program is gone (it ended, or stopped answering): the frame releases this object.
    void ReportGone();
    // The program stopped answering (`code`: the record whose send failed, 0 for none). It is released, and
    // ended when its window is still docked in ours: taking the window out would wait on its thread, and
    // while it is inside, the pendant's input waits on that thread at its next focus change.
    void ReleaseHungProgram(uint32_t code);
    HWND FindProgramTitle() const;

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
    bool m_goneReported = false;
    std::unique_ptr<IHostedKeyboard> m_keyboard;
    std::u16string m_keyboardText;
    int m_keyboardInput = 0; // the window's input type while the keyboard is open for the program
    CHostedPicture m_picture;
    bool m_picturePending = false; // a WM_APP_TAKE_PICTURE is queued
};
