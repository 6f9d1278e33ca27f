// When link thread 1 sends the key packet. At once when the key or switch bytes change, else 80 ms
// after the last packet; never within 20 ms of the last packet (one key slot, the closest packets the
// controller has ever been sent): a change inside those 20 ms goes out at the 20 ms mark, and one already
// undone by then still goes out, so that a short tap is not lost. While a key pulse runs or a PC key is held
// the keys are also read every 20 ms (a key slot): the pulse counts slots, and a held PC key counts only
// while the system still reads it down; without the keyboard hook the PC keys are read at every slot.
// Times are microseconds of a monotonic clock.
#pragma once
#include <cstdint>

inline constexpr uint64_t kKeyPacketGapUs = 20000;
inline constexpr uint64_t kKeyPacketPeriodUs = 80000;
inline constexpr uint64_t kKeySlotUs = 20000;
// The key bytes (8) and the switch bytes (2) of a key packet.
inline constexpr int kKeyStateSize = 10;

class CKeyPacketTimer {
public:
    // The link's start: nothing sent yet, the bytes taken as all 0 and as sent now.
    void Reset(uint64_t now);

    // Whether a key slot starts now: while `wanted`, one at once and then every 20 ms on that grid.
    bool SlotDue(uint64_t now, bool wanted);

    // The bytes as read now. True when a packet is to go out now, with the bytes to send in `out`;
    // they then count as sent.
    bool Decide(uint64_t now, const uint8_t current[kKeyStateSize], uint8_t out[kKeyStateSize]);
    // When the send returned: the gaps count from there, so that a send held up on its way (a loaded
    // machine) does not bring the next packet closer than 20 ms on the wire.
    void Sent(uint64_t now) { m_lastSent = now > m_lastSent ? now : m_lastSent; }
    // A change held for the 20 ms mark is a tap of that slot: it goes when the slot passes unread (the
    // slots skipped: all of it), or when key sending stops (its key bytes, which are then sent as 0).
    void DropHeld() { m_holding = false; }
    void DropHeldKeys();

    // When the keys are to be looked at again without being woken: the 20 ms mark of a held change,
    // the next key slot, or the periodic packet.
    uint64_t NextDue() const;

private:
    uint8_t m_sent[kKeyStateSize] = {};
    uint8_t m_held[kKeyStateSize] = {};
    bool m_holding = false;
    uint64_t m_lastSent = 0;
    bool m_slots = false;
    uint64_t m_nextSlot = 0;
};
