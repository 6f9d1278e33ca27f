// The pendant's test log, one switch for the whole program: when the environment names a log file
// (VPXMAIN_LINK_LOG, set only by the test scenarios), the layout window (LayoutTestLog.h), the main
// dialog's key-mode changes and the buzzer write one line per event there, each starting with the wall-clock
// time in seconds. Without it nothing is written.
#pragma once

bool LinkTestLogEnabled();
// printf-style; a line end is added.
void LinkTestLog(const char* format, ...);
