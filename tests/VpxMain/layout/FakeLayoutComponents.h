// Fakes of the layout window's screen components, for tests and for the test build of the program that
// the scenarios drive: each records what it is told ("main.Activate") and answers from a few settable
// values. The general area's fakes, one per role, are in FakeGeneralArea.cpp. The general area and the
// interface panel own real windows, so that the layout window's visibility tests see them.
#pragma once
#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/layout/LayoutComponents.h"

#include <functional>
#include <string>
#include <vector>

// Helpers the fakes share.
namespace fake {
// A child STATIC window of the parent.
HWND MakeChild(HWND parent, const wchar_t* title, bool visible);
// Destroys the window when it is still one, and forgets it.
void DestroyIf(HWND& window);
// ASCII for the log; other characters as '?'.
std::string Narrow(const wchar_t* text);
// The code at offset 2 of a record, for the log.
unsigned CodeOf(const uint8_t* record);
} // namespace fake

struct FakeLayoutAnswers {
    // General area.
    int activeKeyMask = 3;
    int activeInputType = 0;
    int endInput = 1;
    int setActiveArea = 1;
    int startAreaProgram = 0;
    int operationMode = 0;
    int contentKind = 1;
    int hostedProgram = 0;
    int leaveRefusal = 0;
    bool liveContent = true;
    int32_t areaWidth = 640;
    int32_t activeCellHeight = 0;
    int activeFontSize = 2;
    int activeFontBold = 0;
    // Main menu: 101 top, 104 width, 105 height.
    int32_t menuTop = 43;
    int32_t menuWidth = 120;
    int32_t menuHeight = 395;
    // Message area: active messages (109).
    int32_t activeMessages = 0;
    // Interface panel.
    int panelOwnerNo = 0;
    int panelValueInputOpen = 0;
    int panelEndValueInput = 1;
    // Error dialog.
    bool errorDialogIsWindow = false;
};

class FakeLayoutComponents : public ILayoutComponentFactory {
public:
    FakeLayoutComponents();
    ~FakeLayoutComponents() override;

    // Which components are made (all by default; the interface panel, the text display and the
    // managers when asked for by the layout window).
    bool makeAreas[8] = {true, true, true, true, true, true, true, true};
    bool makeIfPanel = true;
    bool makeErrorDialog = true;
    bool makeAlertDialog = true;
    bool makeTextDisplay = true;
    bool makeExternal = false;
    // The real main menu in place of the recording one.
    bool realMainMenu = false;
    bool realPulldown = false;   // the pull-down bar too
    bool realLauncher = false;   // and the launcher bars
    bool realSimpleMenu = false; // and the simple menu
    // The real message area, status area and error dialog in place of their fakes.
    bool realMessageComponents = false;
    // The program's own general area in place of the recording one.
    bool realGeneralArea = false;
    FakeLayoutAnswers answers;

    // Every call, in order; `sink` (optional) sees each line as it is made.
    std::vector<std::string> calls;
    std::function<void(const std::string&)> sink;
    void Say(const char* format, ...);
    // Calls that start with the prefix, in order.
    std::vector<std::string> CallsOf(const std::string& prefix) const;
    bool Called(const std::string& line) const;

    // The general area's windows (made with it).
    HWND generalWindow = nullptr;
    HWND contentWindow = nullptr;
    HWND panelWindow = nullptr;

    ILayoutMainMenu* CreateMainMenu(CLayoutMng& layout, CDC* background, int width, int height) override;
    ILayoutPulldown* CreatePulldown(CLayoutMng& layout, CDC* background, int width, int height) override;
    ILayoutStatusArea* CreateStatusArea(CLayoutMng& layout) override;
    GeneralAreaRoleSet CreateGeneralArea(CLayoutMng& layout, CDC* background, int width, int height) override;
    ILayoutMessageArea* CreateMessageArea(CLayoutMng& layout, CDC* background, int width,
                                          int height) override;
    ILayoutLauncherMenu* CreateLauncherMenu(CLayoutMng& layout, int type) override;
    ILayoutSimpleMenu* CreateSimpleMenu(CLayoutMng& layout) override;
    ILayoutIfPanel* CreateIfPanel(CLayoutMng& layout, const RECT& rect) override;
    ILayoutErrorDialog* CreateErrorDialog(CLayoutMng& layout) override;
    ILayoutAlertDialog* CreateAlertDialog(CLayoutMng& layout) override;
    ILayoutTextDisplay* CreateTextDisplay(CLayoutMng& layout) override;
    ILayoutExternalMng* CreateExternalMng(CLayoutMng& layout, int kind) override;
};
