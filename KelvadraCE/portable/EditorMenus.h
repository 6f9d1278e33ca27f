// The editor's two menus as tables: the main menu's top items and sub items with the state each is shown
// in, the pull-down bar's entries and the palette commands with the control member each calls, and the
// look both menus are given. The view fills and drives the menus from these alone.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace editor_menus {

// Main-menu top items.
enum : int32_t {
    kTopEdit = 100,
    kTopView = 200,
    kTopDisplay = 400,
    kTopMonitor = 500,
    kTopHelp = 600,
};

// Main-menu commands.
enum : int32_t {
    kCmdUndo = 101,
    kCmdRedo = 102,
    kCmdInsertLine = 103,
    kCmdCutLines = 104,
    kCmdCopyLines = 105,
    kCmdPasteLines = 107,
    kCmdOverwriteLine = 108,
    kCmdInsertEditedLine = 109,
    kCmdClearLine = 110,
    kCmdWrite = 111,
    kCmdFindFirstValue = 112,
    kCmdFindBackValue = 113,
    kCmdFindNextValue = 114,
    kCmdFindOutRelay = 115,
    kCmdFindFirstLine = 116,
    kCmdHeaderInfo = 201,
    kCmdRelayUseLines = 203,
    kCmdRelayList = 204,
    kCmdMnemonic = 207,
    kCmdTopLine = 208,
    kCmdLastLine = 209,
    kCmdRegisterList = 210,
    kCmdSystemLadder = 402,
    kCmdUserLadder = 403,
    kCmdFontSmall = 411,
    kCmdFontMedium = 412,
    kCmdFontLarge = 413,
    kCmdNamesOn = 424,
    kCmdNamesOff = 425,
    kCmdLoadNames = 426,
    kCmdVersion = 502,
};

// Palette commands that do more than call one member, and the bar entry that holds them.
enum : int32_t {
    kCmdApplyLine = 2801,
    kCmdLeaveEdit = 2802,
    kCmdResetMode = 2803,
};
inline constexpr int32_t kEditEntry = 9;

// The state a menu row is shown in.
enum : int32_t { kPreview = 1, kEdit = 2, kBothStates = 3 };

inline constexpr int32_t kNoIcon = 999;
// The blank icon: sub items show their caption only.
inline constexpr int32_t kBlankIcon = 147;

struct MainTopRow {
    int32_t id;
    int32_t icon, selectedIcon;
    uint16_t text;
    int32_t state;
};

struct MainSubRow {
    int32_t top, command;
    int32_t icon, selectedIcon;
    uint16_t text;
    int32_t state;
};

// What a palette command does.
enum class PaletteAction {
    CallMember, // calls the member, then shows the command's text and title icon
    ApplyLine,
    LeaveEdit,
    ResetMode, // ResetMode, and the title is cleared
};

struct PaletteRow {
    int32_t entry, command, icon;
    uint16_t text;
    PaletteAction action;
    int32_t member;    // the control member's DISPID (CallMember and ResetMode)
    int32_t titleIcon; // 0: the title shows no icon
};

struct Property {
    int32_t id, value;
    friend bool operator==(const Property&, const Property&) = default;
};

// In the order the menus are filled.
std::span<const MainTopRow> MainTopRows();
std::span<const MainSubRow> MainSubRows();
// The bar's entries 1 to 9, by text id.
std::span<const uint16_t> BarEntryTexts();
std::span<const PaletteRow> PaletteRows();

int32_t MenuState(bool edit);
// The top items shown in a state, in table order.
std::vector<int32_t> ShownTopItems(int32_t state);
// The sub items of a top item shown in a state, in table order.
std::vector<int32_t> ShownSubItems(int32_t top, int32_t state);
// nullptr for a command the palette does not know.
const PaletteRow* FindPaletteRow(int32_t command);

// The menus' look, set once when they are made. The main menu draws the captions of `slot`.
std::vector<Property> MainMenuLook(int32_t slot);
std::vector<Property> MainSubMenuLook();
std::vector<Property> BarLook();
std::vector<Property> BarSubMenuLook();

// Where the main menu lies in the view for a layout (view_layout's numbers) and state.
struct MainMenuPlace {
    int32_t top, width, height;
    int32_t placement; // property 122
};
MainMenuPlace MainMenuGeometry(int16_t layout, bool edit, int32_t clientWidth, int32_t clientHeight);

struct BarPlace {
    int32_t top, height;
};
BarPlace BarGeometry(int16_t layout);

} // namespace editor_menus
