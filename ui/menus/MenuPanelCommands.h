// The ladder editor's menu panels also take their operations as messages, for a caller that holds only
// the panel's window: an operation code in wparam and its argument in lparam. A block argument is
// allocated with new by the caller; the panel copies it and deletes it.
#pragma once
#include "classlib/CString.h"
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
    kTopLayOut = 5,     // lparam: the owner object (IMainMenuOwner*)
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
