// The window of the question about a docked program that does not respond, and the thread of its own that
// runs it. A docked program's window is a child of ours, so Windows attaches its thread's input to the
// screen thread's: input is then taken in the order it came, and while the hung thread owns the next input
// message no later touch or key reaches the screen thread. This window is therefore a top-level window of
// a thread that creates no other window, is owned by none and owns none, so that the system attaches its
// input to nobody's: the touches on it go to its own queue. It is topmost over the slot and takes no
// activation (WS_EX_NOACTIVATE; MA_NOACTIVATE to a click or a touch), since an activation change would
// send to the hung thread.
// Keys go to the thread in front, behind the hung input; a low-level keyboard hook of this thread, set
// only while the question is shown, reads NotRespondingKeys' keys before any queue.
//
// The screen thread puts the question (Ask), moves it (Ask again) and withdraws it (Withdraw) through a
// state under a lock and an event: it never waits on this thread, which never waits on anything but its
// stop, its event and its messages. An answer is kept here and told to the screen thread by a posted
// message that carries nothing; the screen thread takes it with TakeAnswer, so a post of anyone else's
// answers nothing.
#pragma once
#include "VpxMain/hosted/portable/NotRespondingKeys.h"
#include "classlib/AfxWin.h"
#include "classlib/CRect.h"
#include "classlib/SlimLock.h"

#include <cstdint>
#include <optional>
#include <string>

class CNotRespondingWindow {
public:
    using Answer = NotRespondingAnswer;
    struct Question {
        uint32_t id = 0; // the same id moves a question shown; another puts a new one
        std::wstring text, wait, end;
        CRect screen; // the window's place, screen coordinates
        CRect slot;   // the slot's, screen coordinates
        HWND pendantRoot = nullptr;
        HFONT font = nullptr;             // the caller's, kept until Stop
        std::optional<Answer> seamAnswer; // pressed once the question has painted
    };

    CNotRespondingWindow() = default;
    CNotRespondingWindow(const CNotRespondingWindow&) = delete;
    CNotRespondingWindow& operator=(const CNotRespondingWindow&) = delete;
    ~CNotRespondingWindow() { Stop(); }

    // Starts the thread and waits until its window is made; `notify` gets `message` posted at each answer.
    bool Start(HWND notify, UINT message);
    // Ends the thread (it removes its hook and its window) and waits for it.
    void Stop();
    void Ask(const Question& question);
    void Withdraw();
    // The answer to question `id`, once.
    std::optional<Answer> TakeAnswer(uint32_t id);
    HWND Window() const { return m_window; }

    // A button's rectangle in the window's client coordinates of a window `size` large.
    static CRect ButtonRect(Answer answer, CSize size);

private:
    static DWORD WINAPI ThreadEntry(void* self);
    static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK KeyboardProcedure(int code, WPARAM message, LPARAM data);
    void Run();
    void Apply();
    void Press(Answer answer);
    bool FocusOurs() const;
    std::optional<Answer> OperatorAt(LPARAM point, bool down) const;
    void Paint();

    SlimLock m_lock;
    Question m_wanted;                                   // under m_lock
    bool m_wantShown = false;                            // under m_lock
    std::optional<std::pair<uint32_t, Answer>> m_answer; // under m_lock

    // The thread's own.
    Question m_shown;
    bool m_visible = false;
    HHOOK m_hook = nullptr;
    NotRespondingKeys m_keys;
    std::optional<Answer> m_pressed;

    HANDLE m_thread = nullptr, m_stop = nullptr, m_kick = nullptr, m_ready = nullptr;
    HWND m_window = nullptr;
    HWND m_notify = nullptr;
    UINT m_message = 0;
};
