#include "VpxMain/hosted/CAppCustom.h"

#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/hosted/portable/HostedPayloads.h"
#include "shared/HostedProgramProtocol.h"
#include "shared/PostedMessage.h"

#include <cstring>
#include <vector>

LRESULT CAppCustom::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return CMultiApp::WindowProc(message, wParam, lParam);
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // Only the process we started speaks the protocol, and each code with its own length: any other
    // process could otherwise dock a window, set the key mask or reach the controller.
    if (copy && IsProgramWindow(reinterpret_cast<HWND>(wParam)) &&
        hosted::IsUserProgramLength(static_cast<uint32_t>(copy->dwData), copy->cbData) &&
        (copy->cbData == 0 || copy->lpData))
        OnProgramCode(static_cast<uint32_t>(copy->dwData), static_cast<const uint8_t*>(copy->lpData),
                      copy->cbData);
    return CMultiApp::WindowProc(message, wParam, lParam);
}

void CAppCustom::OnProgramWindow(const uint8_t* data) {
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(hosted::ReadWord(data)));
    if (!IsProgramWindow(window)) return;
    m_programWnd = window;
    DockHostedWindow();
    if (m_starting) SetProgramState(2);
    NotifySettingChanged(2);
    SetTimer(PANE_APP_TIMER, 100);
}

void CAppCustom::OnProgramCode(uint32_t code, const uint8_t* data, size_t length) {
    IHostedSlot* frame = Slot() && Slot()->GetSlotWnd() ? Slot() : nullptr;
    switch (code) {
    case EXE2VPX_HWND_CMD:
        OnProgramWindow(data);
        break;
    case EXE2VPX_END_CMD:
        if (frame) frame->SendKeyMode(-1);
        break;
    case EXE2VPX_KEYMODE_CMD:
        if (length == 0) {
            if (frame) frame->SendKeyMode(-1);
        } else if (frame && frame->GetLayoutWnd()) {
            const KeyModeWords record = {{hosted::ReadWord(data), hosted::ReadWord(data + 4)}};
            PostedItems<KeyModeWords>::Loan loan(record);
            ::SendMessageW(frame->GetLayoutWnd(), WM_PP_KEY_MODE_RESET, loan.Token(), 0);
        }
        break;
    case EXE2VPX_SET_STATE_CMD:
        if (frame && frame->GetLayoutWnd())
            ::SendMessageW(frame->GetLayoutWnd(), WM_PP_BLOCK_INPUT, hosted::ReadWord(data) == 2 ? 1 : 0, 0);
        break;
    case EXE2VPX_ACTIVE_CMD:
        if (length == 4 && (hosted::ReadWord(data) & 3) == 3 && frame) {
            frame->SetMode(1, 0);
            ::PostMessageW(frame->GetSlotWnd(), WM_PP_AREA_COMMAND, PP_CMD_FOCUS, 0);
        }
        break;
    case EXE2VPX_STATUS_REQ_CMD:
        if (frame) ::PostMessageW(frame->GetSlotWnd(), WM_PP_APP_NOTICE, PP_CMD_STATUS_ITEMS, 0);
        break;
    case EXE2VPX_KEY_PULSE_CMD:
        if (frame) ::PostMessageW(frame->GetSlotWnd(), WM_PP_KEY_PULSE, reinterpret_cast<WPARAM>(m_hWnd), 1);
        break;
    case EXE2VPX_RETURN_CMD:
        if (length == 4 && frame)
            ::PostMessageW(frame->GetSlotWnd(), WM_PP_APP_NOTICE, PP_CMD_TOGGLE_MENU, hosted::ReadWord(data));
        break;
    case EXE2VPX_KEYBOARD_CMD:
        OpenProgramKeyboard(data, length);
        break;
    case EXE2VPX_HWND_NOZORDER_CMD:
        if (m_starting) SetProgramState(2);
        break;
    default:
        break;
    }
}

void CAppCustom::OpenProgramKeyboard(const uint8_t* data, size_t length) {
    hosted::KeyboardRequest request;
    if (!hosted::ReadKeyboardRequest(data, length, request)) return;
    HostedKeyboardSetup setup;
    setup.layoutGroup = static_cast<int>(request.layoutGroup);
    setup.maxLength = static_cast<int>(request.maxLength);
    setup.text = request.text;
    m_keyboardText.clear();
    OpenKeyboardWith(std::move(setup));
}

void CAppCustom::OnKeyboardResult(const InputResult& result) {
    const std::vector<uint8_t> block =
        hosted::KeypadReturnBlock(static_cast<int16_t>(result.endCode), ResultText(result));
    SendCopyData(VPX2EXE_KEYPADRET_CMD, static_cast<uint32_t>(block.size()), block.data());
    CloseKeyboard();
}

void CAppCustom::NotifySettingChanged(int kind) {
    if (kind != 2) return;
    const uint32_t language = static_cast<uint32_t>(MultiCoreServices().GetLanguageId());
    SendCopyData(VPX2EXE_LANGUAGE_CMD, sizeof language, &language);
}

void CAppCustom::NotifyActive(int active, int focus) {
    if (!m_programWnd || !::IsWindow(m_programWnd)) return;
    const uint32_t flags = hosted::ActivityFlags(active == 1, focus != 0);
    SendCopyData(VPX2EXE_CONTROL_CMD, sizeof flags, &flags);
}

int CAppCustom::SetFocusState(int focus, uint16_t flags) {
    if (!m_programWnd) return 0;
    // A program that does not answer is told nothing and keeps the focus where it is, until it answers.
    if (!FocusMayMove(focus, flags)) return 0;
    MoveFocusState(focus, flags);
    if (::IsWindow(m_programWnd)) {
        const uint32_t word = hosted::ActivityFlags(Slot() && Slot()->IsActiveFrame(), focus != 0);
        SendCopyData(VPX2EXE_CONTROL_CMD, sizeof word, &word);
    }
    return 1;
}

void CAppCustom::NotifyStatus(const uint8_t* flags, const uint8_t* values) {
    if (!flags || !values) return;
    uint8_t block[2 * kStatusBlockBytes];
    std::memcpy(block, flags, kStatusBlockBytes);
    std::memcpy(block + kStatusBlockBytes, values, kStatusBlockBytes);
    SendCopyData(VPX2EXE_STATUS_CMD, sizeof block, block);
}

void CAppCustom::NotifyMessages(int count, const uint8_t* entries) {
    if (count < 0 || (count > 0 && !entries) || count > 0xFFFF) return;
    std::vector<uint8_t> block(2 + kMessageEntryBytes * static_cast<size_t>(count));
    block[0] = static_cast<uint8_t>(count);
    block[1] = static_cast<uint8_t>(count >> 8);
    if (count) std::memcpy(block.data() + 2, entries, kMessageEntryBytes * static_cast<size_t>(count));
    SendCopyData(VPX2EXE_MESSAGE_CMD, static_cast<uint32_t>(block.size()), block.data());
}
