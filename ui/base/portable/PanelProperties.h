// The numbered properties that the layout window and the editor's view set and read through the menu,
// message and status facades (SetProperty / GetProperty), one enumeration per panel kind. The numbers are
// the facades' interface; a caller names them here and nowhere else.
#pragma once

// The main menu's top column (CMainMenu::SetProperty / GetProperty), in the pendant's numbering. The
// ladder editor numbers the ids from the side margin to the button frame colour one lower (it has no
// counterpart of the pendant's least scroll-button gap): EditorMainMenuProp gives its number, which its
// main menu takes back to these on entry (MenuProfile::topShiftedFrom).
enum MainMenuProp : int {
    MAINMENU_PROP_DISPLAYED_ITEM = 14, // read only, with an index: item id of the displayed top item
    MAINMENU_PROP_TOP = 101,
    MAINMENU_PROP_EDGE_OFFSET = 102, // from the screen's left edge, or its right edge with a direction
    MAINMENU_PROP_SCREEN_WIDTH = 103,
    MAINMENU_PROP_WIDTH = 104, // read only
    MAINMENU_PROP_HEIGHT = 105,
    MAINMENU_PROP_FONT_SIZE = 106,
    MAINMENU_PROP_FONT_BOLD = 107,
    // 108 to 110 are kept and read by nothing: a spare value and the two shading values of the top
    // buttons' pictures, which the pendant's column does not draw.
    MAINMENU_PROP_SPARE = 108,
    MAINMENU_PROP_SHADE_DARK = 109,
    MAINMENU_PROP_SHADE_LIGHT = 110,
    MAINMENU_PROP_DIRECTION = 111, // non-zero: measured from the right, sub-menus open to the left
    MAINMENU_PROP_ALT_CAPTION = 112,
    MAINMENU_PROP_TEXT_COLOR = 113,
    MAINMENU_PROP_TEXT_COLOR2 = 114,
    MAINMENU_PROP_FACE_COLOR = 115,
    MAINMENU_PROP_FRAME_COLOR = 116,
    MAINMENU_PROP_SCROLL_SIDE = 117,
    MAINMENU_PROP_LEAST_SCROLL_GAP = 118, // the pendant's least gap between its page buttons; not readable
                                          // back; the editor has none (its 118 is the next)
    MAINMENU_PROP_SIDE_MARGIN = 119,
    MAINMENU_PROP_TOP_MARGIN = 120,
    MAINMENU_PROP_BUTTON_WIDTH = 121,
    MAINMENU_PROP_BUTTON_HEIGHT = 122,
    MAINMENU_PROP_BUTTON_SPACING = 123,
    MAINMENU_PROP_BUTTON_GAP = 124,
    MAINMENU_PROP_TEXT_TOP = 125,
    MAINMENU_PROP_ICON_TOP = 126,
    MAINMENU_PROP_ICON_WIDTH = 127,
    MAINMENU_PROP_ICON_HEIGHT = 128,
    MAINMENU_PROP_SHRINK_ABOVE = 129, // paging shrinks buttons taller than this
    MAINMENU_PROP_ICON_MODE = 130,
    MAINMENU_PROP_BUTTON_TEXT_COLOR = 131,
    MAINMENU_PROP_BUTTON_TEXT_COLOR2 = 132,
    MAINMENU_PROP_BUTTON_FACE_COLOR = 133,
    MAINMENU_PROP_BUTTON_FRAME_COLOR = 134,
    MAINMENU_PROP_PAGE_UP_ICON = 234,
    MAINMENU_PROP_PAGE_DOWN_ICON = 235,
    MAINMENU_PROP_PAGE_UP_DISABLED_ICON = 236,
    MAINMENU_PROP_PAGE_DOWN_DISABLED_ICON = 237,
};

// The number by which the ladder editor sets and reads a property of its main menu.
constexpr int EditorMainMenuProp(MainMenuProp id) {
    return id >= MAINMENU_PROP_SIDE_MARGIN && id <= MAINMENU_PROP_BUTTON_FRAME_COLOR ? id - 1 : id;
}

// A main-menu sub-menu (CMainMenu::SetSubMenuProperty stores 201 and 213 to 233 for every sub-menu).
enum MainMenuSubProp : int {
    MAINMENU_SUB_PROP_TAB_WIDTH = 201,
    MAINMENU_SUB_PROP_TAB_HEIGHT = 202,
    MAINMENU_SUB_PROP_DIRECTION = 203,
    MAINMENU_SUB_PROP_ALT_CAPTION = 204,
    MAINMENU_SUB_PROP_SCREEN_WIDTH = 205,
    MAINMENU_SUB_PROP_RIGHT_LIMIT = 206,
    MAINMENU_SUB_PROP_HEIGHT_LIMIT = 207,
    MAINMENU_SUB_PROP_ROWS_LIMIT = 208,
    MAINMENU_SUB_PROP_LOCK = 210,
    MAINMENU_SUB_PROP_TOP_ITEM = 211,
    MAINMENU_SUB_PROP_ITEM = 212,
    MAINMENU_SUB_PROP_TEXT_COLOR = 213,
    MAINMENU_SUB_PROP_TEXT_COLOR2 = 214,
    MAINMENU_SUB_PROP_FACE_COLOR = 215,
    MAINMENU_SUB_PROP_FRAME_COLOR = 216,
    MAINMENU_SUB_PROP_PAGE_UP_ICON = 217,
    MAINMENU_SUB_PROP_PAGE_DOWN_ICON = 218,
    MAINMENU_SUB_PROP_PAGE_UP_DISABLED_ICON = 219,
    MAINMENU_SUB_PROP_PAGE_DOWN_DISABLED_ICON = 220,
    MAINMENU_SUB_PROP_ICON_MODE = 221,
    MAINMENU_PROP_SUB_BUTTON_WIDTH = 222,
    MAINMENU_PROP_SUB_BUTTON_HEIGHT = 223,
    MAINMENU_PROP_SUB_FONT_SIZE = 224,
    MAINMENU_PROP_SUB_FONT_BOLD = 225,
    MAINMENU_SUB_PROP_LEFT_MARGIN = 226,
    MAINMENU_SUB_PROP_TOP_MARGIN = 227,
    MAINMENU_SUB_PROP_ICON_LEFT = 228,
    MAINMENU_SUB_PROP_TEXT_LEFT = 229,
    MAINMENU_SUB_PROP_COLUMN_GAP = 230,
    MAINMENU_SUB_PROP_ROW_GAP = 231,
    MAINMENU_SUB_PROP_ICON_WIDTH = 232,
    MAINMENU_SUB_PROP_ICON_HEIGHT = 233,
};

// The pull-down bar (CPullDownMenu::SetProperty / GetProperty).
enum PullDownProp : int {
    PULLDOWN_PROP_DIRECTION = 101, // non-zero: placed from the screen's bottom, opening upwards
    PULLDOWN_PROP_TOP = 102,
    PULLDOWN_PROP_LEFT = 103,
    PULLDOWN_PROP_WIDTH = 105,
    PULLDOWN_PROP_HEIGHT = 106,
    PULLDOWN_PROP_FONT_SIZE = 107,
    PULLDOWN_PROP_FONT_BOLD = 108,
    PULLDOWN_PROP_FACE_COLOR = 109,
    PULLDOWN_PROP_FRAME_COLOR = 110,
    PULLDOWN_PROP_REPLACE = 111, // makes the next layout move the bar and rebuild its images
    PULLDOWN_PROP_SCREEN_WIDTH = 112,
    PULLDOWN_PROP_SCREEN_HEIGHT = 113,
    PULLDOWN_PROP_BUTTON_WIDTH = 120,
    PULLDOWN_PROP_BUTTON_HEIGHT = 121,
    PULLDOWN_PROP_BUTTON_GAP = 122,
    PULLDOWN_PROP_VERTICAL_MARGIN = 123,
    PULLDOWN_PROP_SIDE_MARGIN = 124,
    PULLDOWN_PROP_BUTTON_TEXT_COLOR = 125,
    PULLDOWN_PROP_BUTTON_TEXT_COLOR2 = 126,
    PULLDOWN_PROP_BUTTON_FACE_COLOR = 127,
    PULLDOWN_PROP_BUTTON_FRAME_COLOR = 128,
    PULLDOWN_PROP_ITEM_COUNT = 129, // read only
    PULLDOWN_PROP_SPARE = 130,      // kept and read back; no effect on the bar
};

// A pull-down sub-menu (CPullDownMenu::SetSubMenuProperty stores 203, 204, 206, 222 to 237, 251, 252).
enum PullDownSubProp : int {
    PULLDOWN_SUB_PROP_DIRECTION = 101,
    PULLDOWN_SUB_PROP_TOP = 102, // read only: always 0
    PULLDOWN_SUB_PROP_SCREEN_WIDTH = 112,
    PULLDOWN_SUB_PROP_SCREEN_HEIGHT = 113,
    PULLDOWN_SUB_PROP_TOP_INDEX = 114, // read only
    PULLDOWN_SUB_PROP_ANCHOR_X = 201,
    PULLDOWN_SUB_PROP_ANCHOR_Y = 202,
    PULLDOWN_SUB_PROP_TAB_WIDTH = 203,
    PULLDOWN_SUB_PROP_TAB_HEIGHT = 204,
    PULLDOWN_SUB_PROP_HEIGHT_LIMIT = 205,
    PULLDOWN_SUB_PROP_BACK_COLOR = 206,
    PULLDOWN_PROP_SUB_BUTTON_WIDTH = 222,
    PULLDOWN_PROP_SUB_BUTTON_HEIGHT = 223,
    PULLDOWN_SUB_PROP_ICON_TOP = 224,
    PULLDOWN_SUB_PROP_COLUMN_GAP = 225,
    PULLDOWN_SUB_PROP_ROW_GAP = 226,
    PULLDOWN_SUB_PROP_TEXT_COLOR = 227,
    PULLDOWN_SUB_PROP_TEXT_COLOR2 = 228,
    PULLDOWN_SUB_PROP_FACE_COLOR = 229,
    PULLDOWN_SUB_PROP_FRAME_COLOR = 230,
    PULLDOWN_SUB_PROP_ICON_WIDTH = 231,
    PULLDOWN_SUB_PROP_ICON_HEIGHT = 232,
    PULLDOWN_SUB_PROP_PAGE_UP_ICON = 233,
    PULLDOWN_SUB_PROP_PAGE_DOWN_ICON = 234,
    PULLDOWN_SUB_PROP_PAGE_UP_DISABLED_ICON = 235,
    PULLDOWN_SUB_PROP_PAGE_DOWN_DISABLED_ICON = 236,
    PULLDOWN_SUB_PROP_TEXT_TOP = 237,
    PULLDOWN_SUB_PROP_LEFT_MARGIN = 251,
    PULLDOWN_SUB_PROP_TOP_MARGIN = 252,
};

// The message area (CMessageArea::SetProperty / GetProperty): 101 to 108, 112 to 115 and 201 to 205
// belong to the message line, 109 to 111 to the facade, 301 to 322 to the message list.
enum MessageAreaProp : int {
    MSGAREA_PROP_FROM_BOTTOM = 101,
    MSGAREA_PROP_PARENT_WIDTH = 102,
    MSGAREA_PROP_PARENT_HEIGHT = 103,
    MSGAREA_PROP_TOP_OFFSET = 104,
    MSGAREA_PROP_LEFT = 105,
    MSGAREA_PROP_WIDTH = 106,
    MSGAREA_PROP_HEIGHT = 107,
    MSGAREA_PROP_BACK_COLOR = 108,
    MSGAREA_PROP_ACTIVE_COUNT = 109, // read only
    MSGAREA_PROP_SHOW_MESSAGE = 110, // write only: message n (from 1) on the line, the list closed
    MSGAREA_PROP_FONT_SIZE = 111,    // write only
    MSGAREA_PROP_TEXT_COLOR = 112,
    MSGAREA_PROP_TEXT_COLOR2 = 113,
    MSGAREA_PROP_FACE_COLOR = 114,
    MSGAREA_PROP_FRAME_COLOR = 115,
    MSGAREA_PROP_ROTATION = 201,
    MSGAREA_PROP_MORE_ICON = 202,
    MSGAREA_PROP_ICON1_X = 203,
    MSGAREA_PROP_ICON2_X = 204,
    MSGAREA_PROP_TEXT_X = 205,
    MSGLIST_PROP_FROM_BOTTOM = 301,
    MSGLIST_PROP_PARENT_WIDTH = 302,
    MSGLIST_PROP_PARENT_HEIGHT = 303,
    MSGLIST_PROP_LEFT = 304,
    MSGLIST_PROP_TOP_OFFSET = 305,
    MSGLIST_PROP_TEXT_COLOR = 306, // 306 to 309: the line's four colours, in the line's order
    MSGLIST_PROP_TEXT_COLOR2 = 307,
    MSGLIST_PROP_FACE_COLOR = 308,
    MSGLIST_PROP_FRAME_COLOR = 309,
    MSGLIST_PROP_ROW_ICON_X = 310,
    MSGLIST_PROP_ROW_TEXT_X = 311,
    MSGLIST_PROP_HELP_CAPTION = 312, // set through CMessageArea::SetButtonText only
    MSGLIST_PROP_CLOSE_CAPTION = 313,
    MSGLIST_PROP_TOP_OFFSET2 = 314,
    MSGLIST_PROP_LEFT2 = 315,
    MSGLIST_PROP_LIST_WIDTH = 316,
    MSGLIST_PROP_LINE_HEIGHT = 317,
    MSGLIST_PROP_BUTTON_WIDTH = 318,
    MSGLIST_PROP_BUTTON_HEIGHT = 319,
    MSGLIST_PROP_LIST_X = 320,
    MSGLIST_PROP_LIST_Y = 321,
    MSGLIST_PROP_ROWS = 322,
};

// The status area (CStatusArea::SetProperty / GetProperty).
enum StatusAreaProp : int {
    STATUS_PROP_FROM_BOTTOM = 101,
    STATUS_PROP_PARENT_WIDTH = 102,
    STATUS_PROP_PARENT_HEIGHT = 103,
    STATUS_PROP_LEFT = 104,
    STATUS_PROP_TOP = 105,
    STATUS_PROP_WIDTH = 106,
    STATUS_PROP_HEIGHT = 107,
    STATUS_PROP_BACK_COLOR = 108,
    STATUS_PROP_MARGIN = 109,
    STATUS_PROP_SPARE_SPACING = 110, // 110, 111 and 114 are kept and read back; nothing lays out by them
    STATUS_PROP_SPARE_SIZE = 111,
    STATUS_PROP_ITEM_HEIGHT = 112,
    STATUS_PROP_GAP = 113,
    STATUS_PROP_SPARE_COLOR = 114,
    STATUS_PROP_SHOWN_COUNT = 115, // read only: items both placed and enabled
};

// The launcher's panels (CLauncherMenu's panel id, also its panel window's control id).
enum LauncherPanelId : int {
    LAUNCHER_PANEL_BAR = 800, // the layout window's bar at the bottom left
    LAUNCHER_PANEL_SECOND = 801,
    LAUNCHER_PANEL_COPY = 802,
    LAUNCHER_PANEL_EDIT = 803,
};
