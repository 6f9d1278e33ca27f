// The watchdog of the controller link and the other ways a link is found lost: the watchdog running
// out, the LinkMailbox staying full, the controller repeating one packet sequence more than 1200 times.
// The controller gives the time-out in milliseconds and it runs in steps of 10 ms, t / 10 + 1 of them;
// every lamp and controller packet reloads it. Times are microseconds of a monotonic clock.
#pragma once
#include <atomic>
#include <cstdint>

// Lost-link causes.
enum LinkLossCause : int {
    kCauseNone = 0,
    kCauseRequest = 1,  // a request of the request channel failed
    kCauseWatchdog = 2, // the watchdog ran out
    kCauseMailbox = 3,  // the LinkMailbox stayed full
    kCauseRepeats = 4,  // one packet sequence repeated more than 1200 times
    kCauseNoEcho = 5,   // a pendant packet got no echo five times
};

// Link states reported with LINK_EVENT_LINK_STATE.
enum : uint32_t {
    kLinkStateLost = 0x1001,
    kLinkStateDisconnected = 0x1004, // the controller granted the disconnection
    kLinkStateReconnect = 1,
};

// 0x1001 refined by the cause: 1 0x1002, 2 0x1005, 3 0x1006, 4 0x1007, 5 0x1008.
uint32_t LinkStateOfCause(int cause);

inline constexpr uint32_t kWatchdogInitialReload = 301; // steps
inline constexpr uint64_t kWatchdogStepUs = 10000;
inline constexpr uint32_t kRepeatLimit = 1200;

class CLinkWatchdog {
public:
    void Reset();

    // WATCH_START_CMD: reload t / 10 + 1 steps, reloaded now, armed.
    void Start(uint16_t milliseconds, uint64_t now);
    void Stop() { m_armed.store(false, std::memory_order_relaxed); }
    void Reload(uint64_t now) {
        m_deadline.store(now + m_reload.load(std::memory_order_relaxed) * kWatchdogStepUs,
                         std::memory_order_relaxed);
    }
    bool Armed() const { return m_armed.load(std::memory_order_relaxed); }
    // Armed and not yet run out: its deadline matters.
    bool Watching() const {
        return m_armed.load(std::memory_order_relaxed) && m_lossCheck.load(std::memory_order_relaxed);
    }
    uint32_t ReloadSteps() const { return m_reload.load(std::memory_order_relaxed); }
    // When an armed watchdog runs out unless reloaded first.
    uint64_t Deadline() const { return m_deadline.load(std::memory_order_relaxed); }

    // Each received controller packet: an unchanged sequence counts as a repeat.
    void NoteSequence(uint16_t sequence);
    uint32_t RepeatCount() const { return m_repeats.load(std::memory_order_relaxed); }

    // PostLinkCommand found the mailbox full for too long.
    void SetMailboxFull() { m_mailboxFull.store(1, std::memory_order_relaxed); }

    // The cause becomes `cause` unless one is set already; the cause that holds afterwards.
    int SetCause(int cause);
    int Cause() const { return m_cause.load(std::memory_order_relaxed); }

    // Checks for a loss at this time. The link state to report (0x1001 refined by the cause), or 0.
    // Fires at most once per run: the checks switch themselves off.
    uint32_t Step(uint64_t now);

private:
    std::atomic<uint32_t> m_reload{kWatchdogInitialReload};
    std::atomic<uint64_t> m_deadline{0};
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_lossCheck{true};
    std::atomic<bool> m_repeatCheck{true};
    std::atomic<uint32_t> m_repeats{0};
    std::atomic<int32_t> m_lastSequence{-1};
    std::atomic<int> m_mailboxFull{0};
    std::atomic<int> m_cause{kCauseNone};
};
