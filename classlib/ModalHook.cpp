#include "classlib/ModalHook.h"

#include "classlib/CWinApp.h"

#include <cstdint>
#include <cwchar>
#include <map>
#include <mutex>
#include <utility>

namespace {

// The queue lives in a file mapping named after the process, not in this module's memory: the program and
// every DLL built on the class library link their own copy of it, and an answer that a test queues in the
// program must reach a dialog that a DLL (an in-process control) runs.
constexpr int kMaxAnswers = 64;
constexpr int kKeyChars = 64;
struct AnswerSlot {
    wchar_t key[kKeyChars];
    INT_PTR button;
    wchar_t path[MAX_PATH]; // file dialogs
    uint64_t inspector;     // 0, or an inspector of the module that queued the answer
    uint64_t runner;        // that module's RunInspector, for a dialog of another module
};
struct AnswerQueue {
    uint32_t count;
    AnswerSlot slots[kMaxAnswers];
};

class SharedAnswers {
public:
    SharedAnswers() {
        wchar_t name[64];
        DWORD pid = GetCurrentProcessId();
        _snwprintf(name, 64, L"Local\\XqbModalAnswers.%lu", pid);
        m_mapping =
            CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(AnswerQueue), name);
        if (m_mapping)
            m_queue = static_cast<AnswerQueue*>(
                MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, sizeof(AnswerQueue)));
        _snwprintf(name, 64, L"Local\\XqbModalAnswersLock.%lu", pid);
        m_lock = CreateMutexW(nullptr, FALSE, name);
    }
    // The view and the handles stay until the process ends: another module may still use the queue.

    template <class F> void With(F f) {
        if (!m_queue || !m_lock) return;
        WaitForSingleObject(m_lock, INFINITE);
        if (m_queue->count > kMaxAnswers) m_queue->count = 0;
        f(*m_queue);
        ReleaseMutex(m_lock);
    }

private:
    HANDLE m_mapping = nullptr;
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

// Inspectors are code of the module that queued them, so they stay in that module: the shared slot holds
// only a number and the address of that module's runner, through which a dialog of another module (the
// in-process control a test drives) calls it; every module lives in the one address space.
std::mutex g_inspectorLock;
std::map<uint64_t, std::function<void(HWND)>>& Inspectors() {
    static std::map<uint64_t, std::function<void(HWND)>> inspectors;
    return inspectors;
}
uint64_t ModuleTag() {
    static const char here = 0;
    return reinterpret_cast<uintptr_t>(&here) & ~uint64_t{0xFFFF};
}

std::function<void(HWND)> TakeInspector(uint64_t inspector) {
    std::lock_guard lock(g_inspectorLock);
    auto it = Inspectors().find(inspector);
    if (it == Inspectors().end()) return nullptr;
    std::function<void(HWND)> inspect = std::move(it->second);
    Inspectors().erase(it);
    return inspect;
}

void RunInspector(uint64_t inspector, HWND dialog) {
    if (auto inspect = TakeInspector(inspector)) inspect(dialog);
}
using InspectorRunner = void (*)(uint64_t, HWND);

void Queue(const std::wstring& key, INT_PTR button, const std::wstring& path,
           std::function<void(HWND)> inspect) {
    if (key.size() >= kKeyChars || path.size() >= MAX_PATH) return;
    uint64_t inspector = 0;
    if (inspect) {
        static uint64_t next = 0;
        std::lock_guard lock(g_inspectorLock);
        inspector = ModuleTag() | (++next & 0xFFFF);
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
        slot.runner = inspector ? reinterpret_cast<uintptr_t>(&RunInspector) : 0;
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
    bool found = false;
    uint64_t inspector = 0, runner = 0;
    Answers().With([&](AnswerQueue& q) {
        for (uint32_t i = 0; i < q.count; ++i) {
            if (key != q.slots[i].key) continue;
            q.slots[i].path[MAX_PATH - 1] = 0;
            answer->button = q.slots[i].button;
            answer->path = q.slots[i].path;
            inspector = q.slots[i].inspector;
            runner = q.slots[i].runner;
            for (uint32_t k = i + 1; k < q.count; ++k) q.slots[k - 1] = q.slots[k];
            --q.count;
            found = true;
            return;
        }
    });
    answer->inspect = nullptr;
    if (found && inspector) {
        if ((inspector & ~uint64_t{0xFFFF}) == ModuleTag())
            answer->inspect = TakeInspector(inspector);
        else if (runner)
            answer->inspect = [run = reinterpret_cast<InspectorRunner>(runner), inspector](HWND dialog) {
                run(inspector, dialog);
            };
    }
    return found;
}

bool AfxTakeModalAnswer(const std::wstring& key, INT_PTR* button) {
    AfxModalAnswer answer;
    if (!AfxTakeModalAnswer(key, &answer)) return false;
    *button = answer.button;
    return true;
}

void AfxClearModalAnswers() {
    Answers().With([](AnswerQueue& q) { q.count = 0; });
    std::lock_guard lock(g_inspectorLock);
    Inspectors().clear();
}

int AfxMessageBoxOwned(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
    CWinApp* app = AfxGetApp();
    if (!caption) caption = app ? app->m_pszAppName : L"";
    INT_PTR answer = 0;
    if (AfxTakeModalAnswer(caption, &answer)) return static_cast<int>(answer);
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main ? main->m_hWnd : nullptr;
    }
    return ::MessageBoxW(owner, text ? text : L"", caption, type);
}

int AfxMessageBox(const wchar_t* text, UINT type) { return AfxMessageBoxOwned(nullptr, text, nullptr, type); }
