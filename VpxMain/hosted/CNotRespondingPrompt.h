// The question the pendant puts to the operator about a docked program that has not answered for long:
// "<program> does not respond." with the buttons Wait and End, in the operator's language. It must take
// nothing from the program and stay in the operator's reach while the program's input stands in front of
// the screen thread's: it is shown by CNotRespondingWindow, a window of a thread of its own, and answered
// by a touch on it or by the keys NotRespondingKeys names. This object is the screen thread's side: it
// never waits on that thread, and it calls the answer on the screen thread.
//
// A button is pressed only as the operator presses it: at the press and at the release the system's own
// state of the left button and the cursor must agree with the message, which a click that another process
// posts leaves alone; a key counts as the system's keyboard input reports it, which no posted message
// reaches. A test queues its answer through the modal seam (ModalHook.h, the key SeamKey()), which is off
// unless the test started the program with it.
#pragma once
#include "VpxMain/hosted/CNotRespondingWindow.h"
#include "classlib/CGdiObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CNotRespondingPrompt {
public:
    using Answer = NotRespondingAnswer;
    using Answered = std::function<void(Answer)>;
    // The seam's buttons for the answers.
    static constexpr INT_PTR kWaitButton = IDRETRY;
    static constexpr INT_PTR kEndButton = IDABORT;
    static const wchar_t* SeamKey() { return L"program does not respond"; }

    CNotRespondingPrompt() = default;
    CNotRespondingPrompt(const CNotRespondingPrompt&) = delete;
    CNotRespondingPrompt& operator=(const CNotRespondingPrompt&) = delete;
    ~CNotRespondingPrompt();

    // Shows the question for `program` centred over `area` (the layout window's client coordinates), above
    // the pendant's windows, without taking the activation; called again while shown, moves it there and
    // keeps the answer pending. `answered` is called once with the operator's answer, on this thread, after
    // the prompt hid itself. false when it could not be made.
    bool Show(HWND layout, const CRect& area, const std::u16string& program, Answered answered);
    // Withdraws the question: an answer not yet told is dropped.
    void Hide();
    bool IsShown() const { return m_shown; }
    // A button's rectangle in the prompt window's client coordinates.
    CRect ButtonRect(Answer answer) const;
    // The prompt's window (a window of its own thread), once shown.
    HWND Window() const { return m_window.Window(); }

private:
    static LRESULT CALLBACK NotifyProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool Start();
    void OnAnswer();

    CNotRespondingWindow m_window;
    HWND m_notify = nullptr; // the screen thread's message-only window that hears of answers
    Answered m_answered;
    bool m_shown = false;
    uint32_t m_question = 0;
    std::unique_ptr<CFont> m_font;
};
