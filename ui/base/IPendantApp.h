// What the screen's libraries ask of the pendant program: a few program-wide states and the end of the
// program. The application object registers itself at construction; without it (a test or a tool)
// PendantApp() is null and callers behave as if no key were held and nothing were locked.
#pragma once

class IPendantApp {
public:
    virtual int IsKeyHeld(int code) const = 0;
    virtual void SetKeyHeld(int code, int value) = 0;
    // Ends the program through the main dialog (a panel could not make its off-screen bitmap).
    virtual void ExitProgram() = 0;
    virtual void SetMessageLock(int value) = 0;
    virtual int GetMessageLock() const = 0;
    virtual void SetErrorDialogShown(int value) = 0;
    virtual int IsErrorDialogShown() const = 0;
    virtual void SetReducedMenu(int value) = 0;
    virtual int IsReducedMenu() const = 0;
    // Set while an interface-panel item is held with the mouse: the main dialog forwards every button
    // release to the panel, so a release anywhere ends the press.
    virtual void SetPanelPressed(int value) = 0;
    virtual int IsPanelPressed() const = 0;

protected:
    ~IPendantApp() = default;
};

void RegisterPendantApp(IPendantApp* app);
IPendantApp* PendantApp();
