// The main menu on a pendant screen of its own, for the screenshot run: the column with its items and
// paging buttons, active, with the first item's sub-menu open beside it.
#include "VpxMain/app/CVpxMainApp.h"
#include "classlib/Afx.h"
#include "shared/PostedItems.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/CMainMenu.h"
#include "ui/widgets/CQvPanel.h"

#include <memory>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Owns the menu and the picture it draws its background from, and answers the menu's messages as
// its parent. The menu keeps being used after Build returns, so m_frames must stay alive as long
// as m_menu does.
class GalleryWindow : public CWnd {
public:
    bool Build() {
        if (!CreateEx(0, nullptr, L"Main Menu Gallery", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight),
                      nullptr, 0))
            return false;
        CClientDC client(this);
        m_frames.CreateCompatibleDC(client.GetSafeHdc());
        // Made from the client DC to get the screen's colour format, and 960 rows high, twice the
        // height given to the calls that paint and use it.
        m_framesBitmap.CreateCompatibleBitmap(client.GetSafeHdc(), kWidth, 2 * kHeight);
        m_old = m_frames.SelectObject(&m_framesBitmap);
        CQvPanel painter;
        painter.SetFaceColor(0xB44632);
        painter.SetFrameColor(0xA0A0A0);
        painter.PaintFrameImages(&m_frames, kWidth, kHeight);

        m_menu = std::make_unique<CMainMenu>(this, kPendantMenus);
        m_menu->SetBackgroundSource(&m_frames, kWidth, kHeight);
        m_menu->InitProperties();
        m_menu->SetFontName(L"MS Gothic");
        const wchar_t* tops[] = {L"JOB", L"VARIABLE", L"IN/OUT", L"ROBOT", L"SETUP", L"SYSTEM"};
        const int icons[] = {530, 531, 532, 513, 521, 523};
        // The arrays run in parallel: i = 0 gives item 1, JOB, with icon 530. Item 1002 lies
        // outside this run, so it is set on its own and named again in the list of items to show;
        // an id missing there would be set but not shown.
        for (int i = 0; i < 6; ++i) m_menu->SetTopItem(i + 1, icons[i], icons[i], tops[i], 0);
        m_menu->SetTopItem(1002, 524, 524, L"DISPLAY SETUP", 0);
        for (int id : {1, 2, 3, 4, 5, 6, 1002}) m_menu->ShowTopItem(id);
        m_menu->Refresh(0);
        m_menu->Show(this);
        const wchar_t* subs[] = {L"SELECT JOB", L"CREATE NEW JOB", L"MASTER JOB", L"JOB CAPACITY",
                                 L"CYCLE",      L"HOLD",           L"RESET",      L"TEACH POINTS",
                                 L"EDIT TOOLS", L"UTILITY"};
        const int subIcons[] = {533, 534, 535, 539, 540, 541, 542, 543, 544, 545};
        // Each entry has a position from 0 and a number one higher, so SELECT JOB is at position 0
        // with number 1. ShowSubItem takes the position. Entries are filled in and shown before
        // LayoutSubMenu arranges them.
        for (int i = 0; i < 10; ++i) m_menu->SetSubItem(1, i, i + 1, subIcons[i], subs[i], 0);
        for (int i = 0; i < 10; ++i) m_menu->ShowSubItem(1, i);
        m_menu->LayoutSubMenu(1);
        m_menu->Lock(0);
        m_menu->Activate(1);
        m_menu->OpenSubMenu(1);
        // The sub-menu was opened by a call and not by a key, so the button of item 1 is set to
        // its pressed look by hand. FindButton may give null, and then the step is skipped.
        if (auto* first = m_menu->TopPanel().FindButton(1)) {
            first->SetPressed(1);
            first->Invalidate(false);
        }
        return true;
    }
    // The sub-menus are destroyed while their menu and this window still exist. The null tests
    // cover a Build that stopped at CreateEx, before there was a menu or a selected bitmap.
    ~GalleryWindow() override {
        if (m_menu) m_menu->DestroySubMenus();
        m_menu.reset();
        if (m_old) m_frames.SelectObject(m_old);
        DestroyWindow();
    }

protected:
    BOOL OnEraseBkgnd(CDC* dc) override {
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(r, RGB(52, 58, 66));
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The menu asks for the focus and reports its choices here: granted, and the choices dropped.
        if (message == WM_PP_MAIN_MENU) {
            // This test comes before Take, so a focus request's lParam is never treated as a
            // posted CMenuData.
            if (wParam == PP_CMD_FOCUS) return 0;
            PostedItems<CMenuData>::Take(lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CDC m_frames;
    CBitmap m_framesBitmap;
    HGDIOBJ m_old = nullptr;
    std::unique_ptr<CMainMenu> m_menu;
};

class GalleryApp : public CVpxMainApp {
public:
    // Only a fully built window becomes m_pMainWnd. The base start-up is left out, so the menu
    // stands alone without the main program's screen.
    BOOL InitInstance() override {
        m_window = std::make_unique<GalleryWindow>();
        if (!m_window->Build()) return FALSE;
        m_pMainWnd = m_window.get();
        return TRUE;
    }
    int ExitInstance() override {
        m_pMainWnd = nullptr;
        m_window.reset();
        return CVpxMainApp::ExitInstance();
    }

private:
    std::unique_ptr<GalleryWindow> m_window;
};

GalleryApp theApp;

} // namespace
