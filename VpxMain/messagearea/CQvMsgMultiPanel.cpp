/*
 * Runs a pop-up window with a list of message rows, a counter and two buttons, and reports the
 * user's choice to the message area. The constructor makes the windows empty; properties are then
 * stored, and RecalcLayout turns them into positions, colours and a background image. Child
 * windows send their clicks and keys to WindowProc, which hands them to small handlers. The
 * selection itself lives in the list panel; painting copies it into m_position, which Close passes
 * on. The area and the message list are borrowed pointers that nothing here deletes.
 */
#include "VpxMain/messagearea/CQvMsgMultiPanel.h"

#include "VpxMain/messagearea/CMessageArea.h"
#include "VpxMain/messagearea/portable/CQvMsgInfo.h"
#include "ui/base/portable/PanelProperties.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <cwchar>

// CreateEx runs OnCreate before it returns, so after a successful call the child windows exist as
// well. If it fails, the object lives on without a window once the box is dismissed, which is why
// later methods test IsWindow first.
CQvMsgMultiPanel::CQvMsgMultiPanel(CWnd* parent) {
    if (!CreateEx(0, RegisterClass(CS_DBLCLKS | CS_NOCLOSE), L"MessageArea MultiMsg",
                  WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent, kControlId))
        ::MessageBoxW(nullptr, L"マルチラインメッセージエリアの作成に失敗しました",
                      L".\\CMESSAGEAREA\\CQvMsgMultiPanel", MB_ICONERROR);
}

// The window must go while this object is still whole: DestroyWindow runs OnDestroy, which uses
// the child members, and a base destructor could no longer reach this class's override.
CQvMsgMultiPanel::~CQvMsgMultiPanel() {
    if (IsWindow()) DestroyWindow();
}

// Returning -1 makes Windows abandon the new window, so the CreateEx call in the constructor
// fails. The children get empty rectangles because their places are not known until RecalcLayout.
int CQvMsgMultiPanel::OnCreate(CREATESTRUCTW* cs) {
    if (CQvPanel::OnCreate(cs) == -1) return -1;
    m_counter.CreateEx(0, L"BUTTON", L"",
                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | BS_OWNERDRAW,
                       CRect(0, 0, 0, 0), this, kCounterId);
    m_help.CreateButton(L"", CQvMsgButton::kStyle | WS_TABSTOP, CRect(0, 0, 0, 0), this, kHelpId);
    m_close.CreateButton(L"", CQvMsgButton::kStyle | WS_TABSTOP, CRect(0, 0, 0, 0), this, kCloseId);
    m_listPanel.CreatePanel(this);
    return 0;
}

void CQvMsgMultiPanel::OnDestroy() {
    if (m_listPanel.IsWindow()) m_listPanel.DestroyWindow();
    if (m_help.IsWindow()) m_help.DestroyWindow();
    if (m_close.IsWindow()) m_close.DestroyWindow();
    if (m_counter.IsWindow()) m_counter.DestroyWindow();
    CQvPanel::OnDestroy();
}

// Stores one setting without starting a layout, so a caller can set many in a row and then call
// RecalcLayout once. An unknown id is ignored.
void CQvMsgMultiPanel::SetProperty(int id, int32_t value) {
    switch (id) {
    case MSGLIST_PROP_FROM_BOTTOM:
        m_bottomAnchor = value;
        break;
    case MSGLIST_PROP_PARENT_WIDTH:
        SetParentWidth(value);
        break;
    case MSGLIST_PROP_PARENT_HEIGHT:
        SetParentHeight(value);
        break;
    case MSGLIST_PROP_LEFT:
    case MSGLIST_PROP_LEFT2:
        SetLeft(value);
        break;
    case MSGLIST_PROP_TOP_OFFSET:
    case MSGLIST_PROP_TOP_OFFSET2:
        SetTop(value);
        break;
    case MSGLIST_PROP_TEXT_COLOR:
        SetTextColor(static_cast<COLORREF>(value));
        break;
    case MSGLIST_PROP_TEXT_COLOR2:
        SetTextColor2(static_cast<COLORREF>(value));
        break;
    case MSGLIST_PROP_FACE_COLOR:
        SetFaceColor(static_cast<COLORREF>(value));
        break;
    case MSGLIST_PROP_FRAME_COLOR:
        SetFrameColor(static_cast<COLORREF>(value));
        break;
    case MSGLIST_PROP_ROW_ICON_X:
        m_iconX = value;
        break;
    case MSGLIST_PROP_ROW_TEXT_X:
        m_textX = value;
        break;
    case MSGLIST_PROP_LIST_WIDTH:
        m_listWidth = value;
        break;
    case MSGLIST_PROP_LINE_HEIGHT:
        m_lineHeight = value;
        break;
    case MSGLIST_PROP_BUTTON_WIDTH:
        m_buttonWidth = value;
        break;
    case MSGLIST_PROP_BUTTON_HEIGHT:
        m_buttonHeight = value;
        break;
    case MSGLIST_PROP_LIST_X:
        m_listX = value;
        break;
    case MSGLIST_PROP_LIST_Y:
        m_listY = value;
        break;
    case MSGLIST_PROP_ROWS:
        // Zero and negative counts become 1, so the height worked out in RecalcLayout has room for
        // at least one line.
        m_visibleRows = value > 0 ? value : 1;
        break;
    default:
        break;
    }
}

// The colours and the icon and text positions of a row can be set but are not answered here. They
// give 0 just as an unknown id does, so 0 does not prove that a setting is zero.
int32_t CQvMsgMultiPanel::GetProperty(int id) const {
    switch (id) {
    case MSGLIST_PROP_FROM_BOTTOM:
        return m_bottomAnchor;
    case MSGLIST_PROP_PARENT_WIDTH:
        return GetParentWidth();
    case MSGLIST_PROP_PARENT_HEIGHT:
        return GetParentHeight();
    case MSGLIST_PROP_LEFT:
    case MSGLIST_PROP_LEFT2:
        return GetLeft();
    case MSGLIST_PROP_TOP_OFFSET:
    case MSGLIST_PROP_TOP_OFFSET2:
        return GetTop();
    case MSGLIST_PROP_LIST_WIDTH:
        return m_listWidth;
    case MSGLIST_PROP_LINE_HEIGHT:
        return m_lineHeight;
    case MSGLIST_PROP_BUTTON_WIDTH:
        return m_buttonWidth;
    case MSGLIST_PROP_BUTTON_HEIGHT:
        return m_buttonHeight;
    case MSGLIST_PROP_LIST_X:
        return m_listX;
    case MSGLIST_PROP_LIST_Y:
        return m_listY;
    case MSGLIST_PROP_ROWS:
        return m_visibleRows;
    default:
        return 0;
    }
}

void CQvMsgMultiPanel::SetButtonText(int id, const wchar_t* text) {
    if (id == MSGLIST_PROP_HELP_CAPTION && m_help.IsWindow()) m_help.SetWindowText(text);
    if (id == MSGLIST_PROP_CLOSE_CAPTION && m_close.IsWindow()) m_close.SetWindowText(text);
}

// The list is 660 pixels wide with the facade's values, 20 more than the screen: its right edge lies
// outside the layout window, as it always has.
void CQvMsgMultiPanel::RecalcLayout() {
    if (!IsWindow()) return;
    // With the defaults, 42 * 3 + 20 gives a height of 146. The 130 pixels beside the list hold
    // its left margin, the gap and the column with the counter and buttons.
    int height = m_lineHeight * m_visibleRows + 20;
    int width = m_listWidth + 130;
    // When anchored to the bottom, the offset counts upwards from the parent's lower edge: a
    // parent height of 480, a height of 146 and an offset of 40 put the top at 294.
    int y = m_bottomAnchor ? GetParentHeight() - height - GetTop() : GetTop();
    m_windowRect = CRect(0, y, width, y + height);
    MoveWindow(m_windowRect, false);

    CRect listRect(m_listX, m_listY, m_listX + m_listWidth, height - 15);
    m_listPanel.SetFont(m_font);
    m_listPanel.SetTextColor(GetTextColor());
    m_listPanel.SetTextColor2(GetTextColor2());
    m_listPanel.SetFaceColor(GetFaceColor());
    m_listPanel.SetFrameColor(GetFrameColor());
    m_listPanel.Setup(m_list, m_visibleRows, m_iconX, m_textX);
    m_listPanel.RecalcLayout(listRect);

    // The column starts 10 pixels right of the list, at 550 with the defaults. The counter then
    // takes y 15 to 45, Help starts at 60 and Close at 100, ending at 130 within the height of
    // 146.
    int x = m_listX + m_listWidth + 10;
    m_counter.MoveWindow(x, m_listY, 80, 30, false);
    m_counter.SetColors(GetTextColor2(), 0xD2D2D2);
    m_counter.SetFont(m_font);
    m_counter.ShowWindow(SW_SHOWNA);
    int helpY = m_listY + 45;
    int closeY = helpY + m_buttonHeight + 10;
    for (CQvMsgButton* b : {&m_help, &m_close}) b->TakeLook(*this);
    m_help.MoveWindow(x, helpY, m_buttonWidth, m_buttonHeight, false);
    m_close.MoveWindow(x, closeY, m_buttonWidth, m_buttonHeight, false);
    m_help.BuildImages();
    m_close.BuildImages();
    m_close.ShowWindow(SW_SHOWNA);
    // The background is drawn once into memory and OnPaint copies it, so a new size or frame
    // colour shows after the next layout and not by repainting alone.
    CreateMemDC(width, height);
    if (CDC* dc = GetMemDC()) {
        SetBackColor(GetFrameColor());
        dc->FillSolidRect(0, 0, width, height, GetFrameColor());
        DrawBevel(dc, 0, 0, width, height, 0);
    }
}

void CQvMsgMultiPanel::Open() {
    if (!IsWindow()) return;
    if (!IsWindowVisible()) {
        SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    // The list opens on the message that is current in the shared message list, found by its key.
    // Without a current message the selection stays as it was left.
    if (m_list) {
        if (CQvMessages* current = m_list->GetCurrent()) {
            m_listPanel.SetSelection(current->key);
            m_listPanel.EnsureVisible();
            m_listPanel.HighlightRows(1);
        }
    }
    Invalidate(false);
}

// A nonzero report also tells the area the position, counted from 1; with 0 the panel just hides.
// The position is the one last stored by UpdateCounter or OnListKey.
void CQvMsgMultiPanel::Close(int report) {
    if (IsWindow()) ShowWindow(SW_HIDE);
    if (report && m_area) m_area->OnMultiPanelEvent(4, m_position);
}

void CQvMsgMultiPanel::Refresh() {
    m_listPanel.DrawRows(1);
    if (IsWindow() && IsWindowVisible()) Invalidate(false);
}

void CQvMsgMultiPanel::ResetList() {
    m_listPanel.ResetRows();
    if (IsWindow()) Invalidate(false);
}

// Turns the list panel's row index into a position counted from 1, so index 0 with three active
// messages reads "1 / 3". It also sets the m_position that Close reports. Two 32-bit numbers and
// the separator need at most 26 characters with the terminator, so 32 are enough.
void CQvMsgMultiPanel::UpdateCounter() {
    m_position = m_listPanel.GetSelection() + 1;
    wchar_t text[32];
    std::swprintf(text, 32, L"%d / %d", m_position, m_list ? m_list->CountActive() : 0);
    if (m_counter.IsWindow()) {
        m_counter.SetWindowText(text);
        m_counter.Invalidate(false);
    }
}

void CQvMsgMultiPanel::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (CDC* image = GetMemDC())
        dc.BitBlt(0, 0, client.Width(), client.Height(), *image, 0, 0, SRCCOPY);
    else
        dc.FillSolidRect(client, GetFrameColor());
    // Painting is what brings the counter and m_position up to date, so code that changes the
    // selection has to invalidate the panel. The counter is a child window, and invalidating it
    // does not make this panel paint again.
    UpdateCounter();
}

void CQvMsgMultiPanel::SetButtonLook(CQvMsgButton& button, int on) {
    button.SetFocusLook(on);
    button.Invalidate(false);
}

// The row highlight is taken off before Close gets its focus look, so that the two do not both
// appear to be active.
void CQvMsgMultiPanel::FocusClose() {
    m_listPanel.HighlightRows(0);
    SetButtonLook(m_close, 1);
    m_close.SetFocus();
}

// The area gets the current message's commandValue, or 0 when there is no list or no current
// message.
void CQvMsgMultiPanel::ReportHelp() {
    CQvMessages* current = m_list ? m_list->GetCurrent() : nullptr;
    if (m_area) m_area->OnMultiPanelEvent(PP_CMD_MESSAGE_HELP, current ? current->commandValue : 0);
}

void CQvMsgMultiPanel::OnButtonClick(UINT id) {
    if (id == kHelpId) {
        ReportHelp();
        m_listPanel.HighlightRows(0);
        SetButtonLook(m_help, 1);
        m_help.SetFocus();
    } else if (id == kCloseId) {
        Close(1);
    }
}

// The button is identified by the real keyboard focus, since the message carries just the key.
// When neither button has the focus the key is dropped.
void CQvMsgMultiPanel::OnButtonKey(UINT key) {
    HWND focus = ::GetFocus();
    if (focus == m_help.m_hWnd) {
        switch (key) {
        case VK_TAB:
        case VK_ESCAPE:
            SetButtonLook(m_close, 0);
            Close(1);
            break;
        case VK_SPACE:
            ReportHelp();
            break;
        case VK_LEFT:
        case VK_RIGHT:
            SetButtonLook(m_help, 0);
            m_listPanel.HighlightRows(1);
            break;
        case VK_DOWN:
            SetButtonLook(m_close, 1);
            break;
        default:
            break;
        }
        return;
    }
    if (focus == m_close.m_hWnd) {
        switch (key) {
        case VK_TAB:
        case VK_ESCAPE:
        case VK_SPACE:
            SetButtonLook(m_close, 0);
            Close(1);
            break;
        case VK_LEFT:
        case VK_RIGHT:
            SetButtonLook(m_close, 0);
            m_listPanel.HighlightRows(1);
            break;
        default:
            break;
        }
    }
}

// Escape takes the position from the message itself, so the report made by Close does not depend
// on a repaint having happened first. Left and Right both lead to the Close button.
void CQvMsgMultiPanel::OnListKey(UINT key, LPARAM position) {
    if (key == VK_ESCAPE) {
        m_position = static_cast<int32_t>(position);
        Close(1);
    } else if (key == VK_LEFT || key == VK_RIGHT) {
        FocusClose();
    }
}

LRESULT CQvMsgMultiPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PP_BUTTON_CLICK:
        OnButtonClick(static_cast<UINT>(wParam));
        return 0;
    case WM_PP_BUTTON_KEY:
        OnButtonKey(static_cast<UINT>(wParam));
        return 0;
    case WM_PP_MSGLIST_KEY:
        OnListKey(static_cast<UINT>(wParam), lParam);
        return 0;
    // The new selection reaches the counter through the repaint asked for here, as OnPaint calls
    // UpdateCounter.
    case WM_PP_MSGLIST_CHANGED:
        Invalidate(false);
        m_listPanel.HighlightRows(1);
        return 0;
    case WM_PP_BUTTON_FOCUS:
        return 0;
    default:
        return CQvPanel::WindowProc(message, wParam, lParam);
    }
}
