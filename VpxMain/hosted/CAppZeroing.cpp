#include "VpxMain/hosted/CAppZeroing.h"

#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/hosted/HostedWindowCalls.h"
#include "VpxMain/hosted/portable/HostedPayloads.h"
#include "VpxMain/hosted/portable/ZeroingRules.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "shared/HostedProgramProtocol.h"
#include "shared/PostedMessage.h"

LRESULT CAppZeroing::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CALIBRATION_NOTIFY) {
        OnCalibrationNotify(static_cast<uint32_t>(wParam), lParam);
        return 1;
    }
    return CMultiApp::WindowProc(message, wParam, lParam);
}

void CAppZeroing::OnCalibrationNotify(uint32_t code, LPARAM value) {
    // Known from notice 8 on, also once the tool has destroyed it: its closing notices follow that.
    const bool known = m_programWnd != nullptr;
    IHostedSlot* frame = Slot() && Slot()->GetSlotWnd() ? Slot() : nullptr;
    HWND layout = frame ? frame->GetLayoutWnd() : nullptr;
    switch (ZeroingNoticeAction(code, known)) {
    case ZeroingAction::Started:
        if (m_starting) SetProgramState(2);
        break;
    case ZeroingAction::SecondKeyWord:
        m_keyWords[1] = static_cast<uint32_t>(value);
        break;
    case ZeroingAction::FirstKeyWord:
        m_keyWords[0] = static_cast<uint32_t>(value);
        if (layout) {
            const KeyModeWords record = {{m_keyWords[0], m_keyWords[1]}};
            PostedItems<KeyModeWords>::Loan loan(record);
            ::SendMessageW(layout, WM_PP_KEY_MODE_RESET, loan.Token(), 0);
        }
        break;
    case ZeroingAction::SetState8:
        if (layout) ::SendMessageW(layout, WM_PP_BLOCK_INPUT, value != 0 ? 1 : 0, 0);
        break;
    case ZeroingAction::FocusFrame:
        if (value != 0 && frame) {
            frame->SetMode(1, 0);
            ::PostMessageW(frame->GetSlotWnd(), WM_PP_AREA_COMMAND, PP_CMD_FOCUS, 0);
        }
        break;
    case ZeroingAction::Window:
        OnToolWindow(reinterpret_cast<HWND>(value));
        break;
    case ZeroingAction::Ended:
        m_response.ReportedEnd();
        HidePrompt();
        m_programWnd = nullptr;
        m_docked = 0;
        ReportGone();
        break;
    case ZeroingAction::MailWaiting:
        ReadExeData();
        break;
    case ZeroingAction::ReenterArea:
        if (layout) ::SendMessageW(layout, WM_PP_HIDE_MAIN_MENU, 0, 0);
        break;
    case ZeroingAction::ZeroingNotice:
        RequestZeroingNotice(2);
        break;
    case ZeroingAction::Undock: {
        HWND tool = m_programWnd;
        UndockHostedWindow();
        WaitTakingSentMessages(500);
        if (IsProgramWindow(tool)) ::PostMessageW(tool, WM_CLOSE, 0, 0);
        break;
    }
    case ZeroingAction::Ignore:
        break;
    }
}

void CAppZeroing::OnToolWindow(HWND window) {
    // Only a window of the process we started is docked: another program could otherwise put any window
    // into the slot.
    if (!IsProgramWindow(window)) return;
    m_programWnd = window;
    DockHostedWindow();
    if (m_starting) SetProgramState(2);
    PostCommand(kZeroingDocked, 0);
    SetTimer(PANE_APP_TIMER, 100);
}

void CAppZeroing::PostCommand(uint32_t code, LPARAM value) {
    if (m_programWnd && ::IsWindow(m_programWnd))
        ::PostMessageW(m_programWnd, WM_CALIBRATION_COMMAND, code, value);
}

void CAppZeroing::PostExeData(uint32_t command, uint32_t length, const void* data) {
    if (!m_mailbox) return;
    // A message that finds the mailbox full is lost; the command still goes, and the tool finds nothing new.
    m_mailbox->Write(command, data, length);
    PostCommand(command, 0);
}

void CAppZeroing::ReadExeData() {
    if (!m_mailbox) return;
    const auto message = m_mailbox->Read();
    if (!message || message->size() < 4 || hosted::ReadWord(message->data()) != kZeroingMailKeyboardRequest)
        return;
    OpenKeyboard(ReadZeroingKeyboardRequest(message->data() + 4, message->size() - 4));
}

void CAppZeroing::OnInputData(const uint8_t* record) {
    std::array<uint8_t, kZeroingInputDataBytes> block{};
    if (record && BuildZeroingInputData(RecordView(record), block))
        PostExeData(kZeroingMailInputData, static_cast<uint32_t>(block.size()), block.data());
}

void CAppZeroing::NotifyLampState(int32_t value) { PostCommand(kZeroingLamp, value); }

void CAppZeroing::NotifySettingChanged(int kind) {
    if (kind == 2) PostCommand(kZeroingLanguage, MultiCoreServices().GetLanguageId());
}

void CAppZeroing::NotifyLayout() { PostCommand(kZeroingLayout, 0); }

void CAppZeroing::NotifyActive(int active, int focus) {
    PostCommand(kZeroingActive, hosted::ActivityFlags(active == 1, focus != 0));
}

int CAppZeroing::SetFocusState(int focus, uint16_t flags) {
    if (!FocusMayMove(focus, flags)) return 0;
    MoveFocusState(focus, flags);
    PostCommand(kZeroingActive, hosted::ActivityFlags(Slot() && Slot()->IsActiveFrame(), focus != 0));
    return 1;
}

void CAppZeroing::NotifyMessages(int count, const uint8_t* entries) {
    bool alarm = false;
    for (int i = 0; entries && i < count && !alarm; ++i) {
        const uint8_t* entry = entries + kMessageEntryBytes * static_cast<size_t>(i);
        alarm = (entry[0] | entry[1] << 8) == 1;
    }
    PostCommand(kZeroingMessages, alarm ? 1 : 0);
}

void CAppZeroing::CloseProgram() {
    if (m_starting || !m_programWnd) {
        HWND found = FindProgramTitle();
        if (!found) {
            WaitTakingSentMessages(500);
            found = FindProgramTitle();
        }
        // Only the process we started is asked to close, never a window of the same title of another one.
        if (IsProgramWindow(found)) ::PostMessageW(found, WM_CLOSE, 0, 0);
        SetProgramState(3);
        // Without a known window the tool's closing notices would be ignored, and the entry would stay in use
        // for good: it is released as soon as the close has gone out.
        if (m_hWnd) SetTimer(APP_RELEASE_TIMER, APP_RELEASE_MS);
        ForgetProcess();
    } else {
        if (m_keyboard) CloseKeyboard();
        HidePrompt();
        m_response.SlotClosed();
        PostCommand(kZeroingClose, 0);
        // One that does not respond keeps its process known, for the operator's End.
        if (!m_response.KeepProgram()) ForgetProcess();
    }
    m_mailbox.reset();
}
