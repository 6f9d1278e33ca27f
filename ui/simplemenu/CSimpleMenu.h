// The simple menu, screen area 6: a facade without a window that owns the tab menu and forwards to it.
// While locked its content cannot change.
#pragma once
#include "ui/simplemenu/CTabMenu.h"

#include <memory>

class CSimpleMenu {
public:
    // The menu's window is created here as a child of owner, so owner needs its own window by
    // then.
    explicit CSimpleMenu(CWnd* owner);
    virtual ~CSimpleMenu();
    CSimpleMenu(const CSimpleMenu&) = delete;
    CSimpleMenu& operator=(const CSimpleMenu&) = delete;

    void Create();
    void Destroy();
    // Nonzero blocks the four calls that change tabs and items; layout, fonts, colours and showing
    // go on working.
    void SetLock(int lock) { m_lock = lock; }
    void Layout();
    void Show(int show);
    void Activate(int activate);
    void AddTab(int key, int menuId, const CString& caption, int selector);
    void AddItem(int key, int itemId, int icon, int disabledIcon, const CString& caption, int selector);
    void ClearTab(int key);
    void ShowItem(int key, int itemId);
    void SetFontName(const wchar_t* face);
    void SetFontSize(int mode, int sizeIndex);
    void SetWindowRect(int mode, int left, int top, int width, int height);
    void SetRowsPerColumn(int rows);
    void SetButtonWidth(int mode, int width);
    void SetTextTop(int mode, int margin);
    void SetIconLeft(int mode, int offset);
    void SetColors(COLORREF text, COLORREF face);
    void SetColors2(COLORREF text2, COLORREF frame);
    void SetAltCaption(int selector);
    // Gives 0 for a menu without pages and also after Destroy.
    int GetTabCount() const { return m_menu ? m_menu->TabCount() : 0; }

    // Ownership stays here: the result is null after Destroy, and a pointer kept from before then
    // is no longer valid. Changes made through it do not pass the lock test.
    CTabMenu* Menu() { return m_menu.get(); }

private:
    CWnd* m_owner;
    std::unique_ptr<CTabMenu> m_menu;
    int m_lock = 0;
};
