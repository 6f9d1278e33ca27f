// The buzzer patterns that the controller orders with BELL_PAT_CMD, without the thread and the beeper:
// which order plays, what one play of a pattern sounds like, the repetition of pattern 4 (the short
// double beep about once a second until pattern 5), and the hand-over of patterns to the one bell thread.
//
// One bell thread plays the patterns one after the other. A pattern ordered while another plays waits for
// it, in place of one that was waiting: orders faster than their sounds (an alarm plays 2 s) never pile
// up threads or patterns.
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
        kStart,  // hand the pattern to the bell thread
    };

    void Reset();

    // The dispatcher's decision for pattern p; it updates the repeat state. An order for the pattern that
    // plays now is ignored; one for the pattern waiting to play replaces it by itself.
    Order Decide(int p);
    // The dispatcher, after kStart: p is the bell thread's next pattern. True when a bell thread runs and
    // will take it once its play ends; false when the caller must start one (it counts as running, and
    // as playing p, from now on).
    bool Hand(int p);
    // The bell thread could not be started: nothing runs.
    void Abandon() { m_thread.store(0); }

    // The bell thread's side. Its next pattern, recorded as playing; false when none waits, and the
    // thread then counts as ended and must return without touching the bell again.
    bool TakeNext(int& p);
    bool HasNext() const { return (m_thread.load() & kHasNext) != 0; }
    // After one play: a pattern played during the repetition hands back to it (state 2 becomes 1 and
    // the recorded pattern becomes 4). True while the repetition runs.
    bool AfterPlay();
    bool Repeating() const { return m_repeat.load(std::memory_order_relaxed) == 1; }

    bool Running() const { return (m_thread.load() & kRuns) != 0; }
    // The pattern that plays (or played last): not the one waiting.
    int Pattern() const { return m_pattern.load(std::memory_order_relaxed); }
    int RepeatState() const { return m_repeat.load(std::memory_order_relaxed); }

private:
    // The bell thread's state in one word, so that a pattern handed over as the thread ends is either
    // taken by it or starts a new thread: the pattern waiting (low byte) and two flags.
    static constexpr int kHasNext = 0x100;
    static constexpr int kRuns = 0x200;

    std::atomic<int> m_thread{0};
    std::atomic<int> m_pattern{-1};
    std::atomic<int> m_repeat{0};
};
