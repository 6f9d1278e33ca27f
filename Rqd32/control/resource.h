// Resource ids of the ladder control.
#pragma once

// Strings.
#define IDS_RQD32 1          // type name of the control, also the alert's caption
#define IDS_RQD32_PPG 2      // type name of the first property page
#define IDS_RQD32_PPG2 208   // type name of the second property page
#define IDS_WAITING_TEXT 240 // resource text of the waiting dialog

// Pictures.
#define IDB_RQD32 1 // toolbox bitmap

// Dialogs and their controls.
#define IDD_RQD32_ALERT 148
#define IDC_ALERT_MESSAGE 1097
#define IDD_RQD32_WAITING 240
#define IDC_WAITING_TEXT 1000
#define IDD_RQD32_ALT_CHECK 121
#define IDC_ALT_CHECK_OVERWRITE 1000
#define IDC_ALT_CHECK_DISCARD 1001
#define IDC_ALT_CHECK_INSERT 1002
#define IDC_ALT_CHECK_ICON 1095
#define IDC_ALT_CHECK_MESSAGE 227
#define IDD_RQD32_INPUT_OPERANDS 213
#define IDC_OPERAND_LABEL1 1064
#define IDC_OPERAND_LABEL2 212
#define IDC_OPERAND_LABEL3 213
#define IDC_OPERAND_KIND1 1093
#define IDC_OPERAND_KIND2 1094
#define IDC_OPERAND_KIND3 1095
#define IDC_OPERAND_VALUE1 1011
#define IDC_OPERAND_VALUE2 1012
#define IDC_OPERAND_VALUE3 1013
#define IDD_RQD32_HEADER 222
#define IDC_HEADER_NAME 1093
#define IDC_HEADER_NAME_LABEL 228
#define IDC_HEADER_REGISTERS_LABEL 229
#define IDC_HEADER_REGISTER_FIRST 1011 // system register n in 1010 + n
#define kHeaderRegisters 80
#define IDD_RQD32_INPUT_NUMBER 221
#define IDC_NUMBER_KIND 1093
#define IDC_NUMBER_VALUE 1011

// Language texts (the files beside the control).
#define LT_BUTTON_OK 1000
#define LT_BUTTON_CANCEL 1001
#define LT_HEADER_CLOSE 1001
#define LT_ALT_CHECK_OVERWRITE 1004
#define LT_ALT_CHECK_INSERT 1005
#define LT_ALT_CHECK_DISCARD 1006
#define LT_ALERT_YES 1017
#define LT_ALERT_NO 1018
#define LT_NUMBER_CAPTION 1064
#define LT_OPERAND_CAPTION 1068
#define LT_HEADER_CAPTION 1050
#define LT_HEADER_NAME_LABEL 1051
#define LT_HEADER_REGISTERS_LABEL 1052
#define LT_HEADER_NAME_ITEM4 1053
#define LT_HEADER_NAME_ITEM1 1054
#define LT_HEADER_NAME_ITEM2 1057
#define LT_HEADER_NAME_ITEM3 1058
#define LT_HEADER_NAME_ITEM5 1077
#define LT_WAITING 1090
#define LT_ALT_CHECK_CAPTION 1100
#define LT_ALT_CHECK_MESSAGE 1101
#define LT_OPERAND_WRONG 3060
#define LT_TARGET_LADDER_FIXED 3501
