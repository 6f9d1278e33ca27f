/*
 * Checks the request protocol from the pendant's side: header encoding, resends, acknowledgements,
 * time limits and the handling of foreign datagrams. Each exchange test attaches a fake
 * controller, gives it a rule that runs for every request received, sends, and then compares the
 * result with the datagrams, failure reports and time the controller recorded. Time is the
 * controller's own clock, so waits of minutes can be checked to the millisecond. Sequence number
 * and link state are set through functions outside the attached object, so a test that takes the
 * link down puts it back up.
 */
#include "FakeRequestController.h"

#include "VpxMain/transfer/portable/RequestExchange.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

namespace {

// The header is 12 bytes, low byte first. Bytes 8 and 9 come out as zero although no field is
// given for them, and the length follows at 10. The sequence goes from 0xFFFF to 1, so 0 is not
// handed out, and a buffer of 11 bytes is refused as one too short.
TEST(RequestHeader, EncodesLittleEndianAndWrapsSequenceToOne) {
    RequestHeader h{0x0180, 0x0002, 0x1234, 1, kRequestMark, 0x0008};
    uint8_t bytes[12];
    EncodeRequestHeader(h, bytes);
    const uint8_t expected[12] = {0x80, 0x01, 0x02, 0x00, 0x34, 0x12, 0x01, 0x55, 0x00, 0x00, 0x08, 0x00};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 12));
    EXPECT_EQ(1, NextRequestSequence(0xFFFF));
    EXPECT_EQ(2, NextRequestSequence(1));
    RequestHeader back;
    EXPECT_FALSE(DecodeRequestHeader(bytes, 11, back));
}

// One request with a reply of 8 bytes under a controller rule; what the pendant sent and got.
struct Outcome {
    int result;
    // SendRequest replaces the buffer size in params.replyLength with the length received; this is
    // the value after the call.
    uint16_t replyLength;
    size_t sends;
    // Counts datagrams, not replies: one reply taken gives two.
    size_t replyAcks;
    int reports;
};

using Rule = std::function<void(FakeRequestController&, const Datagram&)>;

// Sends request 128 once to a controller of its own, so that counts from one case do not run into
// the next. The counts are taken after SendRequest returns, when all its tries are over.
Outcome RunRequest(const Rule& rule, uint8_t replyWanted = 1, bool bounded = true) {
    AttachedController attached(bounded);
    attached.controller.onRequest = rule;
    // Four bytes rather than none, so that an acknowledgement without payload can be told from a
    // proper one.
    uint8_t payload[4] = {1, 2, 3, 4};
    uint8_t reply[8] = {};
    RequestParams params{payload, sizeof payload, reply, sizeof reply};
    int result = SendRequest(128, 0, replyWanted, &params);
    return {result, params.replyLength, attached.controller.requests.size(), attached.controller.acks.size(),
            attached.controller.failureReports};
}

// Eight bytes, which fills the reply buffers of these tests exactly: four of status, then the 7
// that they look for at reply[4].
const std::vector<uint8_t> kLevel7 = StatusPayload(0, {7, 0, 0, 0});

TEST(RequestExchange, TableOfControllerBehaviours) {
    struct Case {
        const char* name;
        Rule rule;
        uint8_t replyWanted;
        Outcome expected;
    };
    // The expected values stand in the order result, reply length, sends, acknowledgements of the
    // reply, failure reports.
    const Case cases[] = {
        {"acknowledged, then answered",
         [](FakeRequestController& c, const Datagram& d) { c.Answer(d, kLevel7); },
         1,
         {0, 8, 1, 2, 0}},
        {"no reply wanted: the acknowledgement ends it",
         [](FakeRequestController& c, const Datagram& d) { c.Acknowledge(d); },
         0,
         {0, 8, 1, 0, 0}},
        {"a reply before its acknowledgement is taken and not sent again",
         [](FakeRequestController& c, const Datagram& d) {
             // The reply overtakes the acknowledgement, as datagrams may; a single send in the
             // result shows that the reply is enough to stop the resending.
             c.Reply(d, kLevel7);
             c.Acknowledge(d);
         },
         1,
         {0, 8, 1, 2, 0}},
        {"a lost acknowledgement: the same request goes out again",
         [n = 0](FakeRequestController& c, const Datagram& d) mutable {
             // The first send gets no response at all. The count lives inside the rule, and each
             // run works on its own copy, so it starts from 0.
             if (++n > 1) c.Answer(d, kLevel7);
         },
         1,
         {0, 8, 2, 2, 0}},
        {"another sequence number is skipped without ending the wait",
         [](FakeRequestController& c, const Datagram& d) {
             RequestHeader other = d.header;
             // Code, mark and payload stay as in a proper acknowledgement, so the sequence number
             // alone must rule it out.
             other.sequence = static_cast<uint16_t>(other.sequence + 1);
             other.mark = kAckMark;
             c.Queue(RequestSocket::Reply, Build(other, d.payload));
             c.Answer(d, kLevel7);
         },
         1,
         {0, 8, 1, 2, 0}},
        {"a status other than 0 is the answer",
         [](FakeRequestController& c, const Datagram& d) {
             // A full-length reply with a failing status is a completed exchange: 5 is returned
             // after one send, with no retry and no failure report.
             c.Answer(d, StatusPayload(5, {0, 0, 0, 0}));
         },
         1,
         {5, 8, 1, 2, 0}},
        {"a reply of the wrong length fails, acknowledged all the same",
         [](FakeRequestController& c, const Datagram& d) { c.Answer(d, StatusPayload(0)); },
         1,
         {-1, 8, 1, 2, 0}},
        {"an acknowledgement with another payload length is no acknowledgement",
         [](FakeRequestController& c, const Datagram& d) {
             RequestHeader h = d.header;
             h.mark = kAckMark;
             // Sequence and mark fit, but the payload is empty where the request had four bytes.
             // The sends go on to 3 * 10 = 30, as if nothing had come.
             c.Queue(RequestSocket::Reply, Build(h, {}));
         },
         0,
         {-1, 8, 30, 0, 1}},
        {"acknowledgement and reply from another host count for nothing",
         [](FakeRequestController& c, const Datagram& d) {
             // The contents are exactly what the controller would send; only the sender differs,
             // and the outcome is the same as for silence.
             c.Acknowledge(d, kStranger);
             c.Reply(d, kLevel7, kStranger);
         },
         1,
         {-1, 8, 30, 0, 1}},
        {"silence: three exchanges of ten sends, then one failure report",
         [](FakeRequestController&, const Datagram&) {},
         1,
         {-1, 8, 30, 0, 1}},
        {"acknowledged but never answered: ten empty waits per exchange",
         [](FakeRequestController& c, const Datagram& d) { c.Acknowledge(d); },
         1,
         {-1, 8, 3, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome got = RunRequest(c.rule, c.replyWanted);
        EXPECT_EQ(c.expected.result, got.result);
        EXPECT_EQ(c.expected.sends, got.sends);
        EXPECT_EQ(c.expected.replyAcks, got.replyAcks);
        EXPECT_EQ(c.expected.reports, got.reports);
        // The length is compared only where a reply was wanted and taken; the 8 in the other rows
        // is not checked.
        if (got.result == 0 && c.replyWanted) {
            EXPECT_EQ(c.expected.replyLength, got.replyLength);
        }
    }
}

TEST(RequestExchange, RequestAndAcknowledgementsCarryTheRightHeaders) {
    AttachedController attached;
    auto& c = attached.controller;
    c.onRequest = [](FakeRequestController& c, const Datagram& d) { c.Answer(d, kLevel7); };
    // Makes the two requests below use 0xFFFF and then 1, so the wrap is seen in sent headers too.
    SetRequestSequence(0xFFFE);
    uint8_t reply[8] = {};
    for (uint16_t expected : {0xFFFF, 1}) {
        // Built anew for each request, because SendRequest writes the received length into
        // replyLength, which is also the buffer size it starts from.
        RequestParams params{nullptr, 0, reply, sizeof reply};
        ASSERT_EQ(0, SendRequest(128, 3, 1, &params));
        const Datagram& sent = c.requests.back();
        EXPECT_EQ(expected, sent.header.sequence);
        EXPECT_EQ(128, sent.header.code);
        EXPECT_EQ(3, sent.header.subCode);
        EXPECT_EQ(1, sent.header.replyWanted);
        EXPECT_EQ(kRequestMark, sent.header.mark);
        EXPECT_EQ(0, sent.header.length);
    }
    EXPECT_EQ(7, reply[4]);
    // Each reply is acknowledged twice: the reply itself with the mark complemented.
    ASSERT_EQ(4u, c.acks.size());
    EXPECT_EQ(kAckMark, c.acks[0].header.mark);
    EXPECT_EQ(c.acks[0].payload, kLevel7);
    EXPECT_EQ(0xFFFF, c.acks[0].header.sequence);
}

// With limits, a link marked as down refuses a request before anything is sent and without a
// failure report. Without limits the mark is ignored and the same request succeeds.
TEST(RequestExchange, LinkDownRefusesAtOnceInBoundedModeOnly) {
    {
        AttachedController attached;
        attached.controller.onRequest = [](FakeRequestController& c, const Datagram& d) { c.Acknowledge(d); };
        SetRequestLinkDown(1);
        RequestParams params{};
        EXPECT_EQ(-1, SendRequest(18, 0, 0, &params));
        // -1 for a request that was refused; one that was sent in vain gives -2 instead.
        EXPECT_EQ(-1, SendRequestOnce(110, 1, &params));
        EXPECT_TRUE(attached.controller.requests.empty());
        EXPECT_EQ(0, attached.controller.failureReports);
        SetRequestLinkDown(0);
        EXPECT_EQ(0, SendRequest(18, 0, 0, &params));
        // The link is up again here, so this -1 comes from the missing parameters alone.
        EXPECT_EQ(-1, SendRequest(18, 0, 0, nullptr));
    }
    {
        AttachedController attached(false);
        attached.controller.onRequest = [](FakeRequestController& c, const Datagram& d) { c.Acknowledge(d); };
        SetRequestLinkDown(1);
        RequestParams params{};
        EXPECT_EQ(0, SendRequest(18, 0, 0, &params));
        SetRequestLinkDown(0);
    }
}

TEST(RequestExchange, LinkDownDuringTheTriesStopsWithoutReport) {
    AttachedController attached;
    attached.controller.onRequest = [](FakeRequestController& c, const Datagram&) {
        // The link goes down in the middle of the first exchange.
        if (c.requests.size() == 5) SetRequestLinkDown(1);
    };
    RequestParams params{};
    EXPECT_EQ(-1, SendRequest(18, 0, 0, &params));
    // The running exchange still finishes its ten sends; the mark is what keeps the second and
    // third from starting, which would have made 30.
    EXPECT_EQ(10u, attached.controller.requests.size());
    EXPECT_EQ(0, attached.controller.failureReports);
    SetRequestLinkDown(0);
}

TEST(RequestExchange, UnboundedModeWaitsPastTheLimits) {
    AttachedController attached(false);
    // The controller acknowledges only the 25th send and replies 40 waits of 500 ms later.
    attached.controller.onRequest = [](FakeRequestController& c, const Datagram& d) {
        // The datagram at hand is already in requests when the rule runs, so the size is the
        // number of this send.
        if (c.requests.size() < 25) return;
        c.Acknowledge(d);
        // 20000 ms, four times the ten waits of 500 ms after which a bounded exchange gives up on
        // the reply.
        c.Reply(d, kLevel7, kController, 40 * 500);
    };
    uint8_t reply[8] = {};
    RequestParams params{nullptr, 0, reply, sizeof reply};
    EXPECT_EQ(0, SendRequest(128, 0, 1, &params));
    EXPECT_EQ(25u, attached.controller.requests.size());
    EXPECT_EQ(7, reply[4]);
    EXPECT_EQ(0, attached.controller.failureReports);
}

TEST(RequestExchange, UnboundedModeGivesUpOnASilentControllerWithoutReport) {
    AttachedController attached(false);
    uint8_t reply[8] = {};
    RequestParams params{nullptr, 0, reply, sizeof reply};
    EXPECT_EQ(-1, SendRequest(128, 0, 1, &params));
    // Three exchanges of 120 sends each, every send followed by a 500 ms wait and a 50 ms pause.
    EXPECT_EQ(3u * 120u, attached.controller.requests.size());
    // 360 * 550 = 198000 ms. The exact match also shows that no wait or pause is added between
    // exchanges.
    EXPECT_EQ(3u * 120u * 550u, attached.controller.clock);
    EXPECT_EQ(0, attached.controller.failureReports);
    // A single exchange that ends in silence gives -2, and without limits it too stays unreported.
    EXPECT_EQ(-2, SendRequestOnce(128, 0, &params));
    EXPECT_EQ(0, attached.controller.failureReports);
}

// Datagrams that are not the answer arrive more often than a wait lasts, from another host or from the
// controller itself: a request still ends, within the time a silent controller takes, and a real answer
// among them is still taken.
TEST(RequestExchange, AFloodOfOtherDatagramsNeitherHoldsNorHidesARequest) {
    // The tries of a silent controller: per exchange, ten sends with their 500 ms waits and 50 ms pauses,
    // then ten 500 ms waits for the reply; and the 50 ms pause that may follow the last stray.
    constexpr uint64_t kExchangeMs = 10 * (500 + 50) + 10 * 500 + 50;
    struct Case {
        const char* name;
        uint32_t from;
        Rule rule;
        int result;
        int reports;
    };
    const Case cases[] = {
        {"a stranger, the controller silent", kStranger, [](FakeRequestController&, const Datagram&) {}, -1,
         1},
        {"the controller's own strays, never the answer", kController,
         [](FakeRequestController&, const Datagram&) {}, -1, 1},
        {"acknowledged, the reply never comes", kStranger,
         [](FakeRequestController& c, const Datagram& d) { c.Acknowledge(d); }, -1, 1},
        {"the answer among the flood", kStranger,
         [](FakeRequestController& c, const Datagram& d) { c.Reply(d, kLevel7, kController, 1200); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttachedController attached;
        // Five strays fall into each 500 ms wait, so a wait that began anew with every datagram
        // would never end.
        attached.controller.floodEveryMs = 100;
        attached.controller.floodFrom = c.from;
        attached.controller.onRequest = c.rule;
        uint8_t reply[8] = {};
        RequestParams params{nullptr, 0, reply, sizeof reply};
        EXPECT_EQ(c.result, SendRequest(128, 0, 1, &params));
        // One exchange is 5500 + 5000 + 50 = 10550 ms, so the limit is 31650 ms for all three.
        EXPECT_LE(attached.controller.clock, 3 * kExchangeMs);
        // Guards the test itself: without strays actually delivered, the time limit would prove
        // nothing.
        EXPECT_GT(attached.controller.floodSent, 10);
        EXPECT_EQ(c.reports, attached.controller.failureReports);
        // In this case the controller sends no acknowledgement at all, so the reply alone has to
        // end the request.
        if (c.result == 0) EXPECT_EQ(7, reply[4]);
    }
    // The image socket's wait for its reply ends by the same rule.
    AttachedController attached;
    attached.controller.floodEveryMs = 100;
    uint8_t reply[16] = {};
    RequestParams params{nullptr, 0, reply, sizeof reply};
    // A ladder request waits for its reply directly, with no acknowledgement before it, so it
    // needs its own check against the flood.
    EXPECT_EQ(-1, SendRequest(REQ_LADDER_READ, 0, 1, &params));
    EXPECT_LE(attached.controller.clock, 3 * kExchangeMs);
}

// A stranger has flooded the reply and image sockets every millisecond for a second before the request,
// and goes on. Whatever the controller does, the request goes as it goes without the flood: the same
// result, sends and acknowledgements, and not a millisecond more.
TEST(RequestExchange, AStrangersFloodChangesNothingTheControllerSees) {
    struct Case {
        const char* name;
        uint16_t code;
        Rule rule;
    };
    const Case cases[] = {
        {"answered at once", 128, [](FakeRequestController& c, const Datagram& d) { c.Answer(d, kLevel7); }},
        {"answered 300 ms after the acknowledgement", 128,
         [](FakeRequestController& c, const Datagram& d) {
             c.Acknowledge(d);
             c.Reply(d, kLevel7, kController, 300);
         }},
        {"the first send lost", 128,
         [n = 0](FakeRequestController& c, const Datagram& d) mutable {
             if (++n > 1) c.Answer(d, kLevel7);
         }},
        {"acknowledged, never answered", 128,
         [](FakeRequestController& c, const Datagram& d) { c.Acknowledge(d); }},
        {"silent", 128, [](FakeRequestController&, const Datagram&) {}},
        {"a ladder image chunk answered", REQ_LADDER_READ,
         [](FakeRequestController& c, const Datagram& d) { c.Answer(d, kLevel7); }},
        {"a ladder image chunk never answered", REQ_LADDER_READ,
         [](FakeRequestController&, const Datagram&) {}},
    };
    struct Seen {
        int result;
        size_t sends, replyAcks;
        int reports;
        uint64_t spentMs;
        bool operator==(const Seen&) const = default;
    };
    // Runs one case with the given flood interval, where 0 means no flood, and returns what can be
    // compared between the two runs.
    auto run = [](const Case& c, uint32_t floodEveryMs) {
        AttachedController attached;
        FakeRequestController& controller = attached.controller;
        // Assigning copies the rule, so the case that counts its sends starts from 0 in the quiet
        // run and in the flooded one.
        controller.onRequest = c.rule;
        controller.floodEveryMs = floodEveryMs;
        // Set before the request, so that the flood has a second's worth of datagrams queued up,
        // about a thousand at one per millisecond. The time spent is counted from here.
        controller.clock = 1000;
        uint8_t reply[8] = {};
        RequestParams params{nullptr, 0, reply, sizeof reply};
        int result = SendRequest(c.code, 0, 1, &params);
        EXPECT_GE(controller.floodSent, floodEveryMs ? 900 : 0); // the backlog was read
        // A case uses either the reply socket or the image socket, depending on its code, so the
        // sum is the number of sends in both kinds.
        return Seen{result, controller.requests.size() + controller.images.size(), controller.acks.size(),
                    controller.failureReports, controller.clock - 1000};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen quiet = run(c, 0), flooded = run(c, 1);
        EXPECT_EQ(quiet.result, flooded.result);
        EXPECT_EQ(quiet.sends, flooded.sends);
        EXPECT_EQ(quiet.replyAcks, flooded.replyAcks);
        EXPECT_EQ(quiet.reports, flooded.reports);
        // Equality, not a limit: reading strays must neither lengthen a wait nor cut one short.
        EXPECT_EQ(quiet.spentMs, flooded.spentMs);
    }
}

// Twenty late acknowledgements of the request before wait on the reply socket when a request starts:
// they are dropped before the send instead of costing the wait a pause each, while a late answer to this
// request's own earlier send is still taken, after the send, as the wait would have read it.
TEST(RequestExchange, WhatWaitsBeforeASendIsDrainedFirst) {
    struct Case {
        const char* name;
        Rule rule;
        size_t sends;
        uint64_t spentMs;
    };
    const Case cases[] = {
        {"answered at once", [](FakeRequestController& c, const Datagram& d) { c.Answer(d, kLevel7); }, 1, 0},
        {"the first send acknowledged and answered during the pause before the second",
         [](FakeRequestController& c, const Datagram& d) {
             // The second send gets no answer of its own, so success can only come from the
             // answers to the first.
             if (c.requests.size() > 1) return;
             // 520 ms is after the first wait has ended at 500 and before the second send at 550.
             // The answer is therefore already there when the second send goes out, which gives
             // two sends and 550 ms.
             c.Acknowledge(d, kController, 520);
             c.Reply(d, kLevel7, kController, 520);
         },
         2, 550},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttachedController attached;
        FakeRequestController& controller = attached.controller;
        controller.onRequest = c.rule;
        // Read before SendRequest moves the sequence on, so the queued acknowledgements belong to
        // the request before and match the new one in everything but the number.
        uint16_t earlier = LastRequestSequence();
        // At a pause of 50 ms each, twenty of them would cost 1000 ms, while the first case allows
        // 0.
        for (int i = 0; i < 20; ++i)
            controller.Queue(RequestSocket::Reply, Build(RequestHeader{128, 0, earlier, 1, kAckMark, 0}, {}));
        controller.clock = 1000;
        uint8_t reply[8] = {};
        RequestParams params{nullptr, 0, reply, sizeof reply};
        EXPECT_EQ(0, SendRequest(128, 0, 1, &params));
        EXPECT_EQ(7, reply[4]);
        EXPECT_EQ(c.sends, controller.requests.size());
        EXPECT_EQ(c.spentMs, controller.clock - 1000);
    }
}

// SendRequestOnce makes a single exchange and takes the status off the reply: the caller's buffer
// receives only the data behind it. Its results are 0, -2 when nothing came, and -1 for a reply of
// the wrong length.
TEST(RequestExchange, RequestOnceRunsOneExchange) {
    {
        AttachedController attached;
        attached.controller.onRequest = [](FakeRequestController& c, const Datagram& d) {
            c.Answer(d, StatusPayload(0, {3, 0, 0, 0}));
        };
        uint8_t data[4] = {};
        RequestParams params{nullptr, 0, data, sizeof data};
        EXPECT_EQ(0, SendRequestOnce(110, 1, &params));
        // The value is at index 0, where SendRequest would have left it at 4 behind the status.
        EXPECT_EQ(3, data[0]);
    }
    {
        AttachedController attached;
        RequestParams params{};
        EXPECT_EQ(-2, SendRequestOnce(110, 3, &params));
        // Ten sends and no more, yet the failure is reported just as after the three exchanges of
        // SendRequest.
        EXPECT_EQ(10u, attached.controller.requests.size());
        EXPECT_EQ(1, attached.controller.failureReports);
    }
    {
        AttachedController attached;
        attached.controller.onRequest = [](FakeRequestController& c, const Datagram& d) {
            // Two bytes of data where the caller has room for four: a short reply is refused, not
            // filled up.
            c.Answer(d, StatusPayload(0, {1, 2}));
        };
        uint8_t data[4] = {};
        RequestParams params{nullptr, 0, data, sizeof data};
        EXPECT_EQ(-1, SendRequestOnce(110, 1, &params));
    }
}

TEST(RequestExchange, ImageRequestsUseTheirOwnSocketWithoutAcknowledgements) {
    AttachedController attached;
    auto& c = attached.controller;
    c.onRequest = [](FakeRequestController& c, const Datagram& d) {
        // A stranger's reply with the right code and sequence comes first and is not taken.
        c.Reply(d, StatusPayload(9, {0, 0, 0, 0, 0, 0, 0, 0}), kStranger);
        // The two replies differ in status, 9 against 1, so the result of SendRequest shows which
        // one was taken.
        c.Reply(d, StatusPayload(1, {5, 0, 0, 0, 0, 0, 0, 0}));
    };
    uint8_t payload[4] = {};
    uint8_t reply[12] = {};
    RequestParams params{payload, sizeof payload, reply, sizeof reply};
    // 1 is the controller's status handed through, not an error of the exchange.
    EXPECT_EQ(1, SendRequest(34, 1, 1, &params));
    EXPECT_EQ(5, reply[4]);
    EXPECT_TRUE(c.requests.empty());
    EXPECT_EQ(1u, c.images.size());
    EXPECT_TRUE(c.acks.empty());

    // Silence on the image socket: ten empty waits per exchange, three exchanges, one send each.
    c.onRequest = nullptr;
    RequestParams again{payload, sizeof payload, reply, sizeof reply};
    EXPECT_EQ(-1, SendRequest(34, 1, 1, &again));
    // One send from the answered request above and three from the silent one; with no
    // acknowledgement to wait for, nothing is resent within an exchange.
    EXPECT_EQ(4u, c.images.size());
    EXPECT_EQ(1, c.failureReports);
}

TEST(RequestExchange, AWholeDatagramReplyBufferTakesAnyLength) {
    AttachedController attached;
    attached.controller.onRequest = [](FakeRequestController& c, const Datagram& d) {
        c.Answer(d, StatusPayload(0, {1, 2, 3}));
    };
    // A buffer of this size lifts the rule that a reply must have exactly the length asked for.
    // Here 4 + 3 = 7 bytes come, and replyLength tells the caller how many of them count.
    std::vector<uint8_t> reply(kRequestDatagramSize - kRequestHeaderSize);
    RequestParams params{nullptr, 0, reply.data(), static_cast<uint16_t>(reply.size())};
    EXPECT_EQ(0, SendRequest(36, 0, 1, &params));
    EXPECT_EQ(7, params.replyLength);
    EXPECT_EQ(3, reply[6]);
}

// Three threads, the test's own among them, send 200 requests each at the same time. If two
// exchanges overlapped, one could take the other's answer or share its sequence number.
TEST(RequestExchange, RequestsOfSeveralThreadsAreServedOneAfterTheOther) {
    AttachedController attached;
    attached.controller.onRequest = [](FakeRequestController& c, const Datagram& d) { c.Answer(d, kLevel7); };
    auto worker = [] {
        int failures = 0;
        for (int i = 0; i < 200; ++i) {
            uint8_t reply[8] = {};
            RequestParams params{nullptr, 0, reply, sizeof reply};
            // Adds 1 for each request that failed or brought back the wrong value; the comparison
            // is evaluated before the addition.
            failures += SendRequest(128, 0, 1, &params) != 0 || reply[4] != 7;
        }
        return failures;
    };
    // One slot for each thread, so the counts need no lock; they are read only after both joins.
    int failures[3] = {};
    std::thread a([&] { failures[0] = worker(); }), b([&] { failures[1] = worker(); });
    failures[2] = worker();
    a.join();
    b.join();
    EXPECT_EQ(0, failures[0] + failures[1] + failures[2]);
    std::set<uint16_t> sequences;
    for (const Datagram& d : attached.controller.requests) sequences.insert(d.header.sequence);
    // Exactly 3 * 200: each request was answered on its first send.
    EXPECT_EQ(600u, attached.controller.requests.size());
    // A set drops duplicates, so 600 entries mean 600 different numbers. That is far below the
    // 65535 at which the sequence would repeat.
    EXPECT_EQ(600u, sequences.size());
}

} // namespace
