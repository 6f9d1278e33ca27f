// The controller link as one object: the key and lamp channel, the command channels and the two link
// threads that keep the pendant and the controller talking over UDP, with everything they share: the
// addresses, the sockets, the rings, the link request byte, the watchdog, the link states, the key
// matrix, the lamps, the buzzer and the mailbox of controller records.
//
// Link thread 1 sleeps until a datagram, a key change or its next duty comes: it sends the key packet on
// a change (and every 80 ms), and in receive cycles at least 20 ms apart, at least 10 ms away from any key
// packet, it decodes one lamp packet and stores and echoes one controller command packet; and it runs the
// watchdog. Link thread 2 sleeps until there is a message; then it
// runs 10 ms cycles while there is work, each dispatching at most one of the controller's messages and
// sending at most one of the pendant's, waiting for its echo. The controller may count on that pace.
// A keyboard hook (CPcKeyHook) reports the PC keyboard's key changes to link thread 1 as they happen.
// What the link posts to the screen (records, events, the lamp window's wake) that the screen's queue
// refuses is owed (COwedPosts), and a third thread, the post driver, posts it again: neither link thread
// waits for the screen's queue.
//
// The program makes one (its application object), hands its narrow views (LinkRoles.h: keys, lamps,
// screen status, mode switch, connection control, inbox, addresses) to the windows that need them, and
// registers it as the program's link, which the plain functions of ControllerLink.h, PendantKeys.h,
// PendantLamps.h and CommandChannel.h call; a test makes as many as it needs. The request channel
// and the file-transfer server it starts and stops are modules of their own (LinkHooks), one per program.
#pragma once
#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/link/CLinkUiWnd.h"
#include "VpxMain/link/CLinkWakeup.h"
#include "VpxMain/link/CPcKeyHook.h"
#include "VpxMain/link/LinkRoles.h"
#include "VpxMain/link/LinkSocket.h"
#include "VpxMain/link/portable/CBellControl.h"
#include "VpxMain/link/portable/CKeyPacketTimer.h"
#include "VpxMain/link/portable/CKeyState.h"
#include "VpxMain/link/portable/CLampChanges.h"
#include "VpxMain/link/portable/CLampState.h"
#include "VpxMain/link/portable/CLinkCycles.h"
#include "VpxMain/link/portable/CLinkDispatcher.h"
#include "VpxMain/link/portable/CLinkEventGate.h"
#include "VpxMain/link/portable/CLinkWatchdog.h"
#include "VpxMain/link/portable/COwedPosts.h"
#include "VpxMain/link/portable/CPcKeyLatch.h"
#include "VpxMain/link/portable/LinkMailbox.h"
#include "VpxMain/link/portable/LinkPackets.h"
#include "VpxMain/link/portable/LinkRing.h"
#include "VpxMain/link/portable/LinkSendRing.h"

#include <atomic>
#include <cstdint>

class CControllerLink : public ILinkKeys,
                        public ILinkLamps,
                        public ILinkStatus,
                        public ILinkModeSwitch,
                        public ILinkControl,
                        public ILinkInbox,
                        public ILinkAddresses {
public:
    CControllerLink();
    // Stops a link still running, and ends the bell thread, since both use the object.
    ~CControllerLink() override;
    CControllerLink(const CControllerLink&) = delete;
    CControllerLink& operator=(const CControllerLink&) = delete;

    // Start and stop (CControllerLink.cpp).
    // 1 on success, 0 when Winsock cannot be started. The link's window messages go to the layout
    // window, which frees what they carry.
    int Start(HWND layoutWindow, uint8_t pendantKind, HWND launcherWindow);
    // 1. Ends the link threads (waiting briefly for each) and closes the sockets.
    int Stop();

    // Addresses as text of at most 15 characters in 16-byte fields; empty means the default
    // ("10.0.0.2" for the controller, "10.0.0.4" for the pendant).
    void SetControllerAddress(const char address[16]);
    void SetPendantAddress(const char address[16]);
    void GetControllerAddress(wchar_t out[16]) const override;
    void GetPendantAddress(wchar_t out[16]) const override;
    void GetPendantAddressText(char out[16]) const override;
    void SetRequestRetryMode(uint8_t mode) { m_retryMode = mode; }
    void SetModeKeyStart(uint8_t position) { m_modeKeyStart = position; }
    uint8_t GetModeKeyStart() const { return m_modeKeyStart; }

    // The link request byte, the flags and the waits (ILinkControl).
    void SetLinkRequest(uint8_t request) override;
    bool WaitForLinkRequestSent(uint32_t timeoutMs) override;
    bool WaitForNextKeyPacket(uint32_t timeoutMs) override;
    uint8_t GetLinkRequest() const { return m_linkRequest; }
    void SetDisconnecting(int value, int causeFlag) override;
    int IsDisconnecting() const { return m_disconnecting; }
    void SetLinkPaused(uint8_t paused) override;
    void SetStartupEchoCheck(int32_t on) override { m_startupEchoCheck = on; }
    void SetReconnectCount(int32_t count) override { m_reconnectCount = count; }
    int32_t GetReconnectCount() const override { return m_reconnectCount; }
    void SetLinkOption(int32_t value) override { m_linkOption = value; }
    int32_t GetLinkOption() const { return m_linkOption; }
    void SetLinkOption2(int32_t value) override { m_linkOption2 = value; }

    // Posts an event to the layout window; one its queue refuses is owed and posted again (COwedPosts).
    // False when there is no layout window to take it.
    bool PostLinkEvent(uint32_t event, intptr_t value, const wchar_t* text = nullptr);
    // Makes link thread 1 look at the keys, the flags and the watchdog at once (from any thread).
    void WakeLinkThread1();
    bool LinkThreadsRunning() const { return m_loop2; }

    // The command channels (CControllerLinkCommands.cpp), and ILinkInbox.
    // Appends a LinkMessage (length field and L bytes) to the send ring, from any thread but the
    // dispatcher's. A message that does not fit the room left beside the one kept for the dispatcher's
    // answers is dropped; the messages already queued stay.
    void QueueLinkMessage(const uint8_t* message);
    // Queues {L 2, code, sub-code 0}.
    void QueueLinkCode(uint8_t code);
    void QueueReconnectAnswer() override;
    // Hands a complete 8192-byte record to the layout window in a free mailbox slot: nothing while the
    // link is disconnecting or when no slot is free (the dispatcher takes no order while the mailbox is
    // full); a post the window's queue refuses is owed, its slot kept.
    void PostLinkCommand(const uint8_t* record);
    intptr_t TakeLinkEvent(uint32_t event, intptr_t posted) override {
        return m_eventGate.Take(event, posted);
    }
    bool CommandWorkPending() const { return m_receiveUsed != 0 || m_sendUsed != 0; }
    uint8_t LinkLanguageCode() const { return m_languageCode; }
    // The controller records handed to the layout window (WM_LINK_COMMAND carries the token of the slot).
    CLinkMailbox& Mailbox() { return m_mailbox; }
    const uint8_t* GetLinkMailbox(int slot) override { return m_mailbox.Get(slot); }
    void FreeLinkMailbox(int slot) override { m_mailbox.Free(slot); }

    // The keys (CControllerLinkKeys.cpp): ILinkKeys, ILinkModeSwitch, ILinkStatus.
    int ResetKeyState();
    int EndKeyState();
    void SetPendantKeyEntry(uint32_t code, uint16_t value) override;
    uint16_t GetPendantKeyEntry(uint32_t code) const override { return m_keys.GetEntry(code); }
    void NotePcKeyboardInput() override { WakeLinkThread1(); }
    bool PcKeysHeld() const override { return m_pcKeysHeld.load(std::memory_order_relaxed); }
    int16_t GetPendantKeyState(uint32_t code) const override;
    int16_t GetPendantKeyState(uint32_t code, const uint8_t keyboard[256]) const override;
    void BuildKeyMasks() { m_keys.BuildKeyMasks(); }
    int SelectKeyMask(uint32_t index, int hosted) override;
    int SetKeyMaskBytes(const uint8_t mask[8]) override;
    void SetRemoteKeyBitmap(const uint8_t bitmap[8]) override;
    void EnableRemoteKeyBitmap(uint32_t flag) override;
    void SetHostedPassThroughKey(int flag) override;
    void SetHostedTabGuardKey(int flag) override;
    void EnableEscapeOverride(int flag) override;
    void PulsePendantKey(uint32_t code, uint32_t milliseconds) override;
    void PulseEscapeOverride(uint32_t milliseconds) override;
    int SetModeSwitchMask(uint8_t value) override;
    void ClearModeSwitchMask() override;
    uint8_t GetModeSwitchPosition() override { return m_keys.GetModeSwitchPosition(); }
    void StartEmulatedKeyPulse() override;
    CKeyState& PendantKeyState() { return m_keys; }
    // The screen-state bytes of the key packet (ILinkStatus).
    void SetAreaLayoutStatus(uint8_t value) override { m_keys.SetAreaLayoutStatus(value); }
    void SetAreaFontStatus(uint8_t code, int bold, int slot) override {
        m_keys.SetAreaFontStatus(code, bold, slot);
    }
    void SetMainMenuSizeStatus(uint8_t value) override { m_keys.SetMainMenuSizeStatus(value); }
    void SetPulldownSizeStatus(uint8_t value) override { m_keys.SetPulldownSizeStatus(value); }
    void SetMainMenuShownStatus(uint8_t value) override { m_keys.SetMainMenuShownStatus(value); }
    void SetInstListSizeStatus(uint8_t value) override { m_keys.SetInstListSizeStatus(value); }
    // The link's views, to hand to the windows that need them.
    LinkViews Views() { return LinkViews{*this, *this, *this, *this, *this, *this, *this}; }
    void SetPendantMainWindow(HWND window);

    // The lamps (CControllerLinkLamps.cpp): ILinkLamps, and PendantLamps.h for the tests.
    // On the user-interface thread: state 0 off, 1 on, 2 blink with the period, 3 a blink tick. 1, or 0
    // when the key state is not initialised, for another state, or a tick of a lamp that does not blink.
    int SetLampState(uint32_t mask, int state, uint32_t periodMs);
    uint32_t GetLampWord() const override { return m_lamps.SteadyWord(); }
    int IsLampOn(int number) const override;
    void DecodeLampBits(uint16_t on, uint16_t blink);
    // The lamp window, told that changes wait: applies them (user-interface thread).
    void ApplyLampChanges();

    // The buzzer (CControllerLinkBell.cpp): the three beep switches of [Settings] in "VpxMain.ini", the
    // system beep, and the bell thread that plays the patterns the controller orders with BELL_PAT_CMD.
    // Double beep of a registered instruction, 20-fold alarm beep, 1-second error beep: each sounds only
    // while its switch is 1.
    void SetBeepSettings(int regInst, int alarm, int error);
    void GetBeepSettings(int& regInst, int& alarm, int& error) const;
    // A beep at 10000 Hz: 1, or 0 when the key state is not initialised. A failing beep is ignored.
    int PendantBeep(uint32_t milliseconds);
    // Pattern 0 registered instruction, 2 alarm, 3 error, 4 repeat the short double beep about once a
    // second until 5. One bell thread plays them in turn (CBellControl); it is ended when the link stops.
    void PlayBellPattern(uint8_t pattern);

private:
    // A test runs link thread 1's key passes one at a time, on a clock of its own, in place of the thread.
    friend class CKeyPassDriver;

    // The key packet's key bitmap and switch bytes, for link thread 1 (nowUs: the pass's time).
    int ReadKeyBitmap(uint8_t out[8], uint64_t nowUs);
    int ReadSwitchBytes(uint8_t out[2]);

    // The system's side of the owed posts: posts to the layout window or the lamp window, and gives back
    // what a post given up holds.
    class CScreenPoster : public IOwedPostSink {
    public:
        explicit CScreenPoster(CControllerLink& link) : m_link(link) {}
        PostOutcome Post(const OwedPost& post) override;
        void GiveUp(const OwedPost& post) override;

    private:
        CControllerLink& m_link;
    };

    // What the dispatcher does to the link: queue its answers, hand records and events to the layout
    // window, switch key sending and the watchdog, play the bell.
    class CLinkSink : public ILinkDispatchSink {
    public:
        explicit CLinkSink(CControllerLink& link) : m_link(link) {}
        void QueueAnswer(const uint8_t* message) override { m_link.QueueSendMessage(message, true); }
        void ForwardRecord(const uint8_t* record) override { m_link.PostLinkCommand(record); }
        void PostEvent(uint32_t event, intptr_t value) override;
        void SetKeySending(bool on) override;
        void StartWatchdog(uint16_t milliseconds) override;
        void StopWatchdog() override { m_link.m_watchdog.Stop(); }
        void SetReconnectCount(int32_t count) override { m_link.SetReconnectCount(count); }
        void SetRequestLinkDown(int flag) override;
        void SetLanguageCode(uint8_t code) override { m_link.m_languageCode = code; }
        void PlayBellPattern(uint8_t pattern) override { m_link.PlayBellPattern(pattern); }
        uint64_t MediaFreeBytes(uint8_t code) override;

    private:
        CControllerLink& m_link;
    };

    // Link thread 1 (CControllerLink.cpp).
    static DWORD WINAPI Thread1Entry(void* link);
    DWORD RunThread1();
    const char* ControllerText() const;
    const char* PendantText() const;
    sockaddr_in Destination(uint16_t port) const;
    void CloseThread1Events();
    void ReportLoss(uint32_t state);
    // The key slots run: the link is neither paused nor disconnecting.
    bool SlotsRun() const { return !m_disconnecting && !m_paused; }
    void KeysPass(uint64_t now, bool slots);
    void KeyStep(uint64_t now, bool woken);
    void HandleControllerLinkRequest(uint8_t request);
    bool OpenWatched(CLinkSocket& socket, uint16_t port, HANDLE ready);
    bool LampSlot(uint64_t now);
    bool CommandReceiveStep();
    DWORD Thread1WaitMs(uint64_t now, bool slots) const;
    uint64_t KeyDue() const;
    // Link thread 2.
    static DWORD WINAPI Thread2Entry(void* link);
    DWORD RunThread2();
    bool WaitForEcho(uint16_t sequence);
    void LoseLinkByEchoes();
    // Link thread 2: while the mailbox is full the dispatcher takes no order; true while it holds one.
    bool MailboxHoldsOrders();
    // The posts to the screen (CControllerLinkPosts.cpp): each handed to the owed posts, and the driver
    // that posts again what the queue refused.
    bool HandToScreen(OwedPost post);
    static DWORD WINAPI PostDriverEntry(void* link);
    DWORD RunPostDriver();
    void StartPostDriver();
    void StopPostDriver();
    bool SendPass(uint8_t (&packet)[kCommandPacketSize], bool& pending, uint16_t& sequence);
    // The lamps (CControllerLinkLamps.cpp): link thread 1 tells the lamp window that changes wait.
    void TellLampWindow();

    // The command channels (CControllerLinkCommands.cpp).
    void ResetCommandChannel(uint8_t pendantKind);
    void QueueSendMessage(const uint8_t* message, bool answer);
    static bool PostSlot(HWND target, uint16_t code, int slot);
    bool ReceiveControllerPacket(const uint8_t* datagram, size_t size);
    bool DispatchOneMessage();
    bool TakePendantPacket(uint8_t packet[kCommandPacketSize], uint16_t& sequence);
    void WaitForCommandWork(uint32_t timeoutMs) { m_work.Wait(timeoutMs); }
    void WakeCommandThread() { m_work.Signal(); }

    // The keys: the PC keyboard's keys while a window of the pendant is in front.
    void ReadPcKeys(uint8_t out[8], uint64_t nowUs);
    // Link thread 1: drops the taps that a pass does not read, with the keys read in it or not and key
    // sending on or off.
    void DropUnreadKeys(bool read, bool sending);
    bool PendantInFront() const;
    // The bell thread (CControllerLinkBell.cpp).
    static DWORD WINAPI BellThreadEntry(void* link);
    DWORD RunBell();
    void PlayBell(int pattern);
    void EndBell();

    // Start-up values.
    char m_controller[16] = {};
    char m_pendant[16] = {};
    uint8_t m_retryMode = 0;
    uint8_t m_modeKeyStart = 0;
    HWND m_launcherWindow = nullptr; // kept for the link's users; the link itself does not report to it

    // Where the link's window messages go, and the link's own windows (user-interface thread).
    std::atomic<HWND> m_target{nullptr};
    CLinkUiWnd m_uiWindow;

    uint32_t m_controllerAddress = INADDR_NONE; // network byte order
    // The pendant address the link's sockets bind (network byte order).
    uint32_t m_localAddress = INADDR_ANY;
    sockaddr_in m_toKey = {};
    sockaddr_in m_toCommand = {};
    sockaddr_in m_toEcho = {};

    // Link thread 1's sockets, then link thread 2's.
    CLinkSocket m_lampSocket;
    CLinkSocket m_keySocket;
    CLinkSocket m_commandSocket;
    CLinkSocket m_echoOutSocket;
    CLinkSocket m_pendantSocket;
    CLinkSocket m_echoInSocket;

    HANDLE m_thread1 = nullptr;
    HANDLE m_thread2 = nullptr;
    HANDLE m_fileThread = nullptr;
    std::atomic<bool> m_loop1{false};
    std::atomic<bool> m_loop2{false};
    bool m_winsock = false;
    HANDLE m_events[2] = {};

    // Link thread 1's wake-up: set when the keys or the switches change, the link pauses or resumes, the
    // watchdog is armed or the mailbox stays full, and at the stop. Its sockets signal their own events.
    HANDLE m_thread1Wake = nullptr;
    HANDLE m_lampReady = nullptr;
    HANDLE m_commandReady = nullptr;
    // Set once a key packet carrying the pendant's link request went out (manual reset: SetLinkRequest).
    HANDLE m_requestSent = nullptr;
    // Key packets: reads started, and the read of the last packet sent (under its lock), whose waiters
    // sleep on the condition. Not an event: under Wine setting one is a round trip through the Wine
    // server, which link thread 1 paid after every packet, waited for or not; these stay in the process.
    std::atomic<uint32_t> m_keyReads{0};
    SRWLOCK m_keySentLock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_keySent = CONDITION_VARIABLE_INIT;
    uint32_t m_keySentRead = 0;

    // Link thread 1 only.
    CKeyPacketTimer m_keyTimer;
    bool m_commandWaiting = false; // a controller packet may wait for the next receive step
    bool m_lampWaiting = false;    // a lamp datagram may wait for the next lamp slot
    CLinkCycles m_cycles;
    bool m_keyWoken = false; // a key change waits for the key step's turn
    uint64_t m_keyWokenAt = 0;
    uint8_t m_lampPacket[kLampPacketSize] = {};
    uint32_t m_lastLampWord = 0;
    uint8_t m_lastStatus = 0;
    uint8_t m_lastWait = 0;

    std::atomic<uint8_t> m_linkRequest{0};
    std::atomic<uint8_t> m_controllerRequest{0};
    std::atomic<bool> m_questionAsked{false};
    CLinkWatchdog m_watchdog;
    std::atomic<int> m_disconnecting{0};
    std::atomic<uint8_t> m_paused{0};
    std::atomic<int32_t> m_startupEchoCheck{1};
    std::atomic<int32_t> m_reconnectCount{0};
    std::atomic<int32_t> m_linkOption{0};
    std::atomic<int32_t> m_linkOption2{0};
    // The run's loss report went to the screen (either link thread reports it, once).
    std::atomic<bool> m_lossReported{false};

    // The receive ring: written by link thread 1, which only tries its lock; read by link thread 2, which
    // waits for it. The send ring: written by any thread, which waits; read by link thread 2, which tries;
    // with room kept for the dispatcher's answers (LinkSendRing).
    // Slim locks of the process, held for a copy only. Not kernel mutexes: under Wine each take and each
    // release of one is a round trip through the Wine server, which under machine load stretches the time
    // a ring is held, and a packet that link thread 1 finds its ring held for is left to the controller's
    // resend (50 ms later). Being the process's own, no other program can take one to freeze the link.
    SRWLOCK m_receiveLock = SRWLOCK_INIT;
    SRWLOCK m_sendLock = SRWLOCK_INIT;
    LinkRing m_receiveRing;
    LinkSendRing m_sendRing;
    // The bytes each ring holds, kept under its lock and read without it: link thread 2 takes a lock only
    // when its ring has something, so that an idle link makes no kernel calls for them (under Wine each
    // one is a round trip to the server).
    std::atomic<size_t> m_receiveUsed{0};
    std::atomic<size_t> m_sendUsed{0};
    // Signalled when either ring gets a message, so that an idle link thread 2 sleeps until there is work
    // instead of waking every 10 ms.
    CLinkWakeup m_work;

    // Link thread 1 only.
    bool m_haveStored = false;
    uint16_t m_lastStoredSequence = 0;
    std::atomic<uint8_t> m_storedMark{0};
    std::atomic<bool> m_newPacket{false};

    // Link thread 2 only (under the send lock).
    uint16_t m_sendSequence = 0;
    uint8_t m_messageCounter = 0;
    // Link thread 2: its cycles with an order held for a full mailbox, since one last went.
    uint32_t m_mailboxFullCycles = 0;

    // What the screen's queues refused, owed, and the driver thread that posts it again, its run flag and
    // wake-up.
    CScreenPoster m_screenPoster{*this};
    COwedPosts m_owedPosts{m_screenPoster};
    HANDLE m_postDriver = nullptr;
    std::atomic<bool> m_postDriverRun{false};
    CLinkWakeup m_postWake;

    std::atomic<bool> m_keySending{false};
    std::atomic<uint8_t> m_languageCode{0};

    CLinkSink m_sink{*this};
    CLinkDispatcher m_dispatcher{m_sink};
    CLinkEventGate m_eventGate;
    CLinkMailbox m_mailbox;

    // The keys: the matrix, the root owner of the main window (found once), the PC keyboard's keys as
    // the hook reports them, the hook's gaps as of the last read through it (link thread 1 only), and
    // whether the last read found a PC key down.
    CKeyState m_keys;
    std::atomic<HWND> m_mainRoot{nullptr};
    CPcKeyLatch m_pcLatch;
    CPcKeyHook m_pcHook;
    uint32_t m_pcGapsRead = 0;
    std::atomic<bool> m_pcKeysHeld{false};
    // The latch has a change still to show (a press waiting for its slot, a key shown down): the keys are
    // read at every key slot meanwhile (link thread 1 only).
    bool m_pcReadsWanted = false;

    // The lamps, the changes that wait for the window that runs them and their blink timers while the link
    // runs.
    CLampState m_lamps;
    CLampChanges m_lampChanges;
    std::atomic<CLinkUiWnd*> m_lampWindow{nullptr};

    // The beep switches, read by the bell thread while the user-interface thread may change them; the
    // bell's state, its thread's handle (the dispatcher's thread, and the stop), the thread's wake-up
    // from the pause between repeats, and the stop.
    std::atomic<int> m_beepRegInst{1};
    std::atomic<int> m_beepAlarm{1};
    std::atomic<int> m_beepError{1};
    CBellControl m_bell;
    HANDLE m_bellThread = nullptr;
    CLinkWakeup m_bellWake;
    std::atomic<bool> m_bellStop{false};
};
