// The general area's instruction-list menu, job-stack list and tag list: built from the controller's
// records, their events turned into requests, closed by the end records. Every CMenuData the menu posts
// is freed here on every path.
#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/LinkCodes.h"
#include "VpxMain/generalarea/CMultiFrame.h"
#include "VpxMain/generalarea/CMultiMng.h"
#include "VpxMain/input/CInputList.h"
#include "VpxMain/input/CInputTagList.h"
#include "VpxMain/input/portable/InstListRecords.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "shared/PostedMessage.h"
#include "ui/base/CMenuData.h"
#include "ui/base/CQvLanguage.h"
#include "ui/menus/CInstMenu.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kNoIcon = 999;
// A menu built from a record is shown at a fixed top, whatever the bar's size.
constexpr int kMenuTop = 42;
// Placed for new button sizes, it starts this far under the pull-down bar in force.
constexpr int kBelowBar = 4;

// Copies at most kCaptionWidth bytes into a zeroed buffer one byte longer, so a caption that fills
// its whole field without a terminator still ends in a zero before it is converted for the current
// language.
CString CaptionOf(const char* bytes) {
    char text[InstMenuField::kCaptionWidth + 1] = {};
    std::strncpy(text, bytes, InstMenuField::kCaptionWidth);
    wchar_t wide[InstMenuField::kCaptionWidth + 1] = {};
    ControllerTextToWide(text, static_cast<int>(InstMenuField::kCaptionWidth), CQvLanguage().GetLanguageId(),
                         wide, 0, nullptr);
    return CString(wide);
}

} // namespace

// Builds the menu object on the first call and hands back the same one afterwards, so the settings
// below are applied once. PlaceInstMenu and ShowInstMenu later replace the top and height given
// here.
CInstMenu* CMultiMng::MakeInstMenu() {
    if (m_instMenu) return m_instMenu.get();
    m_instMenu = std::make_unique<CInstMenu>(m_owner);
    CInstMenu& menu = *m_instMenu;
    menu.SetPopupDirection(1);
    menu.SetEnterHandling(1);
    CString face;
    CQvLanguage().GetFontName(face);
    menu.SetFontName(face);
    menu.SetFontSize(2, 0);
    menu.SetBackgroundSource(m_backgroundSource, m_imageWidth, m_imageHeight);
    menu.SetFaceColor(0xB44632);
    menu.SetFrameColor(0xA0A0A0);
    menu.SetBackColor(0xA0A0A0);
    menu.m_buttonTextColor = 0xFFFFFF;
    menu.m_buttonTextColor2 = 0;
    menu.m_buttonFaceColor = 0xB44632;
    menu.m_buttonFrameColor = 0xA0A0A0;
    menu.SetMenuTop(4);
    menu.SetMenuLeft(4);
    menu.SetMargins(5, 5);
    menu.SetButtonGaps(3, 3);
    menu.SetMenuHeight(0);
    menu.SetSubMenuGaps(3, 3);
    menu.SetSubIconLeft(0);
    menu.SetSubIconWidth(0);
    menu.SetSubIconHeight(0);
    menu.SetSubTextMargin(10);
    menu.SetSubColumnOffset(5);
    menu.SetSubTopOffset(5);
    // Esc cancels the dialog only while the controller has not lit lamp 3.
    ILinkLamps& lamps = m_link.lamps;
    // The lambda holds a reference, not a copy: the lamp is read at the moment the menu asks, and
    // the lamps object must outlive the menu.
    menu.SetLampQuery([&lamps](int number) { return lamps.IsLampOn(number); });
    menu.SetNotifyWnd(this);
    return m_instMenu.get();
}

bool CMultiMng::IsInstMenuActive() { return m_instMenu && m_instMenu->IsActive(); }

// A visible menu counts as open only while lamp 3 is dark; with the lamp lit the answer is 0 even
// though the menu is on screen.
int CMultiMng::IsSelectMenuOpen() {
    const bool shown = m_instMenu && m_instMenu->GetSafeHwnd() && m_instMenu->IsWindowVisible();
    return shown && !m_link.lamps.IsLampOn(3) ? 1 : 0;
}

// Without a bar to go under, the menu keeps the place a record gives it.
void CMultiMng::PlaceInstMenu(int32_t buttonWidth, int32_t buttonHeight, int32_t, int32_t subHeight,
                              int32_t fontSize, int32_t fontBold) {
    CInstMenu* menu = MakeInstMenu();
    const int32_t bar = m_panels ? m_panels->GetPulldownBarHeight() : -1;
    // Any bar height from 0 up counts as a bar: a height of 30 puts the menu at 34, and a height
    // of 0 at 4. Only a negative value, as set when there are no panels, falls back to kMenuTop,
    // 42.
    menu->SetMenuTop(bar >= 0 ? bar + kBelowBar : kMenuTop);
    menu->SetMenuHeight(GetAreaRect().Height() - 8);
    menu->SetButtonWidth(buttonWidth);
    menu->SetButtonHeight(buttonHeight);
    menu->SetSubMenuButtonHeight(subHeight);
    menu->SetFontSize(fontSize, fontBold);
    // The sizes are stored even before the menu has a window; only an existing window has to be
    // laid out again.
    if (menu->GetSafeHwnd()) menu->Refresh();
}

void CMultiMng::OnInstructionRequest(const uint8_t* record, uint16_t code) {
    HandleInstructionRequest(record, code);
}

// Returns 0 for a request that was carried out, and -1 without a record or active frame, for an
// unknown code, or when ShowInstMenu fails.
int CMultiMng::HandleInstructionRequest(const uint8_t* record, uint16_t code) {
    if (!record || !GetActiveFrame()) return -1;
    RecordView view(record);
    switch (code) {
    case QV_INST_DIALOG_DATA_CODE: {
        CancelTouchInput();
        int result = ShowInstMenu(record);
        if (result != 0 || !m_instMenu) return -1;
        m_instMenu->SetNotifyWnd(this);
        // A show-only record does not call Activate, so the menu may be up without being active.
        // Focus, layout flag and key mode are then left alone. With lamp 3 lit, an active menu
        // still takes the focus but input is not reported as active.
        if (m_instMenu->IsActive()) {
            SetAreaFocus(1);
            if (m_owner && m_owner->m_hWnd) m_owner->SendMessage(WM_PP_LAYOUT_FLAG, 2, 1);
            if (!m_link.lamps.IsLampOn(3)) SendInputActive(1);
            SendKeyMode(1);
        }
        return 0;
    }
    case QV_JOB_STACK_DATA_CODE: {
        if (!m_jobStack) m_jobStack = std::make_unique<CInputList>();
        // The object outlives its window: after an end record has closed the list, the next
        // job-stack record opens a window on the same object again.
        if (!m_jobStack->m_hWnd) m_jobStack->Open(INPUT_KIND_LIST, this);
        JobStackRecord stack = DecodeJobStack(view);
        // The list borrows the menu's font. Without a menu or a font it receives null.
        HFONT font =
            m_instMenu && m_instMenu->GetFont() ? static_cast<HFONT>(*m_instMenu->GetFont()) : nullptr;
        m_jobStack->SetListText(stack.count, stack.text, font);
        return 0;
    }
    case QV_TAG_LIST_DATA_CODE:
        ShowTagList(record);
        return 0;
    default:
        return -1;
    }
}

// Works by the record's mode. Show-only brings back the existing menu with its old items and fails
// if there is none. Keep sets the flag and goes on to the rebuild like the remaining modes. A
// record without top items ends in -1 before the old items are cleared.
int CMultiMng::ShowInstMenu(const uint8_t* record) {
    InstMenuRecord items = DecodeInstMenu(RecordView(record));
    if (items.mode == INST_MENU_SHOW_ONLY) {
        if (!m_instMenu) return -1;
        m_instMenu->Show(1);
        return 0;
    }
    if (items.mode == INST_MENU_KEEP && m_instMenu) m_instMenu->SetKeepOpen(1);
    if (items.top.empty()) return -1;
    CInstMenu* menu = MakeInstMenu();
    menu->ClearItems();
    for (const InstMenuItem& item : items.top) {
        menu->SetItem(item.id, kNoIcon, kNoIcon, CaptionOf(item.caption), 0);
        menu->SetItemState(item.id, item.state);
    }
    // In a sub item the state field is passed as the first argument of SetSubItem, whereas for a
    // top item it goes to SetItemState. Sub items are added after all the top items.
    for (const InstMenuItem& item : items.sub)
        menu->SetSubItem(item.state, item.id, kNoIcon, CaptionOf(item.caption), 0);
    // Set on every rebuild, so a place given earlier by PlaceInstMenu does not last. A window 480
    // high gives a menu height of 437.
    menu->SetMenuTop(kMenuTop);
    menu->SetMenuHeight(m_windowRect.Height() - 43);
    menu->SetParentWidth(640);
    menu->Show(1);
    menu->Activate(0);
    return 0;
}

void CMultiMng::RelayoutLists() {
    if (m_jobStack && m_jobStack->m_hWnd) m_jobStack->RecalcLayout();
    // The tag list is placed by the rectangle of the open sub-menu, so it can only be laid out
    // again while the menu exists and the list is visible.
    if (m_tagList && m_tagList->m_hWnd && m_tagList->IsWindowVisible() && m_instMenu)
        m_tagList->RecalcLayout(CRect(m_instMenu->GetOpenSubMenuRect()));
}

// Closes the window before the object is deleted, and does nothing without a list, so callers need
// no check of their own.
void CMultiMng::CloseTagList() {
    if (!m_tagList) return;
    m_tagList->Close();
    m_tagList.reset();
}

void CMultiMng::ShowTagList(const uint8_t* record) {
    // The old list goes first in every case, so a record with a count of zero acts as a close and
    // returns the focus to the menu.
    CloseTagList();
    RecordView view(record);
    if (view.U16(TagListField::kCount) == 0) {
        if (m_instMenu) m_instMenu->FocusMenu();
        return;
    }
    m_tagList = std::make_unique<CInputTagList>();
    m_tagList->Open(INPUT_KIND_LIST, m_owner);
    m_tagList->SetOwner(m_hWnd);
    // Both conditions are needed: there must be items to show, and the menu supplies the rectangle
    // and the font for showing them.
    if (m_tagList->SetItems(view) > 0 && m_instMenu) {
        RECT sub = m_instMenu->GetOpenSubMenuRect();
        CFont* font = m_instMenu->GetFont();
        m_tagList->ShowList(CRect(sub), font ? static_cast<HFONT>(*font) : nullptr);
    }
}

// True means that the code was one of the two end codes, even when a non-zero code field left
// everything open. False tells the caller that the record is of another kind.
bool CMultiMng::EndInstructionInput(const uint8_t* record, uint16_t code) {
    RecordView view(record);
    if (code == QV_JOB_STACK_END_DATA_CODE) {
        if (view.U16(InstListEndField::kCode) == 0 && m_jobStack && m_jobStack->m_hWnd) m_jobStack->Close();
        return true;
    }
    if (code == QV_INST_DIALOG_END_DATA_CODE) {
        if (view.U16(InstListEndField::kCode) != 0) return true;
        CloseTagList();
        if (m_instMenu) {
            // The keep-open flag is set anew from lamp 3 before hiding, replacing what an earlier
            // keep record left in it.
            m_instMenu->SetKeepOpen(m_link.lamps.IsLampOn(3) ? 1 : 0);
            m_instMenu->Hide();
        }
        CancelTouchInput();
        return true;
    }
    return false;
}

LRESULT CMultiMng::OnInstMenuEvent(WPARAM event, LPARAM value) {
    // Ownership is taken before the first return, so that no early exit can leak the data. For a
    // plain event the value is not a posted CMenuData and must not be taken as one.
    std::unique_ptr<CMenuData> data = IsPlainInstMenuEvent(static_cast<uint32_t>(event))
                                          ? nullptr
                                          : TakePosted<CMenuData>(WM_PP_INST_MENU, value);
    HWND layout = GetLayoutWnd();
    if (event == PP_CMD_INST_CANCEL) {
        // Posted rather than sent, so this handler has returned to the menu before the layout
        // window acts on the cancel.
        if (layout) ::PostMessageW(layout, WM_PP_INPUT_CANCEL, 0, 0);
        return 0;
    }
    if (event == PP_CMD_FOCUS) {
        m_cursorPending = 1;
        if (layout) ::PostMessageW(layout, WM_PP_COMMAND, PP_CMD_FOCUS, 0);
        return 0;
    }
    if (event == PP_CMD_RESUME_MENU) {
        CloseTagList();
        SetAreaFocus(1);
        return 0;
    }
    auto request = InstMenuEventRequest(static_cast<uint32_t>(event));
    // An event that maps to no request, or one that arrives after the menu was hidden, is dropped
    // here; data still frees what came with it.
    if (!request || !data || !m_instMenu || !m_instMenu->GetSafeHwnd() || !m_instMenu->IsWindowVisible())
        return 0;
    auto item = static_cast<uint16_t>(data->m_item);
    // 0xFFFF takes the place of the sub item in requests that carry none.
    auto sub = request->withSubItem ? static_cast<uint16_t>(data->m_subItem) : uint16_t{0xFFFF};
    if (request->code == REQ_INSTLIST_ITEM)
        RequestInstListItem(item, sub);
    else if (request->code == REQ_CODE_16)
        RequestCode16(item, sub);
    else
        RequestCode17(item, sub);
    if (request->closesTagList) CloseTagList();
    return 0;
}

// A choice is followed by the focus the hidden list lost: the list is gone by then, and the focus still
// goes back to the menu.
LRESULT CMultiMng::OnTagListEvent(WPARAM event, LPARAM value) {
    if (event == PP_CMD_TAG_CHOSEN) {
        // The value is the chosen entry itself, cut to 16 bits, not a pointer to posted data, so
        // there is nothing to free.
        RequestTagListSelect(static_cast<uint16_t>(value));
        CloseTagList();
    } else if (event == PP_CMD_FOCUS_LEFT) {
        CloseTagList();
        if (m_instMenu) m_instMenu->FocusMenu();
    } else if (event == PP_CMD_RESUME_MENU) {
        // Closing comes first, so that SetAreaFocus finds no list and activates the menu instead.
        CloseTagList();
        SetAreaFocus(1);
    }
    return 0;
}

// The menu side of the area's focus: the tag list when it is up, else the menu; leaving closes the list.
void CMultiMng::SetAreaFocus(int flag) {
    if (flag == 1) {
        if (m_tagList && m_tagList->m_hWnd && m_tagList->IsWindowVisible())
            m_tagList->FocusControl();
        else if (m_instMenu)
            m_instMenu->Activate(1);
        return;
    }
    if (m_instMenu) m_instMenu->Deactivate();
    CloseTagList();
}

// Touches the menu only if a tag list was there to close, and gives it the focus only while it is
// visible.
void CMultiMng::CloseActivePopup() {
    if (!m_tagList) return;
    CloseTagList();
    if (m_instMenu && m_instMenu->GetSafeHwnd() && m_instMenu->IsWindowVisible()) m_instMenu->FocusMenu();
}
