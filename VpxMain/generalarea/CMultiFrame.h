// One slot of the general area. The frame's own window ("Frame Window") is only the slot's border: its
// window region is a 4-pixel ring, painted from the manager's background picture in an active or an
// inactive look. It holds what the slot shows (its content kind), its mode bytes, its font metrics and
// the state-message line, and passes its children's messages up to the manager.
#pragma once
#include "VpxMain/pane/CMultiPanel.h"
#include "VpxMain/pane/portable/PaneDrawRules.h"
#include "VpxMain/hosted/IHostedSlot.h"

#include <memory>
#include <string>

class CKBDLG;
class CMultiApp;
class CMultiMainWnd;
class CMultiWnd;
class CMultiMng;
class CMultiTitle;

class CMultiFrame : public CMultiPanel, public IHostedSlot {
public:
    explicit CMultiFrame(CMultiMng* manager);
    ~CMultiFrame() override;

    // Life and layout.
    bool CreateFrameWindow();
    void CreatePanes(uint8_t slot);
    void DestroyPanes();
    void SetContentRect(int left, int top, int right, int bottom) {
        m_contentRect = CRect(left, top, right, bottom);
    }
    const CRect& GetContentRect() const override { return m_contentRect; }
    CRect GetHostedAreaRect() const override;
    int PrepareBackground();
    void UpdateFrame(uint8_t updateBits, int hidden);
    void ShowFrame(int show);
    void ShowParts(uint8_t partOffBits);
    void SetSizeMode(uint8_t mode) { m_sizeMode = mode; }
    uint8_t GetSizeMode() const { return m_sizeMode; }
    // The frame's window rectangle in the manager's client coordinates.
    void SetFrameRect(const CRect& rect) { m_frameRect = rect; }
    const CRect& GetFrameRect() const { return m_frameRect; }

    // Content.
    void SetContentKind(uint16_t kind) { m_contentKind = kind; }
    uint16_t GetContentKind() const { return m_contentKind; }
    void SetKeyMaskIndex(int32_t index) { m_keyMask = index; }
    int32_t GetKeyMaskIndex() const override { return m_keyMask; }
    void SetupControllerWindow(const uint8_t* record);
    int RunProgram(const char* file, const char* argument);
    HWND GetContentWnd() const;

    // The hosted program shown in the slot; the manager's table owns the object.
    int DetachHostedWnd();
    void SetHostedWnd(CMultiApp* app) { m_hostedApp = app; }
    CMultiApp* GetHostedWnd() const { return m_hostedApp; }
    // The object's program has gone (PP_CMD_PROGRAM_GONE): the table releases it.
    void ReleaseHostedWnd(CMultiApp* app);
    // Points at the object that now holds the shown program (a re-used tool may have moved to another one).
    void RefreshHostedWnd();
    // Controller records and lamps for the slot's hosted program.
    void PassInputData(const uint8_t* record);
    void NotifyLampState(int32_t value);
    // Tells the running 3D view server which hosting window it is shown in (VPX2EXE_SET_MSGWND_CMD).
    void TellServerHostWindow();

    // Activation and modes (the mode bytes' values are in IPaneFrame).
    int SetActive(int type, int flags, int value);
    void ShowSlot(int flag, uint16_t flags);
    int Deactivate(int flag, uint16_t flags);
    int SetFocusToContent(int flag);
    void SetMode(uint8_t mode, uint8_t value) override;
    void SetModeByte(uint8_t mode) override { m_requestedMode = mode; }
    void SetOperationModeByte(uint8_t mode) override { m_operationMode = mode; }
    void ResetOperationMode();
    uint8_t GetOperationMode() const override { return m_operationMode; }
    uint8_t GetRequestedMode() const override { return m_requestedMode; }
    uint8_t GetModeValue() const override { return m_modeValue; }
    uint8_t GetSlotIndex() const override { return m_slot; }
    int IsActiveFrame() const override;
    int IsActiveLook() const { return m_active; }
    // A touch picked a part of the slot: its mode, and the focus moves to the general area.
    void SelectPart(uint8_t mode, uint8_t value) override;
    // The mode the last touch-down on a plane handed over (1 title or main pane, 9 sub window, 2 job input
    // buffer).
    int GetKeyFlags(uint8_t plane) const override { return m_keyFlags[plane & 0x0F]; }

    // Fonts.
    void SetFontSize(int size) { m_fontSize = size; }
    int GetFontSize() const override { return m_fontSize; }
    void SetBold(int bold) { m_bold = bold; }
    int GetBold() const override { return m_bold; }
    void MeasureFont();
    void GetFrameValues(int32_t out[2]) const override {
        out[0] = m_cellWidth;
        out[1] = m_linePitch;
    }
    void Redraw(int kind);
    void OnLanguageChanged() { Redraw(2); }
    std::wstring GetFaceName() const override;

    // The panes of a controller-drawn window.
    CMultiMainWnd* GetMainPane() const { return m_mainPane.get(); }
    CMultiTitle* GetTitle() const { return m_title.get(); }
    void GetPaneRect(uint8_t kindBits, CRect& out) const;
    void PlaceKind(uint8_t kind, int x, int y, int store) override;
    void RaiseMainPane(int top) override;
    int IsInputOpen() const override;
    // The main pane's software keyboard while the main pane has a window, else none.
    CKBDLG* GetKeyboard() const;

    // Input requests, for the main pane.
    void SetInputRequest(int type, const uint8_t* record);
    void OnInputEnd(const uint8_t* record);
    void StartInput();
    int EndInput(int value);
    int GetInputType() const;

    // Touch.
    int OnTouchDown(HWND window, int x, int y);
    int CancelTouchInput();
    void OnTouchUp(int x, int y, int given);
    void CancelTouchGesture();
    void SetTouchMode(uint8_t mode) override { m_touchMode = mode; }
    uint8_t GetTouchMode() const override { return m_touchMode; }
    PaneScrollBits& ScrollBits() override { return m_scrollBits; }
    void AddScrollHeld(uint8_t kind) override { m_scrollBits.scrollHeld |= kind; }
    void RemoveScrollChanged(uint8_t kind) override {
        m_scrollBits.scrollChanged &= static_cast<uint8_t>(~kind);
    }
    void AddNewData(uint8_t kind) override { m_scrollBits.newData |= kind; }
    void RecordKeyFlags(uint8_t plane, int flags) override { m_keyFlags[plane & 0x0F] = flags; }
    void PrepareScroll() override;
    void SetScrollOffset(int dx, int dy) override;

    // State message.
    void ShowStateMessage(const uint8_t* record);
    void DrawStateMessage();
    void PaintStateMessage(CDC& dc);
    // The state line's 13-point font made again in the manager's face (after a font or language change).
    void RemakeStateFont();
    HWND GetStateWindow() const { return m_stateWnd ? m_stateWnd->m_hWnd : nullptr; }
    const std::wstring& GetStateText() const { return m_stateText; }

    // Pass-throughs to the manager.
    CMultiMng* GetManager() const { return m_manager; }
    CWnd* GetHostParent() const override;
    HWND GetSlotWnd() const override { return m_hWnd; }
    void SendInputActive(int flag) override;
    void SendKeyMode(int mode) override;
    void SendKeypadShown(int shown) override;
    void RefocusArea(int flag) override;
    int GetActiveIndex() const;
    int IsFocusPending() const override;
    void SetTabFlag(int flag) override;
    int GetTabFlag() const override;
    bool ArePcKeysHeld() const override;
    int IsLampOn(int number) const override;
    HWND GetLayoutWnd() const override;
    CDC* GetKindBufferDC(uint8_t kind) const override;
    CDC* PrepareKindBuffer(uint8_t kind, CFont* font, int bold) override;
    void SetKindRect(uint8_t kind, const CRect& rect) override;
    CRect GetKindRect(uint8_t kind) const override;
    void SetKindOrigin(uint8_t kind, int x, int y) override;
    CPoint GetKindOrigin(uint8_t kind) const override;
    void MoveKindOrigin(uint8_t kind, int dx, int dy);

    int OnCreatePanel(CREATESTRUCTW* cs) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void SetActiveFlag(int active);
    // Content kinds 2 and 3 show the hosted program's window, the others the controller-drawn panes.
    bool ShowsHostedProgram() const;
    // The pane whose focus and modes count: the hosting window for kinds 2 and 3, else the main pane; none
    // when it has no window.
    CMultiWnd* ContentPane() const;
    // The content's focus state; a hosting window answers with its program's protocol.
    int SetContentFocusState(int focus, uint16_t flags);
    int SetOperationMode(int type, int flags, int value);
    void UpdatePanes(uint8_t updateBits, int hidden);
    void ShowPanes(int show);
    void RedrawPanes(int kind);
    void DestroyPaneWindows();

    CMultiMng* m_manager;
    std::wstring m_windowName;
    std::unique_ptr<CMultiMainWnd> m_mainPane;
    std::unique_ptr<CMultiTitle> m_title;
    CMultiApp* m_hostedApp = nullptr;
    uint8_t m_touchMode = 0;
    PaneScrollBits m_scrollBits;
    int32_t m_keyFlags[16] = {};
    uint16_t m_contentKind = 0;
    int32_t m_keyMask = 0;
    uint8_t m_sizeMode = 0;
    std::unique_ptr<CWnd> m_stateWnd;
    CRect m_contentRect;
    CRect m_frameRect;
    CRect m_bufferRect;
    int32_t m_cellWidth = 0;
    int32_t m_linePitch = 0;
    int32_t m_fontSize = 2;
    int32_t m_bold = 0;
    int32_t m_active = 0;
    int32_t m_stateShown = 0;
    std::wstring m_stateText;
    std::unique_ptr<CFont> m_stateFont;
    uint8_t m_operationMode = kModeNone;
    uint8_t m_requestedMode = kModeNone;
    uint8_t m_modeValue = 0;
    int32_t m_backgroundReady = 0;
    uint8_t m_freshKinds = 0;
    uint8_t m_slot = 0;
    int m_current = 0; // the pair that is shown
};
