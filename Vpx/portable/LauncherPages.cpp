#include "Vpx/portable/LauncherPages.h"

#include "Vpx/portable/MessageTypes.h"
#include "Vpx/res/resource.h"

namespace {

// Start pages' action buttons: 155 x 105, icon at (40, 38), text at (0, 15), 14 pixels high.
constexpr ButtonDescription StartAction(int control, unsigned icon, unsigned english, unsigned japanese,
                                        int x) {
    return {control,
            IDB_ACTION_BUTTON,
            IDB_ACTION_BUTTON_PRESSED,
            icon,
            english,
            japanese,
            -1,
            x,
            244,
            155,
            105,
            40,
            38,
            0,
            15,
            14,
            TEXT_CENTRED_TOP};
}

// List pages' and message window's buttons: 100 x 45, no icon, text 20 pixels high.
constexpr ButtonDescription SmallButton(int control, unsigned english, unsigned japanese, int x, int y,
                                        int textX) {
    return {control,
            IDB_SMALL_BUTTON,
            IDB_SMALL_BUTTON_PRESSED,
            0,
            english,
            japanese,
            -1,
            x,
            y,
            100,
            45,
            0,
            0,
            textX,
            0,
            20,
            TEXT_VCENTRED_LEFT};
}

constexpr ButtonDescription kConnect =
    StartAction(IDC_ACTION_1, IDI_CONNECT, IDS_CONNECT_EN, IDS_CONNECT_JA, 245);
constexpr ButtonDescription kMaintenance =
    StartAction(IDC_ACTION_1, IDI_MAINTENANCE, IDS_MAINTENANCE_EN, IDS_MAINTENANCE_JA, 245);
constexpr ButtonDescription kUpgradeMode =
    StartAction(IDC_ACTION_2, IDI_UPGRADE, IDS_UPGRADE_MODE_EN, IDS_UPGRADE_MODE_JA, 330);

constexpr ButtonDescription kSearch = SmallButton(IDC_SEARCH, IDS_SEARCH_EN, IDS_SEARCH_JA, 195, 360, 16);
constexpr ButtonDescription kSelect = SmallButton(IDC_SELECT, IDS_SELECT_EN, IDS_SELECT_JA, 310, 360, 18);
constexpr ButtonDescription kListConnect =
    SmallButton(IDC_SELECT, IDS_LIST_CONNECT_EN, IDS_LIST_CONNECT_JA, 310, 360, 8);
constexpr ButtonDescription kBack = SmallButton(IDC_BACK, IDS_BACK_EN, IDS_BACK_JA, 425, 360, 24);

constexpr int kIdOk = 1, kIdCancel = 2;

const std::vector<PageDescription>& Pages() {
    static const std::vector<PageDescription> pages = {
        {PAGE_START,
         IDS_START_TITLE_EN,
         IDS_START_TITLE_JA,
         155,
         128,
         {{IDS_START_BODY_EN, IDS_START_BODY_JA, 165, 171, 490, 191}},
         {kConnect}},
        {PAGE_SPECIAL,
         IDS_SPECIAL_MODE_EN,
         IDS_SPECIAL_MODE_JA,
         155,
         128,
         {{IDS_SPECIAL_BODY_EN, IDS_SPECIAL_BODY_JA, 165, 171, 490, 191}},
         {kMaintenance, kUpgradeMode}},
        {PAGE_NETWORK,
         0,
         0,
         0,
         0,
         {{IDS_NETWORK_BODY_EN, IDS_NETWORK_BODY_JA, 92, 59, 540, 120}},
         {kSearch, kSelect, kBack}},
        {PAGE_CONTROLLER,
         0,
         0,
         0,
         0,
         {{IDS_CONTROLLER_BODY_EN, IDS_CONTROLLER_BODY_JA, 92, 59, 540, 120}},
         {kSearch, kListConnect, kBack}},
    };
    return pages;
}

} // namespace

const PageDescription* FindPage(int page) {
    for (const PageDescription& row : Pages())
        if (row.page == page) return &row;
    return nullptr;
}

const std::vector<ButtonDescription>& TopButtons() {
    static const std::vector<ButtonDescription> buttons = {
        {IDC_LANGUAGE, IDB_TOP_BUTTON, IDB_TOP_BUTTON_PRESSED, 0, IDS_OTHER_LANGUAGE_EN,
         IDS_OTHER_LANGUAGE_JA, -1, 455, 5, 180, 41, 0, 0, 10, 5, 18, TEXT_CENTRED},
        {IDC_SPECIAL_MODE, IDB_TOP_BUTTON, IDB_TOP_BUTTON_PRESSED, 0, IDS_SPECIAL_MODE_EN,
         IDS_SPECIAL_MODE_JA, PAGE_SPECIAL, 275, 5, 180, 41, 0, 0, 10, 5, 18, TEXT_CENTRED},
    };
    return buttons;
}

const ButtonDescription& UpgradeModeButton() { return kUpgradeMode; }

std::vector<ButtonDescription> MessageButtons(int messageType) {
    if (messageType == MSG_VERSION_QUESTION)
        return {SmallButton(kIdOk, IDS_OK_EN, IDS_OK_EN, 215, 300, 35),
                SmallButton(kIdCancel, IDS_CANCEL, IDS_CANCEL, 330, 300, 20)};
    return {SmallButton(kIdOk, IDS_OK_EN, IDS_OK_JA, 270, 300, 34)};
}
