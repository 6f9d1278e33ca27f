// The whole command line as the program reads it: the raw switch scan, then the token parser over the
// system's argument splitting.
#include "VpxMain/app/CMyCommandLineInfo.h"
#include "VpxMain/app/portable/SwitchScan.h"
#include "classlib/CWinApp.h"

#include <gtest/gtest.h>

namespace {

CWinApp g_app(L"CommandLineTest");

struct Result {
    int32_t offline;
    CString name;
};

Result Read(const wchar_t* arguments) {
    CString line = CString(L"VpxMain.exe ") + arguments;
    Result r{ScanSwitches(CString(arguments).ToUtf16()).offline, CString()};
    CMyCommandLineInfo info(r.offline, r.name);
    g_app.ParseCommandLine(info, line);
    return r;
}

TEST(CommandLine, OfflineFlagAndControllerName) {
    struct Case {
        const wchar_t* arguments;
        int32_t offline;
        const wchar_t* name;
    } cases[] = {
        {L"/H 12 /M 1 /L 2", -1, L""}, // the launcher's form runs on-line
        {L"/M1", 1, L""},              // offline
        {L"/M0", 0, L""},
        {L"/D 127.0.0.2", 0, L""},             // no /M at all
        {L"/M1 /M0", 0, L""},                  // the last token decides
        {L"/NLine 3 robot /M 0", -1, L"Line"}, // unquoted: the first word only
        {L"/N\"Line 3 robot\" /M1", 1, L"Line 3 robot"},
        {L"/N \"KTR\"", 0, L""}, // a blank after /N: the name is the empty token
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.arguments).ToCodePage(CP_UTF8));
        Result r = Read(c.arguments);
        EXPECT_EQ(r.offline, c.offline);
        EXPECT_EQ(r.name, c.name);
    }
}

} // namespace
