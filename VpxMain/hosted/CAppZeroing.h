// The hosting window of the zero-point tools ("/OFFSET" and "/ABSO" of the same program). Unlike the other
// hosted programs the tool talks by posted messages: its notices come as WM_CALIBRATION_NOTIFY and the host
// posts WM_CALIBRATION_COMMAND back; bulk data travels through the mailbox of the generic start, which both
// tools share.
#pragma once
#include "VpxMain/hosted/CMultiApp.h"

class CAppZeroing : public CMultiApp {
public:
    using CMultiApp::CMultiApp;

    void CloseProgram() override;
    void NotifySettingChanged(int kind) override;
    void NotifyLayout() override;
    void NotifyActive(int active, int focus) override;
    void NotifyMessages(int count, const uint8_t* entries) override;
    int SetFocusState(int focus, uint16_t flags) override;
    void PostExeData(uint32_t command, uint32_t length, const void* data) override;
    void NotifyLampState(int32_t value) override;
    void OnInputData(const uint8_t* record) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCalibrationNotify(uint32_t code, LPARAM value);
    void OnToolWindow(HWND window);
    void ReadExeData();
    // Posts a command only while the tool's window is known: a window handle that has since been reused must
    // not get it.
    void PostCommand(uint32_t code, LPARAM value);
    // Closed while it did not respond: the close went as a posted command; its closing notices follow.
    void OnClosedProgramResponds() override {}

private:
    uint32_t m_keyWords[2] = {}; // the key mask the tool asks for: first word, second word
};
