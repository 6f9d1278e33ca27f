// The option our sockets take before they bind a port, read back from the socket: exclusive use on
// Windows, shared use under Wine, whichever system the test itself runs on.
#include "shared/PortOption.h"
#include "shared/WineDetect.h"

#include <gtest/gtest.h>

namespace {

bool OnWindows() { return false; }
bool OnWine() { return true; }

int Option(SOCKET s, int name) {
    BOOL value = FALSE;
    int size = sizeof value;
    return getsockopt(s, SOL_SOCKET, name, reinterpret_cast<char*>(&value), &size) == 0 ? value : -1;
}

TEST(PortOption, ExclusiveOnWindowsAndSharedUnderWine) {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    struct Case {
        const char* system;
        WineProbe probe;
        int exclusive, reuse;
    } cases[] = {{"Windows", &OnWindows, TRUE, FALSE}, {"Wine", &OnWine, FALSE, TRUE}};
    for (const Case& c : cases) {
        WineProbe before = SetWineProbe(c.probe);
        SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        ASSERT_NE(s, INVALID_SOCKET);
        EXPECT_EQ(SetPortOption(s), 0) << c.system;
        EXPECT_EQ(Option(s, SO_EXCLUSIVEADDRUSE), c.exclusive) << c.system;
        EXPECT_EQ(Option(s, SO_REUSEADDR), c.reuse) << c.system;
        closesocket(s);
        SetWineProbe(before);
    }
    WSACleanup();
}

TEST(WineDetect, TheSystemIsAskedAgainOnceTheProbeIsPutBack) {
    const bool system = RunsUnderWine();
    WineProbe before = SetWineProbe(system ? &OnWindows : &OnWine);
    EXPECT_NE(RunsUnderWine(), system);
    SetWineProbe(nullptr);
    EXPECT_EQ(RunsUnderWine(), system);
    EXPECT_TRUE(system) << "these tests run under Wine";
    SetWineProbe(before);
}

} // namespace
