// Two controller links side by side: each keeps its own key matrix, link request, flags, lamps, beep
// switches, addresses, send ring and mailbox, so that what one is told never shows in the other. Neither
// link is started: their state is what the program's windows change and the link threads read. And the
// bell's thread under orders faster than its patterns.
#include "VpxMain/link/CControllerLink.h"
#include "tests/support/ProcessThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace {

struct StateCase {
    const char* name;
    std::function<void(CControllerLink&)> change;
    // A number that the change moves away from what a fresh link reads.
    std::function<int64_t(CControllerLink&)> read;
};

int64_t BeepSwitches(CControllerLink& link) {
    int regInst, alarm, error;
    link.GetBeepSettings(regInst, alarm, error);
    return regInst * 100 + alarm * 10 + error;
}

int64_t ControllerAddressFirstDigits(CControllerLink& link) {
    wchar_t address[16];
    link.GetControllerAddress(address);
    return address[0] * 1000 + address[1] * 100 + address[2];
}

const StateCase kCases[] = {
    {"a held key", [](CControllerLink& l) { l.SetPendantKeyEntry(VK_LSHIFT, 0x8000); },
     [](CControllerLink& l) { return int64_t{l.GetPendantKeyEntry(VK_LSHIFT)}; }},
    {"the link request", [](CControllerLink& l) { l.SetLinkRequest(5); },
     [](CControllerLink& l) { return int64_t{l.GetLinkRequest()}; }},
    {"the disconnecting flag", [](CControllerLink& l) { l.SetDisconnecting(1, 0); },
     [](CControllerLink& l) { return int64_t{l.IsDisconnecting()}; }},
    {"the reconnect count", [](CControllerLink& l) { l.SetReconnectCount(3); },
     [](CControllerLink& l) { return int64_t{l.GetReconnectCount()}; }},
    {"the lamp word", [](CControllerLink& l) { l.DecodeLampBits(0xFFFF, 0); },
     [](CControllerLink& l) { return int64_t{l.GetLampWord()}; }},
    {"the beep switches", [](CControllerLink& l) { l.SetBeepSettings(0, 0, 0); }, BeepSwitches},
    {"the controller address", [](CControllerLink& l) { l.SetControllerAddress("127.0.0.2"); },
     ControllerAddressFirstDigits},
    {"a queued message", [](CControllerLink& l) { l.QueueLinkCode(0x10); },
     [](CControllerLink& l) { return int64_t{l.CommandWorkPending()}; }},
    {"a mailbox record",
     [](CControllerLink& l) {
         const uint8_t record[kMailboxRecordSize] = {4, 0, 0x10, 0};
         l.Mailbox().Store(record);
     },
     [](CControllerLink& l) { return int64_t{l.Mailbox().CountBusy()}; }},
};

TEST(ControllerLink, TwoLinksShareNoState) {
    for (const StateCase& c : kCases) {
        // Half a megabyte each (the mailbox): not on the stack.
        auto changed = std::make_unique<CControllerLink>();
        auto other = std::make_unique<CControllerLink>();
        changed->ResetKeyState();
        other->ResetKeyState();
        const int64_t fresh = c.read(*other);
        c.change(*changed);
        EXPECT_NE(c.read(*changed), fresh) << c.name << ": the change did not take";
        EXPECT_EQ(c.read(*other), fresh) << c.name << ": it showed in the other link";
    }
}

// The controller alternating the alarm (2 s) and the error beep (1 s) as fast as the dispatcher takes
// them: one bell thread plays them in turn, and the link leaves none behind.
TEST(ControllerLink, AlternatingBellOrdersKeepOneBellThreadThatEndsWithTheLink) {
    const int before = ProcessThreads();
    ASSERT_GT(before, 0);
    auto link = std::make_unique<CControllerLink>();
    link->ResetKeyState();
    int most = 0;
    for (int order = 0; order < 10000 && most <= 1; ++order) {
        link->PlayBellPattern(order % 2 ? 3 : 2);
        if (order % 250 == 0) most = std::max(most, ProcessThreads() - before);
    }
    EXPECT_LE(most, 1) << "bell threads alive at once";
    const auto destroyed = std::chrono::steady_clock::now();
    link.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - destroyed, std::chrono::seconds(3)) << "the stop waited";
    EXPECT_EQ(ProcessThreads(), before) << "threads left behind the link";
}

} // namespace
