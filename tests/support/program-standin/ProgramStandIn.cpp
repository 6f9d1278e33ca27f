// Stands in for the programs the launcher starts (the main program, the upgrade tool, the upgrade
// programs; a test copies it under their names). It logs its command line, sends the WM_COPYDATA of a
// script to the window that /H names and logs every WM_COPYDATA that comes back.
//
//   VPX_STANDIN_LOG     file the lines are appended to: "command-line <text>", "answer <code>", "end"
//   VPX_STANDIN_SCRIPT  file of steps, one a line:
//       send <code> window              4 bytes: the stand-in's own window
//       send <code> window-of <hwnd>    4 bytes: another window
//       send <code> request <n> <lang>  8 bytes: request code and language
//       send <code> bytes <count>       count zero bytes (0: no data)
//       wait <ms>                       keeps answering messages meanwhile
//       exit <code>                     ends the program at once with the exit code, logging "exit <code>"
//       crash                           ends it with an access violation, logging "crash" first
#include "tests/support/MessagePump.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::wstring Environment(const wchar_t* name) {
    wchar_t value[1024] = {};
    DWORD n = GetEnvironmentVariableW(name, value, 1024);
    return n > 0 && n < 1024 ? value : L"";
}

void Log(const std::string& line) {
    std::wstring path = Environment(L"VPX_STANDIN_LOG");
    if (path.empty()) return;
    FILE* f = _wfopen(path.c_str(), L"ab");
    if (!f) return;
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
}

std::string Utf8(const wchar_t* text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, s.data(), n, nullptr, nullptr);
    return s;
}

LRESULT CALLBACK StandInProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        auto* data = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        Log("answer " + std::to_string(static_cast<unsigned long long>(data->dwData)));
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The number after " /H " in the command line (0: none).
HWND LauncherOf(const wchar_t* commandLine) {
    const wchar_t* at = std::wcsstr(commandLine, L"/H ");
    return at ? reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(at + 3, nullptr, 10))) : nullptr;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, wchar_t*, int) {
    const wchar_t* commandLine = GetCommandLineW();
    Log("command-line " + Utf8(commandLine));
    WNDCLASSW wc{};
    wc.lpfnWndProc = StandInProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"VpxProgramStandIn";
    RegisterClassW(&wc);
    HWND own = CreateWindowW(wc.lpszClassName, L"Program stand-in", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                             nullptr, instance, nullptr);
    HWND launcher = LauncherOf(commandLine);

    std::ifstream script(Utf8(Environment(L"VPX_STANDIN_SCRIPT").c_str()));
    std::string line;
    while (std::getline(script, line)) {
        std::istringstream words(line);
        std::string step, kind;
        words >> step;
        if (step == "wait") {
            DWORD ms = 0;
            words >> ms;
            PumpPlainFor(ms); // the script's own pause: the program stays up and answers meanwhile
            continue;
        }
        if (step == "exit") {
            unsigned code = 0;
            words >> code;
            Log("exit " + std::to_string(code));
            ExitProcess(code);
        }
        if (step == "crash") {
            Log("crash");
            *static_cast<volatile int*>(nullptr) = 0;
        }
        if (step != "send") continue;
        unsigned long long code = 0;
        words >> code >> kind;
        std::vector<uint8_t> data;
        if (kind == "window" || kind == "window-of") {
            unsigned long long value = reinterpret_cast<uintptr_t>(own);
            if (kind == "window-of") words >> value;
            auto handle = static_cast<uint32_t>(value);
            data.assign(reinterpret_cast<uint8_t*>(&handle), reinterpret_cast<uint8_t*>(&handle) + 4);
        } else if (kind == "request") {
            int32_t pair[2] = {};
            words >> pair[0] >> pair[1];
            data.assign(reinterpret_cast<uint8_t*>(pair), reinterpret_cast<uint8_t*>(pair) + 8);
        } else if (kind == "bytes") {
            size_t count = 0;
            words >> count;
            data.assign(count, 0);
        }
        COPYDATASTRUCT copy{static_cast<ULONG_PTR>(code), static_cast<DWORD>(data.size()),
                            data.empty() ? nullptr : data.data()};
        DWORD_PTR result = 0;
        SendMessageTimeoutW(launcher, WM_COPYDATA, reinterpret_cast<WPARAM>(own),
                            reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG, 5000, &result);
    }
    Log("end");
    DestroyWindow(own);
    return 0;
}
