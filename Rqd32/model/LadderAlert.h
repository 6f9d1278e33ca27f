// The control's one alert: every message of the ladder core is shown through it, modally, in the manner of
// a message box. Only one alert can be open in the module at a time.
#pragma once

#include <string_view>

class ILadderHost;

// Shows the alert and returns the button pressed. When it ended by itself the keyboard focus goes back to
// the control. An alert asked for while another is open is answered with Cancel (2) at once: a nested
// modal loop could otherwise leave the first one waiting on a window that is gone. Without a host the
// answer is Cancel as well, so that no question is taken as agreed.
int ShowAlertMessage(ILadderHost* host, std::u16string_view text, int style);

// Ends an open alert with Cancel; the focus is not moved afterwards.
void CloseAlert();

bool IsAlertOpen();
