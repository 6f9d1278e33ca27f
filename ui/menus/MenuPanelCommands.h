// The ladder editor's menu panels also take their operations as messages, for a caller that holds only
// the panel's window: an operation code in wparam and its argument in lparam. A block argument (and the
// owner object of the column's layout) travels as the token of a record pending in this process
// (shared/PostedItems.h), never as an address: any process can send these messages, and a panel that read,
// called or freed through an address in lparam would do so wherever that process chose. The panel takes
// the block by its token; a token that is not pending finds none and the command changes nothing.
#pragma once
#include "classlib/CString.h"
#include "shared/PostedMessage.h"
#include "ui/menus/portable/IMainMenuOwner.h"
#include "ui/menus/portable/MenuProfile.h"

#include <cstdint>
#include <cwchar>
#include <memory>

inline constexpr uint32_t WM_PP_PANEL_COMMAND = 0x8300;    // to a top panel or the bar
inline constexpr uint32_t WM_PP_SUBPANEL_COMMAND = 0x8301; // to a sub-menu or a drop-down

// Main-menu top panel.
enum TopPanelCommand : int {
    kTopLock = 1,       // lparam: non-zero locks
    kTopSetItem = 2,    // lparam: TopItemBlock; the operation's result
    kTopResetItems = 3, // hide every button, none displayed
    kTopShowItem = 4,   // lparam: item id
    kTopLayOut = 5,     // lparam: TopOwnerBlock, or 0 to keep the owner
    kTopDestroyButtons = 6,
    kTopShow = 7,     // lparam: non-zero shows
    kTopActivate = 8, // lparam: non-zero focuses the current button
    kTopClearMark = 9,
    kTopFocusItem = 10, // lparam: item id
    kTopTogglePressed = 11,
    kTopPage = 13, // lparam: 2001 or 2002
};
// Main-menu sub-menu (every code answers 1).
enum SubPanelCommand : int {
    kSubShow = 51, // lparam: non-zero shows
    kSubHide = 52,
    kSubSetItem = 54, // lparam: SubItemBlock
    kSubResetItems = 55,
    kSubShowItem = 56, // lparam: item id
    kSubEmpty = 57,
};
// Pull-down bar (other codes answer 0).
enum BarCommand : int {
    kBarLooks = 1,
    kBarSetEntry = 2, // lparam: BarEntryBlock; the operation's result
    kBarLayOut = 3,
    kBarShow = 4,      // lparam: non-zero shows
    kBarFocusThen = 6, // lparam: the new current entry, focusing the old one first when non-zero
    kBarClearMark = 7, // answers the current entry
    kBarSelect = 8,    // lparam: entry index
    kBarMark = 9,      // lparam: entry index
    kBarMove = 10,     // lparam: Left or Right
};
// Pull-down drop-down (other codes answer 0).
enum DropDownCommand : int {
    kDropReset = 51,
    kDropSetItem = 52, // lparam: DropItemBlock; the operation's result
    kDropLayOut = 53,
    kDropShow = 54,
    kDropHide = 55,
    kDropNothing = 99,
};

inline constexpr int kCommandCaptionLength = 64;

struct TopOwnerBlock {
    IMainMenuOwner* owner;
};

struct TopItemBlock {
    int32_t itemId;
    int32_t icon;
    int32_t selectedIcon;
    wchar_t caption[kCommandCaptionLength];
    int32_t slot;
};

struct SubItemBlock {
    int32_t topItem;
    int32_t itemId;
    int32_t data;
    int32_t icon;
    wchar_t caption[kCommandCaptionLength];
    int32_t slot;
};

struct BarEntryBlock {
    int32_t index;
    wchar_t caption[kCommandCaptionLength];
};

struct DropItemBlock {
    int32_t index;
    int32_t command;
    int32_t icon;
    wchar_t caption[kCommandCaptionLength];
};

// The caption of a block, ending at its field's end when the caller left no terminator.
inline CString BlockCaption(const wchar_t (&caption)[kCommandCaptionLength]) {
    return CString(caption, static_cast<int>(wcsnlen(caption, kCommandCaptionLength)));
}

// Sends a command with its block: the panel takes the block by the token in lparam, and a block it did not
// take is freed when the send returns.
template <class Block>
LRESULT SendPanelCommand(HWND panel, UINT message, int code, std::unique_ptr<Block> block) {
    return SendItemInLParam(panel, message, static_cast<WPARAM>(code), std::move(block));
}

// The block whose token came in lparam; null for a token that is not pending here.
template <class Block> std::unique_ptr<Block> TakeCommandBlock(UINT message, LPARAM token) {
    return TakePosted<Block>(message, static_cast<uintptr_t>(token));
}
