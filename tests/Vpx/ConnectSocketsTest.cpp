// The connection check's sockets on loopback: a controller answers from a thread of the test. Wine binds a
// datagram socket given a loopback address to the whole loopback interface and sends from 127.0.0.1, so
// both ends are 127.0.0.1 and the controller takes another port; senders of other addresses need test
// hosts of their own. Runs only inside the test's private network namespace.
#include "Vpx/CVpxConnectController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr Ipv4Bytes kPendant = {127, 0, 0, 1};
constexpr Ipv4Bytes kController = kPendant;
constexpr uint16_t kControllerPort = 20011;

sockaddr_in At(const Ipv4Bytes& address, uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    std::memcpy(&result.sin_addr, address.data(), 4);
    return result;
}

// A controller that receives on its port 10011, logs every datagram and answers from `from`.
class StandInController {
public:
    StandInController() {
        m_listen = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in own = At(kController, kControllerPort);
        bind(m_listen, reinterpret_cast<sockaddr*>(&own), sizeof own);
        DWORD timeoutMs = 1500;
        setsockopt(m_listen, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs),
                   sizeof timeoutMs);
    }
    ~StandInController() {
        if (m_thread.joinable()) m_thread.join();
        closesocket(m_listen);
    }
    // Answers each datagram of a listed type with its bytes, until none came for 1.5 s.
    void Serve(std::vector<std::pair<uint8_t, std::vector<uint8_t>>> answers) {
        m_thread = std::thread([this, answers] {
            char buffer[256];
            for (;;) {
                int size = recv(m_listen, buffer, sizeof buffer, 0);
                if (size <= 0) return;
                log.emplace_back(buffer, buffer + size);
                for (const auto& [type, bytes] : answers) {
                    if (size < 2 || static_cast<uint8_t>(buffer[1]) != type) continue;
                    sockaddr_in to = At(kPendant, kConnectReplyPort);
                    sendto(m_listen, reinterpret_cast<const char*>(bytes.data()),
                           static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
                }
            }
        });
    }
    void Stop() {
        if (m_thread.joinable()) m_thread.join();
    }
    int Count(uint8_t type) const {
        int count = 0;
        for (const auto& datagram : log)
            if (datagram.size() >= 2 && datagram[1] == type) ++count;
        return count;
    }
    std::vector<std::vector<uint8_t>> log;

private:
    SOCKET m_listen = INVALID_SOCKET;
    std::thread m_thread;
};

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

} // namespace
