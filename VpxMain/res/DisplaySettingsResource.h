// Resource numbers of the display-settings dialogs: window pattern, slot fonts, button sizes, touch
// operations.
#pragma once

// The division-pattern dialog: combo box, pattern buttons and their labels.
#define IDD_MULTI_LAYOUT 2015
#define IDC_LAYOUT_COMBO 2210
#define IDC_LAYOUT_PATTERN_FIRST 2215 // 2215-2221, one per pattern
#define IDC_LAYOUT_HEADING 2222
#define IDC_LAYOUT_COMBO_LABEL 2223
#define IDC_LAYOUT_SEPARATOR 2224
#define IDC_LAYOUT_LABEL_FIRST 2230 // 2230-2236

// The slot-font dialog: slot buttons, bold check, size buttons.
#define IDD_MULTI_FONT 2014
#define IDC_FONT_SLOT_FIRST 2200 // 2200-2203
#define IDC_FONT_BOLD 2204
#define IDC_FONT_SIZE_FIRST 2205 // 2205-2208, size classes 0-3
#define IDC_FONT_SEPARATOR 2209
#define IDC_FONT_HEADING 2261

// The button-size dialog.
#define IDD_SIZE 2023
#define IDC_SIZE_TARGET_FIRST 2147 // 2147-2149: main menu, pull-down menu, instruction list
#define IDC_SIZE_BOLD 2150
#define IDC_SIZE_FIRST 2151 // 2151-2154, size classes 0-3
#define IDC_SIZE_HEADING 2155

// The touch-operation dialog.
#define IDD_TOUCH_FUNC 142
#define IDC_TOUCH_SCROLL_ENABLE 1055
#define IDC_TOUCH_SCROLL_DISABLE 1056
#define IDC_TOUCH_PAGE_ENABLE 1057
#define IDC_TOUCH_PAGE_DISABLE 1058
#define IDC_TOUCH_SELECT_ENABLE 1042
#define IDC_TOUCH_SELECT_DISABLE 1043
#define IDC_TOUCH_COPY_ENABLE 1044
#define IDC_TOUCH_COPY_DISABLE 1045
#define IDC_TOUCH_ZOOM_ENABLE 1046
#define IDC_TOUCH_ZOOM_DISABLE 1047
#define IDC_TOUCH_CURSOR_LIST 1048
#define IDC_TOUCH_KEYPAD_ENABLE 1049
#define IDC_TOUCH_KEYPAD_DISABLE 1050
#define IDC_TOUCH_ERROR_ENABLE 1051
#define IDC_TOUCH_ERROR_DISABLE 1052
#define IDC_TOUCH_OK 1053
#define IDC_TOUCH_CANCEL 1054
#define IDC_TOUCH_LABEL_FIRST 1059 // 1059-1066, rows 0-7

// Texts with a built-in fallback.
#define IDS_FONT_CHOOSE 1003
#define IDS_BOLD_TYPE 1015
#define IDS_SIZE_CHOOSE 1018
#define IDS_SIZE_MAIN_MENU 1019
#define IDS_SIZE_PULLDOWN 1020
#define IDS_SIZE_INST_LIST 1021
#define IDS_LAYOUT_CHOOSE 2100
#define IDS_LAYOUT_PATTERN 2101
#define IDS_LAYOUT_WINDOW 2103
#define IDS_TOUCH_SCROLL 2240
#define IDS_TOUCH_PAGE 2241
#define IDS_TOUCH_SELECT 2242
#define IDS_TOUCH_COPY 2243
#define IDS_TOUCH_ZOOM 2244
#define IDS_TOUCH_CURSOR 2245
#define IDS_TOUCH_KEYPAD 2246
#define IDS_TOUCH_ERROR 2247
#define IDS_TOUCH_ENABLE 2251
#define IDS_TOUCH_DISABLE 2252
#define IDS_TOUCH_INTERLOCK 2253
#define IDS_TOUCH_CURSOR_2 2254
#define IDS_TOUCH_CURSOR_3 2255
