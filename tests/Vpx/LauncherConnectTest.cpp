// The frame's connection sequence under Wine against a controller on loopback: what the operator is told
// for each answer, what the controller receives, and the start of the main program (a stand-in) with the
// reports it sends back. The programs are started from a folder of the test's own.
#include "Vpx/CMessageDlg.h"
#include "Vpx/LauncherTrace.h"
#include "Vpx/UpgradeProgramStart.h"
#include "Vpx/portable/MessageTypes.h"
#include "shared/LauncherMessages.h"
#include "shared/VpxMainCommandLine.h"
#include "tests/Vpx/LauncherFixture.h"
#include "tests/Vpx/StandInController.h"
#include "tests/support/MessagePump.h"

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

CWinApp g_app(L"VpxConnectTest");

using Answers = std::vector<std::pair<uint8_t, std::vector<uint8_t>>>;

const std::vector<uint8_t> kResultAnswer = {4, PACKET_RESULT, 0, 0};

std::vector<uint8_t> Reply(uint8_t status, uint8_t flags, uint8_t versionMismatch = 0, uint8_t mode = 2) {
    return {7, PACKET_CONNECT, status, flags, versionMismatch, 0, mode};
}

ControllerRecord OnLoopback(uint8_t connectStatus, uint8_t controllerStatus) {
    ControllerRecord record = Controller("KTR5000", connectStatus, controllerStatus, 1);
    std::copy(kController.begin(), kController.end(), record.bytes.begin() + 6);
    return record;
}

std::wstring CodeText(LauncherError code) {
    wchar_t text[16];
    std::swprintf(text, 16, L"(0x%08x)", static_cast<unsigned>(code));
    return text;
}

struct ConnectFixture : LauncherFixture {
    CString emptyFolder;
    std::vector<std::wstring> titles; // of every message window, in order

    void OpenWith(const ControllerRecord& chosen, uint8_t startMode = START_NORMAL) {
        Open();
        frame->SetSteps(&discovery, nullptr);
        frame->UseControllerPort(kControllerPort);
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        emptyFolder = CString(temp) + L"vpx-connect-test\\";
        ::CreateDirectoryW(emptyFolder, nullptr);
        frame->UseProgramFolder(emptyFolder);
        std::snprintf(Doc().m_ownAddress, sizeof Doc().m_ownAddress, "127.0.0.1");
        Doc().m_chosenController = chosen;
        Doc().SetControllerAddress(chosen.Address());
        Doc().m_startMode = startMode;
    }
    // Answers the next message window with `button`, noting its title.
    void Answer(int button) {
        AfxAnswerNextModal(AfxModalKey(IDD_MESSAGE), button,
                           [this](HWND dialog) { titles.push_back(Text(dialog)); });
    }
    void Connect(WPARAM how = 0) {
        frame->SendMessage(WM_LAUNCHER_CONNECT, how, 0);
        PumpPreTranslated();
    }
    void TearDown() override {
        LauncherFixture::TearDown();
        ::RemoveDirectoryW(emptyFolder);
    }
};

struct ConnectCase {
    const char* name;
    ControllerRecord chosen;
    uint8_t startMode;
    Answers answers;
    int versionButton; // 0: no version question
    LauncherError told;
    std::optional<uint8_t> resultSent; // none: nothing sent at all
};

TEST_F(ConnectFixture, EachAnswerOfTheControllerIsToldAndTheResultSent) {
    const ConnectCase cases[] = {
        {"listed as refusing remote pendants", OnLoopback(7, 0), START_NORMAL, {}, 0, 0x450001, std::nullopt},
        {"servo on for a maintenance start",
         OnLoopback(0, 0x20),
         START_MAINTENANCE,
         {},
         0,
         0x460001,
         std::nullopt},
        {"silent", OnLoopback(0, 0), START_NORMAL, {}, 0, ERR_NO_REPLY, std::nullopt},
        {"another pendant connected",
         OnLoopback(0, 0),
         START_NORMAL,
         {{PACKET_CONNECT, Reply(2, 0)}, {PACKET_RESULT, kResultAnswer}},
         0,
         0x310001,
         RESULT_ABANDON},
        {"starting up",
         OnLoopback(0, 0),
         START_NORMAL,
         {{PACKET_CONNECT, Reply(0, 0x40)}, {PACKET_RESULT, kResultAnswer}},
         0,
         0x400001,
         RESULT_CONNECT},
        {"no answer to the result",
         OnLoopback(0, 0),
         START_NORMAL,
         {{PACKET_CONNECT, Reply(0, 0)}},
         0,
         ERR_NO_RESULT_ANSWER,
         RESULT_CONNECT},
        {"version question declined",
         OnLoopback(0, 0),
         START_NORMAL,
         {{PACKET_CONNECT, Reply(0, 0, 1)}, {PACKET_RESULT, kResultAnswer}},
         IDCANCEL,
         0,
         RESULT_ABANDON},
        {"connects, the main program is missing",
         OnLoopback(0, 0),
         START_NORMAL,
         {{PACKET_CONNECT, Reply(0, 0, 1)}, {PACKET_RESULT, kResultAnswer}},
         IDOK,
         ERR_MAIN_NOT_STARTED,
         RESULT_CONNECT},
    };
    for (const ConnectCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(c.chosen, c.startMode);
        titles.clear();
        StandInController controller;
        controller.Serve(c.answers);
        std::vector<std::wstring> expected;
        if (c.versionButton) {
            Answer(c.versionButton);
            expected.push_back(L"Version mismatch " + CodeText(ERR_VERSION_QUESTION));
        }
        if (c.told) Answer(IDOK);
        Connect();
        controller.Stop();
        if (c.told) {
            ASSERT_FALSE(titles.empty());
            EXPECT_NE(titles.back().find(CodeText(c.told)), std::wstring::npos) << titles.back();
        }
        if (c.versionButton) {
            ASSERT_FALSE(titles.empty());
            EXPECT_EQ(titles.front(), expected.front());
        }
        EXPECT_EQ(titles.size(), expected.size() + (c.told ? 1 : 0));
        EXPECT_EQ(Doc().m_startMode, START_NORMAL);
        EXPECT_EQ(Doc().m_page, PAGE_START);
        if (!c.resultSent) {
            EXPECT_EQ(controller.Count(PACKET_RESULT), 0);
            if (c.told != ERR_NO_REPLY) {
                EXPECT_TRUE(controller.log.empty());
            }
        } else {
            bool sent = false;
            for (const auto& datagram : controller.log)
                sent |= datagram == std::vector<uint8_t>{4, PACKET_RESULT, *c.resultSent, 0};
            EXPECT_TRUE(sent);
            EXPECT_EQ(Doc().m_controllerMode, 2);
        }
        INT_PTR unused = 0;
        EXPECT_FALSE(AfxTakeModalAnswer(AfxModalKey(IDD_MESSAGE), &unused))
            << "a message window was not shown";
        AfxClearModalAnswers();
        frame->DestroyWindow();
        frame = nullptr;
        docTemplate.reset();
    }
}

// A controller that is disconnecting its pendant is asked again once a discovery lists it otherwise.
TEST_F(ConnectFixture, ADisconnectingControllerIsAskedAgainAfterAFreshDiscovery) {
    OpenWith(OnLoopback(8, 0));
    discovery.answers = {OnLoopback(0, 0)};
    StandInController controller(5000);
    controller.Serve({{PACKET_CONNECT, Reply(0, 0x40)}, {PACKET_RESULT, kResultAnswer}});
    Answer(IDOK);
    Connect();
    PumpPreTranslatedUntil([&] { return !titles.empty(); }, 10000);
    controller.Stop();
    EXPECT_EQ(discovery.runs, 1);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_NE(titles[0].find(CodeText(0x400001)), std::wstring::npos) << titles[0];
    EXPECT_GE(controller.Count(PACKET_CONNECT), 1);
    EXPECT_EQ(Doc().m_chosenController.ConnectStatus(), 0);
}

// The main program's stand-in started by a connection that goes through: its command line, and what
// each script of reports leads to.
struct StartedProgram : ConnectFixture {
    CString log, script;

    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        log = CString(temp) + L"vpx-standin.log";
        script = CString(temp) + L"vpx-standin.txt";
        ::SetEnvironmentVariableW(L"VPX_STANDIN_LOG", log);
        ::SetEnvironmentVariableW(L"VPX_STANDIN_SCRIPT", script);
    }
    void TearDown() override {
        ::DeleteFileW(emptyFolder + L"VpxMain.exe");
        ::DeleteFileW(log);
        ::DeleteFileW(script);
        ConnectFixture::TearDown();
    }
    std::string ReadLog() {
        std::ifstream in(log.ToCodePage(CP_UTF8), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Connects with a controller that lets the pendant go on; the stand-in runs the script. Returns the
    // stand-in's log once it ended; hiddenOffTaskBar tells whether the frame was ever hidden as a tool
    // window.
    std::string ConnectAndRun(const std::string& steps, bool* hiddenOffTaskBar = nullptr) {
        OpenWith(OnLoopback(0, 0x81));
        Doc().m_retrySwitch = 1;
        Doc().m_controllerType = 1;
        EXPECT_TRUE(::CopyFileW(StandIn(), emptyFolder + L"VpxMain.exe", FALSE));
        std::ofstream(script.ToCodePage(CP_UTF8), std::ios::binary) << steps;
        ::DeleteFileW(log);
        StandInController controller;
        controller.Serve({{PACKET_CONNECT, Reply(0, 0)}, {PACKET_RESULT, kResultAnswer}});
        Connect();
        controller.Stop();
        return WaitForEnd(hiddenOffTaskBar);
    }
    // The stand-in's log once it ended, pumping the frame's messages meanwhile.
    std::string WaitForEnd(bool* hiddenOffTaskBar = nullptr) {
        bool hidden = false;
        PumpPreTranslatedUntil(
            [&] {
                LONG_PTR style = ::GetWindowLongPtrW(frame->m_hWnd, GWL_EXSTYLE);
                hidden |= !frame->IsWindowVisible() && (style & WS_EX_TOOLWINDOW);
                return ReadLog().find("end\n") != std::string::npos;
            },
            20000);
        PumpPreTranslated();
        if (hiddenOffTaskBar) *hiddenOffTaskBar = hidden;
        return ReadLog();
    }
    CString StandIn() { return AfxGetModuleFolder() + L"..\\support\\program-standin\\ProgramStandIn.exe"; }
    // The stand-in as the automatic upgrade program, where the launcher starts it from.
    CString AutoUpgradeFolder() { return emptyFolder + L"DiskOnChip\\Nordavik"; }
    bool PlaceAutoUpgrade() {
        ::CreateDirectoryW(emptyFolder + L"DiskOnChip", nullptr);
        ::CreateDirectoryW(AutoUpgradeFolder(), nullptr);
        return ::CopyFileW(StandIn(), AutoUpgradeFolder() + L"\\Nordavik.exe", FALSE) != FALSE;
    }
    void RemoveAutoUpgrade() {
        ::DeleteFileW(AutoUpgradeFolder() + L"\\Nordavik.exe");
        ::RemoveDirectoryW(AutoUpgradeFolder());
        ::RemoveDirectoryW(emptyFolder + L"DiskOnChip");
    }
    std::string HostArgs() {
        char args[120];
        std::snprintf(args, sizeof args, " /H %u /P 83 /D 127.0.0.1 /S 127.0.0.1 /R %u",
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(frame->m_hWnd)), Doc().m_retrySwitch);
        return args;
    }
};

TEST_F(StartedProgram, GetsTheCommandLineAndTheFrameHidesUntilItCloses) {
    Answer(IDOK);
    bool hidden = false;
    std::string log =
        ConnectAndRun("send 0 window\nwait 300\nsend 2 request 4100 1\nsend 1 bytes 0\n", &hidden);
    char expected[160];
    std::snprintf(expected, sizeof expected,
                  "command-line  /H %u /P 83 /D 127.0.0.1 /S 127.0.0.1 /R 1 /NKTR5000 /M 1 /L 2 /CT 1\n",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(frame->m_hWnd)));
    EXPECT_EQ(log.substr(0, log.find('\n') + 1), expected);
    EXPECT_TRUE(hidden) << "the frame did not leave the task bar";
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_FALSE(::GetWindowLongPtrW(frame->m_hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], L"Infomation Message (0x00510001)");
    EXPECT_EQ(Doc().m_page, PAGE_START);
}

// A main program that started since the launcher's own start (here, or in another user's session: its lock
// is the sign) is not started a second time, which would end at once without a word: the operator is told
// why. Once it has ended, the next connection starts the program; the stand-in's log then holds that one
// start only.
TEST_F(StartedProgram, AMainProgramThatRunsAlreadyIsToldAndNotStartedAgain) {
    HANDLE lock = ::CreateMutexW(nullptr, TRUE, kMainProgramMutex);
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    OpenWith(OnLoopback(0, 0));
    ASSERT_TRUE(::CopyFileW(StandIn(), emptyFolder + L"VpxMain.exe", FALSE));
    std::ofstream(script.ToCodePage(CP_UTF8), std::ios::binary) << "send 1 bytes 0\n";
    ::DeleteFileW(log);
    for (bool running : {true, false}) {
        SCOPED_TRACE(running ? "a main program runs" : "it has ended");
        titles.clear();
        Answer(IDOK);
        StandInController controller;
        controller.Serve({{PACKET_CONNECT, Reply(0, 0)}, {PACKET_RESULT, kResultAnswer}});
        Connect();
        controller.Stop();
        if (running) {
            ASSERT_EQ(titles.size(), 1u);
            EXPECT_EQ(titles[0], L"Error Message " + CodeText(ERR_MAIN_RUNNING));
            ::ReleaseMutex(lock);
            ::CloseHandle(lock);
        } else {
            std::string standIn = WaitForEnd();
            size_t starts = 0;
            for (size_t at = standIn.find("command-line"); at != std::string::npos;
                 at = standIn.find("command-line", at + 1))
                ++starts;
            EXPECT_EQ(starts, 1u) << standIn;
            ASSERT_EQ(titles.size(), 1u);
            EXPECT_EQ(titles[0], L"Communication error occurred " + CodeText(0x500006))
                << "the program's end";
        }
        AfxClearModalAnswers();
    }
}

TEST_F(StartedProgram, TheLastEndReportOfTheRightLengthDecidesWhatIsTold) {
    struct Case {
        const char* name;
        const char* steps;
        LauncherError told; // 0: nothing
        int32_t language;
    } cases[] = {
        {"closed without an end", "send 1 bytes 0\n", 0x500006, 1},
        {"two ends, the second counts", "send 2 request 4100 1\nsend 2 request 4098 0\nsend 1 bytes 0\n",
         0x550001, 0},
        {"an end of the wrong length", "send 2 bytes 4\nsend 2 bytes 12\nsend 1 bytes 0\n", 0x500006, 1},
        {"a close with data", "send 2 request 4100 1\nsend 1 bytes 4\nwait 300\n", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        titles.clear();
        if (c.told) Answer(IDOK);
        ConnectAndRun(c.steps);
        if (c.told) {
            ASSERT_EQ(titles.size(), 1u);
            EXPECT_NE(titles[0].find(CodeText(c.told)), std::wstring::npos) << titles[0];
        } else {
            EXPECT_TRUE(titles.empty());
        }
        EXPECT_EQ(Doc().m_language, c.language);
        AfxClearModalAnswers();
        frame->DestroyWindow();
        frame = nullptr;
        docTemplate.reset();
    }
}

// Other programs ask for the upgrade programs; each reports to the launcher and gets its answer, but only
// at a window of its own.
TEST_F(StartedProgram, UpgradeProgramsStartFromTheProgramFolderAndGetTheirAnswers) {
    struct Case {
        UINT message;
        const wchar_t* folder;
        const wchar_t* name;
        LauncherError notFound;
        int report, answer;
    } cases[] = {
        {WM_LAUNCHER_AUTO_UPGRADE, L"DiskOnChip\\Nordavik", L"\\Nordavik.exe", 0x120003, 16, 18},
        {WM_LAUNCHER_3DMODEL_UPGRADE, L"DiskOnChip\\3DGraphic", L"\\Tressoly.exe", 0x140002, 33, 34},
        {WM_LAUNCHER_BITMAP_UPGRADE, L"DiskOnChip\\PP_BITMAP", L"\\Kalvenor.exe", 0x160002, 64, 66},
    };
    OpenWith(OnLoopback(0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        EXPECT_EQ(frame->SendMessage(c.message, 0, 0), c.notFound);
        ::CreateDirectoryW(emptyFolder + L"DiskOnChip", nullptr);
        ::CreateDirectoryW(emptyFolder + c.folder, nullptr);
        CString program = emptyFolder + c.folder + c.name;
        ASSERT_TRUE(::CopyFileW(StandIn(), program, FALSE));
        char steps[200];
        std::snprintf(steps, sizeof steps, "send %d window\nsend %d window-of %u\nsend 0 window\nwait 300\n",
                      c.report, c.report, static_cast<unsigned>(reinterpret_cast<uintptr_t>(frame->m_hWnd)));
        std::ofstream(script.ToCodePage(CP_UTF8), std::ios::binary) << steps;
        ::DeleteFileW(log);
        EXPECT_EQ(frame->SendMessage(c.message, 0, 0), 0);
        std::string log = WaitForEnd();
        EXPECT_EQ(log, "command-line " + HostArgs() + "\nanswer " + std::to_string(c.answer) + "\nend\n");
        EXPECT_TRUE(frame->IsWindowVisible()) << "an upgrade program reported a main window";
        ::DeleteFileW(program);
        ::RemoveDirectoryW(emptyFolder + c.folder);
        ::RemoveDirectoryW(emptyFolder + L"DiskOnChip");
    }
}

// The shell's starts that went through the launcher's one place for them.
int g_shellStarts = 0;
BOOL WINAPI CountThenShellStart(SHELLEXECUTEINFOW* run) {
    ++g_shellStarts;
    return ::ShellExecuteExW(run);
}

// A controller that asks for an upgrade has the upgrade tool started from the chosen folder.
TEST_F(StartedProgram, AnUpgradeRequestStartsTheUpgradeToolOfTheChosenFolder) {
    g_shellStarts = 0;
    SetUpgradeStartSeams(nullptr, &CountThenShellStart);
    OpenWith(OnLoopback(0, 0));
    CString folder = emptyFolder + L"upgrade";
    ::CreateDirectoryW(folder, nullptr);
    ASSERT_TRUE(::CopyFileW(StandIn(), folder + L"\\KtrVerUp_PC.exe", FALSE));
    Doc().SetUpgradeFolder(folder);
    std::ofstream(script.ToCodePage(CP_UTF8), std::ios::binary) << "wait 100\n";
    StandInController controller(8000);
    controller.Serve({{PACKET_CONNECT, Reply(0, 0x02)}, {PACKET_RESULT, kResultAnswer}});
    Connect();
    controller.Stop();
    std::string log = WaitForEnd();
    ::DeleteFileW(folder + L"\\KtrVerUp_PC.exe");
    ::RemoveDirectoryW(folder);
    bool restartSent = false;
    for (const auto& datagram : controller.log)
        restartSent |= datagram == std::vector<uint8_t>{4, PACKET_RESULT, RESULT_RESTART, 0};
    EXPECT_TRUE(restartSent);
    // The shell puts the quoted path and a blank before the switches (Wine accepts "runas" and asks nothing).
    EXPECT_NE(log.find("KtrVerUp_PC.exe\" " + HostArgs() + "\nend\n"), std::string::npos) << log;
    EXPECT_TRUE(titles.empty());
    EXPECT_EQ(Doc().m_page, PAGE_START);
    SetUpgradeStartSeams(nullptr, nullptr);
    // The tool is asked for where COM is initialised for the shell, as an upgrade program's prompt is.
    EXPECT_EQ(g_shellStarts, 1);
}

// An answer that does not reach the upgrade program is traced with the reason, where the integrator looks
// when a program waits for it: Windows refuses it to a program of a higher integrity level (applied through
// the seam: Wine has no such levels), or the report named a window that is not the program's.
std::vector<std::wstring> g_traced;
void KeepTraced(const wchar_t* line) { g_traced.push_back(line); }

LRESULT WINAPI RefuseAsAnElevatedProgramDoes(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return 0;
}

TEST_F(StartedProgram, AnAnswerThatDoesNotReachTheUpgradeProgramIsTraced) {
    OpenWith(OnLoopback(0, 0));
    const unsigned frameWindow = static_cast<unsigned>(reinterpret_cast<uintptr_t>(frame->m_hWnd));
    struct Case {
        const char* name;
        bool refusedAsElevated;
        std::string steps;
        std::vector<std::wstring> traced; // texts the one line holds
    } cases[] = {
        {"refused as Windows refuses a program of a higher integrity level",
         true,
         "send 16 window\nwait 300\n",
         {L"launcher: answer 18 to window 0x", L"not delivered: error 5",
          L"does not let WM_COPYDATA in: ChangeWindowMessageFilterEx"}},
        {"a report that names a window of another program",
         false,
         "send 16 window-of " + std::to_string(frameWindow) + "\nwait 300\n",
         {L"launcher: answer 18 not sent: window 0x", L"is not the reporting program's"}},
    };
    ASSERT_TRUE(PlaceAutoUpgrade());
    SetLauncherTraceSinkForTest(&KeepTraced);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_traced.clear();
        std::ofstream(script.ToCodePage(CP_UTF8), std::ios::binary) << c.steps;
        ::DeleteFileW(log);
        CMainFrame::SetCopyDataSendForTest(c.refusedAsElevated ? &RefuseAsAnElevatedProgramDoes : nullptr);
        EXPECT_EQ(frame->SendMessage(WM_LAUNCHER_AUTO_UPGRADE, 0, 0), 0);
        std::string standIn = WaitForEnd();
        CMainFrame::SetCopyDataSendForTest(nullptr);
        EXPECT_EQ(standIn.find("answer"), std::string::npos) << standIn;
        ASSERT_EQ(g_traced.size(), 1u);
        for (const std::wstring& text : c.traced)
            EXPECT_NE(g_traced[0].find(text), std::wstring::npos) << "missing: " << text << "\n"
                                                                  << g_traced[0];
    }
    SetLauncherTraceSinkForTest(nullptr);
    RemoveAutoUpgrade();
}

// Reports of a process the launcher did not start change nothing.
TEST_F(ConnectFixture, ReportsFromAnyOtherProcessAreIgnored) {
    OpenWith(OnLoopback(0, 0));
    CWnd* own = frame;
    uint32_t window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(own->m_hWnd));
    COPYDATASTRUCT hide{VPX2LAUNCHER_HWND_CMD, 4, &window};
    frame->SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(frame->m_hWnd), reinterpret_cast<LPARAM>(&hide));
    COPYDATASTRUCT close{VPX2LAUNCHER_CLOSE_CMD, 0, nullptr};
    frame->SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(frame->m_hWnd),
                       reinterpret_cast<LPARAM>(&close));
    frame->PostMessage(WM_LAUNCHER_COPYDATA, 0, reinterpret_cast<LPARAM>(&hide));
    PumpPreTranslated();
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(titles.empty());
}

} // namespace
