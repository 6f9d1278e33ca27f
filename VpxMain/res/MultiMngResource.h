// Resource numbers of the general area.
#pragma once

// The button bar's dialog and its four push buttons.
#define IDD_MULTI_BTN 2008
#define IDC_MULTI_BTN_1 2157
#define IDC_MULTI_BTN_2 2158
#define IDC_MULTI_BTN_3 2159
#define IDC_MULTI_BTN_4 2160
