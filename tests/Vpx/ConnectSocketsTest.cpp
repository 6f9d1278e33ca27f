// The connection check's sockets on loopback against a controller in a thread of the test; senders of
// other addresses need test hosts of their own. Runs only inside the test's private network namespace.
#include "Vpx/CVpxConnectController.h"
#include "shared/WineDetect.h"
#include "tests/Vpx/StandInController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

class ConnectSockets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    static void TearDownTestSuite() { WSACleanup(); }
};

const std::vector<uint8_t> kReply = {7, PACKET_CONNECT, 0, 0x02, 0, 0, 1};
const std::vector<uint8_t> kResultAnswer = {4, PACKET_RESULT, 0, 0};

TEST_F(ConnectSockets, ExchangesTheRequestAndTheResultWithAcknowledgements) {
    StandInController controller;
    controller.Serve({{PACKET_CONNECT, kReply}, {PACKET_RESULT, kResultAnswer}});
    CVpxConnectController sockets(kControllerPort);
    ASSERT_EQ(sockets.OpenSockets(kPendant, kController), 0);
    ConnectReply reply{};
    ConnectRequest request = BuildConnectRequest('S', Versions{}, 0);
    ASSERT_EQ(sockets.ExchangeRequest(request, &reply), 0);
    EXPECT_EQ(reply.flags, 0x02);
    EXPECT_EQ(reply.controllerMode, 1);
    ASSERT_EQ(sockets.SendResult(RESULT_RESTART), 0);
    sockets.CloseSockets();
    controller.Stop();

    ASSERT_FALSE(controller.log.empty());
    EXPECT_EQ(controller.log.front(), std::vector<uint8_t>(request.begin(), request.end()));
    EXPECT_EQ(controller.Count(PACKET_CONNECT_ACK), 3);
    EXPECT_EQ(controller.log.back(), std::vector<uint8_t>(kResultAnswerAck.begin(), kResultAnswerAck.end()));
    bool resultSent = false;
    for (const auto& datagram : controller.log)
        resultSent |= datagram == std::vector<uint8_t>{4, PACKET_RESULT, RESULT_RESTART, 0};
    EXPECT_TRUE(resultSent);
}

// Silence and a reply too short or of another type are no reply: the request goes out 20 times and
// nothing is acknowledged.
TEST_F(ConnectSockets, WithoutAValidReplyFromTheControllerTheExchangeFails) {
    struct Case {
        const char* name;
        std::vector<uint8_t> reply;
    } cases[] = {
        {"silent", {}},
        {"short", {6, PACKET_CONNECT, 0, 0, 0, 0}},
        {"other type", {7, PACKET_RESULT, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInController controller;
        if (c.reply.empty())
            controller.Serve({});
        else
            controller.Serve({{PACKET_CONNECT, c.reply}});
        CVpxConnectController sockets(kControllerPort);
        ASSERT_EQ(sockets.OpenSockets(kPendant, kController), 0);
        ConnectReply reply{};
        EXPECT_EQ(sockets.ExchangeRequest(BuildConnectRequest('S', Versions{}, 0), &reply), ERR_NO_REPLY);
        sockets.CloseSockets();
        controller.Stop();
        EXPECT_EQ(controller.Count(PACKET_CONNECT), 20);
        EXPECT_EQ(controller.Count(PACKET_CONNECT_ACK), 0);
    }
}

TEST_F(ConnectSockets, AResultWithoutAnAnswerFails) {
    StandInController controller;
    controller.Serve({{PACKET_CONNECT, kReply}});
    CVpxConnectController sockets(kControllerPort);
    ASSERT_EQ(sockets.OpenSockets(kPendant, kController), 0);
    ConnectReply reply{};
    ASSERT_EQ(sockets.ExchangeRequest(BuildConnectRequest('S', Versions{}, 0), &reply), 0);
    EXPECT_EQ(sockets.SendResult(RESULT_CONNECT), ERR_NO_RESULT_ANSWER);
    sockets.CloseSockets();
    controller.Stop();
    EXPECT_EQ(controller.Count(PACKET_RESULT), 20);
}

TEST_F(ConnectSockets, PortsTakenFailAfterTheAttempts) {
    SOCKET taken = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in port = At(kPendant, kConnectReplyPort);
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&port), sizeof port), 0);
    CVpxConnectController sockets(kControllerPort);
    EXPECT_EQ(sockets.OpenSockets(kPendant, kController), ERR_CONNECT_SOCKETS);
    closesocket(taken);
}

bool OnWindows() { return false; }
bool OnWine() { return true; }

// On Windows no other program may bind the reply port after the launcher and take the controller's
// replies; under Wine a peer asking to share it may, as the pendant's loopback peers do.
TEST_F(ConnectSockets, OnWindowsNoOtherSocketSharesTheReplyPort) {
    struct System {
        const char* name;
        WineProbe probe;
        bool strangerBinds;
    } systems[] = {{"Windows", &OnWindows, false}, {"Wine", &OnWine, true}};
    for (const System& system : systems) {
        WineProbe before = SetWineProbe(system.probe);
        CVpxConnectController sockets(kControllerPort);
        ASSERT_EQ(sockets.OpenSockets(kPendant, kController), 0) << system.name;
        SOCKET stranger = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        BOOL on = TRUE;
        setsockopt(stranger, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
        sockaddr_in port = At(kPendant, kConnectReplyPort);
        EXPECT_EQ(bind(stranger, reinterpret_cast<sockaddr*>(&port), sizeof port) == 0, system.strangerBinds)
            << system.name;
        closesocket(stranger);
        sockets.CloseSockets();
        SetWineProbe(before);
    }
}

} // namespace
