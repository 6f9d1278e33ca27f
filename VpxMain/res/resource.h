// Resource numbers of the main program.
#pragma once

#define IDR_MAINFRAME 128
#define IDD_VPXMAIN_DIALOG 2000
