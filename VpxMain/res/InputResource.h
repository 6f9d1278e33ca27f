// Resource numbers of data entry: the confirmation dialog that the alert and other questions build on.
#pragma once

#define IDD_INPUT_CONFIRM 2022
#define IDC_CONFIRM_BUTTON1 2109
#define IDC_CONFIRM_BUTTON2 2110
#define IDC_CONFIRM_BUTTON3 2111
#define IDC_CONFIRM_LINE1 2113
#define IDC_CONFIRM_LINE2 2114
#define IDC_CONFIRM_LINE3 2115
#define IDC_CONFIRM_LINE4 2116
#define IDC_CONFIRM_FRAME 2117

// The value edit and caption box (one template, the kind chooses the controls shown).
#define IDD_INPUT_BASE 2018
#define IDC_INPUT_CAPTION 2243
#define IDC_INPUT_EDIT 2252
#define IDC_INPUT_LIST 2253

// Bit pattern dialogs: one push-like check box per bit.
#define IDD_INPUT_BIT8 2005
#define IDC_BIT8_FIRST 2123
#define IDC_BIT8_LAST 2130
#define IDD_INPUT_BIT16 2006
#define IDC_BIT16_FIRST 2131
#define IDC_BIT16_LAST 2146

// The numeric keypad: 25 owner-drawn buttons; KeypadRules holds which is which.
#define IDD_NUMERIC_KEYPAD 132
#define IDC_KEYPAD_FIRST 1011
#define IDC_KEYPAD_LAST 1035

// Captions of the value edit (language texts; the string table is the built-in wording).
#define IDS_INPUT_JUMP_TO 1001
#define IDS_INPUT_PAGE_NO 1002
#define IDS_INPUT_PASSWORD 1007
#define IDS_INPUT_NUMBER 1008

// The interface panel's page selector: five page buttons and the next-group button.
#define IDD_IFPANEL_SELECTOR 2010
#define IDC_IFPANEL_PAGE1 2162
#define IDC_IFPANEL_PAGE2 2163
#define IDC_IFPANEL_PAGE3 2164
#define IDC_IFPANEL_PAGE4 2165
#define IDC_IFPANEL_PAGE5 2166
#define IDC_IFPANEL_NEXT_GROUP 2211

// The software keyboard: the two entry fields, their captions and the tab strip; the keyboard window is
// made at run time.
#define IDD_KBDLG 2003
#define IDC_KBD_RESULT 2118
#define IDC_KBD_CONVERSION 2119
#define IDC_KBD_RESULT_CAPTION 2120
#define IDC_KBD_CONVERSION_CAPTION 2121
#define IDC_KBD_TABS 2122
