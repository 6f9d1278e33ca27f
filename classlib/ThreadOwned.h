// One object per thread, made on the thread's first use and destroyed when the thread ends.
//
// Kept in the system's fiber-local storage, whose clean-up callback runs at the end of each thread, and not
// as a C++ thread_local with a destructor: with this tool chain such destructors run from the threads
// library's exit code, and CreateThread workers that ended holding window wrappers corrupted the process
// heap (measured: later heap calls faulted, one of them inside the window map's lock, which then hung the
// user-interface thread). Plain thread_local values without destructors are not affected.
#pragma once
#include <windows.h>

extern "C" IMAGE_DOS_HEADER __ImageBase; // the module this code is linked into

template <typename T> class ThreadOwned {
public:
    ThreadOwned() : m_index(::FlsAlloc(&Destroy)) {}
    ThreadOwned(const ThreadOwned&) = delete;
    ThreadOwned& operator=(const ThreadOwned&) = delete;
    // In a library (the ladder control), the index is freed when the library is unloaded, which destroys
    // the objects of the threads that still hold one: the callback's code goes with the library, and a
    // thread ending later would call into memory no longer mapped. In a program the index lasts until
    // the process ends, when other threads may still be using their objects.
    ~ThreadOwned() {
        if (reinterpret_cast<HMODULE>(&__ImageBase) != ::GetModuleHandleW(nullptr)) ::FlsFree(m_index);
    }

    // This thread's object, made on first use.
    T& Get() {
        if (T* object = Find()) return *object;
        auto* object = new T();
        ::FlsSetValue(m_index, object);
        return *object;
    }
    // This thread's object, or nullptr when the thread has not used it.
    T* Find() const { return static_cast<T*>(::FlsGetValue(m_index)); }

private:
    static void WINAPI Destroy(void* object) { delete static_cast<T*>(object); }

    DWORD m_index;
};
