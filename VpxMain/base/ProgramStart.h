// Starting an outside program beside the pendant: the general area's hosted programs, the servers it feeds
// and the external programs all start theirs the same way, differing only in the window, the console title
// and what they keep of the process.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

// How the started program's first window shows: as the program asks, or hidden until it docks or shows it.
enum class ProgramWindow { AsStarted, Hidden };

struct StartedProgram {
    HANDLE process = nullptr; // the caller's to close
    DWORD processId = 0;
};

// Starts `path` as it stands (never searched for along the search path: callers hand an absolute path below
// the program folder) with `commandLine`, in a console of its own titled `consoleTitle` (nullptr: the
// program's path), inheriting no handle, in the pendant's current folder. The thread handle is closed at
// once. false when the program could not be started (`started` untouched).
bool StartProgram(const std::u16string& path, std::u16string_view commandLine, ProgramWindow window,
                  const wchar_t* consoleTitle, StartedProgram& started);
