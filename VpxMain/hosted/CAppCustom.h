// The hosting window of a user program of the program table: the EXE2VPX_ codes it accepts from the program
// it started, and the VPX2EXE_ notifications it sends.
#pragma once
#include "VpxMain/hosted/CMultiApp.h"

class CAppCustom : public CMultiApp {
public:
    explicit CAppCustom(IHostedSlot* slot) : CMultiApp(slot) {
        m_response.SetOwedOrder(hosted::UserProgramOwedOrder());
    }

    void NotifySettingChanged(int kind) override;
    void NotifyActive(int active, int focus) override;
    void NotifyStatus(const uint8_t* flags, const uint8_t* values) override;
    void NotifyMessages(int count, const uint8_t* entries) override;
    int SetFocusState(int focus, uint16_t flags) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // One WM_COPYDATA record from the program, already checked for its sender and length.
    void OnProgramCode(uint32_t code, const uint8_t* data, size_t length);
    void OnProgramWindow(const uint8_t* data);
    void OpenProgramKeyboard(const uint8_t* data, size_t length);
    // The typed text as VPX2EXE_KEYPADRET_CMD (empty when cancelled).
    void OnKeyboardResult(const InputResult& result) override;
};
