// Everything of the pendant keys that the key packet carries, without the Windows side: the KeyMatrix,
// the key masks and their selection, the remote server's bitmap, the hosted keys, the Escape override,
// the key pulse, the Space release, the mode switch and the screen-state bytes.
//
// The user-interface thread writes, link thread 1 reads every key slot; every value is a single atomic
// store, as a key entry is.
#pragma once
#include "VpxMain/link/portable/KeyMasks.h"
#include "VpxMain/link/portable/KeyMatrix.h"
#include "VpxMain/link/portable/LinkPackets.h"

#include <atomic>
#include <cstdint>

inline constexpr uint8_t kNoKeyMask = 255;

class CKeyState {
public:
    // Marks the state initialised and clears the matrix and the raw key state.
    void Reset();
    // Marks it not initialised: every query answers 0 and the setters do nothing.
    void End();
    bool Initialised() const { return m_initialised.load(std::memory_order_relaxed); }

    void SetEntry(uint32_t code, uint16_t value);
    uint16_t GetEntry(uint32_t code) const;

    // The matrix plus the PC keyboard's keys (8 bytes at the matrix places, already read by the caller),
    // compared with the raw key state; *rawChanged tells whether it changed (and was stored). Bytes 0-7
    // ANDed with the active key mask go to out. 0 when not initialised (out all 0).
    int ReadKeyBitmap(const uint8_t pcKeys[8], uint8_t out[8], bool* rawChanged);
    // Switch byte 0 (0x802C bit 0, 0x802B bit 1, the mode-switch position at bits 2-3) and switch byte 1
    // (15 while 0x8031 is pressed). 0 when not initialised.
    int ReadSwitchBytes(uint8_t out[2]);
    // The link thread's adjustments of switch byte 0: the mode-switch mask, bit 0 cleared while key
    // sending is off, bit 5 set while 0x8030 is up, bit 6 set while 0x8031 is down.
    uint8_t AdjustSwitchByte0(uint8_t byte0, bool keySending) const;
    // The link thread's adjustments of the 8 key bytes while key sending is on: key pulse, Space
    // release, hosted keys, Escape override. The pulse advances only when a key slot starts; a read
    // between slots gets the pulse bits of the current slot.
    void ApplyKeyAdjustments(uint8_t keys[8], bool newSlot = true);
    // The remote server's bitmap ANDed with the remote key mask.
    void ReadRemoteKeys(uint8_t out[8]) const;

    void BuildKeyMasks();
    // 0, or 0xFFFF for an index above 10 (the mask is then deselected, its bytes unchanged).
    int SelectKeyMask(uint32_t index, int hosted);
    int SetKeyMaskBytes(const uint8_t mask[8]);
    uint8_t SelectedKeyMask() const { return m_selected.load(std::memory_order_relaxed); }
    void ActiveKeyMask(uint8_t out[8]) const;
    void RemoteKeyMask(uint8_t out[8]) const;
    void KeyMask(int index, uint8_t out[8]) const;

    void SetRemoteKeyBitmap(const uint8_t bitmap[8]);
    void EnableRemoteKeyBitmap(uint32_t flag) { m_remote.store(flag, std::memory_order_relaxed); }
    bool RemoteEnabled() const { return m_remote.load(std::memory_order_relaxed) != 0; }

    // A press stays in the key bytes until the link has read it once, so that a release that follows at
    // once cannot undo it unseen; the packet timer then keeps the tap on the wire.
    void SetHostedPassThroughKey(int flag) { SetTap(m_hostedPassThrough, flag); }
    void SetHostedTabGuardKey(int flag) { SetTap(m_hostedTabGuard, flag); }
    // The link thread, while it applies no adjustments (key sending off, the slots skipped): the hosted
    // keys' taps made meanwhile go, so that none reaches a later packet; a key still held stays held.
    void DropHostedTaps();
    void EnableEscapeOverride(int flag);
    // Only while the override is enabled: stores the Escape state. Returns the override bit.
    int SetEscapeOverrideKey(int flag);

    // Bits 2-3 of the argument; when they are not both 0 the mask becomes the argument ORed with 0xF3.
    int SetModeSwitchMask(uint8_t value);
    void ClearModeSwitchMask() { m_modeSwitchMask.store(0, std::memory_order_relaxed); }
    uint8_t GetModeSwitchPosition();

    void StartEmulatedKeyPulse() { m_keyPulse.store(10, std::memory_order_relaxed); }
    // A timed press of a key of the matrix (kEscapePulse: Escape through the override, whatever the mask),
    // started at `nowUs` on the link's clock and lasting the key slots that make up the milliseconds
    // (rounded up, at least one), so that the press has its length on the wire and nobody waits for it.
    // The link thread presses it when it next reads the keys and releases it once its time is up; the time
    // runs whether or not the link reads the keys, so a press made while it does not never shows later
    // than it was made (one that ends meanwhile never shows at all). A new press of a key whose pulse runs
    // starts it again; with every place taken the press is dropped (false).
    static constexpr uint32_t kEscapePulse = 0xFFFFFFFFu;
    bool StartTimedPulse(uint32_t code, uint32_t milliseconds, uint64_t nowUs);
    // The link thread: presses the keys of pulses whose time runs, releases those whose time is up.
    void AdvanceTimedPulses(uint64_t nowUs);
    // While a pulse is to start or runs, the link reads the keys every key slot.
    bool KeyPulseRunning() const;

    void SetAreaLayoutStatus(uint8_t v) { m_areaLayout.store(v, std::memory_order_relaxed); }
    void SetAreaFontStatus(uint8_t code, int bold, int slot);
    void SetMainMenuSizeStatus(uint8_t v) { m_mainMenuSize.store(v, std::memory_order_relaxed); }
    void SetPulldownSizeStatus(uint8_t v) { m_pulldownSize.store(v, std::memory_order_relaxed); }
    void SetMainMenuShownStatus(uint8_t v) { m_mainMenuShown.store(v, std::memory_order_relaxed); }
    void SetInstListSizeStatus(uint8_t v) { m_instListSize.store(v, std::memory_order_relaxed); }
    KeyStatusBytes StatusBytes() const;

private:
    static void Load(const std::atomic<uint8_t> (&from)[8], uint8_t out[8]);
    static void Store(std::atomic<uint8_t> (&to)[8], const uint8_t in[8]);
    void ApplyMask(const uint8_t candidate[8], uint8_t index);
    // Bit 0: held; bit 1: pressed and not read yet. ReadTap answers either and clears bit 1; DropTap
    // clears bit 1.
    static void SetTap(std::atomic<uint8_t>& tap, int flag);
    static bool ReadTap(std::atomic<uint8_t>& tap);
    static void DropTap(std::atomic<uint8_t>& tap) { tap.fetch_and(static_cast<uint8_t>(~2u)); }
    void PressTimed(uint32_t code, bool down);

    static constexpr int kTimedPulses = 4;
    struct TimedPulse {
        std::atomic<uint32_t> code{0};
        std::atomic<uint64_t> endUs{0}; // when the press is over, on the link's clock
        // Bits 0-1: 0 free, 1 to press at the next read, 2 pressed; above them the count of starts, so
        // that a start again always changes the word the link thread swaps.
        std::atomic<uint32_t> state{0};
    };
    TimedPulse m_timed[kTimedPulses];

    std::atomic<bool> m_initialised{false};
    KeyMatrix m_matrix;
    std::atomic<uint8_t> m_raw[kKeyRows] = {};
    std::atomic<uint8_t> m_activeMask[8] = {};
    std::atomic<uint8_t> m_remoteMask[8] = {};
    std::atomic<uint8_t> m_selected{kNoKeyMask};
    std::atomic<uint8_t> m_masks[kKeyMaskCount][8] = {};
    std::atomic<uint8_t> m_remoteBitmap[8] = {};
    std::atomic<uint32_t> m_remote{0};
    std::atomic<uint8_t> m_hostedPassThrough{0};
    std::atomic<uint8_t> m_hostedTabGuard{0};
    std::atomic<uint16_t> m_escapeOverride{0};
    std::atomic<uint8_t> m_escapeKey{0};
    std::atomic<uint16_t> m_keyPulse{0};  // key slots left
    std::atomic<uint16_t> m_pulseSlot{0}; // the count at the current slot, which chooses its bits
    std::atomic<uint16_t> m_spaceRelease{0};
    std::atomic<uint8_t> m_modeSwitchMask{0};
    std::atomic<uint8_t> m_modeSwitchPosition{0};
    std::atomic<uint8_t> m_areaLayout{0};
    std::atomic<uint8_t> m_areaFont[5] = {};
    std::atomic<uint8_t> m_mainMenuSize{0};
    std::atomic<uint8_t> m_pulldownSize{0};
    std::atomic<uint8_t> m_mainMenuShown{0};
    std::atomic<uint8_t> m_instListSize{0};
};
