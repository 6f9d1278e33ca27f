// The general area ("Multi Manager", panel 3 of the layout window): up to four slot frames over the
// button bar. It carries out the controller's window commands (create, delete, draw, update, activate a
// slot; the content commands go to the data store), keeps the active slot, the slot fonts of
// "[MultiWnd]" and the kind buffers, and passes its children's messages up to the layout window.
#pragma once
#include "VpxMain/base/GeneralAreaRoles.h"
#include "VpxMain/base/portable/ILayoutPanels.h"
#include "VpxMain/generalarea/CMultiLayoutDlg.h"
#include "VpxMain/pane/CMultiPanel.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/link/LinkRoles.h"

#include <memory>
#include <string>

class CInputList;
class CInputTagList;
class CInstMenu;
class CMultiBtnFrame;
class CMultiFrame;
struct HostedPrograms;

class CMultiMng : public CMultiPanel,
                  public IGeneralAreaScreen,
                  public IGeneralAreaFocus,
                  public IGeneralAreaActiveSlot,
                  public IGeneralAreaRecords,
                  public IGeneralAreaDataStore,
                  public IGeneralAreaInput,
                  public IGeneralAreaInstructions,
                  public IGeneralAreaTouch,
                  public IGeneralAreaFonts,
                  public IGeneralAreaDialogs,
                  public IGeneralAreaPrograms {
public:
    // owner: the layout window; panels: what it answers of its other panels (null: nothing, the menu keeps
    // its fixed place); background: its frame image of width x 2 height.
    // link: the views of the program's link the area and its frames read and set.
    CMultiMng(CWnd* owner, ILayoutPanels* panels, CDC* background, int width, int height, LinkViews link);
    LinkViews Link() const { return m_link; }
    ~CMultiMng() override;

    bool CreateManager();

    // The roles the layout window holds (GeneralAreaRoles.h).
    HWND GetWindow() override { return m_hWnd; }
    int EnterArea(uint16_t flags) override;
    int LeaveArea(uint16_t flags) override;
    int GetActiveKeyMask() override;
    HWND GetActiveContentWnd() override;
    int GetActiveContentKind() override;
    HWND GetActivePopup() override { return nullptr; }
    HWND GetMatrixStatic() override { return nullptr; }
    int32_t GetAreaWidth() override { return m_windowRect.Width(); }
    int32_t GetActiveCellHeight() override;
    void SetAreaGeometry(int left, int top, int width, int height) override;
    void UpdateLayout() override;
    void ShowManager() override;
    void SetLayoutPattern(uint32_t pattern) override { m_pattern = static_cast<int32_t>(pattern); }
    void SetSlotFont(int slot, int size, int bold) override;
    void CreateKindBuffers() override;
    void InitDataStore() override;
    void FreeDataStore() override;
    void GeneralAreaCommand(uint16_t code, const uint8_t* record) override;
    int StartAreaProgram(const uint8_t* record) override;
    int SetActiveArea(const uint8_t* record) override;
    void PassInputData(const uint8_t* record) override;
    void ShowStateMessage(const uint8_t* record) override;
    void SetButtonInfo(const uint8_t* record) override;
    void SetButtonMode(int mode) override;
    void SendLadderMonitorData(const uint8_t* record) override;
    void SetInputRequest(int type, const uint8_t* record, uint16_t code) override;
    void StartInput() override;
    void OnInputEnd(const uint8_t* record, uint16_t code) override;
    int EndInput(int mode) override;
    int GetActiveInputType() override;
    void ResetActiveInput() override;
    int GetActiveOperationMode() override;
    void OnInstructionRequest(const uint8_t* record, uint16_t code) override;
    bool IsInstMenuActive() override;
    // 1 while the instruction-list menu is visible and lamp 3 is off.
    int IsSelectMenuOpen();
    int GetActiveFontSize() override;
    int GetActiveFontBold() override;
    void ResetFonts() override;
    void PlaceInstMenu(int32_t buttonWidth, int32_t buttonHeight, int32_t subWidth, int32_t subHeight,
                       int32_t fontSize, int32_t fontBold) override;
    void SetAreaFocus(int flag) override;
    void AddFlags(uint32_t flags) override { m_flagWord |= flags; }
    uint32_t GetFlagWord() const { return m_flagWord; }
    int HasHostedProgram() override;
    void SendMessagesToPrograms(int count, const uint8_t* entries) override;
    void SendStatusToPrograms(const int32_t* given, const int32_t* values) override;
    void NotifyLampState(int32_t value) override;
    void NotifyUserLevel(int32_t level) override;
    void CloseActivePopup() override;
    void OnLampChanged() override;
    void OnTouchDown(HWND window, int x, int y) override;
    void OnTouchUp(int x, int y, int given) override;
    void CancelTouchInput() override;
    void CancelTouchGesture() override;

    // The display dialogs (CMultiMngDialogs.cpp): on OK the chosen fonts are applied and saved, the
    // chosen pattern goes to the key packet.
    int DoFontDialog(CMultiFontDlg& dialog) override;
    int DoLayoutDialog() override;
    CDialog* GetLayoutDlg() override { return &m_layoutDlg; }

    // A language change: the face of every slot, the button bar, the instruction-list menu and the
    // layout dialog; each slot is labelled again (its hosted program is told the language) and every
    // stored line is converted again with the new language's code page.
    void OnLanguageChanged(const wchar_t* face) override;

    // The instruction-list menu, the job-stack list and the tag list (CMultiMngInstMenu.cpp).
    int HandleInstructionRequest(const uint8_t* record, uint16_t code);
    int ShowInstMenu(const uint8_t* record);
    void ShowTagList(const uint8_t* record);
    void CloseTagList();
    // The job-stack list and a shown tag list placed again (the area or the menu moved).
    void RelayoutLists();
    CInstMenu* GetInstMenu() const { return m_instMenu.get(); }
    CInputList* GetJobStackList() const { return m_jobStack.get(); }
    CInputTagList* GetTagList() const { return m_tagList.get(); }

    // Slots.
    CRect GetAreaRect() const;
    int GetActiveIndex();
    CMultiFrame* GetActiveFrame();
    CMultiFrame* GetFrame(int slot) const { return slot >= 0 && slot < 4 ? m_frames[slot].get() : nullptr; }

    // The hosted programs of every slot: one table and the blocks they share, released with the manager.
    HostedPrograms& GetHostedPrograms();
    void ReleaseHostedPrograms();
    void SelectActiveSlot(CMultiFrame* frame);
    void ResetOtherInputs(int slot);
    CMultiFrame* CreateArea(const uint8_t* record);
    void DeleteArea(const uint8_t* record);
    void UpdateGeneralAreaObject(const uint8_t* record);
    int SetSlotSize(int slot, int sizeMode);
    void SetSlotPosition(int slot, int position);
    int StartBuiltInProgram(int slot);
    uint8_t GetHiddenMask() const { return m_hiddenMask; }

    // Focus and keys.
    void RefocusArea(int flag);
    void FocusButtonFrame();
    int IsFocusPending() const { return m_buttonsFocused; }
    void SetTabHeld(int flag) { m_tabHeld = flag; }
    int IsTabHeld() const { return m_tabHeld; }
    int IsEnterArmed() const { return m_armed; }
    LRESULT SendInputActive(int flag);
    LRESULT SendKeyMode(int mode);
    // The numeric keypad is up (1) or gone (0): the main dialog relays clicks to the general area meanwhile.
    LRESULT SendKeypadShown(int shown);
    HWND GetLayoutWnd() const { return m_owner ? m_owner->m_hWnd : nullptr; }
    // Remote operation (the main dialog's flag, through the layout window) and a slot's setting change
    // (1 font, 2 language) passed on to its server.
    int IsRemoteActive() const;
    void NotifyRemoteServer(int kind);
    CMultiBtnFrame* GetButtonFrame() const { return m_buttonFrame.get(); }

    // Fonts.
    void ReadFontSettings();
    void WriteFontSettings();
    int GetSlotFontSize(int slot) const { return m_fontSize[slot & 3]; }
    int GetSlotFontBold(int slot) const { return m_fontBold[slot & 3]; }
    void SetFaceName(const std::wstring& face) { m_faceName = face; }
    std::wstring GetFaceName() const { return m_faceName; }

    // Kind buffers (kinds 1, 2, 4, 8).
    CDC* GetKindBufferDC(uint8_t kind);
    // The kind's buffer, large enough for the whole ring in a font; null when it cannot be made.
    CDC* PrepareKindBuffer(uint8_t kind, CFont* font, int bold);
    void SetKindRect(uint8_t kind, const CRect& rect);
    CRect GetKindRect(uint8_t kind) const;
    void SetKindOrigin(uint8_t kind, int x, int y);
    void MoveKindOrigin(uint8_t kind, int dx, int dy);
    CPoint GetKindOrigin(uint8_t kind) const;

protected:
    int OnCreatePanel(CREATESTRUCTW* cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnKillFocus(CWnd* next) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void TakeOverHostedWnd(CMultiFrame& frame);
    struct KindBuffer {
        CDC dc;
        CBitmap bitmap;
        CBitmap previous;
        CRect rect;
        int32_t cellWidth = 10;
        int32_t cellHeight = 22;
        CRect visible;
        CPoint origin;
        CPoint base;
    };
    static int KindIndex(uint8_t kind);
    void FreeKindBuffers();
    void ReleaseSlots();
    void ReportProgramState(const struct BuiltInProgramCheck& check, int slot);
    CInstMenu* MakeInstMenu();
    void FocusInstMenuFor(uint8_t operation);
    // Menu, job-stack and tag-list end records; false for the codes the active frame ends.
    bool EndInstructionInput(const uint8_t* record, uint16_t code);
    LRESULT OnInstMenuEvent(WPARAM event, LPARAM value);
    LRESULT OnTagListEvent(WPARAM event, LPARAM value);

    CWnd* m_owner;
    ILayoutPanels* m_panels;
    LinkViews m_link;
    std::unique_ptr<CMultiFrame> m_frames[4];
    std::unique_ptr<HostedPrograms> m_hostedPrograms;
    std::unique_ptr<CMultiBtnFrame> m_buttonFrame;
    std::unique_ptr<CMultiDataMng> m_store;
    int32_t m_activeIndex = 0;
    std::wstring m_faceName = L"MS Gothic";
    int32_t m_fontSize[4] = {2, 2, 2, 2};
    int32_t m_fontBold[4] = {};
    CRect m_slotRects[4];
    int32_t m_pattern = 0;
    uint8_t m_hiddenMask = 0;
    int32_t m_buttonsFocused = 0;
    int32_t m_armed = 0;
    int32_t m_tabHeld = 0;
    int32_t m_lamp3 = 0;
    int32_t m_cursorPending = 0;
    // Bits the layout window adds when it raises the pendant (PP_CMD_RAISE).
    uint32_t m_flagWord = 0;
    int32_t m_layoutPending = 0;
    uint32_t m_programBits = 0; // searched and failed bits of the built-in programs
    KindBuffer m_kinds[4];
    CMultiLayoutDlg m_layoutDlg;
    std::unique_ptr<CInstMenu> m_instMenu;
    std::unique_ptr<CInputList> m_jobStack;
    std::unique_ptr<CInputTagList> m_tagList;
};
