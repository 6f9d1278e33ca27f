// The send ring's room rules, and the link held back by them: orders that come faster than their
// answers can leave wait in the receive ring (the controller sends them again) and every order taken is
// answered once, while the screen's messages still find room.
#include "VpxMain/base/portable/LinkCodes.h"
#include "VpxMain/link/portable/CLinkDispatcher.h"
#include "VpxMain/link/portable/LinkMessage.h"
#include "VpxMain/link/portable/LinkRing.h"
#include "VpxMain/link/portable/LinkSendRing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Message(uint8_t code, size_t dataSize) {
    Bytes m(kLinkHeaderSize + kLinkMinLength + dataSize, 0);
    WriteU16(m.data(), static_cast<uint16_t>(kLinkMinLength + dataSize));
    m[2] = code;
    return m;
}

// Fills the ring with 4-byte messages of other writers until it holds `used` bytes (a multiple of 4).
void FillTo(LinkSendRing& send, size_t used) {
    const Bytes filler = Message(RECONNECT_DLG_CMD, 0);
    while (send.ring.Used() < used) ASSERT_TRUE(send.ring.PutMessage(filler.data()));
}

TEST(LinkSendRing, KeepsRoomForAnAnswerAndTakesOrdersOnlyBelowHalf) {
    constexpr size_t kAnswer = LinkSendRing::kAnswerRoom;
    struct Case {
        const char* name;
        size_t used;        // bytes the ring holds before
        size_t messageData; // data bytes of the message put
        bool mayTakeOrder;
        bool messageFits; // an other writer's message
        bool answerFits;  // the dispatcher's answer
    } const cases[] = {
        {"empty", 0, 0, true, true, true},
        {"the last order before half", LinkSendRing::kOrderLimit - kAnswer, 16, true, true, true},
        {"half full: no order", LinkSendRing::kOrderLimit - kAnswer + 4, 0, false, true, true},
        {"the answer's room left", LinkRing::kSize - kAnswer - 4, 0, false, true, true},
        {"only the room of the largest answer", LinkRing::kSize - kAnswer, 16, false, false, true},
        {"a message bigger than what is left", LinkRing::kSize - kAnswer - 4, 4, false, false, true},
        {"less than the largest answer", LinkRing::kSize - 4, 16, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes message = Message(CALENDAR_CMD, c.messageData);
        LinkSendRing forMessage;
        FillTo(forMessage, c.used);
        LinkSendRing forAnswer;
        FillTo(forAnswer, c.used);
        EXPECT_EQ(LinkSendRing::MayTakeOrder(c.used), c.mayTakeOrder);
        EXPECT_EQ(forMessage.PutMessage(message.data()), c.messageFits);
        EXPECT_EQ(forMessage.ring.Used(), c.used + (c.messageFits ? message.size() : 0));
        EXPECT_EQ(forAnswer.PutAnswer(message.data()), c.answerFits);
    }
}

// Link thread 2 as the link runs it, in one thread: the dispatcher's answers go into the send ring; it
// takes controller messages while MayTakeOrder allows and sends one message per turn.
class HeldBackLink : public ::testing::Test, public ILinkDispatchSink {
protected:
    LinkRing receive;
    LinkSendRing send;
    CLinkDispatcher dispatcher{*this};
    size_t ordersStored = 0;
    size_t packetsRefused = 0;
    size_t answersSent = 0;
    size_t screenSent = 0;
    size_t dropped = 0;

    void SetUp() override {
        dispatcher.Reset('S');
        const Bytes live = {6, 0, LIVE3_CMD, 0, 1, 2, 3, 4};
        dispatcher.Dispatch(live.data(), live.size());
        SendAll(); // the live check's answer
        screenSent = 0;
    }

    // Link thread 1: a controller packet of one order is stored when it fits, else refused (not echoed).
    void OfferOrder() {
        const Bytes order = {6, 0, LANG_CODE_CMD, 0, 1, 0, 0, 0};
        if (receive.Put(order.data(), order.size()))
            ++ordersStored;
        else
            ++packetsRefused;
    }
    void DispatchWhileAllowed() {
        uint8_t message[LinkRing::kSize];
        while (!receive.Empty() && LinkSendRing::MayTakeOrder(send.ring.Used())) {
            const size_t taken = receive.TakeMessage(message, sizeof message);
            dispatcher.Dispatch(message, taken);
        }
    }
    // One pendant packet: the next message of the send ring.
    void SendOne() {
        uint8_t message[LinkRing::kSize];
        if (send.ring.TakeMessage(message, sizeof message) == 0) return;
        ++(message[2] == LANG_CODE_CMD ? answersSent : screenSent);
    }
    void SendAll() {
        while (!send.ring.Empty()) SendOne();
    }

    void QueueAnswer(const uint8_t* message) override { dropped += !send.PutAnswer(message); }
    void ForwardRecord(const uint8_t*) override {}
    void PostEvent(uint32_t, intptr_t) override {}
    void SetKeySending(bool) override {}
    void StartWatchdog(uint16_t) override {}
    void StopWatchdog() override {}
    void SetReconnectCount(int32_t) override {}
    void SetRequestLinkDown(int) override {}
    void SetLanguageCode(uint8_t) override {}
    void PlayBellPattern(uint8_t) override {}
    uint64_t MediaFreeBytes(uint8_t) override { return 0; }
};

TEST_F(HeldBackLink, OrdersFasterThanAnswersWaitAndAreEachAnsweredOnce) {
    const Bytes screenMessage = {2, 0, RECONNECT_DLG_CMD, 0};
    size_t screenQueued = 0;
    // Three orders offered for each answer that leaves; now and then a message of the screen.
    for (int turn = 0; turn < 3000; ++turn) {
        for (int i = 0; i < 3; ++i) OfferOrder();
        if (turn % 100 == 0) {
            ASSERT_TRUE(send.PutMessage(screenMessage.data())) << "turn " << turn;
            ++screenQueued;
        }
        DispatchWhileAllowed();
        SendOne();
    }
    // The controller stops; the link catches up.
    while (!receive.Empty() || !send.ring.Empty()) {
        DispatchWhileAllowed();
        SendOne();
    }
    EXPECT_GT(packetsRefused, 0u) << "the controller was never held back";
    EXPECT_EQ(dropped, 0u);
    EXPECT_EQ(answersSent, ordersStored);
    EXPECT_EQ(screenSent, screenQueued);
}

} // namespace
