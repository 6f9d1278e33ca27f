// The screen components that the layout window owns, as the layout window sees them: the seven menus
// and areas of its area table, the interface panel, the error and alert dialogs, the text display and
// the external-program managers. Each component is made by the component factory; one that the factory
// does not make is absent, and every operation on it does nothing.
//
// Records are LinkMailbox records (8192 bytes, data from offset 8); the component reads them within
// their bounds and does not keep the pointer.
#pragma once
#include "VpxMain/base/GeneralAreaRoles.h"
#include "VpxMain/base/portable/ILayoutTextDisplay.h"
#include "classlib/AfxWin.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CDC;
class CLayoutMng;

// Area 0.
class ILayoutMainMenu {
public:
    virtual ~ILayoutMainMenu() = default;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void Show(int show) = 0;
    // 101 top, 104 width, 105 height of the area it leaves to the others.
    virtual int32_t GetProperty(int id) = 0;
    // True when the lock changed.
    virtual bool Lock(uint32_t value) = 0;
    virtual void Update() = 0;

    // The menu's items and settings (CMainMenu's operations).
    virtual void SetProperty(int id, int32_t value) = 0;
    virtual void SetSubMenuProperty(int id, int32_t value) = 0;
    virtual void SetFontName(const wchar_t* face) = 0;
    virtual int SetTopItem(int item, int icon, int selectedIcon, const wchar_t* caption, int slot) = 0;
    virtual void ResetTopItems() = 0;
    virtual void ShowTopItem(int item) = 0;
    virtual void Refresh(int subMenusToo) = 0;
    virtual int SetSubItem(int topItem, int item, int data, int icon, const wchar_t* caption, int slot) = 0;
    virtual void ResetSubItems(int topItem) = 0;
    virtual void ShowSubItem(int topItem, int item) = 0;
    virtual void LayoutSubMenu(int topItem) = 0;
    virtual void ApplyButtonSize() = 0;
    // Destroys the sub-menus and the top buttons; the layout window calls it before it deletes the menu.
    virtual void DestroySubMenus() = 0;
    // The window of the menu's panel, or null when the menu has none.
    virtual HWND GetPanelWindow() = 0;
};

// Area 1.
class ILayoutPulldown {
public:
    virtual ~ILayoutPulldown() = default;
    virtual void Activate(int activate) = 0;
    virtual void Deactivate() = 0;
    virtual void Show(int show) = 0;
    // The bar is shown (it is hidden until the controller's first top menu).
    virtual bool IsShown() = 0;
    virtual void Reset() = 0;
    virtual void ApplyButtonSize() = 0;
    virtual void Refresh() = 0;
    virtual void Update() = 0;

    // The bar's items and settings (CPullDownMenu's operations); top indexes and positions from 1.
    virtual int SetTopItem(int index, const wchar_t* caption) = 0;
    virtual int SetSubItem(int index, int position, int icon, const wchar_t* caption) = 0;
    virtual void ResetSubItems() = 0;
    virtual void LayoutSubMenus() = 0;
    virtual int OpenSubMenu(int index) = 0;
    virtual void SetProperty(int id, int32_t value) = 0;
    // PULLDOWN_PROP_ITEM_COUNT reads the number of top items.
    virtual int32_t GetProperty(int id) = 0;
    virtual void SetSubMenuProperty(int id, int32_t value) = 0;
    virtual void SetFontName(const wchar_t* face) = 0;
};

// Area 2.
class ILayoutStatusArea {
public:
    virtual ~ILayoutStatusArea() = default;
    virtual void ShowArea(int show) = 0;
    virtual void RefreshIcons() = 0;
    virtual void RecalcLayout() = 0;
    virtual int32_t GetValue(int kind) = 0;
    virtual void Update() = 0;
    // The status packet: which kinds show (16 flags), their values, the arrangement, and the left
    // margin (109) and gap (113) of the strip; 115 reads the items shown.
    virtual void SetItemsEnabled(const int32_t* enabled) = 0;
    virtual void SetValue(int kind, int32_t value) = 0;
    virtual void ArrangeItems() = 0;
    virtual void SetProperty(int id, int32_t value) = 0;
    virtual int32_t GetProperty(int id) = 0;
};

// Area 3: the general area, one pointer per role (GeneralAreaRoles.h), and the object or objects behind
// them, which the layout window releases with the area. An area that exists plays every role; the
// program's general area is one object in all of them, a test may give each role an object of its own.
struct GeneralAreaRoleSet {
    std::shared_ptr<void> objects;
    IGeneralAreaScreen* screen = nullptr;
    IGeneralAreaFocus* focus = nullptr;
    IGeneralAreaActiveSlot* slot = nullptr;
    IGeneralAreaRecords* records = nullptr;
    IGeneralAreaDataStore* store = nullptr;
    IGeneralAreaInput* input = nullptr;
    IGeneralAreaInstructions* instructions = nullptr;
    IGeneralAreaTouch* touch = nullptr;
    IGeneralAreaFonts* fonts = nullptr;
    IGeneralAreaDialogs* dialogs = nullptr;
    IGeneralAreaPrograms* programs = nullptr;

    // The area exists.
    explicit operator bool() const { return objects != nullptr; }
};

// Area 4.
class ILayoutMessageArea {
public:
    virtual ~ILayoutMessageArea() = default;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    // 109: active messages.
    virtual int32_t GetProperty(int id) = 0;
    // 110: the first message shown.
    virtual void SetProperty(int id, int32_t value) = 0;
    virtual void RemoveAllMessages() = 0;
    virtual void AddMessage(const wchar_t* text, int icon, int command, int key) = 0;
    virtual void SetMessageData(const uint8_t* block, int key, int length) = 0;
    virtual void UpdateMessages() = 0;
    virtual void ShowArea() = 0;
    // A language change: the face and the list's button captions (texts 1009 and 1010), laid out again.
    virtual void SetLanguage(const wchar_t* face) = 0;
};

// Areas 5 and 7.
class ILayoutLauncherMenu {
public:
    virtual ~ILayoutLauncherMenu() = default;
    virtual void SetItemState(int button, int state) = 0;
    virtual int GetItemState(int button) = 0;
    virtual void SetItemVisible(int button, int visible) = 0;
    virtual void EnableItem(int button, int enable) = 0;
    // The caption of a button (the one-touch program's title).
    virtual void SetItemText(int button, const wchar_t* text) = 0;
    virtual void SetFont(int size, const wchar_t* face, int bold) = 0;
    virtual void Layout(const RECT& rect) = 0;
    virtual void Show() = 0;
    virtual void Update() = 0;
    // A language change: the face of the captions, and each caption read again from the language table.
    virtual void ChangeLanguage(const wchar_t* face) = 0;
    // 1 starts the button's blinking, anything else stops it.
    virtual void SetItemBlink(int button, int flag) = 0;
};

// Area 6.
class ILayoutSimpleMenu {
public:
    virtual ~ILayoutSimpleMenu() = default;
    virtual void Activate() = 0;
    virtual void Show(int show) = 0;
    virtual bool HasTabs() = 0;
    virtual void AddTab(int tab, int id, const wchar_t* caption, int value) = 0;
    virtual void AddItem(int tab, int item, const wchar_t* text, int a, int b, int value) = 0;
    virtual void ClearTab(int tab) = 0;
    virtual void ShowItem(int tab, int item) = 0;
    virtual void SetAltCaption(int selector) = 0;
    virtual void Layout() = 0;
    virtual void SetLock(int lock) = 0;
    // A language change: the face, at the standard size.
    virtual void SetLanguage(const wchar_t* face) = 0;
};

// The interface panel.
class ILayoutIfPanel {
public:
    virtual ~ILayoutIfPanel() = default;
    virtual HWND GetWindow() = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void CancelValueInput() = 0;
    virtual int GetOwnerNo() = 0;
    virtual void DrawTitle() = 0;
    virtual void Redraw(int flag) = 0;
    virtual void ShowPanel(int command, int height, int top, int window) = 0;
    virtual void SetPageEnabled(int on) = 0;
    virtual void SetItemInfo(const uint8_t* record) = 0;
    virtual void SetPageData(const uint8_t* record) = 0;
    virtual void SetGroupNames(const uint8_t* record) = 0;
    virtual void SetGroupState(const uint8_t* record) = 0;
    virtual void SetItemState(const uint8_t* record) = 0;
    virtual void StartValueInput(const uint8_t* record) = 0;
    virtual int EndValueInput(const uint8_t* record) = 0;
    virtual int IsValueInputOpen() = 0;
    virtual void ReleaseIfPressed() = 0;
    virtual void PressSelectedItem(int down) = 0;
    // The face of the panel's fonts (after creation and on a language change); they are rebuilt at the
    // next page record.
    virtual void SetFontName(const wchar_t* face) = 0;
};

// The controller's error dialog.
class ILayoutErrorDialog {
public:
    virtual ~ILayoutErrorDialog() = default;
    virtual int Open(const uint8_t* record) = 0;
    virtual void Close() = 0;
    virtual void SetErrorData(const uint8_t* record) = 0;
    virtual void FocusOkButton() = 0;
    virtual bool IsWindow() = 0;
};

// The modeless alert dialog; it reports its buttons (2109, 2110) with WM_PP_ALERT_CLOSED.
class ILayoutAlertDialog {
public:
    virtual ~ILayoutAlertDialog() = default;
    virtual HWND GetWindow() = 0;
    virtual void SetDialogFont(HFONT font) = 0;
    virtual void SetItemText(int item, int textId) = 0;
    virtual void CenterButton1() = 0;
    virtual void Show() = 0;
};

// The manager window of an external program (or of the manual viewer).
class ILayoutExternalMng {
public:
    virtual ~ILayoutExternalMng() = default;
    virtual void Activate(int on) = 0;
    virtual void SendMessages(int count, const uint8_t* entries) = 0;
    virtual void SetEndPending(int on) = 0;
    virtual void CloseKeyboardDlg() = 0;
    virtual bool IsProgramVisible() = 0;
    // The status packet's 16 given flags and values, and the alarm state (1 none, 2 raised).
    virtual void SendStatus(const int32_t* given, const int32_t* values) = 0;
    virtual void SendAlarm(int value) = 0;
    // The linked start (an absolute path below the program folder) and the viewer's start (a file relative
    // to the program folder, with the name the viewer opens): non-zero when the process was created.
    virtual int StartLinkedApplication(const std::u16string& path) = 0;
    virtual int StartApplication(std::u16string_view file, const std::u16string& name) = 0;
    virtual const std::u16string& GetProgramText() const = 0;
    virtual HWND GetManagerWindow() const = 0;
    virtual bool HasProgramWindow() const = 0;
    virtual void SendLanguage(int language) = 0;
    virtual void SendVersion(const char16_t* text16) = 0;
};

// Makes the components. A component it does not make stays absent; what it makes the layout window owns
// and deletes. The background source is the layout window's shared frame image (two stacked images of
// width x height).
class ILayoutComponentFactory {
public:
    virtual ~ILayoutComponentFactory() = default;
    virtual ILayoutMainMenu* CreateMainMenu(CLayoutMng& layout, CDC* background, int width, int height) = 0;
    virtual ILayoutPulldown* CreatePulldown(CLayoutMng& layout, CDC* background, int width, int height) = 0;
    virtual ILayoutStatusArea* CreateStatusArea(CLayoutMng& layout) = 0;
    // Empty when the factory makes no general area.
    virtual GeneralAreaRoleSet CreateGeneralArea(CLayoutMng& layout, CDC* background, int width,
                                                 int height) = 0;
    virtual ILayoutMessageArea* CreateMessageArea(CLayoutMng& layout, CDC* background, int width,
                                                  int height) = 0;
    // type 1 (area 5) or 2 (area 7)
    virtual ILayoutLauncherMenu* CreateLauncherMenu(CLayoutMng& layout, int type) = 0;
    virtual ILayoutSimpleMenu* CreateSimpleMenu(CLayoutMng& layout) = 0;
    virtual ILayoutIfPanel* CreateIfPanel(CLayoutMng& layout, const RECT& rect) = 0;
    virtual ILayoutErrorDialog* CreateErrorDialog(CLayoutMng& layout) = 0;
    virtual ILayoutAlertDialog* CreateAlertDialog(CLayoutMng& layout) = 0;
    virtual ILayoutTextDisplay* CreateTextDisplay(CLayoutMng& layout) = 0;
    // kind 0 the external application, 1 the manual viewer
    virtual ILayoutExternalMng* CreateExternalMng(CLayoutMng& layout, int kind) = 0;
};

// The program's general area (panel 3) in all its roles, for factories that use the real one; empty when
// its window cannot be made.
GeneralAreaRoleSet MakeGeneralArea(CLayoutMng& layout, CDC* background, int width, int height);

// The factory in force (not owned); null restores the built-in one, which makes the real main menu, the
// general area, the message area, the status area, the error dialog, the interface panel and the text display
// and no other component.
void SetLayoutComponentFactory(ILayoutComponentFactory* factory);
ILayoutComponentFactory& LayoutComponentFactory();
// The built-in factory, for a test factory that makes some components real.
ILayoutComponentFactory& BuiltInLayoutComponents();
