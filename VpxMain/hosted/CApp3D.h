// The hosting window of the 3D view in a general-area slot. The server runs already (the 3D data link
// started it): the slot only docks its window, and closing the slot only undocks it again.
#pragma once
#include "VpxMain/hosted/CAppCustom.h"

class CApp3D : public CAppCustom {
public:
    using CAppCustom::CAppCustom;

    // Takes in the running server's window; 0 also without a server.
    int StartApp() override;
    void ShowApp(int show) override;
    void UndockProgram() override;
    // The server is never closed from a slot.
    void CloseProgram() override { UndockProgram(); }
};
