// Windows' limit of posted messages (PostedMessageLimit.h) on the queue of another process's window thread,
// for the window probe's fill-queue. The probe names the counts after that process (a mapping
// "WindowProbe.PostLimit.<pid>"), hooks the thread with PostLimitHook (Windows, and Wine, load this library
// into that process for it) and joins the counts itself with PostLimitJoin. At its first call in the
// window's process the hook applies the rule to that program's posts and pins the library, since the
// program's import table then leads here for as long as it runs; the probe turns the rule off (limit 0)
// before it ends.
#include <windows.h>

#include "tests/support/PostedMessageLimit.h"

#include <string>

namespace {

namespace limit = posted_message_limit;

limit::Counts* MapCounts(DWORD process) {
    const std::wstring name = L"WindowProbe.PostLimit." + std::to_wstring(process);
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, name.c_str());
    if (!mapping) return nullptr;
    // The view stays for the life of the process: the replaced post reads it.
    return static_cast<limit::Counts*>(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(limit::Counts)));
}

} // namespace

// The calling process's posts count too: true once its program's import table leads to the rule.
extern "C" __declspec(dllexport) BOOL PostLimitJoin(DWORD process) {
    limit::Counts* counts = MapCounts(process);
    return counts && limit::ApplyToModule(::GetModuleHandleW(nullptr), counts);
}

extern "C" __declspec(dllexport) LRESULT CALLBACK PostLimitHook(int code, WPARAM removal, LPARAM message) {
    static const bool joined = [] {
        HMODULE self = nullptr;
        ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                             reinterpret_cast<LPCWSTR>(&PostLimitHook), &self);
        if (!self || !PostLimitJoin(::GetCurrentProcessId())) return false;
        ::InterlockedExchange(&limit::g_counts->ready, 1);
        return true;
    }();
    if (!joined) return ::CallNextHookEx(nullptr, code, removal, message);
    return limit::CountTaken(code, removal, message);
}
