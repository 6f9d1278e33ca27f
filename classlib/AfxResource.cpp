/*
 * Keeps one process-wide module handle for resource loading, falling back to the program's own
 * module while none is set, and finds the folder of a module's file.
 */
#include "classlib/AfxResource.h"

namespace {
HINSTANCE g_resources = nullptr;
}

HINSTANCE AfxGetResourceHandle() { return g_resources ? g_resources : GetModuleHandleW(nullptr); }
void AfxSetResourceHandle(HINSTANCE module) { g_resources = module; }
HINSTANCE AfxGetInstanceHandle() { return GetModuleHandleW(nullptr); }

CString AfxGetModuleFolder(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A length equal to the buffer size means the path was cut off, so the buffer doubles and
        // the call repeats.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? CString() : CString(path.substr(0, slash + 1));
}
