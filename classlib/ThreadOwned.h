// One object per thread, made on the thread's first use and destroyed when the thread ends.
//
// Kept in the system's fiber-local storage, whose clean-up callback runs at the end of each thread, and not
// as a C++ thread_local with a destructor: with this tool chain such destructors run from the threads
// library's exit code, and CreateThread workers that ended holding window wrappers corrupted the process
// heap (measured: later heap calls faulted, one of them inside the window map's lock, which then hung the
// user-interface thread). Plain thread_local values without destructors are not affected.
#pragma once
#include <windows.h>

template <typename T> class ThreadOwned {
public:
    ThreadOwned() : m_index(::FlsAlloc(&Destroy)) {}
    ThreadOwned(const ThreadOwned&) = delete;
    ThreadOwned& operator=(const ThreadOwned&) = delete;
    // The index stays allocated for the life of the process: freeing it would run the callback for
    // every thread at a time no thread chose.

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
