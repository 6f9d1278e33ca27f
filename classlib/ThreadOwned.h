// One object per thread, made on the thread's first use and destroyed when the thread ends.
//
// Kept in the system's fiber-local storage, whose clean-up callback runs at the end of each thread, and not
// as a C++ thread_local with a destructor: with this tool chain such destructors run from the threads
// library's exit code, and CreateThread workers that ended holding window wrappers corrupted the process
// heap (measured: later heap calls faulted, one of them inside the window map's lock, which then hung the
// user-interface thread). Plain thread_local values without destructors are not affected.
//
// Without a storage slot (FlsAlloc or FlsSetValue failed: the process ran out of them) each thread still
// gets one object, held by a plain thread_local pointer and never destroyed; the failure is reported once
// on the debugger's channel and on the standard error. Without it, every call would make a new object and
// lose what the last one held.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdio>

extern "C" IMAGE_DOS_HEADER __ImageBase; // the module this code is linked into

template <typename T> class ThreadOwned {
public:
    ThreadOwned() : m_index(::FlsAlloc(&Destroy)) {
        if (m_index == FLS_OUT_OF_INDEXES) Report("FlsAlloc");
    }
    ThreadOwned(const ThreadOwned&) = delete;
    ThreadOwned& operator=(const ThreadOwned&) = delete;
    // In a library (the ladder control), the index is freed when the library is unloaded, which destroys
    // the objects of the threads that still hold one: the callback's code goes with the library, and a
    // thread ending later would call into memory no longer mapped. In a program the index lasts until
    // the process ends, when other threads may still be using their objects.
    ~ThreadOwned() {
        if (m_index != FLS_OUT_OF_INDEXES &&
            reinterpret_cast<HMODULE>(&__ImageBase) != ::GetModuleHandleW(nullptr))
            ::FlsFree(m_index);
    }

    // This thread's object, made on first use.
    T& Get() {
        if (T* object = Find()) return *object;
        auto* object = new T();
        if (m_index != FLS_OUT_OF_INDEXES && ::FlsSetValue(m_index, object)) return *object;
        if (m_index != FLS_OUT_OF_INDEXES) Report("FlsSetValue");
        t_unowned = object;
        return *object;
    }
    // This thread's object, or nullptr when the thread has not used it.
    T* Find() const {
        if (m_index != FLS_OUT_OF_INDEXES)
            if (void* object = ::FlsGetValue(m_index)) return static_cast<T*>(object);
        return t_unowned;
    }

private:
    static void WINAPI Destroy(void* object) { delete static_cast<T*>(object); }

    void Report(const char* call) {
        if (m_reported.exchange(true)) return;
        char line[160];
        std::snprintf(line, sizeof line,
                      "ThreadOwned: %s failed (error %lu); per-thread objects are not freed when their "
                      "thread ends\n",
                      call, ::GetLastError());
        ::OutputDebugStringA(line);
        std::fputs(line, stderr);
        std::fflush(stderr);
    }

    DWORD m_index;
    std::atomic<bool> m_reported{false};
    // A thread's object when it has no storage slot; one per object type, since every ThreadOwned of a
    // type is a single function-local static.
    static thread_local T* t_unowned;
};

template <typename T> thread_local T* ThreadOwned<T>::t_unowned = nullptr;
