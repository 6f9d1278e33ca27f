// The PC keyboard's keys for the key packet, as the keyboard hook reports their changes: the 33 keys that
// stand for pendant keys (the arrows, the shift keys, Esc, Enter, Space, the digits of both blocks, the
// period and the minus), each at the place of its pendant key in the key bytes.
//
// A key pressed while the pendant is in front counts at the next read of the keys even when it was
// released before (a tap shorter than a key slot reaches the controller); from then on it counts while it
// is held and the pendant is in front. Every press goes out as a press of its own: one that comes while
// the key still reads down from the press before (the hook's reports arrived late, both at once) first
// shows the key up, then down; each change a key shows stays for a key slot, so that the key packet, which
// keeps one change between two of its packets, carries every press. While the link does not read the PC
// keys their taps are dropped, and a key still held when reading resumes counts as held, as does one held
// through a gap in the hook's reports. A held key counts only while the system also reports it down, so
// that a release the hook never saw cannot leave a key down for good. Nothing else of the keyboard is kept.
//
// The hook's thread writes, link thread 1 reads; every value the hook's thread writes is a single atomic
// word. What the keys last showed is link thread 1's alone.
#pragma once
#include <atomic>
#include <cstdint>

class CPcKeyLatch {
public:
    static constexpr int kKeyCount = 33;
    // A key pressed this recently may still read up: the system may answer a question about a key from a
    // copy of the keyboard's state that old (Wine keeps one for 50 ms).
    static constexpr uint64_t kPressSettleMs = 100;

    // The key's index in the table, or -1 for any other key.
    static int IndexOf(uint32_t virtualKey);
    static uint32_t KeyAt(int index);

    // The hook's thread. A press counts only while the pendant is in front; a release always counts.
    // True when something changed.
    bool Press(int index, uint64_t nowMs, bool pendantInFront);
    bool Release(int index);

    // What a key shows stays at least this long: a key slot, the least time between two key packets. The
    // key packet, which keeps one change for the next packet, then carries each change.
    static constexpr uint64_t kShowMs = 20;

    // Link thread 1: the key bytes of the keys pressed and not yet shown, or held now, at their places;
    // a press it shows is taken. A held key counts while the pendant is in front and, once it has been held
    // kPressSettleMs, while systemDown(virtual key) says it is down; one that reads up then is taken as
    // released. A key shown down that was pressed again since shows up first.
    template <typename SystemDown>
    void Read(uint8_t out[8], uint64_t nowMs, bool pendantInFront, SystemDown systemDown) {
        uint64_t held = 0;
        for (int i = 0; i < kKeyCount; ++i) {
            const uint64_t key = m_keys[i].load();
            if (!(key & kDown)) continue;
            if (Settled(key, nowMs) && !systemDown(KeyAt(i)) && TakeRelease(i, key)) continue;
            held |= uint64_t{1} << i;
        }
        if (!pendantInFront) held = 0;
        ShowAll(held, out, nowMs);
    }
    // Link thread 1, while the hook is out of place (lost, or a call late enough for the system to have
    // dropped it), when the keys are what the system reads: `systemKeys` (bit i for the key at index i,
    // none unless the pendant is in front) show as held. A press the hook reported meanwhile (a late call
    // still reports its key) is the press the system's read shows, never one more: the system's read
    // takes it when it shows the key down, and a press the read missed (a tap between two reads) shows
    // at this read. The rule of a change staying a key slot holds as in Read.
    void ReadSystem(uint64_t systemKeys, uint8_t out[8], uint64_t nowMs);
    // Link thread 1, at its first read after a gap in the hook's reports (the hook lost, or a call the
    // system may have timed out): each key that systemDown(virtual key) says is down and the latch has up
    // is taken as held, pressed long enough ago that the system's answer decides from now on; no tap. A key
    // the hook reported meanwhile keeps the hook's word.
    template <typename SystemDown> void HoldSystemKeys(uint64_t nowMs, SystemDown systemDown) {
        const uint64_t settled = (nowMs > kPressSettleMs ? nowMs - kPressSettleMs : 0) << 1 | kDown;
        for (int i = 0; i < kKeyCount; ++i) {
            uint64_t key = m_keys[i].load();
            if (!(key & kDown) && systemDown(KeyAt(i))) m_keys[i].compare_exchange_strong(key, settled);
        }
    }
    bool AnyHeld() const;
    // Link thread 1: a later read may show something new (a key held, shown or pressed and not yet shown),
    // so the keys are read at the key slots.
    bool WantsReads() const;
    // Link thread 1, while it does not read the PC keys: the taps made meanwhile go, and nothing shows on
    // the wire; held keys stay.
    void DropTaps();
    // The link's start: nothing held, nothing pressed.
    void Clear();

    // The key bytes of a set of keys (bit i for the key at index i).
    static void Pack(uint64_t keys, uint8_t out[8]);

private:
    // A key's word: its last press time in milliseconds above bit 0, which is set while that press has not
    // been released. One word, so that a release is always the release of the press it follows.
    static constexpr uint64_t kDown = 1;

    // The press in `key` is old enough for the system's answer about the key to count. A press stamped after
    // the read took its clock (the hook reports it while the read asks about a key before it) is the
    // newest of all, never the oldest.
    static bool Settled(uint64_t key, uint64_t nowMs) {
        const uint64_t pressedMs = key >> 1;
        return pressedMs <= nowMs && nowMs - pressedMs >= kPressSettleMs;
    }
    // Takes the press seen in `key` as released, unless the key was pressed or released since. True when
    // the key is not held now.
    bool TakeRelease(int index, uint64_t key);
    // Whether key `index` shows down at this read (link thread 1), taking the press it shows. tapped: the
    // hook reported the key down since the last read.
    bool Show(int index, uint64_t nowMs, bool held, bool tapped);
    // Shows `held` and the taps reported since the last read, as Read and ReadSystem do.
    void ShowAll(uint64_t held, uint8_t out[8], uint64_t nowMs);

    std::atomic<uint64_t> m_keys[kKeyCount] = {};
    // The keys reported down since the last read (the keyboard's repeat too), and per key the presses (a
    // key going down, not the repeat) not yet shown.
    std::atomic<uint64_t> m_pressed{0};
    std::atomic<uint32_t> m_unshown[kKeyCount] = {};
    // Link thread 1: the keys the last read showed down, and per key the time until which it keeps what it
    // shows.
    uint64_t m_shown = 0;
    uint64_t m_steadyUntilMs[kKeyCount] = {};
};
