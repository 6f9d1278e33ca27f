// The launcher's diagnostic lines for the integrator: what went wrong between the launcher and a program
// it started, written to the system's debug output (a debugger, or a viewer of debug output, shows them).
// A test reads them through the sink.
#pragma once

// One line, formatted as by swprintf (a line end is added).
void TraceLauncher(const wchar_t* format, ...);

// Where the lines go besides the debug output; nullptr: nowhere else.
using LauncherTraceSink = void (*)(const wchar_t* line);
void SetLauncherTraceSinkForTest(LauncherTraceSink sink);
