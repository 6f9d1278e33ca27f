// Resource ids of the remote-maintenance dialogs.
#pragma once

#define IDD_REMOTE_MAINTENANCE 103
#define IDC_REMOTE_JPEG_LABEL 1067
#define IDC_REMOTE_REFRESH_LABEL 1068
#define IDC_REMOTE_JPEG 1069
#define IDC_REMOTE_HEADING 1070
#define IDC_REMOTE_REFRESH 1071
#define IDC_REMOTE_SECONDS 1072

// Language texts of the remote maintenance and the server's permission question.
#define IDS_REMOTE_SET_INFO 2264
#define IDS_REMOTE_JPEG 2265
#define IDS_REMOTE_REFRESH 2266
#define IDS_REMOTE_SECOND 2267
#define IDS_REMOTE_REQUEST 2270
#define IDS_REMOTE_ALLOW 2271
#define IDS_REMOTE_START 2272
#define IDS_REMOTE_EXIT 2273
#define IDS_REMOTE_START_FAILED 2274
#define IDS_REMOTE_INI_FAILED 2275
