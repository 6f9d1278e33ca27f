// Where the pendant's and the ladder editor's builds of the menu panels differ, beside the widgets'
// own differences (WidgetProfile.h). The panels compile twice; every difference is one field here.
#pragma once
#include "ui/widgets/portable/WidgetProfile.h"

struct MenuProfile {
    // The top column's ids from this one to 133 hold what the pendant's next id holds (0: none moved).
    int topShiftedFrom;
    // The top column lays out by the editor's rows and paging spread, with square page buttons, and
    // makes its backgrounds anew only when its size changed.
    bool editorTopColumn;
    // Menu buttons take their keys themselves: Esc and Space once per stroke, the arrows on every repeat.
    bool buttonsRepeatArrows;
    // A bar button's window text is cut with "..." to its width (the caption drawn stays whole).
    bool barCutsWindowText;
    // A main-menu sub-menu runs the program's idle work after it hides, and opening to the left it fits
    // columns by the editor's test.
    bool subMenuEditorRules;
    // The bar's entries share its whole width, centred; entries too narrow to show are hidden.
    bool editorBar;
    // The facades' events: main-menu choices ride on a CMainMenuData, PP_CMD_FOCUS carries 1 for a press
    // on the column, pull-down records lead with their kind ({1, entry, 0} closed, {0, entry, command}
    // executed), closing a sub-menu tells nothing, and activation acts on every call.
    bool editorFacadeEvents;
    // The panels take their operations as WM_PP_PANEL_COMMAND and WM_PP_SUBPANEL_COMMAND too.
    bool panelCommands;
};

#ifdef VPX_WIDGETS_EDITOR_PROFILE
inline constexpr MenuProfile kMenuProfile{
    .topShiftedFrom = 118,
    .editorTopColumn = true,
    .buttonsRepeatArrows = true,
    .barCutsWindowText = true,
    .subMenuEditorRules = true,
    .editorBar = true,
    .editorFacadeEvents = true,
    .panelCommands = true,
};
#else
inline constexpr MenuProfile kMenuProfile{
    .topShiftedFrom = 0,
    .editorTopColumn = false,
    .buttonsRepeatArrows = false,
    .barCutsWindowText = false,
    .subMenuEditorRules = false,
    .editorBar = false,
    .editorFacadeEvents = false,
    .panelCommands = false,
};
#endif
