// Windows' limit of posted messages, applied under Wine, which has none. Windows refuses a post to a
// thread whose queue holds 10,000 posted messages ("There is a limit of 10,000 posted messages per message
// queue", PostMessage; the post fails with ERROR_NOT_ENOUGH_QUOTA), and the posts of every program count.
// Measured under Wine 8: 30,000 posts to a window of a thread that took none were all taken, also with
// USERPostMessageLimit set to 4000.
//
// The rule keeps the count of one thread's queue: a process that applies it has its module's PostMessageW
// replaced in the import table, so that its posts to that thread count and are refused at the limit, and
// a message hook on that thread counts what the thread takes. The counts may lie in memory that several
// processes share: each process that applies the rule counts its posts there. Only messages of the
// WM_USER range and above count, at both ends: the system gives a thread most messages below it (timers,
// paint, input) without a post.
#pragma once
#include <windows.h>

#include <cstdint>

namespace posted_message_limit {

struct Counts {
    volatile LONG64 posted; // posts taken by the queue, or on their way into it
    volatile LONG64 taken;  // of those, the messages the thread took
    volatile LONG64 most;   // the most messages the queue held
    // Posts refused: of the process that owns the thread, and of all others.
    volatile LONG64 refusedOwn;
    volatile LONG64 refusedOthers;
    volatile LONG limit; // 0: the rule is off, every post goes through
    volatile LONG thread;
    volatile LONG process; // of the thread
    volatile LONG ready;   // the hook applied the rule in the thread's process
    // The queue as another program keeps it full without a gap: every post of the thread's own process is
    // refused, whatever the thread took meanwhile.
    volatile LONG gapless;
};

inline Counts* g_counts = nullptr;
inline BOOL(WINAPI* g_post)(HWND, UINT, WPARAM, LPARAM) = nullptr;

inline bool Counted(UINT message) { return message >= WM_USER && message <= 0xFFFF; }

inline BOOL WINAPI LimitedPost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Counts* c = g_counts;
    const DWORD thread = hwnd ? ::GetWindowThreadProcessId(hwnd, nullptr) : ::GetCurrentThreadId();
    if (!c || c->limit <= 0 || !Counted(message) || thread != static_cast<DWORD>(c->thread))
        return g_post(hwnd, message, wParam, lParam);
    const bool own = ::GetCurrentProcessId() == static_cast<DWORD>(c->process);
    const LONG64 held = ::InterlockedIncrement64(&c->posted) - c->taken;
    if (held > c->limit || (own && c->gapless)) {
        ::InterlockedDecrement64(&c->posted);
        ::InterlockedIncrement64(own ? &c->refusedOwn : &c->refusedOthers);
        ::SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
    }
    for (LONG64 most = c->most; held > most; most = c->most)
        if (::InterlockedCompareExchange64(&c->most, held, most) == most) break;
    if (g_post(hwnd, message, wParam, lParam)) return TRUE;
    ::InterlockedDecrement64(&c->posted);
    return FALSE;
}

// The WH_GETMESSAGE hook of the counted thread.
inline LRESULT CALLBACK CountTaken(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && g_counts && Counted(msg->message))
        ::InterlockedIncrement64(&g_counts->taken);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Replaces the module's import of PostMessageW with the limited one, counting into `counts`.
inline bool ApplyToModule(HMODULE module, Counts* counts) {
    auto* real = reinterpret_cast<decltype(g_post)>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "PostMessageW"));
    if (!real || !module) return false;
    g_post = real;
    g_counts = counts;
    auto* base = reinterpret_cast<uint8_t*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    bool replaced = false;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         imports.VirtualAddress && d->Name; ++d) {
        for (auto* t = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk); t->u1.Function; ++t) {
            if (t->u1.Function != reinterpret_cast<ULONG_PTR>(real)) continue;
            DWORD old = 0;
            if (!::VirtualProtect(&t->u1.Function, sizeof t->u1.Function, PAGE_READWRITE, &old)) return false;
            t->u1.Function = reinterpret_cast<ULONG_PTR>(&LimitedPost);
            ::VirtualProtect(&t->u1.Function, sizeof t->u1.Function, old, &old);
            replaced = true;
        }
    }
    return replaced;
}

// Messages the queue holds by the counts.
inline LONG64 Held(const Counts& c) { return c.posted - c.taken; }

} // namespace posted_message_limit
