// The buzzer patterns that the controller orders with BELL_PAT_CMD, without the thread and the beeper:
// which order starts a bell thread, what one play of a pattern sounds like, and the repetition of
// pattern 4 (the short double beep about once a second until pattern 5).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

struct BeepStep {
    uint32_t beepMs; // 0: pause only
    uint32_t pauseMs;
};

// The beeps of one play of a pattern under the three beep switches (each sounds only while it is 1):
// 0 the double beep of a registered instruction, 2 the 20-fold alarm beep, 3 the 1-second error beep;
// 1, 4 and others play nothing. Returns the number of steps written (at most 21).
size_t BellSteps(int pattern, int regInst, int alarm, int error, BeepStep out[21]);

class CBellControl {
public:
    enum Order {
        kIgnore, // nothing to do
        kStart,  // start a bell thread with the pattern (after the repeating one has ended)
    };

    void Reset();

    // The dispatcher's decision for pattern p; it updates the repeat state.
    Order Decide(int p);

    // The bell thread's side.
    void BeginPlay(int p);
    // After one play: a pattern played during the repetition hands back to it (state 2 becomes 1 and
    // the recorded pattern becomes 4). True while the repetition runs.
    bool AfterPlay();
    bool Repeating() const { return m_repeat.load(std::memory_order_relaxed) == 1; }
    void EndPlay() { m_running.store(false, std::memory_order_relaxed); }

    bool Running() const { return m_running.load(std::memory_order_relaxed); }
    int Pattern() const { return m_pattern.load(std::memory_order_relaxed); }
    int RepeatState() const { return m_repeat.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_running{false};
    std::atomic<int> m_pattern{-1};
    std::atomic<int> m_repeat{0};
};
