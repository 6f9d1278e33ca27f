// The controller-defined dialog of an input request of type 10: its request block (up to five texts and
// five buttons placed on the character grid) and where each part goes for the measured character cell.
#pragma once
#include "VpxMain/input/portable/CInputDataMng.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kUserDialogItems = 5;
inline constexpr size_t kUserDialogTextBytes = 36;
inline constexpr size_t kUserDialogRequestBytes = 416;

struct UserDialogItem {
    int index = 0; // 0-4: which static or button
    uint16_t column = 0;
    uint16_t row = 0;
    std::string text; // controller code page, at most 36 bytes, without its zero
};

// The non-empty texts and captions of the block. Counts are taken within 0-5 and texts within their
// 36-byte fields; a block shorter than the layout reads as zeros past its end.
struct UserDialogContent {
    std::vector<UserDialogItem> texts;
    std::vector<UserDialogItem> buttons;
};
UserDialogContent DecodeUserDialogRequest(const uint8_t* block, size_t size);
// The request block of a held type-10 request: counts, then each kind's columns (first parameters), rows
// (second parameters) and 36-byte texts.
std::vector<uint8_t> MakeUserDialogRequest(const UserDialogRequestData& held);

struct UserDialogPlace {
    int index = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const UserDialogPlace&) const = default;
};
struct UserDialogLayout {
    std::vector<UserDialogPlace> texts;
    std::vector<UserDialogPlace> buttons;
    int width = 0;
    int height = 0;
};
// cellWidth w, line spacing s, line pitch p: x = column * w + 20, width = w * bytes + 4,
// y = (p + 4) * row + s + 10, height p; the dialog is 40 wider than the rightmost part and 10 taller than
// the lowest.
UserDialogLayout LayOutUserDialog(const UserDialogContent& content, int cellWidth, int spacing, int pitch);
