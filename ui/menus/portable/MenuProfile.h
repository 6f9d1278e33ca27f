// Where the pendant's and the ladder editor's menus differ, beside the widgets' own differences
// (WidgetProfile.h). Each program hands its profile to the menu facades it makes (CMainMenu,
// CPullDownMenu), which hand it on to their panels and buttons; every difference is one field here.
#pragma once
#include "ui/base/portable/PanelProperties.h"
#include "ui/widgets/portable/WidgetProfile.h"

struct MenuProfile {
    // The profile of the menus' panels and buttons.
    const WidgetProfile* widgets;
    // The top column's ids from this one to the editor's button frame colour hold what the pendant's next id
    // holds (0: none moved).
    int topShiftedFrom;
    // The top column lays out by the editor's rows and paging spread, with square page buttons, makes its
    // backgrounds anew only when its size changed, and gives its buttons their looks through the buttons
    // panel's operations (repainted at once; a focus look moves the window focus, hidden or not).
    bool editorTopColumn;
    // Menu buttons take their keys themselves: Esc and Space once per stroke, the arrows on every repeat.
    bool buttonsRepeatArrows;
    // A bar button's window text is cut with "..." to its width (the caption drawn stays whole).
    bool barCutsWindowText;
    // A main-menu sub-menu runs the program's idle work after it hides, and opening to the left it fits
    // columns by the editor's test.
    bool subMenuEditorRules;
    // The bar's entries share its whole width, centred; entries too narrow to show are hidden; a layout
    // keeps the current entry, the entry size can also be set, and the drop-downs read back 237.
    bool editorBar;
    // The facades' events: main-menu choices ride on a CMainMenuData, PP_CMD_FOCUS carries 1 for a press
    // on the column, pull-down records lead with their kind ({1, entry, 0} closed, {0, entry, command}
    // executed), closing a sub-menu tells nothing, and activation acts on every call.
    bool editorFacadeEvents;
    // The panels take their operations as WM_PP_PANEL_COMMAND and WM_PP_SUBPANEL_COMMAND too.
    bool panelCommands;
};

inline constexpr MenuProfile kEditorMenus{
    .widgets = &kEditorWidgets,
    .topShiftedFrom = EditorMainMenuProp(MAINMENU_PROP_SIDE_MARGIN),
    .editorTopColumn = true,
    .buttonsRepeatArrows = true,
    .barCutsWindowText = true,
    .subMenuEditorRules = true,
    .editorBar = true,
    .editorFacadeEvents = true,
    .panelCommands = true,
};

inline constexpr MenuProfile kPendantMenus{
    .widgets = &kPendantWidgets,
    .topShiftedFrom = 0,
    .editorTopColumn = false,
    .buttonsRepeatArrows = false,
    .barCutsWindowText = false,
    .subMenuEditorRules = false,
    .editorBar = false,
    .editorFacadeEvents = false,
    .panelCommands = false,
};

// The main menu's property id, as its caller numbers it, in the pendant's numbering that the top column
// keeps; 0 for an id the program has not.
constexpr int MainMenuPanelId(const MenuProfile& profile, int id) {
    if (!profile.topShiftedFrom || id < profile.topShiftedFrom) return id;
    constexpr int lastShifted = EditorMainMenuProp(MAINMENU_PROP_BUTTON_FRAME_COLOR);
    if (id <= lastShifted) return id + 1;
    return id == lastShifted + 1 ? 0 : id;
}
