// How an upgrade program is started, with the system's answers chosen: a program that needs
// administrator rights (CreateProcess refused with kElevationRequired) goes through the elevation
// prompt, whose process the launcher then holds; any other refusal, or the operator's no, is a failure.
#include "Vpx/UpgradeProgramStart.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <objbase.h>

namespace {

constexpr wchar_t kPath[] = L"C:\\Pendant\\DiskOnChip\\Nordavik\\Nordavik.exe";
constexpr wchar_t kArguments[] = L" /H 1 /P 0 /D 127.0.0.2 /S 127.0.0.1 /R 0";
HWND const kOwner = reinterpret_cast<HWND>(0x1234);

struct Answers {
    DWORD createError = 0; // 0: CreateProcess starts the program
    DWORD promptError = 0; // 0: the operator consents
    int creates = 0, prompts = 0;
    std::wstring verb, file, parameters;
    ULONG mask = 0;
    HWND owner = nullptr;
    HRESULT apartmentResult = E_FAIL; // CoGetApartmentType's answer during the prompt
    APTTYPE apartment = APTTYPE_CURRENT;
    HANDLE started = nullptr; // the handle the system gave
} g_answers;

HANDLE OwnProcess() {
    HANDLE copy = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), &copy, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    return copy;
}

BOOL WINAPI AnswerCreate(LPCWSTR, LPWSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID,
                         LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION process) {
    ++g_answers.creates;
    if (g_answers.createError) {
        ::SetLastError(g_answers.createError);
        return FALSE;
    }
    process->hProcess = g_answers.started = OwnProcess();
    process->hThread = OwnProcess();
    return TRUE;
}

BOOL WINAPI AnswerPrompt(SHELLEXECUTEINFOW* run) {
    ++g_answers.prompts;
    g_answers.verb = run->lpVerb ? run->lpVerb : L"";
    g_answers.file = run->lpFile ? run->lpFile : L"";
    g_answers.parameters = run->lpParameters ? run->lpParameters : L"";
    g_answers.mask = run->fMask;
    g_answers.owner = run->hwnd;
    APTTYPEQUALIFIER qualifier;
    g_answers.apartmentResult = ::CoGetApartmentType(&g_answers.apartment, &qualifier);
    if (g_answers.promptError) {
        ::SetLastError(g_answers.promptError);
        return FALSE;
    }
    run->hInstApp = reinterpret_cast<HINSTANCE>(42);
    run->hProcess = g_answers.started = OwnProcess();
    return TRUE;
}

TEST(UpgradeStart, OnlyAProgramThatNeedsElevationGoesThroughThePrompt) {
    struct Case {
        const char* name;
        DWORD createError, promptError;
        int prompts;
        bool started;
        DWORD error; // GetLastError after a failure
    } cases[] = {
        {"started as the user", 0, 0, 0, true, 0},
        {"needs elevation, the operator consents", kElevationRequired, 0, 1, true, 0},
        {"needs elevation, the operator declines", kElevationRequired, ERROR_CANCELLED, 1, false,
         ERROR_CANCELLED},
        {"refused for another reason", ERROR_ACCESS_DENIED, 0, 0, false, ERROR_ACCESS_DENIED},
    };
    SetUpgradeStartSeams(&AnswerCreate, &AnswerPrompt);
    for (const Case& c : cases) {
        g_answers = Answers{};
        g_answers.createError = c.createError;
        g_answers.promptError = c.promptError;
        HANDLE process = StartUpgradeProcess(kPath, kArguments, kOwner);
        const DWORD error = ::GetLastError();
        EXPECT_EQ(g_answers.creates, 1) << c.name;
        EXPECT_EQ(g_answers.prompts, c.prompts) << c.name;
        if (c.started) {
            EXPECT_EQ(process, g_answers.started) << c.name << ": the launcher holds the process it started";
        } else {
            EXPECT_EQ(process, nullptr) << c.name;
            EXPECT_EQ(error, c.error) << c.name;
        }
        if (c.prompts) {
            EXPECT_EQ(g_answers.verb, L"runas") << c.name;
            EXPECT_EQ(g_answers.file, kPath) << c.name;
            EXPECT_EQ(g_answers.parameters, kArguments) << c.name;
            EXPECT_TRUE(g_answers.mask & SEE_MASK_NOCLOSEPROCESS) << c.name;
            EXPECT_EQ(g_answers.owner, kOwner) << c.name;
            EXPECT_TRUE(g_answers.mask & SEE_MASK_NOASYNC)
                << c.name << ": the start is done when the call returns";
        }
        if (process) ::CloseHandle(process);
    }
    SetUpgradeStartSeams(nullptr, nullptr);
}

// The shell's extensions may need a single-threaded apartment: the prompt is asked for from one, made for
// the call on a thread without COM and ended after it, and a thread's own apartment is left as it was.
TEST(UpgradeStart, ThePromptIsAskedForFromASingleThreadedApartment) {
    struct Case {
        const char* name;
        DWORD own;           // the thread's own CoInitializeEx before (~0u: none)
        bool singleThreaded; // the apartment during the prompt: single-threaded, else the multithreaded one
    } cases[] = {
        {"a thread without COM", ~0u, true},
        {"a thread that is a single-threaded apartment", COINIT_APARTMENTTHREADED, true},
        {"a thread of the multithreaded apartment, which cannot change", COINIT_MULTITHREADED, false},
    };
    auto singleThreaded = [](APTTYPE type) { return type == APTTYPE_STA || type == APTTYPE_MAINSTA; };
    SetUpgradeStartSeams(&AnswerCreate, &AnswerPrompt);
    for (const Case& c : cases) {
        g_answers = Answers{};
        g_answers.createError = kElevationRequired;
        HRESULT after = E_FAIL;
        APTTYPE afterType = APTTYPE_CURRENT;
        // A thread of its own for each case, which nothing else has given an apartment.
        std::thread([&] {
            if (c.own != ~0u) ::CoInitializeEx(nullptr, c.own);
            HANDLE process = StartUpgradeProcess(kPath, kArguments, kOwner);
            if (process) ::CloseHandle(process);
            APTTYPEQUALIFIER qualifier;
            after = ::CoGetApartmentType(&afterType, &qualifier);
            if (c.own != ~0u) ::CoUninitialize();
        }).join();
        ASSERT_EQ(g_answers.prompts, 1) << c.name;
        EXPECT_EQ(g_answers.apartmentResult, S_OK) << c.name << ": COM was not initialised for the prompt";
        EXPECT_EQ(singleThreaded(g_answers.apartment), c.singleThreaded)
            << c.name << ": " << g_answers.apartment;
        if (c.own == ~0u) {
            EXPECT_EQ(after, CO_E_NOTINITIALIZED) << c.name << ": the call's apartment outlived it";
        } else {
            EXPECT_EQ(after, S_OK) << c.name;
            EXPECT_EQ(singleThreaded(afterType), c.singleThreaded)
                << c.name << ": the thread's own apartment changed";
        }
    }
    SetUpgradeStartSeams(nullptr, nullptr);
}

} // namespace
