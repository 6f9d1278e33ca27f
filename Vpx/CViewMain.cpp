/*
 * Gives the launcher's pages their shared painting and button handling. OnInitialUpdate clears the
 * slots and makes the fonts and the off-screen picture; a derived view then puts its buttons into
 * the slots and calls SetupPage, which configures them from the page tables. OnPaint draws the
 * page that the document names, copies the picture to the window and then shows the buttons. A
 * null slot means that the page has no such button, and the loops over the slots rely on that.
 */
#include "Vpx/CViewMain.h"

#include "Vpx/CMainFrame.h"
#include "Vpx/CVpxDoc.h"
#include "Vpx/LauncherDrawing.h"
#include "shared/LauncherMessages.h"
#include "Vpx/res/resource.h"
#include "shared/DibBitmap.h"

namespace {
constexpr COLORREF kStatusColour = RGB(255, 20, 147);
constexpr int kTextHeight = 20;
} // namespace

CViewMain::~CViewMain() {
    // Runs before the members are destroyed. The bitmap goes before the context, and GDI would not
    // delete it while it is selected there.
    if (m_oldBitmap) m_picture.SelectObject(m_oldBitmap);
}

CVpxDoc* CViewMain::GetLauncherDoc() const { return dynamic_cast<CVpxDoc*>(GetDocument()); }

CMainFrame* CViewMain::GetLauncherFrame() const { return dynamic_cast<CMainFrame*>(GetParentFrame()); }

void CViewMain::OnInitialUpdate() {
    if (CFrameWnd* frame = GetParentFrame()) {
        // The menu is detached before it is destroyed, so that the frame never holds a dead
        // handle. Once it is gone, later views find none and skip this.
        if (HMENU menu = ::GetMenu(frame->m_hWnd)) {
            ::SetMenu(frame->m_hWnd, nullptr);
            ::DestroyMenu(menu);
        }
    }
    MakeLauncherFont(m_font, kTextHeight, false);
    MakeLauncherFont(m_boldFont, kTextHeight, true);
    // A derived view has to fill its slots after calling this method, or they would be cleared
    // again here.
    for (auto& slot : m_action) slot = nullptr;
    for (auto& slot : m_top) slot = nullptr;
    CClientDC screen(this);
    if (m_picture.CreateCompatibleDC(screen) &&
        CreateDibBitmap(&screen, &m_pictureBitmap, kClientWidth, kClientHeight))
        m_oldBitmap = m_picture.SelectObject(&m_pictureBitmap);
}

void CViewMain::SetupPage(int page) {
    const CVpxDoc* doc = GetLauncherDoc();
    bool english = doc->IsEnglish();
    const auto& top = TopButtons();
    for (int i = 0; i < kTopSlots && i < static_cast<int>(top.size()); ++i) {
        if (!m_top[i]) continue;
        // A top button looks pressed while the page shown is the one in its checkValue.
        m_top[i]->SetPressedLook(page == top[static_cast<size_t>(i)].checkValue);
        m_top[i]->SetTextColour(RGB(255, 255, 255));
        m_top[i]->Configure(top[static_cast<size_t>(i)], english);
    }
    const PageDescription* row = FindPage(page);
    // A page with two buttons configures slots 0 and 1 and empties 2 and 3. A page that is not in
    // the table loses its action buttons altogether.
    for (int j = 0; j < kActionSlots; ++j) {
        if (m_action[j] && row && j < static_cast<int>(row->buttons.size()))
            m_action[j]->Configure(row->buttons[static_cast<size_t>(j)], english);
        else
            EmptyActionSlot(j);
    }
}

void CViewMain::ConfigureButton(CBmpButton& button, const ButtonDescription& description) {
    button.Configure(description, GetLauncherDoc()->IsEnglish());
}

void CViewMain::EmptyActionSlot(int slot) {
    // The window is hidden only if the button has one. Clearing the slot then keeps OnPaint from
    // showing the button again.
    if (m_action[slot] && m_action[slot]->m_hWnd) m_action[slot]->ShowWindow(SW_HIDE);
    m_action[slot] = nullptr;
}

void CViewMain::EnableButtons(bool enable) {
    for (CBmpButton* button : m_action)
        if (button) button->EnableWindow(enable);
    for (CBmpCheckButton* button : m_top)
        if (button) button->EnableWindow(enable);
    if (!enable) return;
    // The focus moves only after the buttons are enabled, since a disabled window cannot take
    // keyboard input.
    for (CBmpButton* button : m_action)
        if (button) return (void)button->SetFocus();
    for (CBmpCheckButton* button : m_top)
        if (button) return (void)button->SetFocus();
}

void CViewMain::PostPage(int page, LPARAM then) const {
    // Posted rather than sent, because the page switch replaces this view: the calling handler can
    // return before the frame acts on the message.
    if (CFrameWnd* frame = GetParentFrame())
        frame->PostMessage(WM_LAUNCHER_PAGE, static_cast<WPARAM>(page), then);
}

void CViewMain::OnPaint() {
    CPaintDC dc(this);
    if (!m_oldBitmap) return;
    const CVpxDoc* doc = GetLauncherDoc();
    bool english = doc->IsEnglish();
    CRect client;
    GetClientRect(&client);

    DrawBackground(m_picture, BackgroundBitmap(), client);
    m_picture.SetBkMode(TRANSPARENT);
    m_picture.SetTextColor(RGB(0, 0, 0));
    HGDIOBJ oldFont = m_picture.SelectObject(&m_font);
    if (const PageDescription* row = FindPage(doc->m_page)) {
        if (row->titleEnglish) {
            CRect title(row->titleX, row->titleY, client.right - 2, client.bottom - 2);
            m_picture.DrawText(LauncherText(row->titleEnglish, row->titleJapanese, english), &title,
                               DT_SINGLELINE);
        }
        for (const BodyText& body : row->bodies) {
            CString text = LauncherText(body.english, body.japanese, english);
            // The page table gives only left, top and right; the bottom comes from measuring the
            // text in m_font. A body at top 100 with a height of 60 ends at 160.
            int height = WrappedHeight(m_picture, text, body.right - body.left);
            CRect r(body.left, body.top, body.right, body.top + height);
            m_picture.DrawText(text, &r, DT_WORDBREAK);
        }
    }
    // Drawn after the page's texts, in the bold font and its own colour, for as long as the
    // document holds this status.
    if (doc->m_statusMessage == STATUS_DISCONNECTED) {
        m_picture.SelectObject(&m_boldFont);
        m_picture.SetTextColor(kStatusColour);
        CRect r(2, 400, client.right - 2, client.bottom - 2);
        m_picture.DrawText(LauncherText(IDS_DISCONNECTED_EN, IDS_DISCONNECTED_JA, english), &r,
                           DT_CENTER | DT_SINGLELINE);
    }
    // Puts the context's first font back, so that neither member font is still selected when it is
    // destroyed.
    m_picture.SelectObject(oldFont);
    dc.BitBlt(0, 0, kClientWidth, kClientHeight, m_picture, 0, 0, SRCCOPY);

    // Buttons wait until the picture is in the window, and a view can hold them back through
    // ShowsButtons.
    if (!ShowsButtons()) return;
    for (CBmpButton* button : m_action)
        if (button && !button->IsWindowVisible()) button->ShowWindow(SW_SHOW);
    for (CBmpCheckButton* button : m_top)
        if (button && !button->IsWindowVisible()) button->ShowWindow(SW_SHOW);
}
