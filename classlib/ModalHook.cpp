#include "classlib/ModalHook.h"

#include "classlib/CWinApp.h"
#include "classlib/SlimLock.h"

#include <ntsecapi.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <map>
#include <mutex>
#include <utility>

namespace {

// The queue is shared by the program and every DLL built on the class library (each links its own copy of
// this file), because an answer that a test queues in the program must reach a dialog that a DLL (an
// in-process control) runs. It is an unnamed mapping with an unnamed mutex, so that no other process can
// open it by name to answer a question for the operator, supply a path or hold the lock: the first module
// that uses the seam creates both and leaves the handles, its process id and a random cookie in a variable
// of this process's environment (process-local; a started program inherits it with the wrong process id);
// later modules map the queue through it once the mapping's header repeats the process id and the cookie.
constexpr wchar_t kQueueVariable[] = L"XQB_TEST_SEAM_QUEUE";
constexpr uint32_t kQueueMagic = 0x51424D41; // "AMBQ"
// A lock held longer than this (a hung thread of the test) leaves the answer absent: the dialog shows.
constexpr DWORD kLockWaitMs = 3000;
constexpr int kMaxAnswers = 64;
constexpr int kKeyChars = 64;
constexpr int kAnsweredTextChars = 256;
struct AnswerSlot {
    wchar_t key[kKeyChars];
    INT_PTR button;
    wchar_t path[MAX_PATH];   // file dialogs
    uint64_t inspector;       // 0, or the number of an inspector kept by the module that queued the answer
    uint64_t inspectorWindow; // that module's window that runs it, for a dialog of another module
};
struct AnswerQueue {
    uint32_t magic;
    uint32_t processId;
    uint64_t cookie;
    uint64_t lock; // the mutex's handle in this process
    uint32_t count;
    AnswerSlot slots[kMaxAnswers];
    wchar_t answeredText[kAnsweredTextChars]; // of the last message box answered from the queue
};

bool SeamOn() {
    static const bool on = [] {
        wchar_t value[4] = {};
        DWORD n = ::GetEnvironmentVariableW(kAfxTestSeamSwitch, value, 4);
        return n == 1 && value[0] == L'1';
    }();
    return on;
}

uint64_t RandomCookie() {
    uint64_t cookie = 0;
    while (cookie == 0)
        if (!RtlGenRandom(&cookie, sizeof cookie)) return 0;
    return cookie;
}

class SharedAnswers {
public:
    SharedAnswers() {
        wchar_t text[80] = {};
        DWORD n = ::GetEnvironmentVariableW(kQueueVariable, text, 80);
        unsigned long processId = 0;
        unsigned long long mapping = 0, cookie = 0;
        bool joined = n > 0 && n < 80 &&
                      swscanf(text, L"%lu:%llx:%llx", &processId, &mapping, &cookie) == 3 &&
                      processId == ::GetCurrentProcessId();
        // A variable of this process that does not lead to a genuine queue leaves the seam off.
        if (joined)
            Join(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(mapping)), cookie);
        else
            Create();
    }
    // The view and the handles stay until the process ends: another module may still use the queue.

    template <class F> void With(F f) {
        if (!m_queue) return;
        DWORD wait = ::WaitForSingleObject(m_lock, kLockWaitMs);
        if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) return;
        if (m_queue->count > kMaxAnswers) m_queue->count = 0;
        f(*m_queue);
        ::ReleaseMutex(m_lock);
    }

private:
    void Join(HANDLE mapping, uint64_t cookie) {
        // MapViewOfFile fails for a handle that is no mapping of this size.
        auto* queue =
            static_cast<AnswerQueue*>(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(AnswerQueue)));
        if (!queue) return;
        if (queue->magic != kQueueMagic || queue->processId != ::GetCurrentProcessId() || cookie == 0 ||
            queue->cookie != cookie) {
            ::UnmapViewOfFile(queue);
            return;
        }
        m_queue = queue;
        m_lock = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(queue->lock));
    }

    void Create() {
        uint64_t cookie = RandomCookie();
        if (cookie == 0) return;
        HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                              sizeof(AnswerQueue), nullptr);
        HANDLE lock = ::CreateMutexW(nullptr, FALSE, nullptr);
        auto* queue = mapping ? static_cast<AnswerQueue*>(
                                    ::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(AnswerQueue)))
                              : nullptr;
        if (!queue || !lock) {
            if (queue) ::UnmapViewOfFile(queue);
            if (mapping) ::CloseHandle(mapping);
            if (lock) ::CloseHandle(lock);
            return;
        }
        queue->magic = kQueueMagic;
        queue->processId = ::GetCurrentProcessId();
        queue->cookie = cookie;
        queue->lock = reinterpret_cast<uintptr_t>(lock);
        wchar_t text[80];
        _snwprintf(text, 80, L"%lu:%llx:%llx", ::GetCurrentProcessId(),
                   static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(mapping)),
                   static_cast<unsigned long long>(cookie));
        text[79] = 0;
        if (!::SetEnvironmentVariableW(kQueueVariable, text)) return;
        m_queue = queue;
        m_lock = lock;
    }

    HANDLE m_lock = nullptr;
    AnswerQueue* m_queue = nullptr;
};

SharedAnswers& Answers() {
    static SharedAnswers answers;
    return answers;
}

} // namespace

std::wstring AfxModalKey(UINT templateId) { return L"#" + std::to_wstring(templateId); }

namespace {

// Inspectors are code of the module that queued them, so they stay in that module, under a number. The
// shared slot holds the number and the handle of that module's message-only window; a dialog of another
// module sends the window the number, and the module runs its own inspector. No address is ever taken
// from the shared queue.
SlimLock g_inspectorLock;
std::map<uint64_t, std::function<void(HWND)>>& Inspectors() {
    static std::map<uint64_t, std::function<void(HWND)>> inspectors;
    return inspectors;
}
HWND g_inspectorWindow = nullptr;

bool IsWindowOfThisProcess(HWND hwnd) {
    DWORD processId = 0;
    return hwnd && ::GetWindowThreadProcessId(hwnd, &processId) != 0 && processId == ::GetCurrentProcessId();
}

std::function<void(HWND)> TakeInspector(uint64_t inspector) {
    std::lock_guard lock(g_inspectorLock);
    auto it = Inspectors().find(inspector);
    if (it == Inspectors().end()) return nullptr;
    std::function<void(HWND)> inspect = std::move(it->second);
    Inspectors().erase(it);
    return inspect;
}

UINT InspectMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"XqbModalInspect");
    return message;
}

LRESULT CALLBACK InspectorWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != 0 && message == InspectMessage()) {
        // Only a dialog of this process is handed to an inspector, whoever sent the number.
        HWND dialog = reinterpret_cast<HWND>(lParam);
        if (IsWindowOfThisProcess(dialog))
            if (auto inspect = TakeInspector(wParam)) inspect(dialog);
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// This module's inspector window, created on the calling thread when there is none (its thread ended).
HWND InspectorWindow() {
    std::lock_guard lock(g_inspectorLock);
    if (IsWindowOfThisProcess(g_inspectorWindow)) return g_inspectorWindow;
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<const wchar_t*>(&InspectorWindowProc), &module);
    static const std::wstring className = [module] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = InspectorWindowProc;
        wc.hInstance = module;
        wc.lpszClassName = L"XqbModalInspector";
        ::RegisterClassW(&wc);
        return std::wstring(wc.lpszClassName);
    }();
    g_inspectorWindow =
        ::CreateWindowExW(0, className.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
    return g_inspectorWindow;
}

void Queue(const std::wstring& key, INT_PTR button, const std::wstring& path,
           std::function<void(HWND)> inspect) {
    if (!SeamOn()) {
        static bool told = false;
        if (!told) std::fputws(L"modal answers are ignored: the test seam is off\n", stderr);
        told = true;
        return;
    }
    if (key.size() >= kKeyChars || path.size() >= MAX_PATH) return;
    uint64_t inspector = 0;
    HWND window = nullptr;
    if (inspect) {
        window = InspectorWindow();
        if (!window) return;
        static uint64_t next = 0;
        std::lock_guard lock(g_inspectorLock);
        inspector = ++next;
        Inspectors()[inspector] = std::move(inspect);
    }
    Answers().With([&](AnswerQueue& q) {
        if (q.count >= kMaxAnswers) return;
        AnswerSlot& slot = q.slots[q.count++];
        wcsncpy(slot.key, key.c_str(), kKeyChars);
        slot.key[kKeyChars - 1] = 0;
        slot.button = button;
        wcsncpy(slot.path, path.c_str(), MAX_PATH);
        slot.path[MAX_PATH - 1] = 0;
        slot.inspector = inspector;
        slot.inspectorWindow = reinterpret_cast<uintptr_t>(window);
    });
}

} // namespace

std::wstring AfxFileDialogKey() { return L"<file dialog>"; }

void AfxAnswerNextModal(const std::wstring& key, INT_PTR button) { Queue(key, button, {}, nullptr); }

void AfxAnswerNextModal(const std::wstring& key, INT_PTR button, std::function<void(HWND)> inspect) {
    Queue(key, button, {}, std::move(inspect));
}

void AfxAnswerNextFileDialog(const std::wstring& path) {
    Queue(AfxFileDialogKey(), path.empty() ? IDCANCEL : IDOK, path, nullptr);
}

bool AfxTakeModalAnswer(const std::wstring& key, AfxModalAnswer* answer) {
    answer->inspect = nullptr;
    if (!SeamOn()) return false;
    bool found = false;
    uint64_t inspector = 0, window = 0;
    Answers().With([&](AnswerQueue& q) {
        for (uint32_t i = 0; i < q.count; ++i) {
            q.slots[i].key[kKeyChars - 1] = 0;
            if (key != q.slots[i].key) continue;
            q.slots[i].path[MAX_PATH - 1] = 0;
            answer->button = q.slots[i].button;
            answer->path = q.slots[i].path;
            inspector = q.slots[i].inspector;
            window = q.slots[i].inspectorWindow;
            for (uint32_t k = i + 1; k < q.count; ++k) q.slots[k - 1] = q.slots[k];
            --q.count;
            found = true;
            return;
        }
    });
    if (!found || !inspector) return found;
    HWND inspectorWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
    bool ours;
    {
        std::lock_guard lock(g_inspectorLock);
        ours = inspectorWindow == g_inspectorWindow;
    }
    if (ours)
        answer->inspect = TakeInspector(inspector);
    else if (IsWindowOfThisProcess(inspectorWindow))
        answer->inspect = [inspectorWindow, inspector](HWND dialog) {
            ::SendMessageW(inspectorWindow, InspectMessage(), static_cast<WPARAM>(inspector),
                           reinterpret_cast<LPARAM>(dialog));
        };
    return true;
}

bool AfxTakeModalAnswer(const std::wstring& key, INT_PTR* button) {
    AfxModalAnswer answer;
    if (!AfxTakeModalAnswer(key, &answer)) return false;
    *button = answer.button;
    return true;
}

void AfxClearModalAnswers() {
    if (!SeamOn()) return;
    Answers().With([](AnswerQueue& q) { q.count = 0; });
    std::lock_guard lock(g_inspectorLock);
    Inspectors().clear();
}

std::wstring AfxLastAnsweredMessageText() {
    std::wstring text;
    if (!SeamOn()) return text;
    Answers().With([&](AnswerQueue& q) {
        q.answeredText[kAnsweredTextChars - 1] = 0;
        text = q.answeredText;
    });
    return text;
}

int AfxMessageBoxOwned(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
    CWinApp* app = AfxGetApp();
    if (!caption) caption = app ? app->m_pszAppName : L"";
    INT_PTR answer = 0;
    if (AfxTakeModalAnswer(caption, &answer)) {
        Answers().With([&](AnswerQueue& q) {
            wcsncpy(q.answeredText, text ? text : L"", kAnsweredTextChars);
            q.answeredText[kAnsweredTextChars - 1] = 0;
        });
        return static_cast<int>(answer);
    }
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main ? main->m_hWnd : nullptr;
    }
    return ::MessageBoxW(owner, text ? text : L"", caption, type);
}

int AfxMessageBox(const wchar_t* text, UINT type) { return AfxMessageBoxOwned(nullptr, text, nullptr, type); }
