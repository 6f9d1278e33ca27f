// Resource numbers of the message area, the status area and the controller's error dialog. The status
// icons are numbered by the status tables (800 + value and so on) and listed by the generated
// MessageIcons.rc.
#pragma once

#define IDD_ERROR_DIALOG 136
#define IDI_ALARM 137
#define IDC_ERROR_OK 1037
#define IDC_ERROR_ICON 1038

// Message icons: kinds 3, 2, 1 and others, the more-messages mark. The list's buttons show the paging
// arrows of the widgets (505 to 508, WidgetResources.h).
#define IDI_MESSAGE_KIND3 500
#define IDI_MESSAGE_KIND2 501
#define IDI_MESSAGE_LOCK 502
#define IDI_MORE_MESSAGES 503
#define IDI_MESSAGE_OTHER 504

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

// The assist dialog: the operation choice after the assist key was held.
#define IDD_ASSIST 2024
#define IDC_ASSIST_DISCONNECT 2109
#define IDC_ASSIST_SPARE 2110
#define IDC_ASSIST_CANCEL 2258
#define IDC_ASSIST_TEXT 2259
#define IDC_ASSIST_FRAME 2260

// The controller-defined dialog: five buttons and five texts, placed at run time.
#define IDD_USER_DIALOG 2011
#define IDC_USER_BUTTON1 2108
#define IDC_USER_TEXT1 2167

// Language texts of the alert and assist dialogs.
#define IDS_ALERT_CLOSE IDS_MESSAGE_CLOSE
#define IDS_ALERT_CANCEL 1016
#define IDS_ALERT_OK 1017
#define IDS_ALERT_YES 1036
#define IDS_ALERT_NO 1037
#define IDS_STANDARD_LAYOUT 2007
#define IDS_ASSIST_DISCONNECT 2200
#define IDS_ASSIST_CHOOSE 2204
#define IDS_DISCONNECT_QUESTION 2205
#define IDS_CHANGE_TO_REMOTE 2207
