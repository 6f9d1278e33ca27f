// The command dispatcher's answers and actions, and the watchdog with the other loss checks.
#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/link/portable/CLinkDispatcher.h"
#include "VpxMain/link/portable/CLinkWatchdog.h"
#include "VpxMain/link/portable/LinkMailbox.h"
#include "VpxMain/link/portable/LinkMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Message(uint8_t code, Bytes data = {}, uint8_t sub = 0) {
    Bytes m = {static_cast<uint8_t>(data.size() + 2), static_cast<uint8_t>((data.size() + 2) >> 8), code,
               sub};
    m.insert(m.end(), data.begin(), data.end());
    return m;
}

// A posted link event as the fake sink logs it.
std::string Event(LinkEvent event, intptr_t value) {
    return "event " + std::to_string(event) + " " + std::to_string(value);
}

struct FakeSink : ILinkDispatchSink {
    std::vector<Bytes> answers;
    std::vector<Bytes> records;
    std::vector<std::string> calls;

    void QueueAnswer(const uint8_t* m) override { answers.emplace_back(m, m + 2 + ReadU16(m)); }
    void ForwardRecord(const uint8_t* r) override { records.emplace_back(r, r + kMailboxRecordSize); }
    void PostEvent(uint32_t e, intptr_t v) override { Call(Event(static_cast<LinkEvent>(e), v)); }
    void SetKeySending(bool on) override { Call(on ? "keys on" : "keys off"); }
    void StartWatchdog(uint16_t ms) override { Call("watch " + std::to_string(ms)); }
    void StopWatchdog() override { Call("watch stop"); }
    void SetReconnectCount(int32_t n) override { Call("reconnects " + std::to_string(n)); }
    void SetRequestLinkDown(int f) override { Call("link down " + std::to_string(f)); }
    void SetLanguageCode(uint8_t c) override { Call("language " + std::to_string(c)); }
    void PlayBellPattern(uint8_t p) override { Call("bell " + std::to_string(p)); }
    uint64_t MediaFreeBytes(uint8_t code) override {
        Call("media " + std::to_string(code));
        return code == 0xB0 ? 0x0102030405060708ull : 0;
    }
    void Call(std::string s) { calls.push_back(std::move(s)); }
    void Clear() {
        answers.clear();
        records.clear();
        calls.clear();
    }
};

struct DispatcherFixture : ::testing::Test {
    FakeSink sink;
    CLinkDispatcher dispatcher{sink};
    void SetUp() override { dispatcher.Reset('R'); }
    void Send(const Bytes& m) { dispatcher.Dispatch(m.data(), m.size()); }
    void GoLive() {
        Send(Message(LIVE3_CMD, {0, 0, 0, 0}));
        sink.Clear();
    }
};

TEST_F(DispatcherFixture, LiveChecksAnswerWithTheFirstDataByteInverted) {
    Send(Message(LIVE2_CMD, {0x12, 0x34, 0x56, 0x78}, 9));
    ASSERT_EQ(sink.answers.size(), 1u);
    EXPECT_EQ(sink.answers[0], Message(LIVE2_CMD, {0xED, 0x34, 0x56, 0x78}, 9));
    EXPECT_TRUE(dispatcher.Live());
}

TEST_F(DispatcherFixture, NothingButLiveChecksAndResetBeforeTheFirstLiveCheck) {
    Send(Message(VER_NO_CMD));
    Send(Message(WATCH_START_CMD, {0xE8, 0x03, 0, 0}));
    Send(Message(0x54, {1, 2, 3}));
    Send(Message(LIVE1_CMD, {1, 2, 3, 4}));
    Send(Message(PP_RESET_CMD));
    EXPECT_TRUE(sink.answers.empty());
    EXPECT_TRUE(sink.records.empty());
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_FALSE(dispatcher.Live());
    Send(Message(LIVE3_CMD, {0xFF, 0, 0, 0}));
    EXPECT_EQ(sink.answers.back(), Message(LIVE3_CMD, {0x00, 0, 0, 0}));
    Send(Message(VER_NO_CMD));
    EXPECT_EQ(sink.answers.back(), Message(VER_NO_CMD, {3, 0, 7, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(DispatcherFixture, AnswersAndActions) {
    GoLive();
    struct Case {
        Bytes in;
        std::vector<Bytes> answers;
        std::vector<std::string> calls;
    } cases[] = {
        {Message(PP_TYPE_CMD), {Message(PP_TYPE_CMD, {'R', 0})}, {}},
        {Message(SEND_STOP_CMD), {Message(SEND_STOP_CMD)}, {"keys off"}},
        {Message(SEND_START_CMD), {Message(SEND_START_CMD)}, {"keys on"}},
        {Message(VER_NKBIN_CMD), {Message(VER_NKBIN_CMD, Bytes(8, '*'))}, {}},
        {Message(VER_STR_CMD), {Message(VER_STR_CMD, Bytes(8, '*'))}, {}},
        {Message(WATCH_START_CMD, {0xE8, 0x03, 9, 9}),
         {Message(WATCH_START_CMD)},
         {"watch 1000", "reconnects 0", "link down 0", Event(LINK_EVENT_WATCHDOG, 1)}},
        {Message(WATCH_STOP_CMD), {Message(WATCH_STOP_CMD)}, {"watch stop", Event(LINK_EVENT_WATCHDOG, 0)}},
        {Message(LANG_CODE_CMD, {3, 0, 0, 0}),
         {Message(LANG_CODE_CMD)},
         {"language 3", Event(LINK_EVENT_LANGUAGE, 3)}},
        // Codes of 22 and above reach the screen as 1; the link keeps the code.
        {Message(LANG_CODE_CMD, {25, 0, 0, 0}),
         {Message(LANG_CODE_CMD)},
         {"language 25", Event(LINK_EVENT_LANGUAGE, 1)}},
        {Message(CALENDAR_CMD, Bytes(16, 1)), {Message(CALENDAR_CMD)}, {}},
        {Message(RECONNECT_DLG_CMD), {}, {"link down 1", Event(LINK_EVENT_LINK_STATE, 1)}},
        {Message(BELL_PAT_CMD, {3, 0, 0, 0}), {}, {"bell 3"}},
        {Message(TOUCH_SEND_STOP_CMD), {Message(TOUCH_SEND_STOP_CMD)}, {}},
        {Message(TOUCH_SEND_START_CMD), {Message(TOUCH_SEND_START_CMD)}, {}},
        {Message(MEDIA_CF_FREE_CMD),
         {Message(MEDIA_CF_FREE_CMD, {0, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1})},
         {"media " + std::to_string(MEDIA_CF_FREE_CMD)}},
        {Message(MEDIA_USB_FREE_CMD),
         {Message(MEDIA_USB_FREE_CMD, Bytes(12, 0))},
         {"media " + std::to_string(MEDIA_USB_FREE_CMD)}},
        // Wrong lengths, unlisted codes: dropped without an answer.
        {Message(VER_NO_CMD, {1}), {}, {}},
        {Message(WATCH_START_CMD, {1, 2}), {}, {}},
        {Message(BELL_PAT_CMD, {3}), {}, {}},
        {Message(0x05), {}, {}},
        {Message(0x63, {1, 2, 3, 4}), {}, {}},
    };
    for (const auto& c : cases) {
        sink.Clear();
        Send(c.in);
        EXPECT_EQ(sink.answers, c.answers) << "code " << std::hex << int(c.in[2]);
        EXPECT_EQ(sink.calls, c.calls) << "code " << std::hex << int(c.in[2]);
        EXPECT_TRUE(sink.records.empty());
    }
}

TEST_F(DispatcherFixture, ScreenCommandsAreForwarded) {
    GoLive();
    struct Case {
        Bytes in;
        int code; // -1: not forwarded
    } cases[] = {
        {Message(0x54, {1, 2, 3}), 0x54},
        {Message(0x50, {1, 2, 3, 4}), 0x50},
        {Message(0x54), -1}, // a window command without data
        {Message(0x6A, {1}), 0x6A},
        {Message(0x75, {1}), 0x75},
        {Message(TEXT_LINE_DISP_CMD, {1, 2}), 0xB4},
        {Message(TEXT_MODE_CMD), 0xB0}, // text commands also without data
        {Message(TEXT_MODE_END_CMD), 0xBF},
        {Message(TEXT_LINE_CLEAR_CMD, Bytes(8, 3)), 0xB3},
    };
    for (const auto& c : cases) {
        sink.Clear();
        Send(c.in);
        if (c.code < 0) {
            EXPECT_TRUE(sink.records.empty());
            continue;
        }
        ASSERT_EQ(sink.records.size(), 1u) << std::hex << int(c.in[2]);
        const Bytes& r = sink.records[0];
        EXPECT_EQ(ReadU16(r.data()), ReadU16(c.in.data()));
        EXPECT_EQ(ReadU16(r.data() + 2), c.code);
        EXPECT_EQ(ReadU16(r.data() + 4), 1);
        EXPECT_EQ(ReadU16(r.data() + 6), 1);
        EXPECT_EQ(Bytes(r.begin() + 8, r.begin() + 8 + (c.in.size() - 4)),
                  Bytes(c.in.begin() + 4, c.in.end()));
        EXPECT_TRUE(sink.answers.empty());
    }
}

Bytes ExPart(uint16_t code, uint16_t part, uint16_t count, const Bytes& data) {
    uint16_t inner = static_cast<uint16_t>(6 + data.size());
    Bytes p = {static_cast<uint8_t>(inner), static_cast<uint8_t>(inner >> 8),
               static_cast<uint8_t>(code),  0,
               static_cast<uint8_t>(part),  0,
               static_cast<uint8_t>(count), 0};
    p.insert(p.end(), data.begin(), data.end());
    return Message(EXDATA_CMD, p);
}

TEST_F(DispatcherFixture, ExDataInThreePartsReachesTheScreenOnce) {
    GoLive();
    Send(ExPart(0xD1, 1, 3, {1, 2}));
    Send(ExPart(0xD1, 2, 3, {3}));
    EXPECT_TRUE(sink.records.empty());
    Send(ExPart(0xD1, 3, 3, {4, 5, 6}));
    ASSERT_EQ(sink.records.size(), 1u);
    const Bytes& r = sink.records[0];
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 14), Bytes({8, 0, 0xD1, 0, 1, 0, 3, 0, 1, 2, 3, 4, 5, 6}));
    // One part: its length follows the mailbox rule (data + 2), so a reader sees its data and no more.
    sink.Clear();
    Send(ExPart(0xCB, 1, 1, {4, 0, 'A', 0}));
    ASSERT_EQ(sink.records.size(), 1u);
    EXPECT_EQ(Bytes(sink.records[0].begin(), sink.records[0].begin() + 12),
              Bytes({6, 0, 0xCB, 0, 1, 0, 1, 0, 4, 0, 'A', 0}));
    EXPECT_EQ(RecordView(sink.records[0].data()).DataEnd(), 8u + 4u);
    // An inner code that is not for the screen is dropped once complete.
    sink.Clear();
    Send(ExPart(0x30, 1, 1, {1}));
    EXPECT_TRUE(sink.records.empty());
    EXPECT_EQ(dispatcher.Assembler().BusySlots(), 0);
}

TEST_F(DispatcherFixture, CutRecordsAreIgnored) {
    GoLive();
    Bytes m = Message(0x54, {1, 2, 3});
    dispatcher.Dispatch(m.data(), m.size() - 1);
    dispatcher.Dispatch(m.data(), 1);
    EXPECT_TRUE(sink.records.empty());
}

TEST(LinkWatchdog, StartReloadAndRunningOut) {
    constexpr uint64_t ms = 1000;
    CLinkWatchdog w;
    w.Reset();
    EXPECT_EQ(w.ReloadSteps(), 301u);
    EXPECT_EQ(w.Step(3600 * 1000 * ms), 0u); // not armed: never
    w.Start(0, 50 * ms);
    EXPECT_EQ(w.ReloadSteps(), 1u); // 0 ms: one step of 10 ms
    EXPECT_EQ(w.Step(59 * ms), 0u);
    EXPECT_EQ(w.Step(60 * ms), 0x1005u);
    EXPECT_FALSE(w.Armed());
    EXPECT_EQ(w.Step(100 * ms), 0u); // once per run

    // 1000 ms: 101 steps, counted from the last reload.
    w.Reset();
    w.Start(1000, 0);
    EXPECT_EQ(w.ReloadSteps(), 101u);
    EXPECT_EQ(w.Step(1009 * ms), 0u);
    w.Reload(1000 * ms);
    EXPECT_EQ(w.Deadline(), 2010 * ms);
    EXPECT_EQ(w.Step(2009 * ms), 0u);
    EXPECT_TRUE(w.Watching());
    EXPECT_EQ(w.Step(2010 * ms), 0x1005u);
    EXPECT_FALSE(w.Watching());

    w.Reset();
    w.Start(1000, 0);
    w.Stop();
    EXPECT_EQ(w.Step(5000 * ms), 0u);
}

TEST(LinkWatchdog, CausesAndTheirOrder) {
    CLinkWatchdog w;
    // Repeats: more than 1200 of one sequence.
    w.Reset();
    for (int i = 0; i <= 1200; ++i) w.NoteSequence(7);
    EXPECT_EQ(w.RepeatCount(), 1200u);
    EXPECT_EQ(w.Step(0), 0u);
    w.NoteSequence(7);
    EXPECT_EQ(w.Step(0), 0x1007u);
    // Another sequence resets the count.
    w.Reset();
    for (int i = 0; i < 1000; ++i) w.NoteSequence(7);
    w.NoteSequence(8);
    EXPECT_EQ(w.RepeatCount(), 0u);
    // The mailbox comes before the repeats and the watchdog.
    w.Reset();
    w.Start(0, 0);
    for (int i = 0; i < 1300; ++i) w.NoteSequence(1);
    w.SetMailboxFull();
    EXPECT_EQ(w.Step(20000), 0x1006u);
    // A cause set earlier (the request channel) refines the report.
    w.Reset();
    EXPECT_EQ(w.SetCause(kCauseRequest), kCauseRequest);
    EXPECT_EQ(w.SetCause(kCauseNoEcho), kCauseRequest);
    w.Start(0, 0);
    EXPECT_EQ(w.Step(20000), 0x1002u);
    EXPECT_EQ(LinkStateOfCause(kCauseNoEcho), 0x1008u);
    EXPECT_EQ(LinkStateOfCause(kCauseNone), 0x1001u);
}

} // namespace
