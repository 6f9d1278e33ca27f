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

// The interface panel's page selector: five page buttons and the next-group button.
#define IDD_IFPANEL_SELECTOR 2010
#define IDC_IFPANEL_PAGE1 2162
#define IDC_IFPANEL_PAGE2 2163
#define IDC_IFPANEL_PAGE3 2164
#define IDC_IFPANEL_PAGE4 2165
#define IDC_IFPANEL_PAGE5 2166
#define IDC_IFPANEL_NEXT_GROUP 2211
