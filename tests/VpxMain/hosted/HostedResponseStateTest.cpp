// A hosted program's response state walked through its paths: sends held back and the records owed on resume,
// the focus, the operator's question, his Wait and End, and a slot closed around a program that does not
// respond.
#include "VpxMain/hosted/portable/HostedResponseState.h"
#include "shared/HostedProgramProtocol.h"
#include "shared/LadderEditorProtocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using hosted::HostedResponseState;
using hosted::kAskAfterMs;
using hosted::kEndCloseMs;
using hosted::OwedRecord;

constexpr uint64_t kT0 = 1000000;

std::vector<uint8_t> Word(uint32_t w) {
    return {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w >> 16),
            static_cast<uint8_t>(w >> 24)};
}

struct Program {
    HostedResponseState state;
    Program() { state.SetOwedOrder(hosted::LadderEditorOwedOrder()); }
    // What CMultiApp::SendCopyData does with the state: a record that does not go is owed.
    bool Send(uint32_t code, uint32_t word, bool answers, uint64_t now = kT0) {
        const std::vector<uint8_t> data = Word(word);
        if (state.MaySend() && answers) {
            state.Responded();
            return true;
        }
        if (state.MaySend()) state.SendFailed(code, now);
        state.Owe(code, data.data(), data.size());
        return false;
    }
};

TEST(HostedResponseState, RecordsThatCouldNotGoAreSentOnResumeTheLatestOfEachInTheirOrder) {
    const struct {
        const char* name;
        std::function<void(Program&)> whileHeld;
        std::vector<OwedRecord> owed;
    } cases[] = {
        {"a lowered access level",
         [](Program& p) {
             p.Send(TELA_USER_LEVEL, 5, false);
             p.Send(TELA_USER_LEVEL, 2, false);
         },
         {{TELA_USER_LEVEL, Word(2)}}},
        {"a clear of the message flag",
         [](Program& p) {
             p.Send(TELA_MESSAGE_FLAG, 1, true);
             p.Send(TELA_MONITOR_DATA, 7, false);
             p.Send(TELA_MESSAGE_FLAG, 0, false);
         },
         {{TELA_MESSAGE_FLAG, Word(0)}}},
        {"the save's result first, then the state in the order it is sent",
         [](Program& p) {
             p.Send(TELA_MESSAGE_FLAG, 1, false);
             p.Send(TELA_ACTIVE, 3, false);
             p.Send(TELA_MONITOR_DATA, 7, false);
             p.Send(TELA_USER_LEVEL, 4, false);
             p.Send(TELA_LAYOUT, 16, false);
             p.Send(TELA_LOCALE, 1, false);
             p.Send(TELA_SAVE_RESULT, 0, false);
             p.Send(TELA_CLOSE, 0, false);
         },
         {{TELA_SAVE_RESULT, Word(0)},
          {TELA_LOCALE, Word(1)},
          {TELA_LAYOUT, Word(16)},
          {TELA_USER_LEVEL, Word(4)},
          {TELA_ACTIVE, Word(3)},
          {TELA_MESSAGE_FLAG, Word(1)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        c.whileHeld(p);
        EXPECT_TRUE(p.state.SendsHeldBack());
        EXPECT_FALSE(p.state.MaySend());
        EXPECT_TRUE(p.state.ProbeDue());
        p.state.ProbeSent(true);
        EXPECT_FALSE(p.state.ProbeDue());
        EXPECT_TRUE(p.state.ProbeReturned()) << "the owed records are not due";
        EXPECT_TRUE(p.state.MaySend());
        EXPECT_EQ(p.state.TakeOwed(), c.owed);
        EXPECT_TRUE(p.state.TakeOwed().empty()) << "owed twice";
    }
}

TEST(HostedResponseState, AProgramOnlyCheckedIsOwedNothingAndAUserProgramHasItsOwnOrder) {
    HostedResponseState state;
    state.SetOwedOrder(hosted::UserProgramOwedOrder());
    state.CheckFailed(kT0);
    EXPECT_FALSE(state.FocusMayMove());
    EXPECT_TRUE(state.MaySend()) << "a failed check holds back no send";
    EXPECT_FALSE(state.ProbeReturned()) << "nothing was held back";
    EXPECT_TRUE(state.FocusMayMove());

    state.SendFailed(VPX2EXE_MESSAGE_CMD, kT0);
    for (uint32_t code : {VPX2EXE_MESSAGE_CMD, VPX2EXE_STATUS_CMD, VPX2EXE_KEYPADRET_CMD, VPX2EXE_CONTROL_CMD,
                          VPX2EXE_ALARM_CMD, VPX2EXE_LANGUAGE_CMD})
        state.Owe(code, nullptr, 0);
    EXPECT_TRUE(state.Responded());
    std::vector<uint32_t> codes;
    for (const OwedRecord& r : state.TakeOwed()) codes.push_back(r.code);
    EXPECT_EQ(codes, (std::vector<uint32_t>{VPX2EXE_LANGUAGE_CMD, VPX2EXE_CONTROL_CMD, VPX2EXE_STATUS_CMD,
                                            VPX2EXE_MESSAGE_CMD}));
}

TEST(HostedResponseState, TheOperatorIsAskedAfterLongSilenceAndAgainOnlyAnotherWhileAfterHisWait) {
    HostedResponseState state;
    EXPECT_FALSE(state.AskOperatorNow(kT0)) << "it responds";
    state.SendFailed(TELA_USER_LEVEL, kT0);
    state.CheckFailed(kT0 + 10000); // the silence counts from the first failure
    EXPECT_FALSE(state.AskOperatorNow(kT0 + kAskAfterMs - 1));
    EXPECT_TRUE(state.AskOperatorNow(kT0 + kAskAfterMs));
    state.OperatorWaits(kT0 + kAskAfterMs);
    EXPECT_FALSE(state.AskOperatorNow(kT0 + 2 * kAskAfterMs - 1));
    EXPECT_TRUE(state.AskOperatorNow(kT0 + 2 * kAskAfterMs));
    EXPECT_TRUE(state.SendsHeldBack()) << "Wait resumed the sends";
    // Asked also after the slot closed: it is still there.
    state.SlotClosed();
    EXPECT_TRUE(state.AskOperatorNow(kT0 + 2 * kAskAfterMs));
    EXPECT_FALSE(state.ReleaseNow());
    // Once it responds it is not asked about, whatever the time.
    state.Responded();
    EXPECT_FALSE(state.AskOperatorNow(kT0 + 10 * kAskAfterMs));
    state.CheckFailed(kT0 + 10 * kAskAfterMs);
    EXPECT_FALSE(state.AskOperatorNow(kT0 + 11 * kAskAfterMs - 1)) << "a new silence starts its own while";
}

// Each path of the operator's End and of a close: whether the process is ended at kEndCloseMs after his End,
// and when the slot may let the object go.
TEST(HostedResponseState, EndAndCloseInEitherOrder) {
    enum Step { Silent, End, Close, ReportsEnd, Responds };
    const struct {
        const char* name;
        std::vector<std::pair<uint64_t, Step>> steps; // at kT0 + first
        bool endNow;                                  // at kT0 + kEndCloseMs after the last step
        bool release;                                 // then, or after the End was carried out
    } cases[] = {
        {"End, then the slot closed within the time", {{0, Silent}, {0, End}, {1000, Close}}, true, true},
        {"the slot closed, then End", {{0, Silent}, {0, Close}, {1000, End}}, true, true},
        {"End, and it closed by itself",
         {{0, Silent}, {0, End}, {1000, ReportsEnd}, {1000, Close}},
         false,
         true},
        {"End, and it responds again but stays", {{0, Silent}, {0, End}, {1000, Responds}}, true, true},
        {"closed while it does not respond", {{0, Silent}, {0, Close}}, false, false},
        {"closed, and it responds again", {{0, Silent}, {0, Close}, {1000, Responds}}, false, true},
        {"closed while it responds", {{0, Close}}, false, true},
        {"End after it ended", {{0, Silent}, {0, ReportsEnd}, {0, End}, {0, Close}}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostedResponseState state;
        bool closed = false;
        uint64_t endAt = 0;
        for (const auto& [at, step] : c.steps) {
            const uint64_t now = kT0 + at;
            if (step == Silent) state.SendFailed(TELA_USER_LEVEL, now);
            if (step == End && state.OperatorEnds(now)) endAt = now;
            if (step == Close) {
                state.SlotClosed();
                closed = true;
            }
            if (step == ReportsEnd) state.ReportedEnd();
            if (step == Responds) state.Responded();
        }
        if (endAt) {
            EXPECT_FALSE(state.EndNow(endAt + kEndCloseMs - 1)) << "ended before its time to close";
        }
        const uint64_t later = (endAt ? endAt : kT0) + kEndCloseMs;
        EXPECT_EQ(state.EndNow(later), c.endNow);
        if (state.EndNow(later)) {
            EXPECT_FALSE(state.ReleaseNow()) << "let go before the End was carried out";
            state.Ended();
            EXPECT_FALSE(state.EndNow(later + 1)) << "ended twice";
        }
        if (!closed) state.SlotClosed();
        EXPECT_EQ(state.ReleaseNow(), c.release);
    }
}

TEST(HostedResponseState, ANewProgramStartsRespondingWithNothingOwedButKeepsTheOrder) {
    HostedResponseState state;
    state.SetOwedOrder(hosted::LadderEditorOwedOrder());
    state.SendFailed(TELA_USER_LEVEL, kT0);
    state.Owe(TELA_USER_LEVEL, nullptr, 0);
    state.OperatorEnds(kT0);
    state.SlotClosed();
    state.Started();
    EXPECT_TRUE(state.Responds());
    EXPECT_TRUE(state.MaySend());
    EXPECT_FALSE(state.Ending());
    EXPECT_FALSE(state.Closed());
    EXPECT_TRUE(state.TakeOwed().empty());
    state.SendFailed(TELA_LOCALE, kT0);
    state.Owe(TELA_LOCALE, nullptr, 0);
    EXPECT_TRUE(state.Owes(TELA_LOCALE));
}

TEST(HostedResponseState, WindowsVerdictMayBeOursWhileAndForFiveSecondsAfterAHold) {
    const struct {
        bool inside, held;
        uint64_t endedAgo; // 0: never held
        bool ours;
    } cases[] = {
        {false, false, 0, false},
        {true, false, 0, true},
        {false, true, 0, true},
        {false, false, 1, true},
        {false, false, hosted::kNotRespondingMs - 1, true},
        {false, false, hosted::kNotRespondingMs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.endedAgo));
        EXPECT_EQ(hosted::VerdictCouldBeOurs(c.inside, c.held, c.endedAgo ? kT0 - c.endedAgo : 0, kT0),
                  c.ours);
    }
}

} // namespace
