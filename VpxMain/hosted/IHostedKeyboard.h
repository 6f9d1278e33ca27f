// The software keyboard as a hosting window opens it for its program, modeless or in a modal run. The
// keyboard posts WM_PP_INPUT_RESULT with an InputResult to its owner when the operator ends it; the owner
// then closes it. Which keyboard that is, is registered at start-up, so that the hosting windows need nothing
// of the keyboard's own library.
#pragma once
#include "classlib/CWnd.h"

#include <functional>
#include <memory>
#include <string>

struct HostedKeyboardSetup {
    // Input attributes, input mode and option flag as the keyboard's set-up takes them.
    int attributes[3] = {1, 0, 0};
    int inputMode = 0;
    int option = 1;
    int layoutGroup = 1;
    int maxLength = 0; // 0 leaves the keyboard's own maximum
    std::u16string text;
    std::wstring faceName;
    HWND notifyWindow = nullptr;
    // Comes to the front once shown (BringToFront): for a program in front that waits in its send to us,
    // over which Windows may otherwise open the keyboard inactive, the physical keys still going to it.
    bool takeFront = false;
};

class IHostedKeyboard {
public:
    virtual ~IHostedKeyboard() = default;
    // Shows the keyboard modeless over `owner`: false when it cannot be made.
    virtual bool Open(CWnd* owner, const HostedKeyboardSetup& setup) = 0;
    // Runs the keyboard modally over `owner` until Close: the run's result, -1 when it cannot be made. The
    // owner may let go of this object during the run (its window destroyed): the caller holds it for the
    // call.
    virtual INT_PTR RunModal(CWnd* owner, const HostedKeyboardSetup& setup) = 0;
    // False again once Close was called, also while a modal run is still returning.
    virtual bool IsOpen() const = 0;
    // Destroys a modeless keyboard; ends a modal run with IDCANCEL.
    virtual void Close() = 0;
};

using HostedKeyboardMaker = std::function<std::unique_ptr<IHostedKeyboard>()>;
// An empty maker leaves the hosting windows without a keyboard (a request to open one is dropped).
void SetHostedKeyboardMaker(HostedKeyboardMaker maker);
std::unique_ptr<IHostedKeyboard> MakeHostedKeyboard();
