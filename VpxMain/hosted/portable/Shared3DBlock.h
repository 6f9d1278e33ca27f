// The block "DimviewMemory" through which the main program hands the controller's 3D commands to the 3D view
// server, and the table of those commands. Portable, so that the table and the writer are tested natively and
// the stand-in server reads the same layout.
#pragma once

#include "VpxMain/base/portable/RecordView.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr char16_t k3DBlockName[] = u"DimviewMemory";
inline constexpr char16_t k3DMutexName[] = u"DimviewMutex";
inline constexpr char16_t k3DWindowTitle[] = u"Dimview";
inline constexpr std::size_t k3DBlockBytes = 240656;
// WM_APP + 0x202: the server's notification, wparam and lparam 0.
inline constexpr uint32_t WM_3D_DATA_NOTIFY = 0x8000 + 0x202;

// Header words of the block, then the payload.
enum : std::size_t {
    k3DReadyOffset = 0,
    k3DBusyOffset = 4,
    k3DSizeOffset = 8,
    k3DKindOffset = 12,
    k3DPayloadOffset = 16,
};

struct Command3D {
    uint32_t code;
    uint32_t kind;
    uint32_t payloadBytes;
    bool posted; // notified by a post instead of a bounded send
};

// The row of a controller 3D command code, or nullptr.
const Command3D* Find3DCommand(uint32_t code);
// Whether the layout window routes the code to the 3D link.
inline bool Is3DCommandCode(uint32_t code) { return Find3DCommand(code) != nullptr; }

enum class Fill3DResult { Written, Busy, Unknown };

// Writes one command into the block (`block` of `blockBytes` bytes) unless the server still marks it busy:
// ready 1, busy 0, the payload taken from the record's data within the record's bounds and zero-filled to
// the kind's size, then size and kind.
Fill3DResult Fill3DBlock(uint8_t* block, std::size_t blockBytes, uint32_t code, const RecordView& record);

// The box of a notification that the server did not take: "3D Data Send Error: Timeout (MsgID=0x6d)\n".
std::u16string Timeout3DText(uint32_t code);

// The stand-in's side: a checksum of the payload it was told about (FNV-1a over `bytes` bytes).
uint32_t Checksum3DPayload(const uint8_t* payload, std::size_t bytes);
