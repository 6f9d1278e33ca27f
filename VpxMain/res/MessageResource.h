// Resource numbers of the message area, the status area and the controller's error dialog. The status
// icons are numbered by the status tables (800 + value and so on) and listed by the generated
// MessageIcons.rc.
#pragma once

#define IDD_ERROR_DIALOG 136
#define IDI_ALARM 137
#define IDC_ERROR_OK 1037
#define IDC_ERROR_ICON 1038

// Message icons: kinds 3, 2, 1 and others, the more-messages mark, the list buttons' icons.
#define IDI_MESSAGE_KIND3 500
#define IDI_MESSAGE_KIND2 501
#define IDI_MESSAGE_LOCK 502
#define IDI_MORE_MESSAGES 503
#define IDI_MESSAGE_OTHER 504
#define IDI_MESSAGE_BUTTON 505
#define IDI_MESSAGE_BUTTON_DISABLED 508

// Language texts of the message list's buttons.
#define IDS_MESSAGE_HELP 1009
#define IDS_MESSAGE_CLOSE 1010

// The alarm-detail window: its template and controls, and its language texts.
#define IDD_ALARM_DETAIL 2019
#define IDC_ALARM_CONTENT_CAPTION 2244
#define IDC_ALARM_CONTENT 2245
#define IDC_ALARM_CAUSE_CAPTION 2246
#define IDC_ALARM_CAUSE 2247
#define IDC_ALARM_MEASURE_CAPTION 2248
#define IDC_ALARM_MEASURE 2249
#define IDC_ALARM_PREVIOUS 2250
#define IDC_ALARM_NEXT 2251
#define IDS_ALARM_CONTENT 1032
#define IDS_ALARM_CAUSE 1033
#define IDS_ALARM_MEASURE 1034
#define IDS_COMMUNICATION_ERROR 3009
