#include "VpxMain/app/FileTransferLibrary.h"

#include "classlib/AfxResource.h"

namespace {

HMODULE g_library = nullptr;

using FtpInit = int(__cdecl*)(int, const char*);
using FtpDeinit = int(__cdecl*)(int);

} // namespace

int LoadFileTransferLibrary(const char* address) {
    if (g_library) return 0;
    // Loads the library from the program folder only, by full path, so that a copy planted in the user
    // folder (the current directory, which the controller writes through file transfer) is never run.
    CString folder = AfxGetModuleFolder();
    if (folder.IsEmpty()) return -1;
    g_library = LoadLibraryExW(folder + L"XQBCom.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!g_library) return -1;
    auto init = reinterpret_cast<FtpInit>(reinterpret_cast<void*>(GetProcAddress(g_library, "FTP_Init")));
    if (!init) return -1;
    return init(1, address ? address : "") != 0 ? 0 : -1;
}

int FreeFileTransferLibrary() {
    if (g_library) {
        if (auto deinit =
                reinterpret_cast<FtpDeinit>(reinterpret_cast<void*>(GetProcAddress(g_library, "FTP_Deinit"))))
            deinit(0);
        FreeLibrary(g_library);
        g_library = nullptr;
    }
    return 0;
}
