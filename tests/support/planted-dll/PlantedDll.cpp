// A library that tells when it is loaded: on process attach it creates the file named by the
// environment value VPX_TEST_LOAD_MARKER. Tests copy it under a DLL name the program loads, to see which
// copy the program takes.
#include <windows.h>

extern "C" {
__declspec(dllexport) int __cdecl FTP_Init(int, const char*) { return 1; }
__declspec(dllexport) int __cdecl FTP_Deinit(int) { return 1; }
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        wchar_t path[MAX_PATH];
        DWORD n = GetEnvironmentVariableW(L"VPX_TEST_LOAD_MARKER", path, MAX_PATH);
        if (n > 0 && n < MAX_PATH) {
            HANDLE f = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
        }
    }
    return TRUE;
}
