// The pendant's buzzer: the three beep switches of [Settings] in "VpxMain.ini", the system beep, and
// the bell thread that plays the patterns the controller orders with BELL_PAT_CMD. Plain functions
// over the program's link (ControllerLink.h).
#pragma once
#include <cstdint>

// Double beep of a registered instruction, 20-fold alarm beep, 1-second error beep: each sounds only
// while its switch is 1.
void SetBeepSettings(int regInst, int alarm, int error);
void GetBeepSettings(int& regInst, int& alarm, int& error);

// A beep at 10000 Hz: 1, or 0 when the key state is not initialised. A failing beep is ignored.
int PendantBeep(uint32_t milliseconds);

// Pattern 0 registered instruction, 2 alarm, 3 error, 4 repeat the short double beep about once a second
// until 5. A new pattern waits up to 550 ms for a repeating bell to end.
void PlayBellPattern(uint8_t pattern);
