// What link thread 1 drops of the keys that its passes do not read, tied to the link's state: each kind
// of tap (a PC key's, a hosted key's, a change the packet timer holds for its 20 ms mark) is made, one
// pass runs in a state (paused, disconnecting, key sending off, the remote server's keys, the key socket
// unable to open), and the link goes back to normal: the packets that follow carry the tap only where
// that pass read it. A key held throughout counts in every state once reading resumes. A PC key held while
// another program holds the keyboard hook's thread, and on after the thread is let go, stays in the
// packets until its release.
//
// The passes run one at a time on a clock of the test's own, in place of the thread; the packets go to a
// socket of the test. The key socket's fixed port: runs in a Wine session of its own.
#include "VpxMain/link/CControllerLink.h"
#include "VpxMain/link/ControllerLink.h"
#include "tests/support/ProcessThreads.h"

#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

// Drives the link's key passes (a friend of the link).
class CKeyPassDriver {
public:
    CKeyPassDriver(CControllerLink& link, const sockaddr_in& controller, uint64_t startUs) : m_link(link) {
        m_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        link.ResetKeyState();
        link.BuildKeyMasks();
        link.m_toKey = controller;
        link.m_localAddress = htonl(INADDR_LOOPBACK);
        link.m_keyTimer.Reset(startUs);
        link.m_keySending = true;
        link.m_pcLatch.Clear();
        link.m_pcHook.Start(link.m_pcLatch, link.m_mainRoot, m_wake);
    }
    ~CKeyPassDriver() {
        m_link.m_pcHook.Stop();
        m_link.m_keySocket.Close();
        CloseHandle(m_wake);
    }
    CKeyPassDriver(const CKeyPassDriver&) = delete;
    CKeyPassDriver& operator=(const CKeyPassDriver&) = delete;

    // One pass of link thread 1 at `nowUs`; `woken` as when a key change woke the thread.
    void Pass(uint64_t nowUs, bool woken) {
        if (woken) {
            m_link.m_keyWoken = true;
            m_link.m_keyWokenAt = nowUs;
        }
        const uint32_t sentRead = m_link.m_keySentRead; // the read of the last packet sent
        m_link.KeysPass(nowUs, m_link.SlotsRun());
        if (m_link.m_keySentRead != sentRead) ++m_packets;
    }
    uint32_t PacketsSent() const { return m_packets; }
    bool HookRunning() const { return m_link.m_pcHook.Running(); }
    // Link thread 1's look at the hook after each pass, on the link's clock (the hook's own).
    void KeepHook() { m_link.m_pcHook.Keep(LinkClockUs() / 1000); }
    void SetPendantWindow(HWND window) { m_link.SetPendantMainWindow(window); }
    bool KeySocketOpen() const { return m_link.m_keySocket.IsOpen(); }
    void CloseKeySocket() { m_link.m_keySocket.Close(); }
    void SetKeySending(bool on) { m_link.m_keySending = on; }
    // A tap of a PC key, as the keyboard hook reports it.
    void TapPcKey(uint32_t virtualKey) {
        const int index = CPcKeyLatch::IndexOf(virtualKey);
        m_link.m_pcLatch.Press(index, LinkClockUs() / 1000, true);
        m_link.m_pcLatch.Release(index);
    }

private:
    CControllerLink& m_link;
    HANDLE m_wake = nullptr;
    uint32_t m_packets = 0;
};

namespace {

constexpr uint64_t kMs = 1000;

// The places in the key bytes (under the hosted-program mask, which passes all four).
struct Place {
    int byte;
    uint8_t bit;
};
constexpr uint32_t kPcKey = 0xA0; // VK_LSHIFT
constexpr Place kPcPlace{4, 0x01};
constexpr Place kHostedPlace{0, 0x10};   // the hosted pass-through key 0x99
constexpr uint32_t kChangedKey = 0x8005; // a key sheet tap held for the 20 ms mark
constexpr Place kChangedPlace{1, 0x04};
constexpr uint32_t kHeldKey = 0x8004; // a key sheet key held throughout
constexpr Place kHeldPlace{0, 0x20};

enum class State { kNormal, kPaused, kDisconnecting, kSendingOff, kRemoteKeys, kSocketClosed };
enum class Input { kPcTap, kHostedTap, kHeldChange, kHeldKey };

struct Case {
    State state;
    Input input;
    bool goesOut; // the input shows in a packet from the state's pass on
};

const char* Name(State s) {
    switch (s) {
    case State::kNormal:
        return "normal";
    case State::kPaused:
        return "paused";
    case State::kDisconnecting:
        return "disconnecting";
    case State::kSendingOff:
        return "key sending off";
    case State::kRemoteKeys:
        return "remote keys";
    case State::kSocketClosed:
        return "key socket closed";
    }
    return "?";
}

const char* Name(Input i) {
    switch (i) {
    case Input::kPcTap:
        return "a PC key's tap";
    case Input::kHostedTap:
        return "a hosted key's tap";
    case Input::kHeldChange:
        return "a change held for the mark";
    case Input::kHeldKey:
        return "a key held throughout";
    }
    return "?";
}

const Case kCases[] = {
    // The inputs are real: read in a normal pass, each goes out.
    {State::kNormal, Input::kPcTap, true},
    {State::kNormal, Input::kHostedTap, true},
    {State::kNormal, Input::kHeldChange, true},
    {State::kNormal, Input::kHeldKey, true},
    // Slots skipped: nothing is read.
    {State::kPaused, Input::kPcTap, false},
    {State::kPaused, Input::kHostedTap, false},
    {State::kPaused, Input::kHeldChange, false},
    {State::kPaused, Input::kHeldKey, true},
    {State::kDisconnecting, Input::kPcTap, false},
    {State::kDisconnecting, Input::kHostedTap, false},
    {State::kDisconnecting, Input::kHeldChange, false},
    {State::kDisconnecting, Input::kHeldKey, true},
    // Key sending off: no keys are read; a held change loses its key bytes.
    {State::kSendingOff, Input::kPcTap, false},
    {State::kSendingOff, Input::kHostedTap, false},
    {State::kSendingOff, Input::kHeldChange, false},
    {State::kSendingOff, Input::kHeldKey, true},
    // The remote server's keys: the PC's are not read; the hosted keys and a change already read are.
    {State::kRemoteKeys, Input::kPcTap, false},
    {State::kRemoteKeys, Input::kHostedTap, true},
    {State::kRemoteKeys, Input::kHeldChange, true},
    {State::kRemoteKeys, Input::kHeldKey, true},
    // A step that cannot send reads nothing.
    {State::kSocketClosed, Input::kPcTap, false},
    {State::kSocketClosed, Input::kHostedTap, false},
    {State::kSocketClosed, Input::kHeldChange, false},
    {State::kSocketClosed, Input::kHeldKey, true},
};

class LinkKeyPass : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    static void TearDownTestSuite() { WSACleanup(); }

    void SetUp() override {
        m_controller = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        ASSERT_NE(m_controller, INVALID_SOCKET);
        sockaddr_in any = Loopback(0);
        ASSERT_EQ(bind(m_controller, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
        int size = sizeof m_address;
        ASSERT_EQ(getsockname(m_controller, reinterpret_cast<sockaddr*>(&m_address), &size), 0);
    }
    void TearDown() override { closesocket(m_controller); }

    static sockaddr_in Loopback(uint16_t port) {
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }

    // Takes the packets the passes since the last call sent; their key bytes go to `keys`.
    void Collect(const CKeyPassDriver& driver, std::vector<std::vector<uint8_t>>& keys) {
        for (; m_received != driver.PacketsSent(); ++m_received) {
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(m_controller, &ready);
            timeval bound = {5, 0}; // bounds a failure only
            ASSERT_EQ(select(0, &ready, nullptr, nullptr, &bound), 1) << "a key packet did not come";
            uint8_t packet[64];
            const int n = recv(m_controller, reinterpret_cast<char*>(packet), sizeof packet, 0);
            ASSERT_EQ(n, kKeyPacketSize);
            keys.emplace_back(packet, packet + 8);
        }
    }

    SOCKET m_controller = INVALID_SOCKET;
    sockaddr_in m_address = {};
    uint32_t m_received = 0;
};

bool Has(const std::vector<uint8_t>& keys, Place place) {
    return (keys[static_cast<size_t>(place.byte)] & place.bit) != 0;
}

bool Shows(const std::vector<std::vector<uint8_t>>& keys, size_t from, Place place) {
    for (size_t i = from; i < keys.size(); ++i)
        if (Has(keys[i], place)) return true;
    return false;
}

TEST_F(LinkKeyPass, WhatAPassDoesNotReadNeverGoesOutLater) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << Name(c.input) << ", " << Name(c.state));
        m_received = 0;
        auto link = std::make_unique<CControllerLink>(); // half a megabyte (the mailbox): not on the stack
        // A clock of the test's own, ahead of the link's, which stamps the end of each send.
        const uint64_t t = LinkClockUs() + 100000 * kMs;
        CKeyPassDriver driver(*link, m_address, t - 100 * kMs);
        ASSERT_TRUE(driver.HookRunning());
        ASSERT_EQ(link->SelectKeyMask(4, 0), 0); // the hosted-program mask
        if (c.input == Input::kHeldKey) link->SetPendantKeyEntry(kHeldKey, 0x8000);
        std::vector<std::vector<uint8_t>> keys;
        driver.Pass(t, true); // the periodic packet: the 20 ms mark runs from here
        Collect(driver, keys);
        ASSERT_EQ(keys.size(), 1u);
        ASSERT_FALSE(Shows(keys, 0, kChangedPlace));

        switch (c.input) {
        case Input::kPcTap:
            driver.TapPcKey(kPcKey);
            break;
        case Input::kHostedTap:
            link->SetHostedPassThroughKey(1);
            link->SetHostedPassThroughKey(0);
            break;
        case Input::kHeldChange:
            link->SetPendantKeyEntry(kChangedKey, 0x8000);
            driver.Pass(t + 5 * kMs, true);
            link->SetPendantKeyEntry(kChangedKey, 0);
            break;
        case Input::kHeldKey:
            break;
        }
        SOCKET blocker = INVALID_SOCKET;
        switch (c.state) {
        case State::kNormal:
            break;
        case State::kPaused:
            link->SetLinkPaused(1);
            break;
        case State::kDisconnecting:
            link->SetDisconnecting(1, 0);
            break;
        case State::kSendingOff:
            driver.SetKeySending(false);
            break;
        case State::kRemoteKeys:
            link->EnableRemoteKeyBitmap(1);
            break;
        case State::kSocketClosed: {
            // The key socket closed after a send error, and its port taken meanwhile.
            driver.CloseKeySocket();
            blocker = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
            sockaddr_in port = Loopback(kPortKey);
            port.sin_addr.s_addr = htonl(INADDR_ANY);
            ASSERT_EQ(bind(blocker, reinterpret_cast<sockaddr*>(&port), sizeof port), 0);
            break;
        }
        }
        const size_t from = keys.size();
        driver.Pass(t + 10 * kMs, true);
        Collect(driver, keys);
        if (c.state == State::kSocketClosed) {
            EXPECT_FALSE(driver.KeySocketOpen()) << "the port was not taken";
            closesocket(blocker);
        }
        link->SetLinkPaused(0);
        link->SetDisconnecting(0, 0);
        driver.SetKeySending(true);
        link->EnableRemoteKeyBitmap(0);
        const size_t after = keys.size();
        // Back to normal: a woken pass, then passes at every key slot past the next periodic packet.
        driver.Pass(t + 20 * kMs, true);
        for (uint64_t ms = 40; ms <= 200; ms += 20) driver.Pass(t + ms * kMs, false);
        Collect(driver, keys);
        ASSERT_TRUE(driver.KeySocketOpen());
        ASSERT_GT(keys.size(), after) << "no packet after the state";

        switch (c.input) {
        case Input::kPcTap:
            EXPECT_EQ(Shows(keys, from, kPcPlace), c.goesOut);
            break;
        case Input::kHostedTap:
            EXPECT_EQ(Shows(keys, from, kHostedPlace), c.goesOut);
            break;
        case Input::kHeldChange:
            EXPECT_EQ(Shows(keys, from, kChangedPlace), c.goesOut);
            break;
        case Input::kHeldKey:
            EXPECT_EQ(Shows(keys, after, kHeldPlace), c.goesOut);
            break;
        }
        // Once the link reads again nothing of the tap is left for a later packet.
        EXPECT_FALSE(Shows(keys, keys.size() - 1, kPcPlace));
        EXPECT_FALSE(Shows(keys, keys.size() - 1, kHostedPlace));
        EXPECT_FALSE(Shows(keys, keys.size() - 1, kChangedPlace));
    }
}

// A key of the system's keyboard input (not the latch's): what the operator's keyboard does.
void SendKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

bool SystemHasDown(WORD key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// Another program suspends the hook's thread (the link then reads the system's keys at every key slot)
// while the operator holds a PC key; the thread is resumed and the hook is back, the key still held: the
// packets carry the key from the first that has it until its release.
TEST_F(LinkKeyPass, APcKeyHeldAcrossAGapOfTheHookStaysInThePacketsUntilItsRelease) {
    HWND pendant = CreateWindowExW(0, L"STATIC", L"pendant", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(pendant, nullptr);
    SetForegroundWindow(pendant);
    ASSERT_EQ(GetForegroundWindow(), pendant);
    const std::vector<DWORD> threadsBefore = ThreadIds();
    auto link = std::make_unique<CControllerLink>();
    const uint64_t t = LinkClockUs() + 100000 * kMs;
    CKeyPassDriver driver(*link, m_address, t - 100 * kMs);
    driver.SetPendantWindow(pendant);
    ASSERT_TRUE(driver.HookRunning());
    DWORD hookThread = 0;
    for (DWORD id : ThreadIds())
        if (std::find(threadsBefore.begin(), threadsBefore.end(), id) == threadsBefore.end()) hookThread = id;
    ASSERT_NE(hookThread, 0u);
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, hookThread);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(link->SelectKeyMask(4, 0), 0); // the hosted-program mask
    const WORD key = static_cast<WORD>(kPcKey);

    std::vector<std::vector<uint8_t>> keys;
    uint64_t ms = 0;
    // Passes a key slot apart on the test's clock, as quickly as they run, until the condition holds (the
    // bound, in passes, only ends a failure).
    auto passUntil = [&](auto condition) {
        for (int i = 0; i < 5000; ++i, Sleep(2)) {
            driver.Pass(t + ms * kMs, false);
            driver.KeepHook();
            ms += 20;
            Collect(driver, keys);
            if (condition()) return true;
        }
        return false;
    };
    struct Released {
        WORD key;
        ~Released() {
            if (SystemHasDown(key)) SendKey(key, true);
        }
    } released{key};

    ASSERT_NE(SuspendThread(thread), DWORD(-1));
    ASSERT_TRUE(passUntil([&] { return !driver.HookRunning(); })) << "the suspended hook still counts";
    // The press waits for the held hook's time-out (2 s under Wine 8) before the system has it.
    std::thread presser([key] { SendKey(key, false); });
    const bool pressed = passUntil([&] { return SystemHasDown(key); });
    presser.join();
    ASSERT_TRUE(pressed) << "the system never had the press";
    size_t first = keys.size();
    ASSERT_TRUE(passUntil([&] {
        for (; first < keys.size(); ++first)
            if (Has(keys[first], kPcPlace)) return true;
        return false;
    })) << "the key held while the hook was held never reached the packets";

    ASSERT_EQ(ResumeThread(thread), 1u);
    CloseHandle(thread);
    ASSERT_TRUE(passUntil([&] { return driver.HookRunning(); })) << "the resumed hook never came back";
    const size_t back = keys.size();
    ASSERT_TRUE(passUntil([&] { return keys.size() > back + 5; })) << "no packets once the hook was back";
    SendKey(key, true);
    size_t release = keys.size();
    ASSERT_TRUE(passUntil([&] {
        for (; release < keys.size(); ++release)
            if (!Has(keys[release], kPcPlace)) return true;
        return false;
    })) << "the release never reached the packets";
    for (size_t i = first; i < release; ++i)
        ASSERT_TRUE(Has(keys[i], kPcPlace))
            << "packet " << i << " of " << keys.size()
            << " has the held key up (the hook was back from packet " << back << ")";
    EXPECT_GT(release, back + 5) << "the key read up before its release";
    DestroyWindow(pendant);
}

} // namespace
