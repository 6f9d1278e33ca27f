// Language text numbers of the launcher buttons; the resource script and the item tables both use them.
#pragma once

#define IDS_LAUNCHER_MAIN_MENU 1004
#define IDS_LAUNCHER_SIMPLE_MENU 1005
#define IDS_LAUNCHER_IF_PANEL 1014
#define IDS_LAUNCHER_DELETE 1043
#define IDS_LAUNCHER_ADD 1044
#define IDS_LAUNCHER_CHANGE 1045
#define IDS_LAUNCHER_ENTER 1046
#define IDS_LAUNCHER_REGISTER 2016
#define IDS_LAUNCHER_COPY 2227
#define IDS_LAUNCHER_CUT 2228
#define IDS_LAUNCHER_PASTE 2229
#define IDS_LAUNCHER_UNDO 2230
