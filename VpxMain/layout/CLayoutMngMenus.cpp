// The layout window's main-menu packets, the menu icon maps and the main menu's size presets.
#include "VpxMain/layout/CLayoutMng.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/layout/portable/BuiltInPrograms.h"
#include "VpxMain/layout/portable/ButtonSettings.h"
#include "VpxMain/res/LayoutResource.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/PanelProperties.h"

namespace {

// This item does not come from the controller's packets; the pendant adds it itself after the
// controller's own items.
constexpr int kDisplaySetupItem = 1002;
constexpr int kOneTouchButton = 4;

CString MenuText(MenuEntry& entry) {
    // 24 characters and a terminator. The zero fill keeps the text terminated even when all 24 are
    // used.
    wchar_t text[25] = {};
    ControllerTextToWide(entry.text, 24, CQvLanguage().GetLanguageId(), text, 0, nullptr);
    return CString(text);
}

} // namespace

// Rebuilds the icon maps that the top and submenu decoders look up, so it has to run before those
// packets are decoded for their icons to match the style.
void CLayoutMng::ApplyMenuStyle(const uint8_t* record) {
    MenuInfo info = ReadTopMenuInfo(RecordView(record));
    int reduced = info.style == 1 ? 1 : 0;
    if (IPendantApp* app = PendantApp()) app->SetReducedMenu(reduced);
    for (MenuIconMap& map : m_menuIcons) map.clear();
    size_t count = 0;
    const MenuIconRow* rows = BasicMenuIcons(&count);
    LoadMenuIcons(m_menuIcons[0], rows, count);
    // Both maps were cleared above, so in the reduced style the submenu map stays empty.
    if (!reduced) {
        rows = ExtendedMenuIcons(&count);
        LoadMenuIcons(m_menuIcons[1], rows, count);
    }
}

void CLayoutMng::DecodeTopMenuInfo(const uint8_t* record) {
    if (!m_mainMenu) return;
    MenuInfo info = ReadTopMenuInfo(RecordView(record));
    // Focus leaves the main menu before its items are replaced. m_firstFocus records that it was
    // taken away here.
    if (m_focus.GetCurrentArea() == AREA_MAIN_MENU) {
        LeaveArea(AREA_MAIN_MENU, 0);
        m_focus.SetCurrentArea(AREA_NONE);
        m_firstFocus = 1;
    }
    for (MenuEntry& entry : info.entries) {
        int icon = LookUpMenuIcon(m_menuIcons[0], entry.iconKey);
        m_mainMenu->SetTopItem(entry.id, icon, icon, MenuText(entry), info.captionSlot);
    }
    // The caption comes from the pendant's language table, while the controller's entries bring
    // their own text.
    int icon = LookUpMenuIcon(m_menuIcons[0], kDisplaySetupItem);
    m_mainMenu->SetTopItem(kDisplaySetupItem, icon, icon, CQvLanguage().GetLanguageText(IDS_DISPLAY_SETUP),
                           info.captionSlot);
}

// Decides which of the items defined by DecodeTopMenuInfo are visible, in the order of the packet,
// with the display setup item last.
void CLayoutMng::DecodeTopMenuDisplay(const uint8_t* record) {
    if (!m_mainMenu) return;
    MenuDisplay display = ReadTopMenuDisplay(RecordView(record));
    m_mainMenu->ResetTopItems();
    m_mainMenu->SetProperty(MAINMENU_PROP_ALT_CAPTION, display.captionSlot);
    // Kept for BuildManualMenu, which passes it on with each manual entry. Clearing the state on
    // the next line lets that method fill the manual submenu again.
    m_topMenuSlot = display.captionSlot;
    m_manualMenuState = 0;
    for (uint16_t id : display.ids) m_mainMenu->ShowTopItem(id);
    m_mainMenu->ShowTopItem(kDisplaySetupItem);
    m_mainMenu->Refresh(0);
    // The stored area state decides whether the menu is shown, so a packet from the controller
    // does not open a closed menu.
    int shown = m_areas[AREA_MAIN_MENU].state != 0 ? 1 : 0;
    m_link.status.SetMainMenuShownStatus(static_cast<uint8_t>(shown));
    m_mainMenu->Show(shown);
}

void CLayoutMng::DecodeSubMenuInfo(const uint8_t* record) {
    if (!m_mainMenu) return;
    MenuInfo info = ReadSubMenuInfo(RecordView(record));
    for (MenuEntry& entry : info.entries) {
        CString text = MenuText(entry);
        m_mainMenu->SetSubItem(info.topItem, entry.id, entry.data,
                               LookUpMenuIcon(m_menuIcons[1], entry.iconKey), text, info.captionSlot);
        // The one-touch button takes its title from the submenu entry that starts that program.
        if (entry.data == kOneTouchProgram) SetOneTouchTitle(text);
    }
}

// Shows the listed entries of one submenu and keeps the one-touch button in step with them.
void CLayoutMng::DecodeSubMenuDisplay(const uint8_t* record) {
    if (!m_mainMenu) return;
    MenuDisplay display = ReadSubMenuDisplay(RecordView(record));
    m_mainMenu->ResetSubItems(display.topItem);
    CPpAppInfo* oneTouch = CMultiDataMng().FindAutoRunProgram(2);
    // The button goes off first and comes back on in the loop if its program is listed. With ids
    // 128 and 130 and a program id of 130 it ends up on. If the first id is below 128, a list
    // without the program leaves the button as it was.
    if (oneTouch && !display.ids.empty() && display.ids.front() >= 128) EnableOneTouchButton(0);
    // An empty list leaves the submenu cleared, with no layout to compute.
    if (display.ids.empty()) return;
    for (uint16_t id : display.ids) {
        m_mainMenu->ShowSubItem(display.topItem, id);
        if (oneTouch && id == oneTouch->m_menuItemId) EnableOneTouchButton(1);
    }
    m_mainMenu->LayoutSubMenu(display.topItem);
}

void CLayoutMng::EnableOneTouchButton(int enable) {
    if (m_launcher2 && CMultiDataMng().FindAutoRunProgram(2))
        m_launcher2->EnableItem(kOneTouchButton, enable);
}

// A null title keeps the stored one and only writes it to the button again. The title is
// remembered even while m_launcher2 does not exist.
void CLayoutMng::SetOneTouchTitle(const wchar_t* title) {
    if (!TestStartupFlag(1)) return;
    if (title) m_oneTouchTitle = title;
    if (m_launcher2) m_launcher2->SetItemText(kOneTouchButton, m_oneTouchTitle);
}

// Carries out the plan in its given order. Writes for a window that does not exist are skipped,
// and the others still take effect.
void CLayoutMng::ApplyPresetWrites(const PresetPlan& plan) {
    for (const PresetWrite& write : plan.writes) {
        switch (write.target) {
        case PresetTarget::MainMenu:
            if (m_mainMenu) m_mainMenu->SetProperty(write.id, write.value);
            break;
        case PresetTarget::MainMenuSub:
            if (m_mainMenu) m_mainMenu->SetSubMenuProperty(write.id, write.value);
            break;
        case PresetTarget::Pulldown:
            if (m_pulldown) m_pulldown->SetProperty(write.id, write.value);
            break;
        case PresetTarget::PulldownSub:
            if (m_pulldown) m_pulldown->SetSubMenuProperty(write.id, write.value);
            break;
        case PresetTarget::Status:
            if (m_statusArea) m_statusArea->SetProperty(write.id, write.value);
            break;
        }
    }
}

void CLayoutMng::SetMainMenuPreset() {
    // The plan is empty when the size and weight have no preset; then neither the status byte nor
    // a property changes.
    std::optional<PresetPlan> plan = MainMenuPresetPlan(m_buttonSize[0], m_buttonBold[0]);
    if (!m_mainMenu || !plan) return;
    m_link.status.SetMainMenuSizeStatus(plan->statusByte);
    ApplyPresetWrites(*plan);
}
