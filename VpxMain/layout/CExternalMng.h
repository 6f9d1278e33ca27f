// "External Manager": the hidden child of the layout window through which one external application (or the
// manual viewer) runs beside the pendant screen. It starts the program, relays the program's WM_COPYDATA
// reports to the layout window as WM_PP_EXTAPP, sends it the pendant's messages with a bounded wait, and
// reports a program that stopped answering once, when the manager is destroyed.
#pragma once

#include "VpxMain/hosted/IHostedKeyboard.h"
#include "VpxMain/hosted/portable/ExternalAppRules.h"
#include "VpxMain/layout/LayoutComponents.h"
#include "classlib/CWnd.h"

#include <cstdint>
#include <memory>
#include <string>

class CLayoutMng;

class CExternalMng : public CWnd, public ILayoutExternalMng {
public:
    // The window is made at once, as a child of the layout window over its client area.
    explicit CExternalMng(CLayoutMng& owner);
    ~CExternalMng() override;

    int StartLinkedApplication(const std::u16string& path) override;
    int StartApplication(std::u16string_view file, const std::u16string& name) override;
    // The debug dialog's start: the program connects by itself, from a process this window did not start.
    void AcceptAnySender() { m_anySender = true; }

    void Activate(int on) override;
    void SendStatus(const int32_t* given, const int32_t* values) override;
    void SendAlarm(int value) override;
    void SendMessages(int count, const uint8_t* entries) override;
    void SendLanguage(int language) override;
    void SendVersion(const char16_t* text16) override;
    void SetEndPending(int on) override { m_endPending = on != 0; }
    void CloseKeyboardDlg() override;
    bool IsProgramVisible() override { return m_externalWnd && ::IsWindowVisible(m_externalWnd); }
    const std::u16string& GetProgramText() const override { return m_programText; }
    HWND GetManagerWindow() const override { return m_hWnd; }
    bool HasProgramWindow() const override { return m_externalWnd != nullptr; }
    bool IsKeyboardOpen() const { return m_keyboard && m_keyboard->IsOpen(); }

    // Sends one VPX2EXE_ message within the reply time-out: false when there is no program window, it did
    // not answer in time, or an earlier send timed out.
    bool SendCopyData(uint32_t code, uint32_t length, const void* data);
    uint32_t GetKeyMask() const { return m_keyMask; }
    DWORD GetProcessId() const { return m_processId; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    int Start(const std::u16string& path, std::u16string commandLine, bool titled);
    bool IsFromProgram(HWND sender) const;
    void OnProgramCode(uint32_t code, const uint8_t* data, std::size_t length);
    void Report(uint32_t code, LPARAM value = 0, bool sent = false);
    void OpenKeyboard(const uint8_t* data, std::size_t length);
    void OnInputResult(const struct InputResult& result);
    void EndKeyboard();

    CLayoutMng& m_owner;
    std::u16string m_programText;
    HWND m_externalWnd = nullptr;
    HANDLE m_process = nullptr; // of the started program, held while m_processId is trusted
    DWORD m_processId = 0;
    bool m_anySender = false;
    uint32_t m_keyMask = 0xFFFFFFFF;
    bool m_endPending = false;
    bool m_timedOut = false;
    uint32_t m_timedOutCode = 0;
    // The keyboard of the program's request while its modal run lasts (held by the run as well).
    std::shared_ptr<IHostedKeyboard> m_keyboard;
    // The pendant closed the keyboard to take the front: the program stays behind after the run.
    bool m_keyboardTakenBack = false;
    // Expires with the manager, which the layout window may destroy during the keyboard's run.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
