// The layout window: controller commands (WM_LINK_COMMAND) and link events (WM_LINK_EVENT).
#include "VpxMain/layout/CLayoutMng.h"

#include "VpxMain/base/CQvPpMessageBox.h"
#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/base/portable/ScreenRoutes.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/pane/portable/WinAreaRecords.h"
#include "VpxMain/input/CRegWord.h"
#include "VpxMain/layout/portable/BuiltInPrograms.h"
#include "VpxMain/layout/portable/LayoutMessages.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/link/portable/LinkMailbox.h"
#include "VpxMain/messagearea/CWaitDlg.h"
#include "VpxMain/res/LayoutResource.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "classlib/CDialog.h"
#include "shared/Foreground.h"
#include "shared/VpxMainCommandLine.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/PanelProperties.h"
#include "ui/simplemenu/SimpleMenuTexts.h"

#include <cwchar>
#include <string>

namespace {

bool IsLiveWindow(HWND window) { return window && ::IsWindow(window); }

constexpr RECT kLauncherRect = {0, 438, 240, 480};
constexpr RECT kIfPanelRect = {0, 43, 640, 438};

// Reads one parameter; the value only when the controller answered with status 0.
bool ReadOne(int (*read)(uint32_t, uint32_t, uint32_t*), uint32_t number, uint32_t& value) {
    uint32_t got = 0;
    if (read(number, 1, &got) != 0) return false;
    value = got;
    return true;
}

// A text field of the controller's error record as wide text.
std::wstring ErrorText(const RecordView& r, size_t offset, size_t width, int language) {
    char text[257] = {};
    r.Text(offset, width < 256 ? width : 256, text);
    wchar_t wide[257] = {};
    if (!ControllerTextToWide(text, 256, language, wide, 0, nullptr)) return {};
    return wide;
}

} // namespace

// WM_LINK_COMMAND: the record of the slot the link queued under the token, handled under the code its own
// header holds; the slot is freed on every path, also when the command is ignored. A token the link did
// not queue (another program posted the message) names no record: the message is traced and changes
// nothing, so each record is handled once, by its own message, in the order the link posted them.
LRESULT CLayoutMng::OnControllerCommand(WPARAM posted, LPARAM token) {
    const std::unique_ptr<PostedLinkCommand> command = TakePostedLinkCommand(token);
    if (!command) {
        TraceForged(WM_LINK_COMMAND, posted, token);
        return 0;
    }
    const int slot = command->slot;
    const uint8_t* record = m_link.inbox.GetLinkMailbox(slot);
    const uint16_t code = RecordView(record).U16(2);
    TraceCommand(code, slot, record);
    if (record && !m_exitFlag) RouteCommand(code, record);
    m_link.inbox.FreeLinkMailbox(slot);
    if (code != QV_PULLDOWN_END_DATA_CODE && m_pulldownAnswer == 2) m_pulldownAnswer = 0;
    TraceHandled(code, slot);
    return 0;
}

void CLayoutMng::RouteCommand(uint16_t code, const uint8_t* record) {
    switch (ScreenRouteOf(code)) {
    case ScreenRoute::NotScreen:
    case ScreenRoute::Unhandled:
        break;
    case ScreenRoute::GeneralArea:
        OnGeneralAreaCommand(code, record);
        break;
    case ScreenRoute::PendantStyle:
        OnPendantStyle(record);
        break;
    case ScreenRoute::UserMenu:
        OnUserMenu(code, record);
        break;
    case ScreenRoute::View3D:
        if (m_owner) m_owner->Send3DData(code, record);
        break;
    case ScreenRoute::MainMenu:
        OnMainMenuCommand(code, record);
        break;
    case ScreenRoute::ProgramRun:
        OnProgramRun(record);
        break;
    case ScreenRoute::FileRead:
        if (m_generalArea) m_generalArea.records->PassInputData(record);
        break;
    case ScreenRoute::StateMessage:
        if (m_generalArea) m_generalArea.records->ShowStateMessage(record);
        break;
    case ScreenRoute::RegisteredWords:
        // Kept even while no keyboard is open, so that the first one shows it.
        CRegWord::SetWordList(record);
        break;
    case ScreenRoute::TextDisplay:
        OnTextCommand(code, record);
        break;
    case ScreenRoute::InputStart:
        OnInputStart(code, record);
        break;
    case ScreenRoute::InputEnd:
        OnInputEnd(code, record);
        break;
    case ScreenRoute::Pulldown:
        OnPulldownCommand(code, record);
        break;
    case ScreenRoute::Status:
        DecodeStatusData(record);
        break;
    case ScreenRoute::InstructionRequest:
    case ScreenRoute::InstructionEnd:
        OnInstructionRequest(code, record);
        break;
    case ScreenRoute::ErrorDialog:
        OnErrorDialogCommand(code, record);
        break;
    case ScreenRoute::MessageInfo:
        if (RecordView(record).U8(12) == 1 && m_generalArea) m_generalArea.touch->CancelTouchInput();
        DecodeMessageInfo(record);
        break;
    case ScreenRoute::ButtonInfo:
        if (!m_generalArea) break;
        m_generalArea.records->SetButtonInfo(record);
        if (StateFlags() & (kStateProtectKey | kStateBusy | kStateInput))
            m_generalArea.touch->SetButtonMode(0);
        break;
    case ScreenRoute::IfPanel:
        OnIfPanelCommand(code, record);
        break;
    case ScreenRoute::LadderMonitor:
        if (m_generalArea) m_generalArea.records->SendLadderMonitorData(record);
        break;
    case ScreenRoute::Protect:
        CommandMultiWndControll(code, record);
        break;
    }
}

void CLayoutMng::OnGeneralAreaCommand(uint16_t code, const uint8_t* record) {
    if (!m_generalArea) return;
    RecordView r(record);
    switch (code) {
    case VPX_WINAREA_DRAW_CODE:
        if (m_ifPanel) {
            if (r.U8(11) == 0x40)
                ShowIfPanel(SW_SHOWNORMAL, r.U8(8));
            else if (IsIfPanelVisible() && m_ifPanel->GetOwnerNo() == r.U8(8))
                ShowIfPanel(SW_HIDE, r.U8(8));
        }
        // The area starts the program the record names; a program of its own window is started beside
        // the pendant, not in a slot.
        if (m_generalArea.records->StartAreaProgram(record) == 4) StartExternalApplication(0);
        return;
    case VPX_WINAREA_UPDATE_CODE:
        if (IsIfPanelVisible()) {
            WinAreaUpdate update = DecodeWinAreaUpdate(r.Raw(), r.DataEnd());
            int panelWindow = m_ifPanel->GetOwnerNo();
            for (const WinAreaUpdateEntry& entry : update.entries) {
                if (!m_ifPanel) break;
                if (entry.slot == panelWindow) {
                    if (entry.slot < 8 && ((update.hiddenMask >> entry.slot) & 1)) {
                        ShowIfPanel(SW_HIDE, panelWindow);
                    } else {
                        m_ifPanel->DrawTitle();
                        m_ifPanel->Redraw(1);
                        RequestAreaUpdateDone(0);
                    }
                } else if (entry.activate == 1) {
                    ShowIfPanel(SW_HIDE, panelWindow);
                }
            }
        }
        break;
    case VPX_STARTUP_PRM_CODE:
        ApplyStartupParamRecord(m_params, r);
        break;
    case VPX_WINAREA_ACTIVE_CODE: {
        // The message lock holds the operator on the message area: no slot may take the screen.
        if (MessageLock()) return;
        int activated = m_generalArea.records->SetActiveArea(record); // the area's one handling of the record
        int current = m_focus.GetCurrentArea();
        if (current == AREA_GENERAL && activated == 0) {
            int next = NextFocusableArea(AREA_GENERAL);
            m_focus.SetCurrentArea(next);
            EnterArea(next, 1, 0);
        } else if (current != AREA_GENERAL && activated != 0) {
            if (LeaveArea(current, 0) == 0) {
                m_focus.SetCurrentArea(AREA_GENERAL);
                m_focus.AfterEntry(AREA_GENERAL);
            }
        }
        return;
    }
    case VPX_UPDATE_PRM_CODE:
        // The area's data store decodes the record; the layout window takes its panel's fields from it.
        m_generalArea.records->GeneralAreaCommand(code, record);
        ApplyUpdateParams(m_params, CMultiDataMng().GetUpdateParams());
        return;
    default:
        break;
    }
    if (m_generalArea) m_generalArea.records->GeneralAreaCommand(code, record);
}

void CLayoutMng::OnPendantStyle(const uint8_t* record) {
    PendantStyle style = DecodePendantStyle(RecordView(record));
    if (m_generalArea) {
        m_generalArea.screen->SetLayoutPattern(style.pattern);
        m_link.status.SetAreaLayoutStatus(static_cast<uint8_t>(style.pattern & 0xFF));
        for (int slot = 0; slot < 5; ++slot) {
            uint32_t font = style.fonts[slot];
            m_generalArea.fonts->SetSlotFont(slot, SizeClassFromStatusCode(static_cast<uint8_t>(font & 0x7F)),
                                             (font & 0x80) ? 1 : 0);
        }
    }
    const uint32_t sizes[3] = {style.mainMenuSize, style.pulldownSize, style.instListSize};
    for (int target = 0; target < 3; ++target) {
        m_buttonBold[target] = (sizes[target] & 0x80) ? 1 : 0;
        m_buttonSize[target] = ButtonSizeFromStyleCode(sizes[target], m_buttonSize[target]);
    }
    ApplyButtonSettings();
    if (m_pulldown) m_pulldown->ApplyButtonSize();
    if (m_statusArea) m_statusArea->RecalcLayout();
    if (m_generalArea && !IsIfPanelVisible()) {
        if (style.mainMenuShown && !m_mainMenuWanted) {
            m_mainMenuWanted = 1;
            ShowMainMenu(1);
            m_generalArea.screen->UpdateLayout();
        } else if (!style.mainMenuShown && m_mainMenuWanted) {
            m_mainMenuWanted = 0;
            ShowMainMenu(0);
            m_generalArea.screen->UpdateLayout();
        }
    }
}

void CLayoutMng::OnUserMenu(uint16_t code, const uint8_t* record) {
    if (!m_simpleMenu) return;
    RecordView r(record);
    CQvLanguage language;
    CString userDefinition = language.GetLanguageText(IDS_USER_DEFINITION);
    switch (code) {
    case USER_MENU_INFORMATION_CODE: {
        UserMenuInfo info = DecodeUserMenuInfo(r);
        for (UserMenuItem& item : info.items) {
            CString caption = userDefinition;
            if (item.tab != 1) {
                CString number;
                number.Format(L"-%d", item.tab);
                caption += number;
            }
            m_simpleMenu->AddTab(item.tab, 1002, caption, info.menuValue);
            wchar_t text[25] = {};
            ControllerTextToWide(item.text, 24, language.GetLanguageId(), text, 0, nullptr);
            m_simpleMenu->AddItem(item.tab, item.item, text, 0, 0, info.menuValue);
        }
        break;
    }
    case USER_MENU_INDICATION_CODE: {
        UserMenuIndication indication = DecodeUserMenuIndication(r);
        if (!m_simpleMenu->HasTabs())
            m_simpleMenu->AddTab(1, 1002, userDefinition, indication.captionSelector);
        m_simpleMenu->SetAltCaption(indication.captionSelector);
        for (size_t tab = 0; tab < indication.tabBits.size(); ++tab) {
            m_simpleMenu->ClearTab(static_cast<int>(tab) + 1);
            for (int bit = 0; bit < 8; ++bit)
                if ((indication.tabBits[tab] >> bit) & 1)
                    m_simpleMenu->ShowItem(static_cast<int>(tab) + 1, static_cast<int>(8 * tab) + bit);
        }
        break;
    }
    default: // USER_MENU_OPERATION_CODE, the only other code of this route
        if (r.U8(8) == 1) {
            m_simpleMenu->Layout();
            m_simpleMenu->SetLock(1);
        } else {
            m_simpleMenu->SetLock(0);
        }
        break;
    }
}

void CLayoutMng::OnMainMenuCommand(uint16_t code, const uint8_t* record) {
    bool startingUp = m_owner && m_owner->IsStartingUp();
    switch (code) {
    case QV_TOP_MENU_INFO_COMMAND_CODE:
        if (startingUp && m_firstTopMenu) {
            m_firstTopMenu = 0;
            CreateIfPanel();
            RequestUserLevel(&m_userLevel);
            ApplyMenuStyle(record);
            if (m_pulldown) m_pulldown->Show(1);
            if (m_statusArea) {
                m_statusArea->ShowArea(1);
                m_statusArea->RefreshIcons();
            }
            if (m_messageArea) m_messageArea->UpdateMessages();
            ShowLauncherMenu();
            ReadMovePermission();
        }
        DecodeTopMenuInfo(record);
        break;
    case QV_TOP_MENU_DISP_COMMAND_CODE: {
        int32_t width = m_mainMenu ? m_mainMenu->GetProperty(MAINMENU_PROP_WIDTH) : 0;
        DecodeTopMenuDisplay(record);
        if (startingUp) {
            LayoutGeneralAreaFixed();
            if (m_generalArea) m_generalArea.store->CreateKindBuffers();
            if (m_owner) m_owner->SendParentOwnHandle();
        } else if (m_mainMenu && m_mainMenu->GetProperty(MAINMENU_PROP_WIDTH) != width) {
            LayoutGeneralAreaFixed();
        }
        if (m_firstFocus) {
            ResolveFocusArea(AREA_MAIN_MENU);
            m_firstFocus = 0;
        }
        break;
    }
    case QV_SUB_MENU_INFO_COMMAND_CODE:
        DecodeSubMenuInfo(record);
        break;
    case QV_SUB_MENU_DISP_COMMAND_CODE:
        DecodeSubMenuDisplay(record);
        break;
    default: // QV_MAIN_MENU_LOCK_COMMAND_CODE, the only other code of this route
        if (LockMainMenu(record) != 0) break;
        if (startingUp) OnStartupUnlock();
        if (m_owner && m_owner->IsReadyPending()) {
            RequestPendantReady(1);
            m_owner->SetReadyPending(0);
        }
        break;
    }
}

// The first unlock of the main menu ends the start-up: the parameters the controller's record level does
// not carry are read from the controller, and the program marked for it starts.
void CLayoutMng::OnStartupUnlock() {
    UpdateAllAreas();
    if (m_owner) m_owner->EndStartUp();
    Invalidate();
    m_link.control.SetStartupEchoCheck(0);
    uint32_t value = 0;
    if (m_params.level <= 13 && ReadOne(ReadParams139, 755, value))
        m_params.p[13] = static_cast<uint8_t>(value);
    m_link.control.SetLinkOption2(m_params.p[13]);
    if (m_params.level <= 20 && ReadOne(ReadParams141, 1057, value))
        m_params.w1 = static_cast<uint16_t>(value);
    m_link.control.SetLinkRequest(0);
    ReadLinkOption();
    RunAutoStartStep();
    if (m_params.level <= 16 && ReadOne(ReadParams139, 1910, value))
        m_params.p[16] = static_cast<uint8_t>(value);
}

void CLayoutMng::RunAutoStartStep() {
    if (!m_autoStartPending) return;
    m_autoStartPending = 0;
    if (IsReducedMenu() || IsIfPanelAvailable(1) == 1) return;
    if (TestStartupFlag(2) || TestStartupMode(8)) RunAutoStartProgram(1);
}

int CLayoutMng::IsIfPanelAvailable(int mode) {
    uint32_t value = 0;
    if (m_params.level == 0 && ReadOne(ReadParams147, 120, value))
        m_params.p[0] = static_cast<uint8_t>(value);
    int available = m_params.p[0] != 0 ? 1 : 0;
    if (mode == 1 && available == 1) {
        if (m_params.level <= 9 && ReadOne(ReadParams139, 530, value))
            m_params.p[9] = static_cast<uint8_t>(value);
        available = m_params.p[9] != 0 ? 1 : 0;
    }
    return available;
}

void CLayoutMng::CreateIfPanel() {
    if (IsIfPanelAvailable(0) != 1) return;
    if (m_launcher) {
        m_launcher->SetItemVisible(3, 1);
        m_launcher->SetFont(8, nullptr, 0);
        m_launcher->Layout(kLauncherRect);
    }
    m_ifPanel.reset(LayoutComponentFactory().CreateIfPanel(*this, kIfPanelRect));
    if (m_ifPanel) {
        CString face;
        CQvLanguage().GetFontName(face);
        m_ifPanel->SetFontName(face);
    }
}

void CLayoutMng::SetLauncherButtonState(int button, int on) {
    if (m_launcher) m_launcher->SetItemBlink(button, on);
}

void CLayoutMng::SetGeneralAreaActive(int value) {
    if (m_generalArea) m_generalArea.touch->SetButtonMode(value);
}

void CLayoutMng::ShowLauncherMenu() {
    uint32_t value = 0;
    if (m_params.level <= 2 && ReadOne(ReadParams147, 139, value))
        m_params.p[2] = static_cast<uint8_t>(value);
    if (m_params.p[2] == 1) m_launcherEnabled = 1;
    if (!m_launcher) return;
    if (!m_launcherEnabled || IsReducedMenu()) m_launcher->EnableItem(2, 0);
    m_launcher->Show();
}

void CLayoutMng::OnPulldownCommand(uint16_t code, const uint8_t* record) {
    switch (code) {
    case QV_OMENU_DATA_CODE:
        DecodePulldown(record, 1);
        if (m_firstFocus && !(m_owner && m_owner->IsStartingUp())) {
            ResolveFocusArea(AREA_PULLDOWN);
            m_firstFocus = 0;
        }
        break;
    case QV_PULLDOWN_DATA_CODE:
        DecodePulldown(record, 0);
        break;
    default: // QV_PULLDOWN_END_DATA_CODE, the only other code of this route
        if (m_pulldown) m_pulldown->Reset();
        if (m_pulldownAnswer == 1) {
            m_pulldownAnswer = 2;
            SetTimer(kPulldownTimer, 300);
        }
        break;
    }
}

void CLayoutMng::OnProgramRun(const uint8_t* record) {
    RecordView r(record);
    if (r.U8(9) != 1) return;
    uint8_t program = r.U8(8);
    switch (RunCommandAction(program)) {
    case BuiltInAction::Start:
        RunProgramCommand(program);
        break;
    case BuiltInAction::ManualViewer:
        OpenManualViewer();
        break;
    default:
        break;
    }
}

void CLayoutMng::OnTextCommand(uint16_t code, const uint8_t* record) {
    if (code == QV_TEXT_MODE_COMMAND_CODE && !m_textDisplay)
        m_textDisplay.reset(LayoutComponentFactory().CreateTextDisplay(*this));
    if (!m_textDisplay) return;
    m_textDisplay->OnTextCommand(code, record);
    if (code == QV_TEXT_MODE_END_COMMAND_CODE) CloseTextDisplay();
}

void CLayoutMng::OnInputStart(uint16_t code, const uint8_t* record) {
    if (!m_generalArea || !m_owner) return;
    if (code == QV_CHAR_CTRL_DATA_CODE) {
        if (RecordView(record).U8(22) == 2 && IsIfPanelVisible())
            ShowIfPanel(SW_HIDE, m_ifPanel->GetOwnerNo());
        m_generalArea.input->SetInputRequest(1, record, code);
        m_owner->SetStateFlag(kStateInput, true);
        SelectKeyMode(2);
        DeactivateExternalApplication();
        if (m_generalArea) m_generalArea.input->StartInput();
        // The controller expects the text key mode on the key link before the next record is handled: the
        // user-interface thread waits for the link's next key packet (the bound covers a stopped link).
        m_link.control.WaitForNextKeyPacket(200);
        return;
    }
    if (code == QV_CDIALOG_DATA_CODE) {
        CancelIfPanelInput();
        CancelOpenDialog();
    }
    m_owner->SetStateFlag(kStateInput, true);
    SelectKeyMode(2);
    m_generalArea.input->SetInputRequest(InputTypeOfCode(code), record, code);
    DeactivateExternalApplication();
    if (m_generalArea) m_generalArea.input->StartInput();
    ResolveFocusArea(AREA_GENERAL);
}

void CLayoutMng::OnInputEnd(uint16_t code, const uint8_t* record) {
    if (!m_generalArea || !m_owner) return;
    int active = m_generalArea.input->GetActiveInputType();
    if (code == QV_CHAR_END_DATA_CODE) { // only the text input it belongs to
        if (active != 1) return;
        m_generalArea.input->OnInputEnd(record, code);
        int done = m_generalArea.input->EndInput(0);
        UpdateWindow();
        if (done) {
            m_owner->SetStateFlag(kStateInput, false);
            SelectKeyMode(kKeyModePrevious);
            if (StateFlags() & (kStateProtectKey | kStateBusy)) m_generalArea.touch->SetButtonMode(0);
        }
        m_generalArea.input->ResetActiveInput();
        ResolveFocusArea(m_focus.GetCurrentArea());
        AfterInputEnd();
        return;
    }
    if (!InputEndMatches(InputTypeOfCode(code), active)) {
        if (StateFlags() & kStateInput) m_owner->SetStateFlag(kStateInput, false);
        if (m_focus.GetCurrentArea() == AREA_GENERAL) SelectKeyMode(kKeyModePrevious);
        return;
    }
    m_generalArea.input->OnInputEnd(record, code);
    int done = m_generalArea.input->EndInput(0);
    if (done) {
        m_owner->SetStateFlag(kStateInput, false);
        if (m_focus.GetCurrentArea() == AREA_GENERAL) SelectKeyMode(kKeyModePrevious);
        if (StateFlags() & (kStateProtectKey | kStateBusy)) m_generalArea.touch->SetButtonMode(0);
        if (m_generalArea.input->GetActiveOperationMode() != 2) m_generalArea.input->ResetActiveInput();
    }
    ResolveFocusArea(m_focus.GetCurrentArea());
    AfterInputEnd();
}

void CLayoutMng::AfterInputEnd() {
    if (!(m_extMng || m_manualMng) || !(StateFlags() & kStateExternalApp)) return;
    (m_manualMng ? m_manualMng : m_extMng)->Activate(1);
    if (m_owner)
        ::SetWindowPos(m_owner->GetOwnerWindow(), HWND_BOTTOM, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CLayoutMng::OnInstructionRequest(uint16_t code, const uint8_t* record) {
    if (!m_generalArea) return;
    if (ScreenRouteOf(code) == ScreenRoute::InstructionEnd) {
        m_generalArea.input->OnInputEnd(record, code);
        if (code == QV_INST_DIALOG_END_DATA_CODE) {
            if (m_owner) m_owner->SetStateFlag(kStateInput, false);
            SetLayoutFlag(kLayoutFlag1 | kLayoutFlag2, 0);
            SelectKeyMode(3);
        }
        return;
    }
    if (!IsLiveWindow(m_generalArea.slot->GetActiveContentWnd()) ||
        m_generalArea.slot->GetActiveContentKind() != 1)
        return;
    if ((code == QV_INST_DIALOG_DATA_CODE || code == QV_TAG_LIST_DATA_CODE) &&
        !(m_layoutFlags & kLayoutFlag1)) {
        SetLayoutFlag(kLayoutFlag1 | kLayoutFlag2, 1);
        SelectKeyMode(1);
    }
    m_generalArea.instructions->OnInstructionRequest(record, code);
}

void CLayoutMng::OnErrorDialogCommand(uint16_t code, const uint8_t* record) {
    IPendantApp* app = PendantApp();
    if (code == VPX_ERROR_DIALOG_DATA_CODE) {
        CDialog* modal = nullptr;
        if (GetModalDialog(&modal)) {
            // The operator's dialog gives way (ending with 100); the error dialog opens after it.
            SendErrorLine(record);
            if (m_errorDlg) m_errorDlg->SetErrorData(record);
            modal->PostMessage(WM_PP_ERROR_DIALOG, 2, 0);
        } else {
            if (m_generalArea) m_generalArea.touch->CancelTouchInput();
            OpenErrorDialog(record);
        }
        return;
    }
    // VPX_ERROR_DIALOG_END_DATA_CODE
    if (RecordView(record).U16(8) != 0) return;
    if (app) app->SetMessageLock(0);
    SetFocusArea(m_restoreArea);
    SelectKeyMode(kKeyModePrevious);
    m_link.keys.EnableEscapeOverride(0);
    if (app) app->SetErrorDialogShown(0);
    if (m_generalArea)
        m_generalArea.touch->SetButtonMode(
            (StateFlags() & (kStateProtectKey | kStateBusy | kStateInput)) ? 0 : 1);
    if (m_errorDlg) m_errorDlg->Close();
    if (m_ifPanel && IsLiveWindow(m_ifPanel->GetWindow())) ::UpdateWindow(m_ifPanel->GetWindow());
}

int CLayoutMng::OpenErrorDialog(const uint8_t* record) {
    IPendantApp* app = PendantApp();
    if (app) {
        app->SetErrorDialogShown(1);
        app->SetMessageLock(1);
    }
    CancelIfPanelInput();
    m_restoreArea = m_focus.GetCurrentArea();
    SelectKeyMode(7);
    SendErrorLine(record);
    if (m_errorDlg) {
        if (m_generalArea) {
            m_generalArea.touch->SetButtonMode(0);
            m_generalArea.touch->OnTouchUp(0, 0, 0);
        }
        return m_errorDlg->Open(record);
    }
    if (app) app->SetErrorDialogShown(0);
    SelectKeyMode(kKeyModePrevious);
    return 0;
}

void CLayoutMng::SendErrorLine(const uint8_t* record) {
    bool hosted = m_generalArea && m_generalArea.programs->HasHostedProgram() == 1;
    bool external = (m_extMng || m_manualMng) && (StateFlags() & kStateExternalApp);
    if (!hosted && !external) return;
    // One message-list entry: u16 kind 1, then up to 128 UTF-16 characters.
    uint8_t entry[258] = {1, 0};
    std::wstring line;
    if (record) {
        RecordView r(record);
        int language = CQvLanguage().GetLanguageId();
        line = ErrorText(r, 0x108, 16, language) + ErrorText(r, 0x118, 8, language) + L" : " +
               ErrorText(r, 0x008, 256, language) + ErrorText(r, 0x120, 96, language);
    } else {
        line = L"Unknown Error Message";
    }
    size_t chars = line.size() < 128 ? line.size() : 128;
    for (size_t i = 0; i < chars; ++i) {
        entry[2 + 2 * i] = static_cast<uint8_t>(line[i] & 0xFF);
        entry[3 + 2 * i] = static_cast<uint8_t>(line[i] >> 8);
    }
    if (hosted) m_generalArea.programs->SendMessagesToPrograms(1, entry);
    if (!external) return;
    if (m_extMng) {
        if (m_extMng->IsProgramVisible()) {
            m_extMng->SetEndPending(1);
            m_extMng->CloseKeyboardDlg();
        }
        m_extMng->SendMessages(1, entry);
    }
    if (m_manualMng) {
        m_manualMng->SetEndPending(1);
        m_manualMng->CloseKeyboardDlg();
        m_manualMng->SendMessages(1, entry);
    }
}

void CLayoutMng::OnIfPanelCommand(uint16_t code, const uint8_t* record) {
    if (!m_ifPanel) return;
    switch (code) {
    case QV_IFP_INFO_DATA_CODE:
        m_ifPanel->SetItemInfo(record);
        break;
    case QV_IFP_PAGE_DATA_CODE:
        m_ifPanel->SetPageData(record);
        break;
    case QV_IFP_GRP_NAME_DATA_CODE_EX:
        m_ifPanel->SetGroupNames(record);
        break;
    case QV_IFP_GRP_STATE_DATA_CODE_EX:
        m_ifPanel->SetGroupState(record);
        break;
    case QV_IFP_STATE_DATA_CODE:
        m_ifPanel->SetItemState(record);
        m_ifPanel->Redraw(0);
        break;
    case QV_IFP_VALUE_INPUT_DATA_CODE:
        if (m_owner) m_owner->SetStateFlag(kStateInput, true);
        SelectKeyMode(2);
        m_ifPanel->StartValueInput(record);
        break;
    default: // QV_IFP_VALUE_INPUT_END_DATA_CODE, the only other code of this route
        if (m_ifPanel->EndValueInput(record) == 0) break;
        if (m_owner && !(m_generalArea && m_generalArea.input->GetActiveInputType() != 0))
            m_owner->SetStateFlag(kStateInput, false);
        if (m_focus.GetCurrentArea() == AREA_GENERAL) SelectKeyMode(kKeyModePrevious);
        ResolveFocusArea(m_focus.GetCurrentArea());
        break;
    }
}

// The controller protects the touch screen or the keys.
void CLayoutMng::CommandMultiWndControll(uint16_t code, const uint8_t* record) {
    uint32_t value = RecordView(record).U32(8);
    auto setFlag = [this](uint32_t bits, bool on) {
        if (m_owner) m_owner->SetStateFlag(bits, on);
    };
    if (code == QV_PROTECT_TOUCH_DATA_CODE) {
        if (value == 1 || value == 2) {
            setFlag(kStateProtectTouch, true);
            if (m_generalArea) m_generalArea.touch->SetButtonMode(0);
            if (value == 2 && m_protectState == 0) {
                m_protectState = 1;
                ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            }
        } else {
            setFlag(kStateProtectTouch, false);
            if (m_generalArea) m_generalArea.touch->SetButtonMode(1);
            if (m_protectState) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
                m_protectState = 0;
            }
        }
    } else if (value == 1) { // QV_PROTECT_KEY_DATA_CODE
        setFlag(kStateKeyLock, false);
        setFlag(kStateProtectKey, true);
        if (m_generalArea) m_generalArea.touch->SetButtonMode(0);
        SelectKeyMode(8);
    } else if (value == 2) {
        setFlag(kStateProtectKey, false);
        setFlag(kStateKeyLock, true);
        if (m_generalArea) {
            m_generalArea.touch->SetButtonMode(1);
            SelectKeyMode(GetAreaKeyMode());
            m_generalArea.input->ResetActiveInput();
            ResolveFocusArea(AREA_GENERAL);
        }
    } else if (m_generalArea) {
        setFlag(kStateProtectKey | kStateKeyLock, false);
        m_generalArea.touch->SetButtonMode(1);
        SelectKeyMode(GetAreaKeyMode());
    }
}

int CLayoutMng::LockMainMenu(const uint8_t* record) {
    uint32_t value = RecordView(record).U32(8);
    if (m_mainMenu) {
        if (value == 0) {
            BuildDisplaySetupMenu();
            BuildManualMenu();
        }
        if (m_mainMenu->Lock(value)) {
            Invalidate();
            UpdateWindow();
        }
    }
    // The lock value decides also while the program has no main menu, so that the start-up still ends.
    return value != 0 ? 1 : 0;
}

// Link events.

// WM_LINK_EVENT: the event the link queued under the token. One whose token the link did not queue
// (another program posted it: a lost link, a failed request) is traced and acted on in no way.
LRESULT CLayoutMng::OnInternalRequest(WPARAM number, LPARAM token) {
    const std::unique_ptr<PostedLinkEvent> queued = TakePostedLinkEvent(token);
    if (!queued) {
        TraceForged(WM_LINK_EVENT, number, token);
        return 0;
    }
    const uint32_t event = queued->event;
    const intptr_t posted = queued->value;
    // Traced as it left the queue, before the link may post the next event of its kind.
    if (PendantTraceOn())
        TraceEvent(event, posted, queued->text.empty() ? nullptr : queued->text.c_str(),
                   m_link.lamps.GetLampWord());
    // A language taken inside the application of another (its error box's modal loop) is left waiting:
    // applied there, the first would finish over it with its own font and key sheet, and each missing
    // file would open one more box inside the last. Not taken from the gate, it posts no second event.
    if (event == LINK_EVENT_LANGUAGE && m_applyingLanguage) {
        m_languageWaiting = true;
        m_languageWaitingPosted = posted;
        return 0;
    }
    // Taken before it is handled: an order given meanwhile posts the event again.
    const intptr_t value = m_link.inbox.TakeLinkEvent(event, posted);
    switch (event) {
    case LINK_EVENT_LANGUAGE:
        OnLanguageEvent(static_cast<int>(value));
        break;
    case LINK_EVENT_LAMP_2000:
        if (m_generalArea) m_generalArea.programs->NotifyLampState(static_cast<int32_t>(value));
        break;
    case LINK_EVENT_TEXT:
        OnLinkText(queued->text.c_str());
        break;
    case LINK_EVENT_LINK_STATE:
        // The loss report is one event: its text goes to the message area before the state is acted on.
        if (!queued->text.empty()) OnLinkText(queued->text.c_str());
        OnLinkState(static_cast<int32_t>(value));
        break;
    case LINK_EVENT_WATCHDOG: {
        uint32_t armed = static_cast<uint32_t>(value);
        if (m_owner) m_owner->SendParentData(VPX2LAUNCHER_WATCH_CMD, sizeof armed, &armed);
        break;
    }
    case LINK_EVENT_LAMPS:
        if (m_generalArea) m_generalArea.programs->OnLampChanged();
        if (m_owner) m_owner->OnLamps();
        break;
    case LINK_EVENT_STATUS_BYTE:
        if (m_owner) m_owner->OnStatusByte(static_cast<uint8_t>(value & 0xFF));
        break;
    case LINK_EVENT_RECONNECT_DIALOG:
        // A remote pendant asks the controller for the link: give way (5) or decline (2).
        m_link.control.SetLinkRequest(AskQuestion(IDS_REMOTE_PENDANT_QUESTION, 5) == 1 ? 5 : 2);
        break;
    case LINK_EVENT_WAIT_SCREEN:
        OnWaitScreen(static_cast<uint8_t>(value & 0xFF));
        break;
    case LINK_EVENT_REQUEST_FAILED:
        m_exitFlag = 1;
        m_link.control.SetDisconnecting(1, 1);
        break;
    case LINK_EVENT_LAMP_BLINK:
        if (m_owner) m_owner->SetSheetLamps(static_cast<uint32_t>(value));
        break;
    case LINK_EVENT_PC_KEYS:
        if (m_owner) m_owner->RepaintKeySheet();
        break;
    default:
        break;
    }
    return 0;
}

void CLayoutMng::OnLinkText(const wchar_t* text) {
    if (m_messageArea) {
        m_messageArea->RemoveAllMessages();
        m_messageArea->AddMessage(text, 502, 1001, 0);
        uint8_t block[128] = {};
        m_messageArea->SetMessageData(block, 0, static_cast<int>(std::wcslen(text)));
        m_messageArea->UpdateMessages();
        m_messageArea->SetProperty(MSGAREA_PROP_SHOW_MESSAGE, 0);
    }
}

void CLayoutMng::OnLinkState(int32_t state) {
    if (state == 3) {
        ShowMessageBox(3);
        return;
    }
    if (state == 1) {
        m_reconnectMode = 1;
        RunReconnection();
        SetTimer(kReconnectTimer, kReconnectPeriodMs);
        return;
    }
    m_exitFlag = 1;
    // Only the general area's own steps need the general area: a lost link is reported in any case, so
    // that a pendant without its general area never stays up looking alive. EndInput answers 0 while an
    // input is still open after the call; the second call closes what remained.
    if (m_generalArea && m_generalArea.input->EndInput(1) == 0) m_generalArea.input->EndInput(1);
    DeactivateExternalApplication();
    CloseTextDisplay();
    CancelOpenDialog();
    int32_t report = LostLinkReportCode(state, m_params.p[13]);
    if (!m_owner || m_owner->RequestParentExit(report) != 0) ShowMessageBox(state);
}

void CLayoutMng::RunReconnection() {
    m_exitFlag = 1;
    m_link.control.SetLinkPaused(1);
    DeactivateExternalApplication();
    CloseTextDisplay();
    ShowMessageBox(m_reconnectMode);
    if (m_generalArea) {
        m_generalArea.store->FreeDataStore();
        m_generalArea.store->InitDataStore();
    }
    if (m_owner) m_owner->SetReadyPending(1);
    m_exitFlag = 0;
    m_link.control.SetLinkPaused(0);
    m_link.control.SetDisconnecting(0, 0);
    m_link.control.SetReconnectCount(m_link.control.GetReconnectCount() + 1);
    if (m_reconnectMode != 2) m_link.control.QueueReconnectAnswer();
}

void CLayoutMng::ShowMessageBox(int mode) {
    CQvPpMessageBox box(this);
    box.SetMode(mode);
    box.DoModal();
}

void CLayoutMng::OnWaitScreen(uint8_t value) {
    if (value) {
        if (!m_waitDlg) {
            m_waitDlg = std::make_unique<CWaitDlg>(this);
            if (m_waitDlg->Create(IDD_WAIT, this))
                m_waitDlg->ShowWindow(SW_SHOWNORMAL);
            else
                m_waitDlg.reset();
        }
    } else if (m_waitDlg) {
        // The controller took the screen back: everything is built again from its next commands.
        ReleaseLayout();
        if (m_owner) m_owner->ResetState();
        InitLayout();
    }
    UpdateWindow();
}

void CLayoutMng::PrepareExit() {
    m_exitFlag = 1;
    // Twice when the first call leaves an input open, as on a lost link.
    if (m_generalArea && m_generalArea.input->EndInput(1) == 0) m_generalArea.input->EndInput(1);
    DeactivateExternalApplication();
    CloseTextDisplay();
}

void CLayoutMng::ShowIfPanel(int command, int window) {
    if (!m_ifPanel) return;
    if (command == SW_SHOW || command == SW_SHOWNORMAL) {
        if (IsIfPanelVisible()) return;
        uint32_t value = 0;
        if (m_params.updateLevel <= 6 && ReadOne(ReadParams139, 399, value))
            m_params.updateByte = static_cast<uint8_t>(value);
        m_ifPanel->SetPageEnabled(m_params.updateByte == 0 ? 1 : 0);
        if (m_focus.GetCurrentArea() == AREA_MAIN_MENU) ResolveFocusArea(AREA_PULLDOWN);
        int32_t height = m_mainMenu ? m_mainMenu->GetProperty(MAINMENU_PROP_HEIGHT) : 0;
        int32_t top = m_mainMenu ? m_mainMenu->GetProperty(MAINMENU_PROP_TOP) : 0;
        m_ifPanel->ShowPanel(command, height, top, window);
        SetFocusArea(AREA_GENERAL);
        ShowSimpleMenu(0);
        ShowMainMenu(0);
        if (m_generalArea) {
            int kind = m_generalArea.slot->GetActiveContentKind();
            if (IsLiveWindow(m_generalArea.screen->GetWindow()))
                ::ShowWindow(m_generalArea.screen->GetWindow(), SW_HIDE);
            if (kind == 2 && m_owner) BringToFront(m_owner->GetOwnerWindow());
        }
        if (m_launcher && m_launcher->GetItemState(3) == 0) {
            m_launcher->SetItemState(3, 1);
            m_launcher->Update();
        }
        return;
    }
    if (!IsIfPanelVisible()) return;
    ShowSimpleMenu(0);
    ShowMainMenu(m_mainMenuWanted ? 1 : 0);
    if (m_generalArea) m_generalArea.screen->ShowManager();
    m_ifPanel->ShowPanel(command, 0, 0, window);
    if (m_launcher && m_launcher->GetItemState(3) != 0) {
        m_launcher->SetItemState(3, 0);
        m_launcher->Update();
    }
    ResolveFocusArea(AREA_GENERAL);
}
