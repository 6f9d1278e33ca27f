// The hosting window of the ladder editor: its notices and WM_COPYDATA records, the ladder image moved
// between the controller and the shared block "LadderMapFile", the monitor relay and the close.
#pragma once
#include "VpxMain/hosted/CMultiApp.h"

class CAppKV : public CMultiApp {
public:
    explicit CAppKV(IHostedSlot* slot) : CMultiApp(slot) {
        m_response.SetOwedOrder(hosted::LadderEditorOwedOrder());
    }

    // The block and its mutex, from the manager's table (the object owns neither).
    void SetLadderMap(uint8_t* view, HANDLE mutex) {
        m_view = view;
        m_mutex = mutex;
    }
    int StartApp() override;
    void CloseProgram() override;

    void NotifySettingChanged(int kind) override;
    void NotifyLayout() override;
    void OnLadderMonitorData(const uint8_t* record) override;
    void NotifyUserLevel(uint16_t level) override;
    void NotifyActive(int active, int focus) override;
    void NotifyMessages(int count, const uint8_t* entries) override;
    int SetFocusState(int focus, uint16_t flags) override;
    void ShowApp(int show) override;
    void MoveApp(int offset) override;

    void LoadLadderImage();
    void SaveLadderImage(uint32_t code);
    uint16_t GetMonitorId() const { return m_monitorId; }
    int IsMonitoring() const { return m_monitoring; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void OnNotice(uint32_t code, LPARAM value);
    void OnEditorRecord(uint32_t code, const uint8_t* data, size_t length);
    void OnEditorExit();
    // The relay name typed on the keyboard, or the editor's own when cancelled, as TELA_RELAY_NAME.
    void OnKeyboardResult(const InputResult& result) override;
    void SendSaveResult(bool stored);
    void AskProgramToClose() override;
    // Closed while it did not respond: its own close goes now (WM_CLOSE went at the close); TELA_EXIT
    // releases the slot.
    void OnClosedProgramResponds() override;
    // Makes the block of the docked editor's picture and hands it to the editor (TELA_PICTURE_BLOCK).
    void OfferPicture();
    bool EditorKnown() const { return m_programWnd && ::IsWindow(m_programWnd); }
    CRect LayoutRect() const;

    uint8_t* m_view = nullptr;
    HANDLE m_mutex = nullptr;
    uint16_t m_monitorId = 0;
    int m_monitoring = 0;
};
