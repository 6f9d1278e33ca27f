// Resource numbers of the external programs beside the pendant screen: the error dialog of a program that
// stopped answering, and the texts of the manuals.
#pragma once

#define IDD_APP_ERROR 2025
#define IDC_APP_ERROR_PROGRAM 1048
#define IDC_APP_ERROR_CODE 1049
#define IDC_APP_ERROR_TEXT 1050
#define IDC_APP_ERROR_OK 1051

#define IDS_NO_REQUIRED_FILE 2048
#define IDS_NO_SELECTED_MANUAL 2049
#define IDS_MANUAL_LIST 2062
#define IDS_USERS_MANUAL 2063
#define IDS_MANUAL_LOAD 2064
#define IDS_MANUAL_SAVE 2065
#define IDS_MANUAL_DELETE 2066
#define IDS_MANUAL_LOAD_FAILED 2067
#define IDS_MANUAL_SAVE_FAILED 2068
#define IDS_MANUAL_DELETE_FAILED 2069
#define IDS_MANUAL_MENU_SETTING 2070
#define IDS_MANUAL_SETTING_HEADING 2071
#define IDS_MANUAL_LOAD_QUESTION 2072
#define IDS_MANUAL_SAVE_QUESTION 2073
#define IDS_MANUAL_DELETE_QUESTION 2074
#define IDS_APP_TIMEOUT 2310
// The question about a docked program that does not respond ("%s" is the program) and its two answers.
#define IDS_PROGRAM_NOT_RESPONDING 2311
#define IDS_PROGRAM_WAIT 2312
#define IDS_PROGRAM_END 2313

// The debug dialog that stands in for a program named "DEBUG": the command line it would have had, and
// a button that starts the two connection programs of a developer's debugger.
#define IDD_EXT_EXE_DEBUG 2012
#define IDC_EXT_EXE_ARGUMENT 2173
#define IDC_EXT_EXE_CONNECT 1
#define IDC_EXT_EXE_CANCEL 2

// The manual menu's settings dialog: which operation to run on the menu file.
#define IDD_MANUAL_SETTING 2020
#define IDC_MANUAL_LOAD 2254
#define IDC_MANUAL_SAVE 2255
#define IDC_MANUAL_DELETE 2256
#define IDC_MANUAL_SETTING_TEXT 2257
