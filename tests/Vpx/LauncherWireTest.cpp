// The launcher's datagrams with a controller and the decisions of the connection check, with a
// scripted transport in place of the sockets; and how the main program's last request ends its run.
#include "Vpx/portable/ConnectionCheck.h"
#include "Vpx/portable/LauncherPackets.h"
#include "Vpx/portable/ParentRequests.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const Ipv4Bytes kOwn = {192, 0, 2, 1};
const Ipv4Bytes kMask = {255, 255, 255, 0};
const Ipv4Bytes kController = {192, 0, 2, 2};

// A discovery answer of exactly size bytes on the heap, so that the sanitizer sees a read past it.
std::unique_ptr<uint8_t[]> Answer(size_t size, uint8_t type, const Ipv4Bytes& recordAddress) {
    auto bytes = std::make_unique<uint8_t[]>(size);
    uint8_t full[36] = {36,
                        type,
                        0,
                        0,
                        1,
                        0,
                        0,
                        0,
                        recordAddress[0],
                        recordAddress[1],
                        recordAddress[2],
                        recordAddress[3],
                        'K',
                        'T',
                        'R',
                        '5',
                        '0',
                        '0',
                        '0'};
    std::copy_n(full, std::min<size_t>(size, 36), bytes.get());
    return bytes;
}

TEST(DiscoveryPackets, RequestAndAcknowledgementBytes) {
    EXPECT_EQ(BuildDiscoveryRequest('S', kOwn), (DiscoveryRequest{8, 1, 'S', 0, 192, 0, 2, 1}));
    EXPECT_EQ(kDiscoveryAck, (ShortPacket{4, 1, 0x55, 0}));
}

TEST(DiscoveryPackets, AnswerCountsOnlyFromTheRecordsAddressInTheOwnSubnet) {
    struct Case {
        const char* name;
        size_t size;
        uint8_t type;
        Ipv4Bytes recordAddress, sender;
        bool listed;
    };
    const Case cases[] = {
        {"full answer", 36, 1, kController, kController, true},
        {"twelve bytes: the rest reads as zero", 12, 1, kController, kController, true},
        {"ten bytes: the address reads short of the sender's", 10, 1, kController, kController, false},
        {"eleven bytes ending in the address, its last byte the sender's 0",
         11,
         1,
         {192, 0, 2, 0},
         {192, 0, 2, 0},
         false},
        {"nine bytes", 9, 1, kController, kController, false},
        {"type 2", 36, 2, kController, kController, false},
        {"forged record address", 36, 1, {192, 0, 2, 9}, kController, false},
        {"sender outside the subnet", 36, 1, {198, 51, 100, 2}, {198, 51, 100, 2}, false},
    };
    for (const Case& c : cases) {
        auto bytes = Answer(c.size, c.type, c.recordAddress);
        auto record = ReadDiscoveryReply(bytes.get(), c.size, c.sender, kOwn, kMask);
        ASSERT_EQ(record.has_value(), c.listed) << c.name;
        if (record) EXPECT_EQ(record->Address(), c.recordAddress) << c.name;
    }
    auto shortAnswer = Answer(12, 1, kController);
    EXPECT_EQ(ReadDiscoveryReply(shortAnswer.get(), 12, kController, kOwn, kMask)->ModelName(), "");
}

TEST(ConnectPackets, RequestCarriesModelVersionsAndStartMode) {
    Versions versions;
    const char launcher[] = "1.02.03", main[] = "12345678";
    std::copy_n(launcher, 7, versions.launcher.begin());
    std::copy_n(main, 8, versions.main.begin());
    ConnectRequest request = BuildConnectRequest('R', versions, 2);
    ConnectRequest expected{40, 0x10, 'R'};
    const char text[] = "********1.02.03\0"
                        "12345678";
    std::copy_n(text, 24, expected.begin() + 12);
    expected[36] = 2;
    EXPECT_EQ(request, expected);
    EXPECT_EQ(kConnectAck, (ShortPacket{4, 0x11, 1, 0}));
    EXPECT_EQ(BuildConnectResult(RESULT_RESTART), (ShortPacket{4, 0x20, 2, 0}));
}

TEST(ConnectPackets, ReplyNeedsSevenBytesOfItsType) {
    const uint8_t reply[] = {7, 0x10, 9, 0x42, 1, 0, 3};
    auto read = ReadConnectReply(reply, sizeof reply);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 9);
    EXPECT_EQ(read->flags, 0x42);
    EXPECT_EQ(read->versionMismatch, 1);
    EXPECT_EQ(read->controllerMode, 3);
    EXPECT_FALSE(ReadConnectReply(reply, 6));
    const uint8_t other[] = {7, 0x11, 0, 0, 0, 0, 0};
    EXPECT_FALSE(ReadConnectReply(other, sizeof other));
    EXPECT_TRUE(IsResultAnswer(reinterpret_cast<const uint8_t*>("\x04\x20"), 2));
    EXPECT_FALSE(IsResultAnswer(reinterpret_cast<const uint8_t*>("\x04"), 1));
}

// The controller's side, scripted: the reply it gives (none: silent) and whether it answers the result.
class ScriptedController : public IConnectTransport {
public:
    std::optional<ConnectReply> reply;
    bool answersResult = true;
    int requests = 0;
    std::vector<uint8_t> resultsSent;

    LauncherError ExchangeRequest(const ConnectRequest&, ConnectReply* out) override {
        ++requests;
        if (!reply) return ERR_NO_REPLY;
        *out = *reply;
        return 0;
    }
    LauncherError SendResult(uint8_t resultCode) override {
        resultsSent.push_back(resultCode);
        return answersResult ? 0 : ERR_NO_RESULT_ANSWER;
    }
};

struct CheckCase {
    const char* name;
    uint8_t listedStatus, controllerStatus, flag, modelCode, startMode;
    std::optional<ConnectReply> reply;
    bool answersResult, operatorGoesOn;
    LauncherError code;
    int requests;
    std::vector<uint8_t> results;
};

TEST(ConnectionCheck, DecisionsOverRecordReplyAndAnswers) {
    const ConnectReply ok{0, 0, 0, 2};
    const CheckCase cases[] = {
        {"free controller", 0, 0, 0, 'S', 0, ok, true, true, 0, 1, {RESULT_CONNECT}},
        {"silent controller", 0, 0, 0, 'S', 0, std::nullopt, true, true, ERR_NO_REPLY, 1, {}},
        {"no answer to the result",
         0,
         0,
         0,
         'S',
         0,
         ok,
         false,
         true,
         ERR_NO_RESULT_ANSWER,
         1,
         {RESULT_CONNECT}},
        {"listed PP connected, model S asks", 1, 0, 0, 'S', 0, ok, true, true, 0, 1, {RESULT_CONNECT}},
        {"listed PP connected, model R stops", 1, 0, 0, 'R', 0, ok, true, true, 0x300001, 0, {}},
        {"listed starting up still asks", 5, 0, 0, 'S', 0, ok, true, true, 0, 1, {RESULT_CONNECT}},
        {"listed auto disconnection", 8, 0, 0, 'S', 0, ok, true, true, ERR_PENDANT_DISCONNECTING, 0, {}},
        {"reply status 1",
         0,
         0,
         0,
         'S',
         0,
         ConnectReply{1, 0, 0, 0},
         true,
         true,
         0x300001,
         1,
         {RESULT_ABANDON}},
        {"reply mode mismatch, flag 1",
         0,
         0,
         1,
         'S',
         0,
         ConnectReply{9, 0, 0, 0},
         true,
         true,
         0x470001,
         1,
         {RESULT_ABANDON}},
        {"reply mode mismatch, flag 0",
         0,
         0,
         0,
         'S',
         0,
         ConnectReply{9, 0, 0, 0},
         true,
         true,
         0x420001,
         1,
         {RESULT_ABANDON}},
        {"reply unknown status",
         0,
         0,
         0,
         'S',
         0,
         ConnectReply{4, 0, 0, 0},
         true,
         true,
         ERR_UNKNOWN_STATUS,
         1,
         {RESULT_ABANDON}},
        {"starting up wins over no answer",
         0,
         0,
         0,
         'S',
         0,
         ConnectReply{0, 0x40, 0, 0},
         false,
         true,
         0x400001,
         1,
         {RESULT_CONNECT}},
        {"starting up, maintenance asked",
         0,
         0,
         0,
         'S',
         1,
         ConnectReply{0, 0x40, 0, 0},
         true,
         true,
         0x400001,
         1,
         {RESULT_RESTART}},
        {"upgrade asked by the controller",
         0,
         0,
         0,
         'S',
         0,
         ConnectReply{0, 0x02, 0, 0},
         true,
         true,
         ERR_RESTART_UPGRADE,
         1,
         {RESULT_RESTART}},
        {"version question declined",
         0,
         0,
         0,
         'S',
         0,
         ConnectReply{0, 0, 1, 0},
         true,
         false,
         ERR_VERSION_DECLINED,
         1,
         {RESULT_ABANDON}},
        {"version question accepted",
         0,
         0,
         0,
         'S',
         0,
         ConnectReply{0, 0, 1, 0},
         true,
         true,
         0,
         1,
         {RESULT_CONNECT}},
        {"maintenance, controller in maintenance", 0, 1, 0, 'S', 1, ok, true, true, 0, 1, {RESULT_CONNECT}},
        {"maintenance, controller normal",
         0,
         0,
         0,
         'S',
         1,
         ok,
         true,
         true,
         ERR_RESTART_MAINTENANCE,
         1,
         {RESULT_RESTART}},
        {"upgrade, controller upgrading", 0, 2, 0, 'S', 2, ok, true, true, 0, 1, {RESULT_CONNECT}},
        {"upgrade, controller normal",
         0,
         0x81,
         0,
         'S',
         2,
         ok,
         true,
         true,
         ERR_RESTART_UPGRADE,
         1,
         {RESULT_RESTART}},
    };
    for (const CheckCase& c : cases) {
        ScriptedController controller;
        controller.reply = c.reply;
        controller.answersResult = c.answersResult;
        CheckSettings settings{};
        settings.chosen.bytes[0] = c.listedStatus;
        settings.chosen.bytes[1] = c.controllerStatus;
        settings.chosen.bytes[3] = c.flag;
        settings.modelCode = c.modelCode;
        settings.startMode = c.startMode;
        int asked = 0;
        CheckOutcome outcome = RunConnectionCheck(settings, controller, [&] {
            ++asked;
            return c.operatorGoesOn;
        });
        EXPECT_EQ(outcome.code, c.code) << c.name;
        EXPECT_EQ(controller.requests, c.requests) << c.name;
        EXPECT_EQ(controller.resultsSent, c.results) << c.name;
        EXPECT_EQ(asked,
                  c.reply && c.reply->versionMismatch && c.reply->status == 0 && !c.reply->flags ? 1 : 0)
            << c.name;
        if (outcome.replied) EXPECT_EQ(outcome.controllerMode, c.reply->controllerMode) << c.name;
    }
}

TEST(ConnectionCheck, EveryConnectStatusHasItsError) {
    const std::pair<uint8_t, LauncherError> cases[] = {
        {1, 0x300001},   {2, 0x310001}, {13, 0x310001}, {3, 0x320001},   {14, 0x320001}, {5, 0x400002},
        {6, 0x410001},   {7, 0x450001}, {8, 0x570001},  {10, 0x430001},  {11, 0x330001}, {16, 0x330001},
        {128, 0x300003}, {0, 0x210003}, {4, 0x210003},  {255, 0x210003},
    };
    for (auto [status, code] : cases) EXPECT_EQ(StatusToError(status, 0), code) << int(status);
}

TEST(ParentRequests, LastRequestGivesTheOutcomeOfTheRun) {
    const std::pair<int32_t, LauncherError> cases[] = {
        {0x2001, 0x520001}, {0x2002, 0x560001}, {0x2005, 0x520002}, {0x2008, 0x520005},
        {0x2003, 0x520006}, {0x6001, 0x520006}, {0x4002, 0x540001}, {0x4001, 0x530001},
        {0x1001, 0x500001}, {0x1002, 0x550001}, {0x1004, 0x510001}, {0x1005, 0x500002},
        {0x1008, 0x500005}, {0x1003, 0x500006}, {0, 0x500006},      {-1, 0x520006},
    };
    for (auto [request, code] : cases) EXPECT_EQ(ParentRequestError(request), code) << std::hex << request;
}

} // namespace
