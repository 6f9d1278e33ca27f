// What crosses between the main program and the user programs it runs (in a general-area slot or beside the
// pendant screen): the WM_COPYDATA codes in both directions and the mailbox block "ExternalMapFile" with its
// mutex. Portable: no Windows header, so that the programs' cores, stand-ins and fuzz targets use it too.
#pragma once

#include <cstddef>
#include <cstdint>

// From a program to the main program (the data word of the copy-data record).
enum : uint32_t {
    EXE2VPX_HWND_CMD = 0x10000,
    EXE2VPX_END_CMD = 0x10001,
    EXE2VPX_KEYMODE_CMD = 0x10002,
    EXE2VPX_SET_STATE_CMD = 0x10003,
    EXE2VPX_KEYBOARD_CMD = 0x10004,
    EXE2VPX_ACTIVE_CMD = 0x10005,
    EXE2VPX_KEYMASK_CMD = 0x10006,
    EXE2VPX_STATUS_REQ_CMD = 0x10007,
    EXE2VPX_VERSION_REQ_CMD = 0x10008,
    EXE2VPX_REDRAW_CMD = 0x10009,
    EXE2VPX_KEY_PULSE_CMD = 0x1000A,
    EXE2VPX_RETURN_CMD = 0x1000B,
    EXE2VPX_HWND_NOZORDER_CMD = 0x11000,
    EXE2VPX_ZORDER_CMD = 0x11001,
};

// From the main program to a program.
enum : uint32_t {
    VPX2EXE_KEYPADRET_CMD = 0x20000,
    VPX2EXE_CONTROL_CMD = 0x20001,
    VPX2EXE_STATUS_CMD = 0x20002,
    VPX2EXE_ALARM_CMD = 0x20003,
    VPX2EXE_MESSAGE_CMD = 0x20004,
    VPX2EXE_LANGUAGE_CMD = 0x20005,
    VPX2EXE_VERSION_CMD = 0x20006,
    VPX2EXE_SET_MSGWND_CMD = 0x20009,
};

// Bits of the VPX2EXE_CONTROL_CMD word and of EXE2VPX_ACTIVE_CMD.
inline constexpr uint32_t kExeFocusBit = 0x1;
inline constexpr uint32_t kExeActiveSlotBit = 0x2;

// VPX2EXE_KEYPADRET_CMD: a 16-bit result code (0 Enter), then 128 UTF-16 characters, zero-filled.
inline constexpr std::size_t kKeypadTextChars = 128;
inline constexpr std::size_t kKeypadReturnBytes = 2 + 2 * kKeypadTextChars;
// EXE2VPX_KEYBOARD_CMD: the key layout group, the maximum length, then the initial text from byte 8.
inline constexpr std::size_t kKeyboardTextOffset = 8;
// VPX2EXE_STATUS_CMD: sixteen 16-bit flags, then sixteen 16-bit values.
inline constexpr std::size_t kStatusBlockBytes = 32;
// VPX2EXE_MESSAGE_CMD: a 16-bit count, then entries of a 16-bit kind and 128 UTF-16 characters.
inline constexpr std::size_t kMessageEntryBytes = 2 + 2 * 128;

// The mailbox: a 16-byte header {full, valid, length = data + 4, command}, then the data area.
inline constexpr char16_t kExternalMapName[] = u"ExternalMapFile";
// Not the ladder block's "Kelvadra": the two names are separate mutexes.
inline constexpr char16_t kExternalMutexName[] = u"KELVADRA";
inline constexpr std::size_t kMailboxHeaderBytes = 16;
inline constexpr std::size_t kMailboxCapacity = 132; // the data area of the generic start
