// Resource numbers of the main program.
#pragma once

#define IDR_MAINFRAME 128

// Dialogs.
#define IDD_KEYSHEET 156
#define IDD_VPXMAIN_DIALOG 2000
#define IDD_QV_PP_MESSAGEBOX 2013

// Switch strip of the main dialog.
#define IDC_SWITCH_PLAY 1129
#define IDC_SWITCH_TEACH 1130
#define IDC_SWITCH_POWER 1131
#define IDC_SWITCH_TOGGLE 1132
#define IDC_SWITCH_ROBOT_MOVE 1133
#define IDC_SWITCH_PUSH_KEY 1134
#define IDC_SWITCH_REMOTE 1136
#define IDC_KEYSHEET_BUTTON 1137

// Pendant message box.
#define IDC_PP_MESSAGE_TEXT 2176
#define IDC_PP_ICON_ERROR 2177
#define IDC_PP_ICON_INFORMATION 2178

// Icons: message box, strip images (images 0 / 1 / 2 of each switch) and the disabled overlay.
#define IDI_PP_INFORMATION 501
#define IDI_PP_ERROR 502
#define IDI_TEACH_0 4586
#define IDI_TEACH_1 4587
#define IDI_ROBOT_MOVE_0 4588
#define IDI_ROBOT_MOVE_1 4589
#define IDI_DISABLED_OVERLAY 4590
#define IDI_POWER_SWITCH_0 4591
#define IDI_POWER_SWITCH_1 4592
#define IDI_POWER_SWITCH_2 4593
#define IDI_TOGGLE_SWITCH_0 4594
#define IDI_TOGGLE_SWITCH_1 4595
#define IDI_REMOTE_0 4596
#define IDI_REMOTE_1 4597
#define IDI_PLAY_0 4598
#define IDI_PLAY_1 4599
#define IDI_PUSH_KEY_SWITCH_0 4600
#define IDI_PUSH_KEY_SWITCH_1 4601

// Key-sheet button images: shown and hidden.
#define IDB_KEYSHEET_SHOWN 954
#define IDB_KEYSHEET_HIDDEN 955

// Resource strings that are not language texts.
#define IDS_PENDANT_WINDOW 3045
