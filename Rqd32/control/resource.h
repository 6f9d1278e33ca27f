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

// Language texts (the files beside the control).
#define LT_ALERT_OK 1000
#define LT_ALERT_CANCEL 1001
#define LT_ALERT_YES 1017
#define LT_ALERT_NO 1018
#define LT_WAITING 1090
#define LT_TARGET_LADDER_FIXED 3501
