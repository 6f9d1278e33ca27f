// The layout window: the private messages of the screen components (WM_APP range), the requests they
// become, the modal and alert dialogs, and the operations of the program functions the routing reaches.
#include "VpxMain/layout/CLayoutMng.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/layout/CAppErrDlg.h"
#include "VpxMain/layout/LayoutHeapRecords.h"
#include "VpxMain/layout/portable/BuiltInPrograms.h"
#include "VpxMain/layout/portable/LayoutMessages.h"
#include "VpxMain/layout/portable/LayoutRecords.h"
#include "VpxMain/layout/portable/MenuIcons.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "classlib/CDialog.h"
#include "classlib/ModalHook.h"
#include "shared/Foreground.h"
#include "shared/PostedMessage.h"
#include "ui/base/portable/PanelProperties.h"
#include "ui/base/CQvLanguage.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Controller parameters read at start-up: the link option word (ReadParams141) and the permission of the
// robot-move switches (ReadParams147).
constexpr uint32_t kParamLinkOption = 1058;
constexpr uint32_t kParamMovePermission = 360;

// Both tests are needed: the handle may be null, or it may still name a window that has already
// been destroyed.
bool IsLiveWindow(HWND window) { return window && ::IsWindow(window); }

// Names the messages that pass through the shared checks of OnLayoutRequest. The switch there
// treats whatever has no case of its own as WM_PP_COMMAND, so a message added here needs a case
// there too.
bool IsLayoutRequest(UINT message) {
    switch (message) {
    case WM_PP_KEY_PULSE:
    case WM_PP_AREA_BUTTON:
    case WM_PP_INPUT_RESULT:
    case WM_PP_INPUT_ACTIVE:
    case WM_PP_BLOCK_INPUT:
    case WM_PP_KEY_MODE:
    case WM_PP_KEY_MODE_RESET:
    case WM_PP_LAYOUT_FLAG:
    case WM_PP_SET_AREA:
    case WM_PP_INPUT_CANCEL:
    case WM_PP_KEYPAD_SHOWN:
    case WM_PP_RELAY_CLICKS_1:
    case WM_PP_RELAY_CLICKS_2:
    case WM_PP_COMMAND:
    case WM_PP_HIDE_MAIN_MENU:
        return true;
    default:
        return false;
    }
}

// Expects one of the four on/off messages that OnLayoutRequest passes in. The default branch
// stands for WM_PP_RELAY_CLICKS_2, so any other message would silently give that bit as well.
uint32_t StateBitOf(UINT message) {
    switch (message) {
    case WM_PP_BLOCK_INPUT:
        return kStateBlocked;
    case WM_PP_KEYPAD_SHOWN:
        return kStateKeypadShown;
    case WM_PP_RELAY_CLICKS_1:
        return kStateRelayClicks1;
    default:
        return kStateRelayClicks2;
    }
}

} // namespace

// Sorts in three steps: the two link messages, then the group that shares the checks of
// OnLayoutRequest, then the messages of single components, whose handlers each make their own exit
// check where they need one. What remains goes to the base class.
LRESULT CLayoutMng::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LINK_COMMAND) return OnControllerCommand(wParam, lParam);
    if (message == WM_LINK_EVENT) return OnInternalRequest(wParam, lParam);
    if (IsLayoutRequest(message)) return OnLayoutRequest(message, wParam, lParam);
    switch (message) {
    case WM_PP_MAIN_MENU:
        return OnMainMenuEvent(wParam, lParam);
    case WM_PP_PULLDOWN:
        return OnPulldownEvent(wParam, lParam);
    case WM_PP_STATUS_AREA:
        return OnStatusAreaEvent(wParam);
    case WM_PP_MESSAGE_AREA:
        return OnMessageAreaEvent(wParam);
    case WM_PP_LAUNCHER:
        return OnLauncherEvent(wParam, lParam);
    case WM_PP_SIMPLE_MENU:
        return OnSimpleMenuEvent(wParam, lParam);
    case WM_PP_RAISE_MAIN:
        return OnRaiseMain(wParam);
    case WM_PP_ALERT_CLOSED:
        return OnAlertClosed(lParam);
    case WM_PP_ERROR_DIALOG:
        return OnErrorDialog(wParam);
    case WM_PP_LOCKED_INPUT:
        return OnLockedInput(wParam);
    case WM_PP_REOPEN_ERROR:
        return OnReopenError();
    case WM_PP_EXTAPP:
        return OnExtApp(wParam, lParam);
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// Takes the posted record, passes the exit, lock and component checks, then acts. A request that a
// check drops is answered with 0; -1 reports a missing record or an area out of range.
LRESULT CLayoutMng::OnLayoutRequest(UINT message, WPARAM wParam, LPARAM lParam) {
    // The records posted with a request are taken first, whatever happens next, so that none stays pending.
    std::unique_ptr<CAreaButtonCode> button =
        message == WM_PP_AREA_BUTTON ? TakePosted<CAreaButtonCode>(message, wParam) : nullptr;
    std::unique_ptr<InputResult> result =
        message == WM_PP_INPUT_RESULT ? TakePosted<InputResult>(message, wParam) : nullptr;
    // A key mode reset with wParam 0 carries no record, so a token is looked up only for a nonzero
    // value.
    std::unique_ptr<KeyModeWords> keyWords =
        message == WM_PP_KEY_MODE_RESET && wParam ? TakePosted<KeyModeWords>(message, wParam) : nullptr;
    if (m_exitFlag) return 0;
    // While the message lock is on, only commands and the keypad-shown state get through; the rest
    // is dropped, not kept for later.
    if (MessageLock() && message != WM_PP_COMMAND && message != WM_PP_KEYPAD_SHOWN) return 0;
    // The cases below use m_owner and the general area without testing them again, so this check
    // has to stay ahead of the switch.
    if (!m_generalArea || !m_owner) return 0;
    switch (message) {
    case WM_PP_KEY_PULSE:
        m_owner->StartKeyPulse();
        break;
    case WM_PP_AREA_BUTTON: {
        if (!button) return -1;
        uint16_t code = button->m_code;
        // The code has been copied out, so the record is released before the guard can return and
        // before the request runs.
        button.reset();
        // At most one button code per 400 ms reaches the controller.
        if (m_areaButtonGuard) return 0;
        // Set before the request, so that a button code handled while RequestAreaButton is still
        // running is dropped too. With codes at 0, 150 and 450 ms, the first goes out, the second
        // is dropped and the third goes out once the timer has ended the guard.
        m_areaButtonGuard = 1;
        SetTimer(kAreaButtonTimer, kAreaButtonGuardMs);
        RequestAreaButton(0, code);
        break;
    }
    case WM_PP_INPUT_RESULT:
        // The record stays owned here until OnInputResult has returned; a record that could not be
        // taken arrives there as null and is answered with -1.
        return OnInputResult(result.get());
    case WM_PP_INPUT_ACTIVE: {
        // With lParam 0 only kStateInput is passed on, for switching on as well as off, so a focus
        // bit set by an earlier message is left as it is.
        uint32_t bits = lParam ? (kStateInput | kStateInputFocus) : kStateInput;
        if (wParam) {
            m_owner->SetStateFlag(bits, true);
            // Key mode 6 applies while an input is active. At its end the mode is not restored
            // from a saved value but asked for again from GetAreaKeyMode, so it fits the area that
            // is current by then.
            SelectKeyMode(6);
        } else {
            m_owner->SetStateFlag(bits, false);
            SelectKeyMode(GetAreaKeyMode());
        }
        break;
    }
    case WM_PP_BLOCK_INPUT:
    case WM_PP_KEYPAD_SHOWN:
    case WM_PP_RELAY_CLICKS_1:
    case WM_PP_RELAY_CLICKS_2:
        m_owner->SetStateFlag(StateBitOf(message), wParam != 0);
        break;
    case WM_PP_KEY_MODE:
        SelectKeyMode(static_cast<int>(wParam));
        break;
    case WM_PP_KEY_MODE_RESET:
        if (wParam == 0) {
            SelectKeyMode(0);
        } else {
            // A token that yields no record leaves the key mode unchanged, and the answer is still
            // 0.
            if (keyWords) m_owner->ResetKeyMode(keyWords->words);
        }
        break;
    case WM_PP_LAYOUT_FLAG:
        SetLayoutFlag(static_cast<uint8_t>(wParam & 0xFF), static_cast<int>(lParam));
        break;
    case WM_PP_SET_AREA:
        // wParam is unsigned, so a negative area sent by mistake is a huge number here and is
        // refused as well. AREA_NONE itself is accepted.
        if (wParam > AREA_NONE) return -1;
        // The area is recorded as current directly, without SetFocusArea and the focus rules that
        // could refuse it; AfterEntry then does the work that follows an entry.
        m_focus.SetCurrentArea(static_cast<int>(wParam));
        m_focus.AfterEntry(static_cast<int>(wParam));
        break;
    case WM_PP_INPUT_CANCEL:
        // Value 0 with end code 1, the same end code that CancelInputForMenu uses to report a
        // cancelled input.
        RequestInputSelect(0, 0, 1);
        break;
    case WM_PP_HIDE_MAIN_MENU:
        ShowMainMenu(0);
        // After the menu is hidden the current area is entered again, whichever it is by then.
        EnterArea(m_focus.GetCurrentArea(), 1, 0);
        break;
    default: // WM_PP_COMMAND
        return OnLayoutCommand(wParam, lParam);
    }
    return 0;
}

// The input type decides which request carries the result to the controller and which fields of
// the record count. A type without a case sends nothing and is still answered with 0.
LRESULT CLayoutMng::OnInputResult(const InputResult* result) {
    if (!result) return -1;
    switch (result->inputType) {
    case 1:
        // The size of the whole text field is passed, not the length of the text in it; the
        // numeric types below pass the fixed kInputNumberBytes instead.
        RequestInputText(0, result->controllerText, sizeof result->controllerText, result->endCode);
        break;
    case 2:
    case 5:
    case 7:
    case 9:
    case 11:
        RequestInputNumber(0, result->controllerText, kInputNumberBytes, result->endCode);
        break;
    case 3:
    case 6:
    case 8:
        RequestInputSelect(0, result->value, result->endCode);
        break;
    case 4:
        // A confirmation has no value to report, so the end code alone is sent.
        RequestInputConfirm(0, result->endCode);
        break;
    case 10:
        // Only the value is sent here. The end code has no place in this request, and
        // CancelInputForMenu accordingly does not cancel type 10.
        RequestInputList2(result->value);
        break;
    default:
        break;
    }
    return 0;
}

// Runs one sub-command of WM_PP_COMMAND. The answer is 0 except for PP_CMD_REMOTE_ACTIVE, where
// the answer itself is the remote flag. These commands also run while the message lock is on.
LRESULT CLayoutMng::OnLayoutCommand(WPARAM sub, LPARAM value) {
    switch (sub) {
    case PP_CMD_FOCUS:
        // When SetFocusArea answers 0, the area that is current at that point is entered
        // explicitly. It need not be the one asked for, since the focus rules can refuse a change.
        // The menu handlers below use the same pattern.
        if (SetFocusArea(AREA_GENERAL) == 0) EnterArea(m_focus.GetCurrentArea(), 1, 0);
        break;
    case PP_CMD_AREA_REFRESH:
        if (m_focus.GetCurrentArea() == AREA_GENERAL) {
            if (SetFocusArea(AREA_GENERAL) == 0) EnterArea(m_focus.GetCurrentArea(), 1, 0);
        } else {
            int former = m_focus.GetCurrentArea();
            // The area is left and AREA_NONE made current first, so that SetFocusArea sees a real
            // change and enters the area anew instead of being asked for the one already current.
            LeaveArea(former, 1);
            m_focus.SetCurrentArea(AREA_NONE);
            SetFocusArea(former);
        }
        break;
    case PP_CMD_RAISE:
        if (m_generalArea) m_generalArea.focus->AddFlags(static_cast<uint32_t>(value));
        if (m_owner) BringToFront(m_owner->GetOwnerWindow());
        break;
    case PP_CMD_MEMORY_ALERT:
        if (m_owner) m_owner->SetStateFlag(kStateInput | kStateInputFocus, true);
        // Two text lines (1023 and 1024) and one button (1017), which is therefore centred. The
        // last 0 gives the default size of 13 points.
        ShowAlertDialog(2, 1, 1023, 1024, 0, 0, 1017, 0, 0);
        RequestCode3(0xFFFFFFFFu);
        break;
    case PP_CMD_STATUS_ITEMS:
        if (m_statusArea && m_generalArea) {
            int32_t given[16], values[16];
            for (int kind = 0; kind < 16; ++kind) {
                // All sixteen kinds are marked as given, so the programs receive the full set of
                // status values and not just changes.
                given[kind] = 1;
                values[kind] = m_statusArea->GetValue(kind);
            }
            m_generalArea.programs->SendStatusToPrograms(given, values);
        }
        break;
    case PP_CMD_ASSIST_MENU:
        ShowAssistMenu();
        break;
    case PP_CMD_REMOTE_ACTIVE:
        return GetRemoteFlag();
    case PP_CMD_REMOTE_SETTING:
        // Values other than 1 and 2 are ignored, and nothing is sent unless the remote flag is
        // set.
        if ((value == 1 || value == 2) && GetRemoteFlag()) NotifyRemoteServer(static_cast<int>(value));
        break;
    case PP_CMD_TOGGLE_MENU: {
        bool shown = m_areas[AREA_MAIN_MENU].state != 0;
        // The value names the wanted state, 1 for shown and 2 for hidden, while the menu can only
        // be toggled. So it is toggled only when the states differ: value 1 with the menu already
        // shown does nothing.
        if ((value == 2 && shown) || (value == 1 && !shown)) ToggleMainMenu();
        break;
    }
    default:
        break;
    }
    return 0;
}

// A focus event carries no record, so its lParam is not looked up. For the other events the record
// is taken before the exit check, so it is freed even when the window is closing.
LRESULT CLayoutMng::OnMainMenuEvent(WPARAM event, LPARAM record) {
    std::unique_ptr<CMenuData> data =
        event == PP_CMD_FOCUS ? nullptr : TakePosted<CMenuData>(WM_PP_MAIN_MENU, record);
    if (m_exitFlag) return event == PP_CMD_FOCUS ? -1 : 0;
    switch (event) {
    case PP_CMD_FOCUS:
        if (SetFocusArea(AREA_MAIN_MENU) == 0) EnterArea(m_focus.GetCurrentArea(), 1, 0);
        // The menu acts on this answer: a refusal of the focus rules (an input running) must stop it.
        return m_focus.GetCurrentArea() == AREA_MAIN_MENU ? 0 : -1;
    case PP_CMD_TOP_ITEM_EXECUTED:
        data.reset();
        // The test avoids asking for the focus again when the menu already holds it.
        if (m_focus.GetCurrentArea() != AREA_MAIN_MENU) SetFocusArea(AREA_MAIN_MENU);
        break;
    case PP_CMD_SUBMENU_CLOSED:
        // The closed sub-menu may have covered the panel and the layout window, so both are drawn
        // again, the window at once through UpdateWindow.
        if (IsIfPanelVisible()) m_ifPanel->Redraw(1);
        Invalidate(true);
        UpdateWindow();
        break;
    case PP_CMD_ITEM_EXECUTED: {
        if (!data) return -1;
        // The choice is copied and its record released before it is carried out, because the
        // command may run a modal dialog and not return for a long time.
        CMenuData choice = *data;
        data.reset();
        OnMenuItemExecuted(choice.m_item, choice.m_subItem, choice.m_data);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Decides step by step who handles a choice: the fixed items 1002, 102 and 1004 first, then
// built-in programs by the data value, then launcher and registered programs by sub-item. What is
// left goes to the controller as a menu selection.
void CLayoutMng::OnMenuItemExecuted(int32_t item, int32_t subItem, int32_t data) {
    if (item == 1002) return OnDisplaySetup(subItem);
    if (item == 102) {
        // Position 0 means that there is no settings entry; without that test a choice of sub-item
        // 0 would be taken for it.
        if (m_manualSettingPosition != 0 && subItem == m_manualSettingPosition) return OnManualMenuSetting();
        m_chosenManual = subItem;
        // The controller answers with the program run command of the manual viewer.
        RequestMenuProgram(135);
        return;
    }
    if (item == 1004) return OnRemoteMaintenance(subItem);
    // The fixed items above also work without the general area; everything below needs it.
    if (!m_generalArea) return;
    switch (MenuProgramAction(data)) {
    case BuiltInAction::Start:
        RunProgramCommand(data);
        return;
    case BuiltInAction::RequestAndStart:
        // The value is kept before the request goes out, and the controller is told before the
        // program command runs.
        m_extAppFlags = data;
        RequestMenuProgram(data);
        RunProgramCommand(data);
        return;
    default:
        break;
    }
    if (subItem >= 128) {
        // The launcher's sub-items (1000 to 1005) also lie above 128, so item 1001 has to be
        // sorted out before the search through the registered programs.
        if (item == 1001) return RunLauncherCommand(subItem);
        CMultiDataMng store;
        bool listed = false;
        for (int i = 0; i < store.GetProgramCount() && !listed; ++i) {
            CPpAppInfo* program = store.GetProgram(i);
            listed = program && program->m_menuItemId == subItem;
        }
        // A sub-item that no registered program has, or that SelectProgram answers with 1027, ends
        // here without any request to the controller.
        if (!listed || store.SelectProgram(subItem) == 1027) return;
        CPpAppInfo* current = store.BuiltInProgramInfo(0);
        // Type 1 is a program in a window of its own, as StartLauncherProgram sets it; it is
        // started from here. Other types go on to the controller's menu selection.
        if (current && current->m_type == 1) {
            StartExternalApplication(0);
            return;
        }
    } else if ((data & 0x80) && data != 129) {
        // Data with bit 0x80 set is sent as item 20, sub-item 0, instead of the numbers chosen.
        // Data 128 (0x80) that gets this far is changed so; 129 (0x81) is excepted and keeps its
        // numbers.
        item = 20;
        subItem = 0;
    }
    RequestCode3(0);
    // Paints what is pending in the general area now, before the menu request goes out.
    if (IsLiveWindow(m_generalArea.screen->GetWindow())) ::UpdateWindow(m_generalArea.screen->GetWindow());
    RequestMenuSelect(static_cast<uint16_t>(item), static_cast<uint16_t>(subItem), 0);
}

LRESULT CLayoutMng::OnPulldownEvent(WPARAM event, LPARAM record) {
    // While the hold lasts, events are queued with their record still untaken. Focus events are
    // not queued because the bar needs their answer at once. During exit nothing is queued, so the
    // record is taken and freed below.
    if (m_pulldownHeld && event != PP_CMD_FOCUS && !m_exitFlag) {
        m_heldPulldown.emplace_back(event, record);
        return 0;
    }
    std::unique_ptr<CMenuData> data =
        event == PP_CMD_FOCUS ? nullptr : TakePosted<CMenuData>(WM_PP_PULLDOWN, record);
    if (m_exitFlag) return 0;
    if (event == PP_CMD_FOCUS) {
        if (SetFocusArea(AREA_PULLDOWN) == 0) EnterArea(m_focus.GetCurrentArea(), 1, 0);
        // The bar acts on the click only when it holds the focus now (a skipped bar never does).
        return m_focus.GetCurrentArea() == AREA_PULLDOWN ? 0 : 1;
    }
    if (event != PP_CMD_ITEM_EXECUTED && event != PP_CMD_SUBMENU_CLOSED && event != PP_CMD_TOP_ITEM_EXECUTED)
        return 0;
    if (!data) return 0;
    // All three numbers are cut to their low 16 bits, the width the requests take, and copied out
    // before the record is released.
    uint16_t top = static_cast<uint16_t>(data->m_item & 0xFFFF);
    uint16_t sub = static_cast<uint16_t>(data->m_subItem & 0xFFFF);
    uint16_t flag = static_cast<uint16_t>(data->m_data & 0xFFFF);
    data.reset();
    // Any state flag at all makes the bar's choices void; they are dropped, not queued.
    if (StateFlags() != 0) return 0;
    if (m_pulldownAnswer == 0 && event == PP_CMD_TOP_ITEM_EXECUTED) {
        RequestPulldownTopItem(top, 0);
    } else if (m_pulldownAnswer == 0 && event == PP_CMD_ITEM_EXECUTED) {
        RequestPulldownSubItem(sub, 0);
        // From here on a choice is waiting for its answer. DecodePulldown clears this when the
        // controller's next menu record arrives. A top item, by contrast, leaves it at 0, so a
        // sub-item can follow at once.
        m_pulldownAnswer = 1;
    } else if (event == PP_CMD_SUBMENU_CLOSED) {
        // Reported even while an answer is outstanding, because this branch does not look at
        // m_pulldownAnswer; a data value other than 1 sends nothing.
        if (flag == 1) RequestPulldownSubItem(sub, 1);
    } else if (m_pulldownAnswer != 0) {
        // A second choice before the controller answered the first: dropped, with the one behind it.
        MSG pending;
        // Taking the message off the queue does not free its record, so that has to be dropped
        // separately or it would stay pending.
        if (::PeekMessageW(&pending, m_hWnd, WM_PP_PULLDOWN, WM_PP_PULLDOWN, PM_REMOVE))
            DropPosted<CMenuData>(pending.lParam);
        // The bar's next records wait for the hold's end, then come in their order with the answer
        // state cleared; the screen keeps answering meanwhile.
        m_pulldownHeld = true;
        SetTimer(kPulldownHoldTimer, kPulldownHoldMs);
    }
    return 0;
}

LRESULT CLayoutMng::OnStatusAreaEvent(WPARAM event) {
    if (m_exitFlag) return 0;
    if (event == PP_CMD_FOCUS) SetFocusArea(AREA_STATUS);
    return 0;
}

// The message line opens its list when the answer is 0: the click that gives it the focus answers -1, so
// that only a second click on the focused line opens the list.
LRESULT CLayoutMng::OnMessageAreaEvent(WPARAM event) {
    if (m_exitFlag) return -1;
    // Without active messages the click leaves the focus where it is.
    if (event == PP_CMD_FOCUS && HasActiveMessages()) SetFocusArea(AREA_MESSAGE);
    return -1;
}

// Buttons 1, 2 and 4 act when pressed. Button 3 also needs its release, since the panel is told of
// both ends of the press.
LRESULT CLayoutMng::OnLauncherEvent(WPARAM event, LPARAM button) {
    if (m_exitFlag) return 0;
    switch (event) {
    case WM_PP_BUTTON_CLICK:
        if (!m_launcher) return 0;
        switch (button) {
        case 1:
            ToggleMainMenu();
            break;
        case 2:
            ToggleSimpleMenu();
            break;
        case 3:
            IfPanelButton(WM_LBUTTONDOWN);
            break;
        case 4:
            if (!m_launcher2) break;
            // RunAutoStartProgram only posts the menu choice, so this state covers the handling of
            // the click and not the running time of the program.
            m_launcher2->SetItemState(4, 1);
            m_launcher2->Update();
            RunAutoStartProgram(2);
            m_launcher2->SetItemState(4, 0);
            m_launcher2->Update();
            break;
        default:
            break;
        }
        return 0;
    case WM_PP_BUTTON_UP:
        if (button != 3 || !m_launcher) return 0;
        // The focus is dealt with before the release is passed on. The call to IfPanelButton after
        // this if/else runs in every one of its cases.
        if (m_focus.GetCurrentArea() != AREA_GENERAL)
            RequestCode25(255);
        else if (m_generalArea && m_generalArea.instructions->IsInstMenuActive())
            m_generalArea.focus->SetAreaFocus(1);
        IfPanelButton(WM_LBUTTONUP);
        return 0;
    case WM_PP_BUTTON_KEY:
    case WM_PP_BUTTON_KEYUP:
        return 0;
    default:
        return -1;
    }
}

// A press only sends the request; the release sends its counterpart, settles the focus starting
// from the general area and has the window redrawn.
void CLayoutMng::IfPanelButton(UINT message) {
    if (!m_ifPanel) return;
    if (message == WM_LBUTTONDOWN) {
        RequestCode20(true);
        return;
    }
    RequestCode20(false);
    ResolveFocusArea(AREA_GENERAL);
    Invalidate();
}

LRESULT CLayoutMng::OnSimpleMenuEvent(WPARAM event, LPARAM record) {
    std::unique_ptr<CSimpleMenuData> data =
        event == PP_CMD_FOCUS ? nullptr : TakePosted<CSimpleMenuData>(WM_PP_SIMPLE_MENU, record);
    if (m_exitFlag) return 0;
    // Without the launcher, or with the reduced menu, only the focus event is still handled; the
    // record was taken above and is freed on return.
    if ((!m_launcherEnabled || IsReducedMenu()) && event != PP_CMD_FOCUS) return 0;
    if (!m_simpleMenu) return 0;
    int answer = -1;
    switch (event) {
    case PP_CMD_FOCUS:
        SetFocusArea(AREA_SIMPLE_MENU);
        return 0;
    case PP_CMD_SIMPLE_REGISTER:
        data.reset();
        // Registering and editing pass 255 in the place where a chosen item passes its own number.
        answer = RequestSimpleMenu(0, 255);
        break;
    case PP_CMD_SIMPLE_EDIT:
        data.reset();
        answer = RequestSimpleMenu(2, 255);
        break;
    case PP_CMD_SIMPLE_ITEM: {
        if (!data) return 0;
        uint16_t item = static_cast<uint16_t>(data->m_subItem & 0xFFFF);
        data.reset();
        answer = RequestSimpleMenu(1, item);
        break;
    }
    default:
        return 0;
    }
    // The controller's answer 0 closes the menu.
    if (answer == 0) ShowSimpleMenu(0);
    return 0;
}

LRESULT CLayoutMng::OnRaiseMain(WPARAM event) {
    if (event == PP_CMD_FOCUS && m_owner) {
        HWND owner = m_owner->GetOwnerWindow();
        // Raising alone would not show a hidden window; the SetWindowPos call after it does, and
        // leaves position and size as they are.
        BringToFront(owner);
        ::SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    return 0;
}

// Only the button numbers 2109 and 2110 count. The alert is removed and the window painted before
// 2109 restores the default layout, so the alert is not on the screen while the menus are rebuilt.
LRESULT CLayoutMng::OnAlertClosed(LPARAM button) {
    if (button != 2109 && button != 2110) return 0;
    DestroyAlertDialog();
    UpdateWindow();
    if (button == 2109) RestoreDefaultLayout();
    if (m_owner) m_owner->SetStateFlag(kStateInput, false);
    // Tested after kStateInput has been cleared, since that bit would otherwise block the change
    // of the button mode.
    if (m_generalArea && !(StateFlags() & (kStateProtectKey | kStateBusy | kStateInput)))
        m_generalArea.touch->SetButtonMode(1);
    ResolveFocusArea(m_focus.GetCurrentArea());
    return 0;
}

// The dialog goes first because it uses the font. Dropping the font as well lets the next
// ShowAlertDialog create one in its own size and in the language's current face.
void CLayoutMng::DestroyAlertDialog() {
    m_alert.reset();
    m_alertFont.reset();
}

LRESULT CLayoutMng::OnErrorDialog(WPARAM wParam) {
    if (wParam != 1) return -1;
    // About 70 ms of Escape on the key link: the controller's acknowledgement of the error.
    m_link.keys.PulseEscapeOverride(70);
    return 0;
}

LRESULT CLayoutMng::OnLockedInput(WPARAM) {
    if (MessageLock() && m_errorDlg && m_errorDlg->IsWindow()) {
        m_errorDlg->FocusOkButton();
        return 0;
    }
    return -1;
}

LRESULT CLayoutMng::OnReopenError() {
    // This arrives as a posted message after a dialog has ended with result 100; another dialog
    // that is open by then keeps the error dialog from opening over it.
    if (!GetModalDialog(nullptr)) OpenErrorDialog(nullptr);
    return 0;
}

// Modal dialogs of the operator are registered while they run, so that a controller error can end them.

void CLayoutMng::SetModalDialog(CDialog* dialog) {
    // The pointer is not owned. The dialog is often a local of the caller, so ClearModalDialog has
    // to run before that object goes out of scope.
    m_modalDialog = dialog;
    if (m_owner) m_owner->SetInputActive(1);
}

void CLayoutMng::ClearModalDialog(INT_PTR result) {
    m_modalDialog = nullptr;
    if (m_owner) m_owner->SetInputActive(0);
    if (m_generalArea) m_generalArea.touch->SetButtonMode(1);
    // Posted and not called directly, so that RunInDialogFrame can first give the focus back.
    if (result == 100) PostMessage(WM_PP_REOPEN_ERROR);
}

int CLayoutMng::GetModalDialog(CDialog** dialog) {
    // The pointer is registered before the dialog has a window and stays for a moment after the
    // window is gone, so the window is tested as well.
    if (!m_modalDialog || !m_modalDialog->IsWindow()) return 0;
    if (dialog) *dialog = m_modalDialog;
    return 1;
}

INT_PTR CLayoutMng::RunModalDialog(CDialog& dialog, bool closesSimpleMenu) {
    return RunInDialogFrame(dialog, closesSimpleMenu, [&dialog] { return dialog.DoModal(); });
}

// Surrounds a modal dialog with the steps it needs: leave the focus area, register the dialog, run
// it, unregister it, give the focus back. The call to run is passed in because some dialogs are
// run by the general area and not by their own DoModal.
INT_PTR CLayoutMng::RunInDialogFrame(CDialog& registered, bool closesSimpleMenu,
                                     const std::function<INT_PTR()>& run) {
    if (closesSimpleMenu && m_areas[AREA_SIMPLE_MENU].state != 0) {
        ShowSimpleMenu(0);
        // The area saved for the simple menu becomes current again, so that the frame remembers
        // that one and not the menu it has just closed.
        m_focus.SetCurrentArea(m_simpleSavedArea);
    }
    int former = m_focus.GetCurrentArea();
    LeaveArea(former, 1);
    m_focus.SetCurrentArea(AREA_NONE);
    SetModalDialog(&registered);
    INT_PTR result = run();
    ClearModalDialog(result);
    // AREA_NONE was set before the run, so any other value means that an area took the focus
    // meanwhile, and that one is kept. Otherwise the former area gets it back.
    int area = m_focus.GetCurrentArea() == AREA_NONE ? former : m_focus.GetCurrentArea();
    if (closesSimpleMenu) m_focus.AddEntryFlags(kEntryReturned);
    SetFocusArea(area);
    return result;
}

void CLayoutMng::ShowAlertDialog(int lines, int buttons, int text1, int text2, int text3, int text4,
                                 int button1, int button2, int points) {
    // One alert at a time: a second call while one exists is ignored, and its texts are not shown.
    if (m_alert) return;
    m_alert.reset(LayoutComponentFactory().CreateAlertDialog(*this));
    if (!m_alert) return;
    if (!m_alertFont) {
        CString face;
        CQvLanguage().GetFontName(face);
        m_alertFont = std::make_unique<CFont>();
        // CreatePointFont counts in tenths of a point: points 0 gives 13 * 10 = 130, which is 13
        // points.
        m_alertFont->CreatePointFont((points ? points : 13) * 10, face);
    }
    m_alert->SetDialogFont(*m_alertFont);
    const int texts[4] = {text1, text2, text3, text4};
    // Text lines are items 1 to 4 and the buttons items 10 and 11; a line count above 4 is cut to
    // 4.
    for (int i = 0; i < lines && i < 4; ++i) m_alert->SetItemText(i + 1, texts[i]);
    m_alert->SetItemText(10, button1);
    if (buttons >= 2)
        m_alert->SetItemText(11, button2);
    else
        m_alert->CenterButton1();
    // The dialog lives on in m_alert after this returns, until OnAlertClosed destroys it.
    m_alert->Show();
}

// Returns 1 when an input was cancelled and 0 when there was none or it is of a type that is not
// cancelled here. The panel's own value input is tried first, except during types 4 and 10.
int CLayoutMng::CancelInputForMenu() {
    if (!m_generalArea) return 0;
    int type = m_generalArea.input->GetActiveInputType();
    if (type != 4 && type != 10 && CancelIfPanelInput()) return 1;
    switch (type) {
    case 0:
        if (!(m_layoutFlags & kLayoutFlag1)) return 0;
        // Sent and not posted, so the request has been handled before the input state is cleared.
        SendMessage(WM_PP_INPUT_CANCEL);
        if (m_owner) m_owner->SetStateFlag(kStateInput, false);
        return 1;
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11: {
        // The controller is told that the input was cancelled.
        InputResult cancelled = {};
        // The original type makes OnInputResult choose the same request as for a real entry. Type
        // 5, for example, becomes RequestInputNumber with an empty text and end code 1.
        cancelled.inputType = type;
        cancelled.endCode = 1;
        PostedItems<InputResult>::Loan loan(cancelled);
        // The loan is a local that outlasts this synchronous send, so the receiver finds the
        // record under the token.
        SendMessage(WM_PP_INPUT_RESULT, loan.Token());
        if (m_owner) m_owner->SetStateFlag(kStateInput, false);
        return 1;
    }
    default:
        return 0;
    }
}

// Returns 1 only when an open value input was cancelled. Otherwise a pressed panel button is
// merely released and 0 lets CancelInputForMenu go on to the general area's input.
int CLayoutMng::CancelIfPanelInput() {
    if (!IsIfPanelVisible()) return 0;
    if (m_ifPanel->IsValueInputOpen()) {
        InputResult cancelled = {};
        // Only the end code is filled in. The record goes straight to the panel's window and so
        // does not pass through OnLayoutRequest.
        cancelled.endCode = 1;
        PostedItems<InputResult>::Loan loan(cancelled);
        ::SendMessageW(m_ifPanel->GetWindow(), WM_PP_INPUT_RESULT, loan.Token(), 0);
        if (m_owner) m_owner->SetStateFlag(kStateInput, false);
        return 1;
    }
    m_ifPanel->ReleaseIfPressed();
    return 0;
}

// Operations of the program functions that the routing reaches. The text display is made by the component
// factory; without it these do nothing.

void CLayoutMng::CloseTextDisplay() {
    // Does nothing when no display is open, which spares a needless repaint.
    if (!m_textDisplay) return;
    m_textDisplay.reset();
    Invalidate();
    UpdateWindow();
}

void CLayoutMng::CancelOpenDialog() {
    // The operator's dialog ends itself on the message, with its own result for it.
    CDialog* modal = nullptr;
    // Posted, so that the dialog ends within its own message loop and its DoModal returns in the
    // normal way.
    if (GetModalDialog(&modal)) modal->PostMessage(WM_PP_CLOSE_DIALOG, 2, 0);
    CancelAppErrDialog();
}

// Both values come with the start-up record (W2 and B3); only a controller whose record is older than
// them is asked.
void CLayoutMng::ReadLinkOption() {
    uint32_t value = 0;
    // The level is tested first, so a newer record causes no read at all. A failed read keeps the
    // value from the start-up record, and that value is handed to the link in either case.
    if (m_params.level <= 22 && ReadParams141(kParamLinkOption, 1, &value) == 0)
        m_params.w2 = static_cast<uint16_t>(value);
    m_link.control.SetLinkOption(m_params.w2);
}

void CLayoutMng::ReadMovePermission() {
    uint32_t value = 0;
    // The same scheme as in ReadLinkOption, with a higher limit: a record of level 24 holds W2 but
    // not yet B3, so only this value is asked for.
    if (m_params.level <= 25 && ReadParams147(kParamMovePermission, 1, &value) == 0)
        m_params.b3 = static_cast<uint8_t>(value);
    if (m_owner) m_owner->SetMovePermission(m_params.b3);
}

namespace {

// The capacity is 16 for the bar's captions and 24 for sub-items. The wide buffer is zeroed and
// one character longer, so the text stays terminated even when the conversion fills the whole
// capacity.
CString PulldownText(const std::string& bytes, int capacity) {
    std::vector<char> text(bytes.begin(), bytes.end());
    text.push_back('\0');
    std::vector<wchar_t> wide(static_cast<size_t>(capacity) + 1, L'\0');
    ControllerTextToWide(text.data(), capacity, CQvLanguage().GetLanguageId(), wide.data(), 0, nullptr);
    return CString(wide.data());
}

} // namespace

// Handles both kinds of menu record: with topCaptions set the bar is filled anew, otherwise one
// button's sub-menu. Either kind counts as the controller's answer, so the wait is ended first,
// even when there is no bar.
void CLayoutMng::DecodePulldown(const uint8_t* record, int topCaptions) {
    m_pulldownAnswer = 0;
    if (!m_pulldown) return;
    RecordView view(record);
    if (topCaptions) {
        PulldownCaptions captions = ReadPulldownCaptions(view);
        m_pulldown->Reset();
        if (m_focus.GetCurrentArea() == AREA_PULLDOWN) {
            // The bar is about to be refilled, so it must not keep the focus; m_firstFocus is set
            // along with the change to no area.
            LeaveArea(AREA_PULLDOWN, 0);
            m_focus.SetCurrentArea(AREA_NONE);
            m_firstFocus = 1;
        }
        m_focus.SetPulldownSkip(0);
        for (size_t i = 0; i < captions.captions.size(); ++i) {
            const std::string& caption = captions.captions[i];
            // An empty or single-blank first caption marks the bar as skipped, so it does not take
            // the focus. The mark is cleared before the loop, so an earlier bar's mark does not
            // last.
            if (i == 0 && (caption.empty() || caption == " ")) m_focus.SetPulldownSkip(1);
            m_pulldown->SetTopItem(static_cast<int>(i + 1), PulldownText(caption, 16));
        }
        m_pulldown->Refresh();
        // During start-up the bar is filled but not yet shown.
        if (!(m_owner && m_owner->IsStartingUp())) m_pulldown->Show(1);
        return;
    }
    PulldownItems items = ReadPulldownItems(view);
    // The index is the controller's: one that names no bar button has no sub-menu to fill.
    if (items.topIndex < 1 || items.topIndex > m_pulldown->GetProperty(PULLDOWN_PROP_ITEM_COUNT)) return;
    m_pulldown->ResetSubItems();
    for (size_t k = 0; k < items.items.size(); ++k)
        m_pulldown->SetSubItem(items.topIndex, static_cast<int>(k + 1), kNoMenuIcon,
                               PulldownText(items.items[k], 24));
    m_pulldown->LayoutSubMenus();
    // Opened only while the bar still has the focus; if the operator has moved on meanwhile, the
    // items are filled in and the sub-menu stays closed.
    if (m_focus.GetCurrentArea() == AREA_PULLDOWN) m_pulldown->OpenSubMenu(items.topIndex);
}
