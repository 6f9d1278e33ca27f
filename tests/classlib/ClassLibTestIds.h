#pragma once
#define IDD_OUTER 100
#define IDD_INNER 101
#define IDC_EDIT 1000
#define IDC_DRAWN 1001
#define IDC_APPLY 1002
#define IDD_FORM 102
#define IDR_FRAME 103
