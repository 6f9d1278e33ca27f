// Resource numbers of the layout window and its wait dialog.
#pragma once

// The picture shown over the whole screen while the pendant starts up.
#define IDB_STARTUP_PICTURE 227

// The wait dialog: a background and three animation frames.
#define IDD_WAIT 2004
#define IDC_WAIT_FRAME_0 2265
#define IDC_WAIT_FRAME_1 2266
#define IDC_WAIT_FRAME_2 2267
#define IDC_WAIT_BACKGROUND 2268
#define IDB_WAIT_FRAME_2 1635
#define IDB_WAIT_FRAME_0 1636
#define IDB_WAIT_FRAME_1 1637
#define IDB_WAIT_BACKGROUND 4525

// Language texts the layout window uses (their built-in wording is in the string table).
#define IDS_DISPLAY_SETUP 2001
#define IDS_REMOTE_PENDANT_QUESTION 2206
