// The main dialog's input filter and key modes: every key and mouse message of the program passes here
// before it is dispatched.
#include "VpxMain/app/CVpxMainDlg.h"

#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/hosted/CMultiApp.h"
#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/layout/LayoutHeapRecords.h"
#include "VpxMain/layout/portable/InputFilterRules.h"
#include "VpxMain/layout/portable/KeyModeRules.h"
#include "VpxMain/layout/portable/LayoutMessages.h"
#include "VpxMain/layout/portable/LayoutTypes.h"
#include "VpxMain/transfer/FileTransferServer.h"
#include "shared/PostedMessage.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/PendantKeyCodes.h"

namespace {

FilterMessage KindOf(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
        return FilterMessage::LButtonDown;
    case WM_LBUTTONUP:
        return FilterMessage::LButtonUp;
    case WM_LBUTTONDBLCLK:
        return FilterMessage::LButtonDblClk;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return FilterMessage::KeyDown;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return FilterMessage::KeyUp;
    default:
        return FilterMessage::Other;
    }
}

// The point of a mouse message in screen coordinates, from its own window's client point (the same as
// the message's cursor position for real input; also right for a click posted by a tool).
POINT ScreenPointOf(const MSG& msg) {
    POINT p = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    ::ClientToScreen(msg.hwnd, &p);
    return p;
}

} // namespace

// A message of a window inside another dialog (a modal box, the key sheet, the wait picture) belongs to
// that dialog, which takes its own keys and clicks before the main dialog would see them.
static bool BelongsToOtherDialog(HWND window, HWND mainDialog) {
    for (HWND h = window; h && h != mainDialog; h = ::GetParent(h))
        if (dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(h))) return true;
    return false;
}

BOOL CVpxMainDlg::PreTranslateMessage(MSG* msg) {
    FilterMessage kind = KindOf(msg->message);
    if (kind == FilterMessage::KeyDown || kind == FilterMessage::KeyUp) m_link.keys.NotePcKeyboardInput();
    // A tap may move the focus out of a docked program, which on Windows waits on that program's thread: one
    // that does not answer keeps it (the tap is read all the same), and the operator may be asked about it.
    if (kind == FilterMessage::LButtonDown || kind == FilterMessage::LButtonDblClk)
        CMultiApp::FocusMayLeaveDockedProgram(m_hWnd, true);
    if (kind == FilterMessage::Other || BelongsToOtherDialog(msg->hwnd, m_hWnd))
        return CDialog::PreTranslateMessage(msg);

    CVpxMainApp& app = VpxApp();
    FilterContext c;
    c.message = kind;
    c.key = static_cast<uint32_t>(msg->wParam);
    c.repeat = (msg->lParam & (1 << 30)) != 0;
    c.stateFlags = m_stateFlags;
    c.startingUp = m_startingUp != 0;
    c.messageLock = app.GetMessageLock() != 0;
    c.panelPressed = app.IsPanelPressed() != 0;
    c.holdTimerArmed = m_holdTimerArmed != 0;
    c.mainMenuKeyHeld = app.IsKeyHeld(kKeyMainMenu) != 0;
    c.upDownUsed = m_upDownUsed != 0;
    POINT screen = {};
    if (kind == FilterMessage::LButtonDown || kind == FilterMessage::LButtonUp ||
        kind == FilterMessage::LButtonDblClk) {
        screen = ScreenPointOf(*msg);
        POINT client = screen;
        ScreenToClient(&client);
        c.inStrip = client.y < kStripHeight;
    } else {
        c.tabFiltered = m_tabFilter == 1 && (::GetKeyState(kKeyTabGuard) & 0x8000);
        c.systemShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        c.pendantShift = m_link.keys.GetPendantKeyState(VK_SHIFT) < 0;
        c.transferBusy = IsFileTransferBusy() != 0;
    }
    FilterDecision d = DecideInput(c);
    uint32_t fx = d.effects;
    CLayoutMng* layout = m_layout;

    if (fx & kFxPostPrtScrn) {
        if (HWND prtScrn = ::FindWindowW(nullptr, L"PrtScrn_Message"))
            ::PostMessageW(prtScrn, WM_COMMAND, 7, 0);
    }
    if ((fx & kFxForwardButtonUp) && layout) layout->ForwardButtonUp(*msg);
    if (fx & kFxStartupWarning) {
        ::SetActiveWindow(m_hWnd);
        CQvLanguage language;
        MessageBox(language.GetLanguageText(9013), language.GetLanguageText(9011), MB_OK | MB_ICONWARNING);
        ::SetActiveWindow(m_hWnd);
    }
    if (fx & kFxPostLockedInput) PostLockedInput();
    if ((fx & kFxPostFocusRequest) && layout) layout->PostMessage(WM_PP_COMMAND, PP_CMD_FOCUS, 0);
    if ((fx & kFxTouchDown) && layout) layout->OnTouchDown(msg->hwnd, screen.x, screen.y);
    if ((fx & kFxTouchUp) && layout) layout->OnTouchUp(screen.x, screen.y, 1);
    if ((fx & kFxCancelTouchGesture) && layout) layout->CancelTouchGesture();
    if ((fx & kFxCancelTouchInput) && layout) layout->CancelTouchInput();
    if (fx & kFxTabHeld) app.SetKeyHeld(VK_TAB, 1);
    if (fx & kFxTabReleased) app.SetKeyHeld(VK_TAB, 0);
    if (fx & kFxPanelKeyHeld) app.SetKeyHeld(kKeyPanelSelect, 1);
    if (fx & kFxPanelKeyReleased) app.SetKeyHeld(kKeyPanelSelect, 0);
    if (fx & kFxMainMenuKeyHeld) app.SetKeyHeld(kKeyMainMenu, 1);
    if (fx & kFxMainMenuKeyReleased) app.SetKeyHeld(kKeyMainMenu, 0);
    if ((fx & kFxPanelKeyDown) && layout) layout->PressPanelKey(WM_KEYDOWN);
    if ((fx & kFxPanelKeyUp) && layout) layout->PressPanelKey(WM_KEYUP);
    if (fx & kFxKeyMode1) SelectKeyMode(1);
    if (fx & kFxKeyModePrevious) SelectKeyMode(m_previousKeyModeState);
    if (fx & kFxSetUpDownUsed) m_upDownUsed = 1;
    if (fx & kFxClearUpDownUsed) m_upDownUsed = 0;
    if (fx & kFxStartKeyPulse) StartKeyPulse();
    if ((fx & kFxFocusNextArea) && layout) layout->FocusNextArea();
    if ((fx & kFxToggleMainMenu) && layout) layout->ToggleMainMenu();
    if ((fx & kFxPostSimpleRegister) && layout) {
        PostItemInLParam(layout->m_hWnd, WM_PP_SIMPLE_MENU, PP_CMD_SIMPLE_REGISTER,
                         std::make_unique<CSimpleMenuData>(-1, -1));
    }
    if ((fx & kFxToggleSimpleMenu) && layout) layout->ToggleSimpleMenu();
    if (fx & kFxArmHoldTimer) {
        m_holdTimerArmed = 1;
        SetTimer(kHoldTimer, 2000);
    }
    if (fx & kFxClearHoldTimer) m_holdTimerArmed = 0;

    switch (d.verdict) {
    case FilterVerdict::Consume:
        if (kind == FilterMessage::LButtonDown && !c.inStrip && PendantTraceOn())
            TraceDroppedPress(c.stateFlags, c.startingUp, c.messageLock);
        return TRUE;
    case FilterVerdict::Dispatch:
        // Dispatched as it is, without the dialog manager's navigation (Enter, Esc and the arrows are
        // the pendant's keys).
        ::TranslateMessage(msg);
        ::DispatchMessageW(msg);
        return TRUE;
    default:
        return CDialog::PreTranslateMessage(msg);
    }
}

void CVpxMainDlg::SelectKeyMode(int request) {
    CVpxMainApp& app = VpxApp();
    KeyModeContext c;
    c.stateFlags = m_stateFlags;
    c.messageLock = app.GetMessageLock() != 0;
    c.focusArea = m_layout ? m_layout->GetCurrentArea() : AREA_NONE;
    c.tabOrMainMenuKeyHeld = app.IsKeyHeld(VK_TAB) || app.IsKeyHeld(kKeyMainMenu);
    c.layoutFlags = m_layout ? m_layout->GetLayoutFlags() : 0;
    c.areaKeyMode = m_layout ? m_layout->GetAreaKeyMode() : -1;
    c.previous = m_previousKeyModeState;
    int state = ResolveKeyMode(request, c);
    if (state == kKeyModeKeep) return;
    int remote = IsRemoteConnected();
    if (state == m_keyModeState && remote == m_remoteStateSeen) return;
    // The hosted program's keys are its own only under its mask.
    if (m_keyModeState == 4) {
        m_link.keys.SetHostedPassThroughKey(0);
        m_link.keys.SetHostedTabGuardKey(0);
    }
    m_link.keys.SelectKeyMask(static_cast<uint32_t>(state), m_inputMaskFlag);
    m_remoteStateSeen = remote;
    // The locked state is never the one to return to.
    if (m_keyModeState != 7) m_previousKeyModeState = m_keyModeState;
    m_keyModeState = state;
    app.SetKeyModeState(state);
    TraceKeyMode(state);
}

void CVpxMainDlg::ResetKeyMode(const uint32_t* words) {
    m_keyModeState = -1;
    VpxApp().SetKeyModeState(-1);
    if (!words) return;
    uint8_t mask[8];
    for (int i = 0; i < 8; ++i) mask[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
    m_link.keys.SetKeyMaskBytes(mask);
}

void CVpxMainDlg::SetInputActive(int value) {
    m_inputMaskFlag = value;
    SetStateFlag(kStateInput, value != 0);
    if (m_keyModeState == -1) return;
    SelectKeyMode(value ? 2 : kKeyModePrevious);
    m_link.keys.SelectKeyMask(static_cast<uint32_t>(m_keyModeState), value);
}

void CVpxMainDlg::SetBusy(int on) {
    if (on) {
        m_savedCursor = ::GetCursor();
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        UpdateWindow();
        SetStateFlag(kStateBusy, true);
        SelectKeyMode(8);
        return;
    }
    // What the operator pressed while the pendant was busy is dropped, not played back.
    MSG pending;
    for (UINT message : {WM_KEYDOWN, WM_KEYUP, WM_LBUTTONDOWN, WM_LBUTTONUP})
        while (::PeekMessageW(&pending, nullptr, message, message, PM_REMOVE)) {
        }
    SelectKeyMode(m_layout ? m_layout->GetAreaKeyMode() : -1);
    SetStateFlag(kStateBusy, false);
    ::SetCursor(m_savedCursor);
}

int CVpxMainDlg::StartKeyPulse() {
    if (m_stateFlags & kStateInput) return -1;
    m_link.keys.StartEmulatedKeyPulse();
    return 0;
}

void CVpxMainDlg::PostLockedInput() {
    if (m_layout) m_layout->PostMessage(WM_PP_LOCKED_INPUT, 1, 0);
}
