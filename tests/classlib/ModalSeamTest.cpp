// The modal seam seen from another process: off in a program started without the test switch, and in a
// program started with it, never reached through the queue of the program that started it, through
// objects planted under the names a neighbour might guess, or through a forged queue variable, and never
// frozen by a lock that another program holds. Each case starts ModalSeamChild with its environment.
#include "classlib/Afx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

namespace {

struct ChildReport {
    int own = -1, foreign = -1, box = -1, named = -1;
    long long ms = -1;
};

std::wstring ChildPath() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + L"ModalSeamChild.exe";
}

// This process's environment (with the queue variable this process made) and the switch only when on.
std::wstring Environment(bool seamOn) {
    std::wstring block;
    const std::wstring switchEntry = std::wstring(kAfxTestSeamSwitch) + L"=";
    wchar_t* strings = ::GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry; entry += std::wcslen(entry) + 1)
        if (_wcsnicmp(entry, switchEntry.c_str(), switchEntry.size()) != 0) block.append(entry).push_back(0);
    ::FreeEnvironmentStringsW(strings);
    if (seamOn) block.append(switchEntry + L"1").push_back(0);
    block.push_back(0);
    return block;
}

// The queue of the seam's first design, as a neighbour would plant it under the child's names: an
// answer for the child's question and its lock, held by this process until the child has ended.
struct PlantedQueue {
    struct Slot {
        wchar_t key[64];
        INT_PTR button;
        wchar_t path[MAX_PATH];
        uint64_t inspector, runner;
    };
    struct Queue {
        uint32_t count;
        Slot slots[64];
    };
    HANDLE mapping = nullptr, lock = nullptr;
    explicit PlantedQueue(DWORD processId) {
        wchar_t name[64];
        _snwprintf(name, 64, L"Local\\XqbModalAnswers.%lu", processId);
        mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Queue), name);
        if (auto* queue =
                static_cast<Queue*>(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(Queue)))) {
            queue->count = 1;
            std::wcscpy(queue->slots[0].key, L"Seam check (elsewhere)");
            queue->slots[0].button = IDYES;
            ::UnmapViewOfFile(queue);
        }
        _snwprintf(name, 64, L"Local\\XqbModalAnswersLock.%lu", processId);
        lock = ::CreateMutexW(nullptr, TRUE, name);
    }
    ~PlantedQueue() {
        if (lock) ::ReleaseMutex(lock), ::CloseHandle(lock);
        if (mapping) ::CloseHandle(mapping);
    }
};

ChildReport RunChild(const wchar_t* argument, bool seamOn, bool plant) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {};
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {sizeof startup};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = L"\"" + ChildPath() + L"\" " + argument;
    std::wstring environment = Environment(seamOn);
    PROCESS_INFORMATION child = {};
    BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                                    CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, environment.data(),
                                    nullptr, &startup, &child);
    ::CloseHandle(writeEnd);
    ChildReport report;
    if (started) {
        {
            std::unique_ptr<PlantedQueue> planted;
            if (plant) planted = std::make_unique<PlantedQueue>(child.dwProcessId);
            ::ResumeThread(child.hThread);
            if (::WaitForSingleObject(child.hProcess, 30000) != WAIT_OBJECT_0)
                ::TerminateProcess(child.hProcess, 1);
        }
        char text[256] = {};
        DWORD got = 0, total = 0;
        while (total < sizeof text - 1 &&
               ::ReadFile(readEnd, text + total, sizeof text - 1 - total, &got, nullptr) && got > 0)
            total += got;
        const char* line = std::strstr(text, "own=");
        if (line)
            std::sscanf(line, "own=%d foreign=%d box=%d named=%d ms=%lld", &report.own, &report.foreign,
                        &report.box, &report.named, &report.ms);
        ::CloseHandle(child.hThread);
        ::CloseHandle(child.hProcess);
    }
    ::CloseHandle(readEnd);
    return report;
}

TEST(ModalSeam, IsOffWithoutTheSwitchAndReachableFromNoOtherProcess) {
    // This process's own queue, which the children inherit the variable of, holds an answer for them.
    AfxAnswerNextModal(L"Seam check (elsewhere)", IDYES);
    const struct {
        const char* name;
        const wchar_t* argument;
        bool seamOn, plant;
        int own, box; // own answer taken; the box's result (Cancel: it showed and the user closed it)
    } cases[] = {
        {"started as a user starts it", L"", false, false, 0, IDCANCEL},
        {"with the switch, beside the starting test's queue", L"", true, false, 1, IDOK},
        {"with the switch, a planted named queue and a held lock", L"", true, true, 1, IDOK},
        {"with the switch, a queue variable naming no mapping", L"forge-handle", true, false, 0, IDCANCEL},
        {"with the switch, a queue variable naming a foreign mapping", L"forge-mapping", true, false, 0,
         IDCANCEL},
    };
    for (const auto& c : cases) {
        ChildReport report = RunChild(c.argument, c.seamOn, c.plant);
        EXPECT_EQ(report.own, c.own) << c.name;
        EXPECT_EQ(report.foreign, 0) << c.name << ": an answer queued by another process was taken";
        EXPECT_EQ(report.box, c.box) << c.name;
        if (!c.plant) {
            EXPECT_EQ(report.named, 0) << c.name << ": the seam made a named object";
        }
        EXPECT_GE(report.ms, 0) << c.name;
        if (c.own) {
            EXPECT_LT(report.ms, 5000) << c.name << ": the answered box waited on a lock";
        }
    }
    AfxClearModalAnswers();
}

} // namespace
