// A button of the main menu's top column. Its three looks (normal, selected, pressed) are rendered into
// its own image when its page is shown, over shaded bodies that all top buttons share; painting copies
// one look.
#pragma once
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/CQvButton.h"

struct TopButtonLook {
    CFont* font = nullptr;
    int captionTop = 10;
    int iconTop = 26;
    int iconWidth = 48;
    int iconHeight = 24;
    COLORREF textOnFace = 0xFFFFFF;
    COLORREF textOnFrame = 0;
    COLORREF face = 0xB44632;
    COLORREF frame = 0xA0A0A0;
};

class CQvMainMenuTopButton : public CQvButton {
public:
    explicit CQvMainMenuTopButton(const MenuProfile& profile)
        : CQvButton(*profile.widgets), m_menuProfile(profile) {}
    ~CQvMainMenuTopButton() override;

    void SetSelectedIcon(int id) { m_selectedIcon = id; }
    // Moves the window and renders its looks.
    void PrepareLooks(int x, int y, int width, int height, const TopButtonLook& look);
    // The shared bodies are drawn again at the next preparation.
    static void ClearSharedBodies();

    void DrawItem(DRAWITEMSTRUCT* item) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnDestroy() override;

private:
    void DrawLook(CDC* dc, int index, const TopButtonLook& look);

    CDC m_looks;
    CBitmap m_looksBitmap;
    CBitmap m_looksPrevious;
    CSize m_looksSize;
    int m_selectedIcon = 0;
    const MenuProfile& m_menuProfile;
};
