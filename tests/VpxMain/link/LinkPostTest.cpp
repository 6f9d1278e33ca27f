// What the link posts to the screen's thread when that thread's queue is full, and what another program
// posts to the link's lamp window. The link runs on loopback, its layout window a window of the test's
// thread, whose queue takes at most 10,000 posted messages as on Windows (PostedMessageLimit.h; Wine has
// no limit); the test fills it with posts of its own, as another program can, before the link posts.
//
// The link's fixed ports: runs in a Wine session (and network) of its own.
#include "VpxMain/base/portable/LinkCodes.h"
#include "VpxMain/link/CControllerLink.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/link/portable/LinkMessage.h"
#include "tests/support/MessagePump.h"
#include "tests/support/PostedMessageLimit.h"

#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace limit = posted_message_limit;

constexpr UINT kStrangerMessage = WM_USER + 0x300; // a message the window does not know
constexpr UINT kLampChangeMessage = WM_APP + 1;    // the lamp window's own
constexpr char kStrangerSwitch[] = "--stranger";
constexpr int kQueueLimit = 10000; // Windows' default (USERPostMessageLimit)

struct Event {
    uint32_t event;
    intptr_t value;
    std::wstring text;
};

// What the layout window took: the order numbers of the records, and the events.
struct Taken {
    CControllerLink* link = nullptr;
    std::vector<int> orders;
    std::vector<Event> events;
};
Taken* g_taken = nullptr;

LRESULT CALLBACK LayoutProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LINK_COMMAND && g_taken) {
        if (const auto command = TakePostedLinkCommand(lParam)) {
            if (const uint8_t* record = g_taken->link->GetLinkMailbox(command->slot))
                g_taken->orders.push_back(record[kMailboxHeaderSize]);
            g_taken->link->FreeLinkMailbox(command->slot);
        }
        return 0;
    }
    if (message == WM_LINK_EVENT && g_taken) {
        // Taken from the link as the layout window does: an order's event brings the latest value.
        if (const auto event = TakePostedLinkEvent(lParam))
            g_taken->events.push_back(
                {event->event, g_taken->link->TakeLinkEvent(event->event, event->value), event->text});
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// A record of the job pane's text command whose first data byte is its order number.
std::vector<uint8_t> Order(int number) {
    std::vector<uint8_t> record(kMailboxRecordSize);
    const uint8_t data[] = {static_cast<uint8_t>(number), 0, 0, 0};
    MakeLinkRecord(record.data(), sizeof data + kLinkMinLength, VPX_WINAREA_TEXT_CODE, data);
    return record;
}

HWND LampWindow() { return ::FindWindowExW(HWND_MESSAGE, nullptr, L"VpxLinkUiWindow", nullptr); }

// The other program: posts to the lamp window a lamp the controller never lit, a blink of a mask of its
// own with that mask's tick, and WM_CLOSE. 0 when the system took every post.
int RunStranger(const char* window) {
    HWND lamps = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(window, nullptr, 10)));
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } posts[] = {{kLampChangeMessage, 0x4000, 1},
                 {kLampChangeMessage, 0x10000, 2},
                 {WM_TIMER, 0x10000, 0},
                 {WM_CLOSE, 0, 0}};
    int refused = 0;
    for (const auto& p : posts) refused += ::PostMessageW(lamps, p.message, p.wParam, p.lParam) ? 0 : 1;
    return refused;
}

struct LinkPosts : ::testing::Test {
    std::unique_ptr<CControllerLink> link = std::make_unique<CControllerLink>();
    Taken taken;
    HWND layout = nullptr;
    limit::Counts counts{};
    HHOOK hook = nullptr;
    SOCKET lampSender = INVALID_SOCKET;

    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = LayoutProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"LinkPostTestLayout";
        ::RegisterClassW(&wc);
        layout = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   wc.hInstance, nullptr);
        ASSERT_TRUE(layout);
        taken.link = link.get();
        g_taken = &taken;
        // Windows' limit on this thread's queue, for this process's posts.
        counts.limit = kQueueLimit;
        counts.thread = static_cast<LONG>(::GetCurrentThreadId());
        counts.process = static_cast<LONG>(::GetCurrentProcessId());
        static const bool applied = limit::ApplyToModule(::GetModuleHandleW(nullptr), &counts);
        ASSERT_TRUE(applied);
        limit::g_counts = &counts;
        hook = ::SetWindowsHookExW(WH_GETMESSAGE, limit::CountTaken, nullptr, ::GetCurrentThreadId());
        ASSERT_TRUE(hook);
        // The controller at the pendant's own address: under Wine a socket of the test sends from 127.0.0.1
        // whatever it binds.
        link->SetControllerAddress("127.0.0.1");
        link->SetPendantAddress("127.0.0.1");
        ASSERT_EQ(link->Start(layout, 'S', nullptr), 1);
        // Its first key packet: link thread 1 has opened its sockets.
        ASSERT_TRUE(link->WaitForNextKeyPacket(10000));
    }
    void TearDown() override {
        link->Stop();
        if (lampSender != INVALID_SOCKET) ::closesocket(lampSender);
        counts.limit = 0;
        if (hook) ::UnhookWindowsHookEx(hook);
        limit::g_counts = nullptr;
        if (::IsWindow(layout)) ::DestroyWindow(layout);
        PumpPlain();
        g_taken = nullptr;
    }

    // Posts of another program until the queue refuses one: it then holds the limit.
    void FillQueue() {
        while (::PostMessageW(layout, kStrangerMessage, 0, 0)) {
        }
        ASSERT_EQ(limit::Held(counts), kQueueLimit);
    }
    // Waits, taking nothing from the queue, until `done` holds; false after 5 s.
    template <typename Done> static bool WithoutTaking(Done done) {
        for (int i = 0; i < 5000 && !done(); ++i) ::Sleep(1);
        return done();
    }
    // ... until the link's posts were refused `times` times.
    bool LinkRefused(LONG64 times) {
        return WithoutTaking([&] { return counts.refusedOwn >= times; });
    }
    // A datagram of the controller to one of the link's ports.
    void SendToLink(uint16_t port, const std::vector<uint8_t>& datagram) {
        if (lampSender == INVALID_SOCKET) lampSender = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::sendto(lampSender, reinterpret_cast<const char*>(datagram.data()),
                           static_cast<int>(datagram.size()), 0, reinterpret_cast<const sockaddr*>(&to),
                           sizeof to),
                  static_cast<int>(datagram.size()));
    }
    // A lamp packet of the controller with these on bits and this wait screen byte.
    void SendLamps(uint16_t on, uint8_t wait = 0) {
        std::vector<uint8_t> packet(kLampPacketSize);
        packet[1] = static_cast<uint8_t>(on);
        packet[2] = static_cast<uint8_t>(on >> 8);
        packet[7] = wait;
        SendToLink(kPortLamp, packet);
    }
    // A command packet of the controller carrying these messages (each its length field and bytes).
    void SendOrders(uint16_t sequence, const std::vector<std::vector<uint8_t>>& messages) {
        std::vector<uint8_t> payload;
        for (const auto& m : messages) payload.insert(payload.end(), m.begin(), m.end());
        std::vector<uint8_t> packet = {
            static_cast<uint8_t>(sequence),       static_cast<uint8_t>(sequence >> 8),      0, 0,
            static_cast<uint8_t>(payload.size()), static_cast<uint8_t>(payload.size() >> 8)};
        packet.insert(packet.end(), payload.begin(), payload.end());
        SendToLink(kPortControllerCommand, packet);
    }
    std::vector<intptr_t> Values(uint32_t event) const {
        std::vector<intptr_t> values;
        for (const Event& e : taken.events)
            if (e.event == event) values.push_back(e.value);
        return values;
    }
};

// The dispatcher hands over orders while the queue is full: each waits, its slot kept, and is handled
// once, in order, once the queue has room.
TEST_F(LinkPosts, OrdersThatTheFullQueueRefusedAreHandledOnceEachInOrder) {
    constexpr int kOrders = 20;
    FillQueue();
    std::thread dispatcher([this] {
        for (int n = 1; n <= kOrders; ++n) link->PostLinkCommand(Order(n).data());
    });
    const bool refused = LinkRefused(3);
    const bool handled = PumpPlainUntil([&] { return taken.orders.size() >= kOrders; }, 10000);
    dispatcher.join();
    PumpPlain();
    std::printf("the link's posts refused %lld times\n", static_cast<long long>(counts.refusedOwn));
    ASSERT_TRUE(refused) << "the full queue refused no post of the link";
    std::vector<int> expected;
    for (int n = 1; n <= kOrders; ++n) expected.push_back(n);
    EXPECT_TRUE(handled);
    EXPECT_EQ(taken.orders, expected) << "orders handled, in the order taken";
    EXPECT_EQ(link->Mailbox().CountBusy(), 0);
}

// A lost link (no echo five times) while the queue is full: the link state with the box's text reaches the
// window once, in one event, once the queue has room.
TEST_F(LinkPosts, ALossReportThatTheFullQueueRefusedReachesTheWindowOnce) {
    FillQueue();
    link->QueueLinkCode(CALENDAR_CMD); // goes unechoed: nobody answers at the controller's address
    const bool refused = LinkRefused(2);
    const bool reported = PumpPlainUntil([&] { return !Values(LINK_EVENT_LINK_STATE).empty(); }, 5000);
    PumpPlain();
    ASSERT_TRUE(refused) << "the full queue refused no post of the link";
    EXPECT_TRUE(reported) << "the lost link never reached the window";
    EXPECT_TRUE(Values(LINK_EVENT_TEXT).empty()) << "the report is one event";
    EXPECT_EQ(Values(LINK_EVENT_LINK_STATE), (std::vector<intptr_t>{0x1008}));
    for (const Event& e : taken.events) {
        if (e.event == LINK_EVENT_LINK_STATE) {
            EXPECT_FALSE(e.text.empty()) << "the report carries no text";
        }
    }
}

// A lamp change while the queue is full reaches the display word once the queue has room, without another
// change of the controller, and so do the lamp word's two events.
TEST_F(LinkPosts, ALampChangeThatTheFullQueueRefusedReachesTheLamps) {
    FillQueue();
    const LONG64 before = counts.refusedOwn;
    SendLamps(1u << 14); // lamp input 14: mask 0x2000
    // Decoded, and the lamp window's telling refused, then tried again by the driver.
    const bool refused =
        WithoutTaking([&] { return link->GetLampWord() == 0x2000 && counts.refusedOwn >= before + 3; });
    const bool shown = PumpPlainUntil([&] { return !Values(LINK_EVENT_LAMP_BLINK).empty(); }, 5000);
    PumpPlain();
    ASSERT_TRUE(refused) << "the full queue refused no post of the link";
    EXPECT_TRUE(shown) << "the lamp never reached the display word";
    EXPECT_EQ(Values(LINK_EVENT_LAMP_BLINK), (std::vector<intptr_t>{0x2000}));
    EXPECT_EQ(Values(LINK_EVENT_LAMPS), (std::vector<intptr_t>{0}));
    EXPECT_EQ(Values(LINK_EVENT_LAMP_2000), (std::vector<intptr_t>{0x2000}));
}

// Orders and state changes of the controller while the queue is full: a language order (then another
// before the screen took the first), a reconnection order, and a lamp packet that turns the servo's lamps
// off and takes the wait screen down. Each reaches the screen once, in the order the link made them, the
// language with the last value ordered.
TEST_F(LinkPosts, OrdersAndStateChangesThatTheFullQueueRefusedReachTheScreenOnceInOrder) {
    constexpr uint16_t kServoLamps = (1u << 14) | (1u << 2);
    const std::vector<uint8_t> live = {6, 0, LIVE2_CMD, 0, 0, 0, 0, 0};
    auto language = [](uint8_t code) { return std::vector<uint8_t>{6, 0, LANG_CODE_CMD, 0, code, 0, 0, 0}; };
    const std::vector<uint8_t> reconnect = {2, 0, RECONNECT_DLG_CMD, 0};
    // Nobody echoes the link's answers: they are sent until the controller's next packet, never counted.
    link->SetStartupEchoCheck(0);
    SendLamps(kServoLamps, 1);
    ASSERT_TRUE(PumpPlainUntil(
        [&] { return !Values(LINK_EVENT_LAMP_BLINK).empty() && !Values(LINK_EVENT_WAIT_SCREEN).empty(); },
        5000));
    PumpPlain();
    taken.events.clear();

    FillQueue();
    SendOrders(1, {live});
    SendOrders(2, {language(3)});
    const bool first = WithoutTaking([&] { return link->LinkLanguageCode() == 3; });
    // The second language follows the reconnection order: once it is set, that order was handed on.
    SendOrders(3, {reconnect, language(4)});
    const bool second = WithoutTaking([&] { return link->LinkLanguageCode() == 4; });
    SendLamps(0, 0);
    const bool lampsOff = WithoutTaking([&] { return link->GetLampWord() == 0; });
    // The wait screen follows the lamp word in the same step of link thread 1; two more refusals of the
    // driver (10 ms apart) are well after it.
    const LONG64 refusedThen = counts.refusedOwn;
    const bool refused = LinkRefused(refusedThen + 2);
    ASSERT_TRUE(first && second && lampsOff && refused) << first << second << lampsOff << refused;

    const bool shown = PumpPlainUntil([&] { return !Values(LINK_EVENT_LAMP_BLINK).empty(); }, 5000);
    PumpPlain();
    EXPECT_TRUE(shown) << "the lamps never reached the display word";
    // The display word follows once the lamp window took its changes (a word for each lamp it turned off).
    std::vector<std::pair<uint32_t, intptr_t>> arrived;
    for (const Event& e : taken.events)
        if (e.event != LINK_EVENT_LAMP_BLINK || arrived.empty() ||
            arrived.back().first != LINK_EVENT_LAMP_BLINK)
            arrived.emplace_back(e.event, e.value);
        else
            arrived.back().second = e.value;
    const std::vector<std::pair<uint32_t, intptr_t>> expected = {
        {LINK_EVENT_LANGUAGE, 4},  {LINK_EVENT_LINK_STATE, 1},  {LINK_EVENT_LAMPS, 0},
        {LINK_EVENT_LAMP_2000, 0}, {LINK_EVENT_WAIT_SCREEN, 0}, {LINK_EVENT_LAMP_BLINK, 0}};
    EXPECT_EQ(arrived, expected) << "events as the screen took them (event, value; display words: the last)";
}

// Records posted to a layout window that is destroyed before it takes them: their messages go with it,
// and their slots come back.
TEST_F(LinkPosts, RecordsWhoseMessagesWentWithTheWindowGiveTheirSlotsBack) {
    std::thread dispatcher([this] {
        for (int n = 1; n <= 3; ++n) link->PostLinkCommand(Order(n).data());
    });
    dispatcher.join();
    ASSERT_EQ(link->Mailbox().CountBusy(), 3);
    ::DestroyWindow(layout);
    link->PostLinkCommand(Order(4).data());
    EXPECT_EQ(link->Mailbox().CountBusy(), 0);
    EXPECT_TRUE(taken.orders.empty());
}

// Another program posts the lamp window's own message (a lamp the controller never lit; a blink of a mask
// of its choosing, with a tick of that mask) and WM_CLOSE: no lamp changes, the window stays, and the
// controller's next lamp change shows.
TEST_F(LinkPosts, PostsOfAnotherProgramToTheLampWindowChangeNoLampAndEndNoWindow) {
    HWND lamps = LampWindow();
    ASSERT_TRUE(lamps);
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line =
        L"\"" + std::wstring(self) + L"\" --stranger " + std::to_wstring(reinterpret_cast<uintptr_t>(lamps));
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION stranger{};
    ASSERT_TRUE(::CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &stranger));
    DWORD exitCode = STILL_ACTIVE;
    PumpPlainUntil(
        [&] { return ::GetExitCodeProcess(stranger.hProcess, &exitCode) && exitCode != STILL_ACTIVE; },
        30000);
    ::CloseHandle(stranger.hProcess);
    ::CloseHandle(stranger.hThread);
    ASSERT_EQ(exitCode, 0u) << "the system refused a post of the other program";
    // The stranger's posts were queued before this change: once it shows, they were handled.
    SendLamps(1u << 14);
    const bool shown = PumpPlainUntil([&] { return !Values(LINK_EVENT_LAMP_BLINK).empty(); }, 5000);
    EXPECT_TRUE(::IsWindow(lamps)) << "the lamp window was closed";
    EXPECT_TRUE(shown) << "the controller's lamp change did not show";
    EXPECT_EQ(Values(LINK_EVENT_LAMP_BLINK), (std::vector<intptr_t>{0x2000}))
        << "display words: only the controller's lamp";
}

// Another program's ticks and quits: what it posts, the stranger process below.
constexpr char kForgeTicksSwitch[] = "--forge-ticks";
constexpr char kPostQuitSwitch[] = "--post-quit";

// The stranger: posts the blink timer's tick to the lamp window every millisecond, from the first post
// on with `started` set, until `stop` is set. 0 when every post was taken.
int ForgeTicks(const char* window, const char* mask, const char* started, const char* stop) {
    HWND lamps = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(window, nullptr, 10)));
    const WPARAM timer = std::strtoul(mask, nullptr, 10);
    HANDLE startedEvent = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, started);
    HANDLE stopEvent = ::OpenEventA(SYNCHRONIZE, FALSE, stop);
    if (!startedEvent || !stopEvent) return 2;
    int refused = 0;
    do {
        refused += ::PostMessageW(lamps, WM_TIMER, timer, 0) ? 0 : 1;
        ::SetEvent(startedEvent);
    } while (!refused && ::WaitForSingleObject(stopEvent, 1) == WAIT_TIMEOUT);
    ::CloseHandle(startedEvent);
    ::CloseHandle(stopEvent);
    return refused;
}

// The stranger: posts WM_QUIT to the thread. 0 when the post was taken.
int PostQuit(const char* thread) {
    return ::PostThreadMessageW(std::strtoul(thread, nullptr, 10), WM_QUIT, 7, 0) ? 0 : 1;
}

// Starts this program as the stranger with these arguments.
struct Stranger {
    PROCESS_INFORMATION process{};
    explicit Stranger(const std::wstring& arguments) {
        wchar_t self[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring line = L"\"" + std::wstring(self) + L"\" " + arguments;
        STARTUPINFOW startup{sizeof startup};
        if (!::CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process))
            process = {};
    }
    ~Stranger() {
        if (!process.hProcess) return;
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    // Pumps the test's queue until the stranger ended; its exit code, or STILL_ACTIVE after 30 s.
    DWORD End() {
        DWORD exitCode = STILL_ACTIVE;
        PumpPlainUntil(
            [&] { return ::GetExitCodeProcess(process.hProcess, &exitCode) && exitCode != STILL_ACTIVE; },
            30000);
        return exitCode;
    }
};

// The lamp changes the layout window took, each with the time the link posted it (the message's time).
struct TimedLamps {
    static inline TimedLamps* current = nullptr;
    std::vector<std::pair<intptr_t, DWORD>> changes;
    WNDPROC layoutProc = nullptr;
    Taken* taken = nullptr;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        TimedLamps* self = current;
        const size_t before = self->taken->events.size();
        const DWORD posted = ::GetMessageTime();
        const LRESULT result = ::CallWindowProcW(self->layoutProc, hwnd, message, wParam, lParam);
        if (message == WM_LINK_EVENT && self->taken->events.size() > before &&
            self->taken->events.back().event == LINK_EVENT_LAMP_BLINK)
            self->changes.emplace_back(self->taken->events.back().value, posted);
        return result;
    }
};

struct StrangerPosts : LinkPosts {
    // A lamp packet of the controller with these on and blink bits.
    void SendLampBits(uint16_t on, uint16_t blink) {
        if (lampSender == INVALID_SOCKET) lampSender = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        uint8_t packet[kLampPacketSize] = {};
        packet[1] = static_cast<uint8_t>(on);
        packet[2] = static_cast<uint8_t>(on >> 8);
        packet[3] = static_cast<uint8_t>(blink);
        packet[4] = static_cast<uint8_t>(blink >> 8);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(kPortLamp);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::sendto(lampSender, reinterpret_cast<const char*>(packet), sizeof packet, 0,
                           reinterpret_cast<const sockaddr*>(&to), sizeof to),
                  static_cast<int>(sizeof packet));
    }
};

// Another program posts the blink timer's tick every millisecond while the controller blinks lamp 0x2000
// (input 14): the lamp still changes only when its period has passed since its last change, lit and dark
// in turn. The rule keeps changes at least half a period apart (a tick may act a quarter early, and the
// phase lags a late one by at most a quarter); the check leaves a quarter for the message clock's steps.
// Load only lengthens the gaps.
TEST_F(StrangerPosts, AnotherProgramsTicksChangeABlinkingLampOnlyOnceItsPeriodHasPassed) {
    HWND lamps = LampWindow();
    ASSERT_TRUE(lamps);
    TimedLamps timed{{}, reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(layout, GWLP_WNDPROC)), &taken};
    TimedLamps::current = &timed;
    ::SetWindowLongPtrW(layout, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TimedLamps::Proc));
    const std::string suffix = std::to_string(::GetCurrentProcessId());
    const std::string startedName = "LinkPostTestTicksStarted" + suffix,
                      stopName = "LinkPostTestTicksStop" + suffix;
    HANDLE started = ::CreateEventA(nullptr, TRUE, FALSE, startedName.c_str());
    HANDLE stop = ::CreateEventA(nullptr, TRUE, FALSE, stopName.c_str());
    ASSERT_TRUE(started && stop);
    const std::string arguments = std::string(kForgeTicksSwitch) + " " +
                                  std::to_string(reinterpret_cast<uintptr_t>(lamps)) + " 8192 " +
                                  startedName + " " + stopName;
    Stranger stranger(std::wstring(arguments.begin(), arguments.end()));
    ASSERT_TRUE(stranger.process.hProcess);
    const bool forging = PumpPlainUntil([&] { return ::WaitForSingleObject(started, 0) == WAIT_OBJECT_0; });

    const DWORD blinkSent = ::GetTickCount();
    SendLampBits(1u << 14, 1u << 14);
    // A coarse bound that only tells a lamp that stopped blinking from one that blinks.
    const bool blinked = PumpPlainUntil([&] { return timed.changes.size() >= 3; }, 20000);
    ::SetEvent(stop);
    const DWORD exitCode = stranger.End();
    ::SetWindowLongPtrW(layout, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(timed.layoutProc));
    TimedLamps::current = nullptr;
    ::CloseHandle(started);
    ::CloseHandle(stop);

    ASSERT_TRUE(forging) << "the other program never posted a tick";
    EXPECT_EQ(exitCode, 0u) << "the system refused a tick of the other program";
    EXPECT_TRUE(blinked) << "the lamp did not blink";
    DWORD last = blinkSent;
    intptr_t lit = 0;
    for (size_t i = 0; i < timed.changes.size(); ++i) {
        const auto [value, at] = timed.changes[i];
        lit ^= 0x2000;
        EXPECT_EQ(value, lit) << "change " << i << ": lit and dark in turn";
        EXPECT_GE(at - last, kLampBlinkPeriodMs / 4)
            << "change " << i << " came " << (at - last) << " ms after the lamp's last change";
        last = at;
    }
}

// Another program posts WM_QUIT to the screen's thread: the message loop that the screen and its dialogs
// run passes it over, and runs on until it is ended; the thread's own quit still ends it, and goes again
// for the outer loop.
TEST_F(StrangerPosts, AnotherProgramsQuitEndsNoMessageLoopAndTheThreadsOwnDoes) {
    constexpr UINT kEndLoop = WM_APP + 0x310, kQuitOwn = WM_APP + 0x311;
    static volatile bool running = false;
    static std::vector<UINT> handled;
    handled.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == kEndLoop || message == kQuitOwn) handled.push_back(message);
        if (message == kEndLoop) running = false;
        if (message == kQuitOwn) AfxPostQuitMessage(3);
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    };
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LinkPostTestLoopEnd";
    ::RegisterClassW(&wc);
    HWND ender = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   wc.hInstance, nullptr);
    ASSERT_TRUE(ender);

    const std::string arguments = std::string(kPostQuitSwitch) + " " + std::to_string(::GetCurrentThreadId());
    Stranger stranger(std::wstring(arguments.begin(), arguments.end()));
    ASSERT_TRUE(stranger.process.hProcess);
    // Once the stranger ended, its quit waits in the queue; the end of the loop is posted behind it.
    std::thread enderThread([&] {
        DWORD exitCode = STILL_ACTIVE;
        if (::WaitForSingleObject(stranger.process.hProcess, 30000) == WAIT_OBJECT_0)
            ::GetExitCodeProcess(stranger.process.hProcess, &exitCode);
        ::PostMessageW(ender, kEndLoop, exitCode, 0);
    });
    running = true;
    const bool endedByItsOwner = AfxRunMessageLoop(running);
    enderThread.join();
    DWORD exitCode = STILL_ACTIVE;
    ::GetExitCodeProcess(stranger.process.hProcess, &exitCode);
    MSG quit{};
    const bool quitLeft = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    ASSERT_EQ(exitCode, 0u) << "the system refused the other program's WM_QUIT";
    EXPECT_TRUE(endedByItsOwner) << "the other program's WM_QUIT ended the loop";
    EXPECT_EQ(handled, (std::vector<UINT>{kEndLoop})) << "the loop ran on after the other program's WM_QUIT";
    EXPECT_FALSE(quitLeft) << "the other program's WM_QUIT was left for an outer loop";

    // The control link still reaches the screen after it.
    SendLamps(1u << 14);
    EXPECT_TRUE(PumpPlainUntil([&] { return !Values(LINK_EVENT_LAMP_BLINK).empty(); }, 5000));

    ::PostMessageW(ender, kQuitOwn, 0, 0);
    running = true;
    EXPECT_FALSE(AfxRunMessageLoop(running)) << "the thread's own quit did not end the loop";
    quit = {};
    EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        << "not posted again for the outer loop";
    EXPECT_EQ(quit.wParam, 3u);
    ::DestroyWindow(ender);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], kStrangerSwitch) == 0) return RunStranger(argv[2]);
    if (argc > 5 && std::strcmp(argv[1], kForgeTicksSwitch) == 0)
        return ForgeTicks(argv[2], argv[3], argv[4], argv[5]);
    if (argc > 2 && std::strcmp(argv[1], kPostQuitSwitch) == 0) return PostQuit(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
