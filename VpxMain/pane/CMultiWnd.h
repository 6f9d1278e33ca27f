// A pane of a controller-drawn slot: the controller's lines, frames and attributes of one window kind,
// drawn into a back buffer and copied to the screen by the paint. The class adds what lies around the
// picture: the blink timer, the keys and focus between the pane and the general-area manager, the
// cursor report, the finger on the pane, and the input result on its way up to the layout window.
#pragma once
#include "VpxMain/pane/CMultiPanel.h"
#include "VpxMain/pane/portable/PaneDrawRules.h"
#include "ui/widgets/CCaret.h"

#include <memory>
#include <string>
#include <vector>

class IPaneFrame;
class CMultiSubWnd;
class CJobInputBuff;
class CInputDataMng;
class CInputEdit;
class CInputBitDlg;
class CInputBit16Dlg;
class CNumericKeypad;
class CInputList;
class CInputConfirm;
class CKBDLG;
class CUserDialog;

// One blinking attribute of a drawing.
struct BlinkItem {
    int32_t column = 0, row = 0, width = 0, columnShift = 0, lineShift = 0;
    uint8_t storedColumn = 0, line = 0, kind = 0;
};

// The text of a region: column (1-based), line, length in bytes, column offset, line offset.
struct TextRegion {
    int32_t column = 0, line = 0, length = 0, columnOffset = 0, lineOffset = 0;
};

constexpr COLORREF PANE_BACK_COLOR = 0xFFEBE1;
constexpr UINT_PTR PANE_BLINK_TIMER = 11;
constexpr UINT_PTR PANE_APP_TIMER = 18;

class CMultiWnd : public CMultiPanel {
public:
    explicit CMultiWnd(IPaneFrame* frame);
    ~CMultiWnd() override;

    IPaneFrame* GetFrame() const { return m_frame; }

    // Drawing.
    virtual void DrawAllItem(CDC* dc, uint8_t kind, const PaneRegion* region, int mode, COLORREF title);
    virtual void DrawCaret(CDC* dc, int which) = 0;
    void DrawFrameArea(CDC* dc, uint8_t kind, const PaneRegion* region, int mode, COLORREF title);
    void DrawDisplayData(CDC* dc, uint8_t kind, const PaneRegion* region, int mode);
    void DrawAttributeArea(CDC* dc, uint8_t kind, const PaneRegion* region, int mode);
    void BlitKind(uint8_t kind, CDC* paint);
    void ShowDrawn(uint8_t kind, const CRect& region);
    int SwapBuffer();
    // A companion's new rectangle in the main pane: 1 moved or resized (the back buffer made again at a
    // new size), 0 unchanged, 0xFFFF when the buffer cannot be made. The companion is marked shown.
    int TakeCompanionRect(const CRect& next);
    // Draws a region of the kind into the back buffer with the text font; shown at the next update.
    void DrawRegionInBack(uint8_t kind, const PaneRegion& region);
    void PlaceWindow(int x, int y, int store);
    void StartBlinkTimer();
    void StopBlink();
    void DrawBlinkItems();
    CRect GetCompanionRect(int which) const;
    void RefreshCompanions(int focusSub, int focusJob);
    int UseScrolledView(uint8_t kind);
    void PrepareScroll(int touchMode);
    CDC* GetBackDC() { return m_back >= 0 ? PairDC(m_back) : nullptr; }
    // The picture on screen (the title keeps one per look).
    virtual CDC* GetFrontDC() { return m_back >= 0 ? PairDC(m_front) : nullptr; }
    CCaret* GetCaret(int which) const { return which ? m_caret1.get() : m_caret0.get(); }
    size_t ShownBlinkCount() const { return m_blinkShown.size(); }
    UINT_PTR GetBlinkTimer() const { return m_blinkTimer; }

    // Fonts.
    void CreateFonts();
    // Makes the fonts when there are none yet or the frame's changed since.
    void RefreshFonts();
    void SetFontsChanged(int value);
    CFont* GetTextFont() const { return m_textFont.get(); }
    int GetBold() const { return m_bold; }

    // Focus, keys and the cursor report.
    int SetFocusState(int active, uint16_t flags);
    int FocusOpenInput();
    int IsInputOpen() const;
    int IsKeypadOpen() const;
    void RepaintCompanion(int mode);
    void SetRelayout(int flag) { m_relayout = flag; }
    int NeedsRelayout() const { return m_relayout; }
    void SendCursorRequest(uint8_t mode, uint8_t slot, uint8_t value);
    int GetInputType() const;
    int DismissPopups(HWND focus);
    // Brings the open value edit to the top of the z-order and shows it, so that a window placed over the
    // pane (the alarm detail) does not cover it.
    void RaisePopup();
    int CancelTouchInput() { return -1; }
    BOOL PreTranslateMessage(MSG* msg) override;

    // Input requests: the held request, the entry over the caret field, its keypad and its end.
    void SetInputRequest(int type, const uint8_t* record);
    void SetInputType(int type);
    void SetInputEnd(const uint8_t* record);
    void StartInput();
    int EndInput(int ignoreEndCode);
    void OpenTextInput(uint8_t plane);
    // The software keyboard for a text request; runs modally until the controller ends the entry.
    void OpenKeyboard(uint8_t plane);
    CKBDLG* GetKeyboard() const { return m_keyboard.get(); }
    void OpenNumericInput(int type, uint8_t plane);
    void CloseEdits();
    void CloseKeypad();
    uint16_t GetRequestAttribute() const;
    // Selection lists and the confirmation: opened for request types 3 and 6, and 4.
    void OpenListInput();
    void OpenConfirmInput();
    void CloseList();
    void CloseConfirm();
    // The controller-defined dialog of a type-10 request, over the main window.
    void OpenUserDialog();
    void CloseUserDialog();
    CUserDialog* GetUserDialog() const { return m_userDialog.get(); }
    CInputList* GetListDialog() const { return m_listDlg.get(); }
    CInputConfirm* GetConfirmDialog() const { return m_confirm.get(); }
    CNumericKeypad* GetKeypad() const { return m_keypad.get(); }
    CInputEdit* GetValueEdit() const { return m_valueEdit.get(); }
    CInputEdit* GetCaptionBox() const { return m_captionBox.get(); }
    CInputBitDlg* GetBitDialog() const { return m_bitDlg.get(); }
    CInputBitDlg* GetBit16Dialog() const;
    CInputDataMng* GetInputData() const { return m_inputData.get(); }

    // Text of a region of the store.
    std::wstring GetRegionText(uint8_t kind, const TextRegion& region, int trim) const;
    uint8_t GetAttributeFlags(const TextRegion& region, uint8_t kind) const;
    void ToParentRect(CRect& rect) const { rect.OffsetRect(m_windowRect.left, m_windowRect.top); }
    HWND GetSelectionHighlight() const { return nullptr; }

    // Touch.
    void OnTouchDownAt(int x, int y, int keyFlags, uint8_t plane);
    void OnTouchRepeatAt(int x, int y, int keyFlags, uint8_t plane);
    void OnTouchUpAt(uint8_t plane, int x, int y, int given);
    void CancelGesture(uint8_t plane);

    // The sub window (only the main pane has one).
    CMultiSubWnd* GetSubWnd() const { return m_subWnd.get(); }
    void CreateSubWnd();
    void DestroySubWnd();
    int LayoutSubWnd(uint8_t lines);
    void SetSubLineData(const PaneRegion& region);
    void ShowSubWnd();
    void PlaceSubWnd(int x, int y, int store);
    void SetSubWndShown(int flag);
    int IsSubWndShown() const;

    // The job input buffer (only the main pane has one).
    CJobInputBuff* GetJobInputBuff() const { return m_jobBuff.get(); }
    void CreateJobInputBuff();
    void DestroyJobInputBuff();
    int LayoutJobInputBuff(uint8_t lines);
    void SetJobLineData(const PaneRegion& region);
    void ShowJobInputBuff();
    void PlaceJobInputBuff(int x, int y, int store);
    void SetJobInputBuffShown(int flag);
    int IsJobInputBuffShown() const;

    int GetShowFlag() const { return m_show; }
    void SetShowFlag(int flag) { m_show = flag; }
    int IsDrawn() const { return m_drawn; }
    const CRect& GetWindowRectangle() const { return m_windowRect; }
    const CRect& GetRegionRect() const { return m_regionRect; }

protected:
    int OnCreatePanel(CREATESTRUCTW* cs) override;
    void OnDestroy() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The double click of a pane is a touch repeat; the pane names its kind.
    BOOL TakeDoubleClick(MSG* msg, uint8_t kind);
    LRESULT OnInputResult(WPARAM result);

public:
    // Fills an input result block (408 bytes) in place for the controller: the type, and the text in the
    // controller's code page (type 1, 132 bytes) or the system's (numeric types, at most 24 bytes cut on
    // a character boundary). The wide text is read within its 132 characters.
    static void ConvertInputResult(uint8_t* block, int32_t type);

protected:
    // Cell geometry of a DC with the pane's font.
    struct Grid {
        int32_t cw = 0, ch = 0, pitch = 0, spacing = 0, mx = 0, my = 0;
        CRect Cell(int column, int row, int width) const;
    };
    Grid GridOf(CDC* dc, uint8_t kind) const;
    std::vector<int> CellAdvances(CDC* dc, const std::u16string& text, int cw) const;
    std::u16string AttributeText(uint8_t kind, uint8_t line, uint8_t storedColumn, uint8_t width) const;
    void DrawReverseItem(CDC* dc, const Grid& grid, const CRect& cell, const std::u16string& text, int mode);
    void DrawUnderlineItem(CDC* dc, const CRect& cell);
    void DrawMarkItem(CDC* dc, const Grid& grid, const CRect& cell, const std::u16string& text);
    void DrawPaneText(CDC* dc, const CRect& cell, const std::u16string& text, const std::vector<int>& dx);
    // Inverts the widened box of a caret; a caret of no width only when `zeroWidth` allows it.
    void InvertCaret(CDC* dc, int which, bool zeroWidth);
    void FreeBlinkLists();
    uint8_t SlotIndex() const;
    void CreateInputControls();
    void DestroyInputControls();
    // The caret field of the entry in a plane (2 this pane, 4 its sub window): its box in this pane's
    // client coordinates and its text.
    CMultiWnd* PlaneWindow(uint8_t plane);
    CRect FieldBox(uint8_t plane);
    std::wstring FieldText(uint8_t plane);

    IPaneFrame* m_frame;
    std::unique_ptr<CCaret> m_caret0;
    std::unique_ptr<CCaret> m_caret1;
    std::unique_ptr<CFont> m_textFont;
    std::unique_ptr<CFont> m_dialogFont;
    std::unique_ptr<CFont> m_boldFont13;
    std::unique_ptr<CFont> m_regularFont13;
    int32_t m_bold = 0;
    int32_t m_fontsChanged = 0;
    UINT_PTR m_blinkTimer = 0;
    int32_t m_blinkPhase = 1;
    std::vector<BlinkItem> m_blinkShown;
    std::vector<BlinkItem> m_blinkBuilding;
    COLORREF m_blinkText = 0x5A0F0A;
    COLORREF m_blinkFill = PANE_BACK_COLOR;
    std::unique_ptr<CMultiSubWnd> m_subWnd;
    std::unique_ptr<CJobInputBuff> m_jobBuff;
    std::unique_ptr<CInputDataMng> m_inputData;
    std::unique_ptr<CInputEdit> m_valueEdit;
    std::unique_ptr<CInputEdit> m_captionBox;
    std::unique_ptr<CInputBitDlg> m_bitDlg;
    std::unique_ptr<CInputBit16Dlg> m_bit16Dlg;
    std::unique_ptr<CNumericKeypad> m_keypad;
    std::unique_ptr<CInputList> m_listDlg;
    std::unique_ptr<CInputConfirm> m_confirm;
    std::unique_ptr<CUserDialog> m_userDialog;
    int32_t m_listFullSize = 0;
    // Shared with the modal run, so that a pane destroyed while the keyboard is up does not free it
    // under its own loop.
    std::shared_ptr<CKBDLG> m_keyboard;
    int32_t m_screenCode = -1;
    int32_t m_relayout = 0;
    CPoint m_offset;
    int32_t m_show = 0;
    int32_t m_drawn = 0;
    CRect m_regionRect; // where the pane sits, in its parent's coordinates
    int m_caretKind;
};
