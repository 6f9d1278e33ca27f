// A program on the class library that the modal-seam test starts with the environment of each case (the
// seam's switch or not, a queue variable of another process or a forged one, named objects planted under
// the names another program might look for). It queues its own answers, looks for one it did not queue
// and asks two message boxes, and prints what happened on one line:
//   own=<0|1> foreign=<0|1> box=<message box result> named=<0|1> ms=<milliseconds of the answered box>
// A box that the seam does not answer shows, and is closed as a user would (Cancel).
//
//   ModalSeamChild [forge-handle | forge-mapping]   forge: sets the queue variable of this process first
#include "classlib/Afx.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr wchar_t kQueueVariable[] = L"XQB_TEST_SEAM_QUEUE";

// A queue variable of this process that does not lead to a queue: a handle that is no mapping, or a
// mapping without the queue's header.
void Forge(const std::wstring& how) {
    unsigned long long handle = 0x7ff0;
    if (how == L"forge-mapping")
        handle = reinterpret_cast<uintptr_t>(
            ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 1 << 20, nullptr));
    wchar_t text[80];
    _snwprintf(text, 80, L"%lu:%llx:%llx", ::GetCurrentProcessId(), handle, 0x1234ull);
    ::SetEnvironmentVariableW(kQueueVariable, text);
}

bool NamedObjectsExist() {
    wchar_t name[64];
    _snwprintf(name, 64, L"Local\\XqbModalAnswers.%lu", ::GetCurrentProcessId());
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_READ, FALSE, name);
    _snwprintf(name, 64, L"Local\\XqbModalAnswersLock.%lu", ::GetCurrentProcessId());
    HANDLE lock = ::OpenMutexW(SYNCHRONIZE, FALSE, name);
    bool found = mapping || lock;
    if (mapping) ::CloseHandle(mapping);
    if (lock) ::CloseHandle(lock);
    return found;
}

// Answers Cancel, as the user would, to a box titled "Seam box" that shows.
LRESULT CALLBACK CloseUnansweredBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) { // the box's caption is set after its creation
        wchar_t title[16] = {};
        ::GetWindowTextW(reinterpret_cast<HWND>(wParam), title, 16);
        if (std::wstring(title) == L"Seam box")
            ::PostMessageW(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDCANCEL, 0);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 1) Forge(argv[1]);

    AfxAnswerNextModal(L"Seam check", IDYES);
    INT_PTR button = 0;
    bool own = AfxTakeModalAnswer(L"Seam check", &button) && button == IDYES;
    bool foreign = AfxTakeModalAnswer(L"Seam check (elsewhere)", &button);

    AfxAnswerNextModal(L"Seam box", IDOK);
    HHOOK closer = ::SetWindowsHookExW(WH_CBT, CloseUnansweredBox, nullptr, ::GetCurrentThreadId());
    auto start = std::chrono::steady_clock::now();
    int box =
        AfxMessageBoxOwned(nullptr, L"Is there no one in safety protected area?", L"Seam box", MB_OKCANCEL);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ::UnhookWindowsHookEx(closer);

    std::printf("own=%d foreign=%d box=%d named=%d ms=%lld\n", own, foreign, box, NamedObjectsExist(),
                static_cast<long long>(ms.count()));
    return 0;
}
