// How an upgrade program is started, with the system's answers chosen: a program that needs
// administrator rights (CreateProcess refused with kElevationRequired) goes through the elevation
// prompt, whose process the launcher then holds; any other refusal, or the operator's no, is a failure.
#include "Vpx/UpgradeProgramStart.h"

#include <gtest/gtest.h>

#include <string>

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
        }
        if (process) ::CloseHandle(process);
    }
    SetUpgradeStartSeams(nullptr, nullptr);
}

} // namespace
