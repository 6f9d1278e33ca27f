// What link thread 1 drops of the keys that its passes do not read, tied to the link's state: each kind
// of tap (a PC key's, a hosted key's, a change the packet timer holds for its 20 ms mark) is made, one
// pass runs in a state (paused, disconnecting, key sending off, the remote server's keys, the key socket
// unable to open), and the link goes back to normal: the packets that follow carry the tap only where
// that pass read it. A key held throughout counts in every state once reading resumes. A PC key held while
// another program holds the keyboard hook's thread, and on after the thread is let go, stays in the
// packets until its release.
//
// The keys the pendant types itself (the numeric keypad's and the software keyboard's injector, the remote
// client's input, the key sheet) are no PC keys, under masks that pass them, while a key another process
// types is one.
//
// The passes run one at a time on a clock of the test's own, in place of the thread; the packets go to a
// socket of the test. The key socket's fixed port: runs in a Wine session of its own.
#include "VpxMain/input/CKeySheet.h"
#include "VpxMain/input/KeyInjector.h"
#include "VpxMain/input/portable/KeySheetRules.h"
#include "VpxMain/link/CControllerLink.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/remote/CAppRemote.h"
#include "tests/support/KeyFollower.h"
#include "tests/support/ProcessThreads.h"

#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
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

// Who types a key into the pendant's window.
enum class Typist { kInjector, kRemoteClient, kKeySheet, kOtherProcess };

const char* Name(Typist t) {
    switch (t) {
    case Typist::kInjector:
        return "the keypad's injector (the software keyboard's too)";
    case Typist::kRemoteClient:
        return "the remote client's input";
    case Typist::kKeySheet:
        return "a key sheet click";
    case Typist::kOtherProcess:
        return "another process";
    }
    return "?";
}

class NoSheetOwner final : public IKeySheetOwner {
public:
    bool IsOfflineRun() const override { return false; }
    uint8_t GetSheetPendantKind() const override { return 'R'; }
    int ConfirmRobotMove() override { return 0; }
    int StartKeyPulse() override { return 0; }
};

// The client point at the middle of a key of the sheet.
CPoint SheetKeyCentre(CKeySheet& sheet, uint32_t code) {
    CRect client;
    sheet.GetClientRect(&client);
    for (const SheetKey& k : SheetKeys())
        if (k.code == code) {
            SheetKey r = ScaleSheetKey(k, client.Width(), client.Height(), 570, 785);
            return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
    ADD_FAILURE() << "no key " << code;
    return CPoint();
}

bool RunKeyTapper(uint32_t key) {
    std::wstring line = L"KeyTapper " + std::to_wstring(key) + L" 1 30 100 0 SendInput";
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION tapper{};
    if (!CreateProcessW(KEY_TAPPER_EXE, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &tapper))
        return false;
    DWORD exitCode = 1;
    const bool ended = WaitForSingleObject(tapper.hProcess, 30000) == WAIT_OBJECT_0; // bounds a hang only
    GetExitCodeProcess(tapper.hProcess, &exitCode);
    CloseHandle(tapper.hThread);
    CloseHandle(tapper.hProcess);
    return ended && exitCode == 0;
}

// Under masks that pass the key (the numeric mask 0 a digit, mask 3 Enter, mask 6 the left shift), each
// typist types it once with the pendant in front; the packets that follow show it as often as the
// operator pressed it: never for the pendant's own injected keys, once for the key sheet (its key in the
// matrix), once for another process's key. Wine 8 hands the hook LLKHF_INJECTED and the dwExtraInfo given
// to SendInput, for this process's keys and another's alike.
TEST_F(LinkKeyPass, ThePendantsOwnKeysAreNoPcKeysAndAnotherProcesssAre) {
    const struct Key {
        uint32_t mask;
        uint32_t key;
        Place place;
    } keys[] = {{0, '5', {5, 0x04}}, {3, VK_RETURN, {7, 0x08}}, {6, VK_LSHIFT, {4, 0x01}}};
    const struct Case {
        Typist typist;
        int presses;
    } cases[] = {{Typist::kInjector, 0},
                 {Typist::kRemoteClient, 0},
                 {Typist::kKeySheet, 1},
                 {Typist::kOtherProcess, 1}};
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, CWnd::RegisterClass(0), L"pendant", WS_POPUP | WS_VISIBLE,
                              CRect(0, 0, 200, 100), nullptr, 0));
    SetForegroundWindow(main);
    ASSERT_EQ(GetForegroundWindow(), main.m_hWnd);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "own-keys-test";
    std::filesystem::create_directories(folder);
    KeyFollower follower; // set before the link's hook: called after it
    for (const Key& k : keys)
        for (const Case& c : cases) {
            // The left shift is a latching key of the sheet, never injected: the sheet's case is the others'.
            if (c.typist == Typist::kKeySheet && k.key == VK_LSHIFT) continue;
            SCOPED_TRACE(testing::Message() << Name(c.typist) << ", key " << k.key << ", mask " << k.mask);
            m_received = 0;
            auto link = std::make_unique<CControllerLink>();
            const uint64_t t = LinkClockUs() + 100000 * kMs;
            CKeyPassDriver driver(*link, m_address, t - 100 * kMs);
            driver.SetPendantWindow(main);
            ASSERT_TRUE(driver.HookRunning());
            ASSERT_EQ(link->SelectKeyMask(k.mask, 0), 0);
            std::vector<std::vector<uint8_t>> packets;
            driver.Pass(t, true);
            Collect(driver, packets);
            ASSERT_EQ(packets.size(), 1u);
            const size_t from = packets.size();
            follower.Expect(k.key);
            if (c.typist == Typist::kInjector) {
                ASSERT_EQ(InjectKey(k.key), 1);
            } else if (c.typist == Typist::kRemoteClient) {
                RemoteServerHost host = DefaultRemoteServerHost(main, link->Views());
                INPUT inputs[2] = {};
                for (int i = 0; i < 2; ++i) {
                    inputs[i].type = INPUT_KEYBOARD;
                    inputs[i].ki.wVk = static_cast<WORD>(k.key);
                    inputs[i].ki.wScan = static_cast<WORD>(MapVirtualKeyW(k.key, MAPVK_VK_TO_VSC));
                    inputs[i].ki.dwFlags = i ? KEYEVENTF_KEYUP : 0;
                }
                ASSERT_EQ(host.sendInput(2, inputs), 2u);
            } else if (c.typist == Typist::kKeySheet) {
                NoSheetOwner owner;
                CKeySheet sheet(&main, owner, *link);
                sheet.SetPictureFolder((std::wstring(VPX_TEST_BIN_DIR) + L"\\").c_str());
                sheet.SetApplicationReader([](uint32_t* v) { return *v = 7, 0; });
                sheet.SetFolder(0, (folder.wstring() + L"\\").c_str());
                sheet.ShowWindow(SW_SHOWNOACTIVATE);
                ASSERT_TRUE(sheet.HasPicture());
                const CPoint centre = SheetKeyCentre(sheet, k.key);
                sheet.SendMessageW(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
                driver.Pass(t + 10 * kMs, true); // the sheet's change wakes the link
                sheet.SendMessageW(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
                SetForegroundWindow(main);
            } else {
                ASSERT_TRUE(RunKeyTapper(k.key)) << "the other process did not type the key";
            }
            ASSERT_TRUE(follower.Released()) << "the key never came through the hooks";
            driver.Pass(t + 20 * kMs, true);
            for (uint64_t ms = 40; ms <= 300; ms += 20) driver.Pass(t + ms * kMs, false);
            Collect(driver, packets);
            int presses = 0;
            bool down = false;
            for (size_t i = from; i < packets.size(); ++i) {
                const bool has = Has(packets[i], k.place);
                if (has && !down) ++presses;
                down = has;
            }
            EXPECT_EQ(presses, c.presses);
            EXPECT_FALSE(down) << "the key is left down";
        }
    main.DestroyWindow();
}

} // namespace
