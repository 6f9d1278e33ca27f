// The pendant's 1 ms timer resolution, which the link's 10 and 20 ms waits need (at the default 15.6 ms
// tick a key slot stretches to about 31 ms). The pendant is put behind external programs on purpose, and
// Windows treats a process whose windows are minimized or covered as one whose work can wait: since
// Windows 11 it no longer gives it the resolution it asked for, and on battery it runs it at low quality
// of service (slow clocks, efficiency cores). The pendant opts out of both.
#pragma once
#include <windows.h>

// timeBeginPeriod(1), and the opt-outs where the system has them: SetProcessInformation is looked up at
// run time, so that systems before Windows 8 and Wine, which lack it or refuse the class, go on without it.
void BeginTimerResolution();
// timeEndPeriod(1), after BeginTimerResolution.
void EndTimerResolution();

// The SetProcessInformation the opt-out calls: a test records the call through it; nullptr puts the
// system's back (none where kernel32 lacks it). Returns the one in force before.
using SetProcessInformationCall = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);
SetProcessInformationCall SetProcessInformationSeam(SetProcessInformationCall call);
