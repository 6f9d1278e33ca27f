// Resource ids of the ladder editor (templates, strings, icons and the controls of its forms).
#pragma once

#define IDD_ABOUTBOX 100
#define IDD_KELVADRACE_FORM 101
#define IDR_MAINFRAME 128
#define IDD_EDIT_CONFIRM 140
#define IDD_ALERT 153
#define IDI_ALERT_INFORMATION 155
// The palette's part pictures, shown by its items and the title area.
#define IDI_PART_TIMER 141
#define IDI_PART_COUNTER 142
#define IDI_PART_OUTPUT 143
#define IDI_PART_CONTACT 144
#define IDI_PART_NOT_CONTACT 145
#define IDI_PART_FUNCTION 146
#define IDD_LINE_MNEMONIC 182

// The library's about command.
#define ID_APP_ABOUT 57664

// Form 101.
#define IDC_MODE_TEXT 1000
#define IDC_SECTION_TEXT 1001
#define IDC_LEVEL_TEXT 1002
#define IDC_STEP_TEXT 1003
#define IDC_LINE_TEXT 1004
#define IDC_TITLE_TEXT 1005
#define IDC_LADDER 1011
#define IDC_TITLE_ICON 1019

// Alert 153.
#define IDC_ALERT_TEXT 1021
#define IDC_ALERT_NO 1025

// Edit confirmation 140.
#define IDC_CONFIRM_OVERWRITE 1013
#define IDC_CONFIRM_INSERT 1014
#define IDC_CONFIRM_DISCARD 1015
#define IDC_CONFIRM_LINE1 1020
#define IDC_CONFIRM_LINE2 1021
#define IDC_CONFIRM_LINE3 1022
#define IDC_CONFIRM_LINE4 1023

// Line mnemonic 182.
#define IDC_MNEMONIC_EDIT 1008
#define IDC_MNEMONIC_UPDATE 1022
#define IDC_MNEMONIC_LINE 1023
#define IDC_MNEMONIC_RESULT 1024
#define IDC_MNEMONIC_LABEL 1064

// About 100.
#define IDC_ABOUT_NAME 1030
#define IDC_ABOUT_VERSION 1031
