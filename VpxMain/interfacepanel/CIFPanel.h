// The interface panel: a 640-pixel-wide child of the layout window showing one of the controller's
// fifteen pages of switches, lamps and number fields under a title bar, the page selector and the main
// switch. Mouse presses, Space, the arrows and pendant key 0x98 become switch requests; the selector asks
// for pages; the controller's value entry is answered with the typed number. It draws into an off-screen
// picture and a paint copies that picture.
#pragma once
#include "VpxMain/interfacepanel/CIFPanelButton.h"
#include "VpxMain/interfacepanel/CIFPanelMainSW.h"
#include "VpxMain/interfacepanel/CIFPanelPage.h"
#include "VpxMain/interfacepanel/IIfPanelHost.h"
#include "VpxMain/interfacepanel/portable/IfPanelRecords.h"
#include "classlib/AfxWin.h"
#include "ui/widgets/portable/CDirtyRect.h"

#include <array>
#include <memory>
#include <string>

class CInputEdit;
class CNumericKeypad;
struct InputResult;

class CIFPanel : public CWnd {
public:
    static constexpr int kWidth = 640;

    explicit CIFPanel(IIfPanelHost* host);
    ~CIFPanel() override;

    // The hidden child window "Interface Panel".
    bool CreatePanel(CWnd* parent, const RECT& rect);

    // The layout window's operations.
    void SetFontName(const wchar_t* face);
    void ShowPanel(int command, int height, int top, int ownerNo);
    void Activate(int flag);
    void Deactivate();
    void Redraw(int full);
    void SetGroupState(const uint8_t* record);
    void SetGroupNames(const uint8_t* record);
    void SetPageData(const uint8_t* record);
    // Negative when the record has no entry for the main switch (or is refused).
    int SetItemInfo(const uint8_t* record);
    void SetItemState(const uint8_t* record);
    void StartValueInput(const uint8_t* record);
    // 1 when the entry was closed, 0 when it stays open.
    int EndValueInput(const uint8_t* record);
    // An empty rectangle: the title bar's.
    void DrawTitle(const RECT& rect);
    void PressSelectedItem(int down);
    void SetPageEnabled(int enabled);
    int GetOwnerNo() const { return m_ownerNo; }
    void CancelValueInput();
    // 1 while the value edit window exists.
    virtual int IsValueInputOpen();
    void ReleaseIfPressed();
    void ReleasePressedItem();

    // From the selector.
    void RequestPage(int button);
    void TakeFocus();
    int GetShownGroup(bool shifted, int page) const;
    int PassLockedInput(WPARAM code);

    // State the tests look at.
    int GetCurrentPage() const { return m_current; }
    CIFPanelPage& Page(int page) { return *m_pages[static_cast<size_t>(page)]; }
    CIFPanelMainSW& MainSwitch() { return m_mainSwitch; }
    CIFPanelButton& Selector() { return m_selector; }
    CDC* Picture() { return m_picture.GetSafeHdc() ? &m_picture : nullptr; }
    int GetScrollOffset() const { return m_scroll; }
    bool IsValueEntryActive() const { return m_valueEntry.active; }
    CInputEdit* ValueEdit() { return m_valueEdit.get(); }
    CNumericKeypad* Keypad() { return m_keypad.get(); }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // Opens the value edit over the item's value rectangle (and the keypad below it); false when no edit
    // opened. The entry's state stays stored either way, so a result still answers the controller.
    virtual bool OpenValueEntry(CIFPanelPage& page, int row, int column);
    // Closes what OpenValueEntry opened.
    virtual void CloseValueEntry();
    // Whether a click lies in the open edit's client rectangle.
    virtual bool EditClientHit(CPoint point) const;

    int OnCreate(CREATESTRUCTW* cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnKillFocus(CWnd* next) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct ValueEntry {
        bool active = false;
        IfpValueInput input;
    };

    CIFPanelPage& CurrentPage() { return *m_pages[static_cast<size_t>(m_current)]; }
    void RebuildPicture();
    void DropPicture();
    void BuildFont(int n);
    void ShowPageSelector();
    void DrawMainSwitch(uint32_t flags);
    void DrawPageItems();
    void ScrollPicture(int dx, int dy);
    void SelectEditText();
    void OnValueResult(const InputResult* result);
    void SwitchOn(int column, int row);
    void SwitchOff(int column, int row);
    uint16_t KeyFlags() const;
    bool MouseHeld() const;
    void SetMouseHeld(bool held);
    bool PendantShiftDown() const;
    void RelabelSelector(bool shifted);

    IIfPanelHost* m_host;
    CDirtyRect m_dirty;
    IfPanelCanvas m_canvas;
    CDC m_picture;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    bool m_fullCopy = true;
    std::array<std::unique_ptr<CIFPanelPage>, kIfpPageCount> m_pages;
    int m_current = 0;
    std::wstring m_faceName = L"MS Gothic";
    std::array<HFONT, 3> m_fonts{};
    bool m_rebuildFonts = false;
    CIFPanelMainSW m_mainSwitch;
    bool m_mainPressed = false;
    CIFPanelButton m_selector;
    bool m_shift = false;
    ValueEntry m_valueEntry;
    // Both live as long as the panel; their windows only while an entry is open.
    std::unique_ptr<CInputEdit> m_valueEdit;
    std::unique_ptr<CNumericKeypad> m_keypad;
    int m_lastPanelKey = 0;
    bool m_escHeld = false;
    CPoint m_pressPoint{-1, -1};
    bool m_enabled = true;
    int m_ownerNo = 0;
    RECT m_screenRect{};
    RECT m_savedMainRect{560, 0, 640, kIfpHeaderHeight};
    int m_scroll = 0;
    int m_clientHeight = 0;
};
