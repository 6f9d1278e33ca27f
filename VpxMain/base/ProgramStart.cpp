#include "VpxMain/base/ProgramStart.h"

#include "shared/Foreground.h"

bool StartProgram(const std::u16string& path, std::u16string_view commandLine, ProgramWindow window,
                  const wchar_t* consoleTitle, StartedProgram& started) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (window == ProgramWindow::Hidden) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    }
    // CreateProcessW may write into the command line and takes the title as non-const: both are copies.
    std::wstring title = consoleTitle ? consoleTitle : L"";
    if (consoleTitle) startup.lpTitle = title.data();
    std::wstring line(commandLine.begin(), commandLine.end());
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(reinterpret_cast<const wchar_t*>(path.c_str()), line.data(), nullptr, nullptr,
                          FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &process))
        return false;
    ::CloseHandle(process.hThread);
    // Its first window may take the front, also after the operator's input reached the pendant.
    LetProcessTakeFront(process.dwProcessId);
    started.process = process.hProcess;
    started.processId = process.dwProcessId;
    return true;
}
