// The question the pendant puts to the operator about a docked program that has not answered for long:
// "<program> does not respond." with the buttons Wait and End. It must take nothing from the program: on
// Windows the docked program shares the pendant's input queue, and moving the focus or the activation away
// from it would wait on its thread. So the prompt is a child of the layout window (it stays above the
// pendant screen, which a pop-up would not under every desktop), shown without activation, refusing the
// activation a click would bring, and it draws its two buttons itself (a button control takes the focus
// when clicked). Wait fills the left half of its lower half, End the right half.
//
// A button is pressed only as the operator presses it: at the press and at the release the system's own
// state of the left button and the cursor must agree with the message, which a click that another process
// posts leaves alone; no message of its own presses a button. A test queues its answer through the modal
// seam (ModalHook.h, the key SeamKey()), which is off unless the test started the program with it.
#pragma once
#include "classlib/CGdiObject.h"
#include "classlib/CWnd.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CNotRespondingPrompt : public CWnd {
public:
    enum class Answer { Wait, End };
    using Answered = std::function<void(Answer)>;
    // The seam's buttons for the answers.
    static constexpr INT_PTR kWaitButton = IDRETRY;
    static constexpr INT_PTR kEndButton = IDABORT;
    static const wchar_t* SeamKey() { return L"program does not respond"; }

    CNotRespondingPrompt() = default;
    ~CNotRespondingPrompt() override;

    // Shows the question for `program` centred over `area` (the layout window's client coordinates), on top
    // of the layout window's children, without taking the activation. `answered` is called once with the
    // operator's answer, and the prompt hides itself first. false when it could not be made.
    bool Show(HWND layout, const CRect& area, const std::u16string& program, Answered answered);
    void Hide();
    bool IsShown() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }
    // A button's rectangle in the prompt's client coordinates.
    CRect ButtonRect(Answer answer) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The button under the client point, when the system's button state and cursor show the operator there.
    std::optional<Answer> OperatorAt(LPARAM point, bool down) const;
    void Press(Answer answer);
    void Paint();

    Answered m_answered;
    std::optional<Answer> m_pressed;
    std::optional<INT_PTR> m_seamAnswer; // the test seam's queued answer
    std::unique_ptr<CFont> m_font;
};
