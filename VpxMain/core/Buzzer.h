// The pendant's buzzer: the three beep switches of [Settings] in "VpxMain.ini".
#pragma once

// Double beep of a registered instruction, 20-fold alarm beep, 1-second error beep: each sounds only
// while its switch is 1.
void SetBeepSettings(int regInst, int alarm, int error);
void GetBeepSettings(int& regInst, int& alarm, int& error);
