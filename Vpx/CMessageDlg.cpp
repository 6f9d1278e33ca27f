/*
 * Shows one message as a page that is painted into an off-screen picture and then copied to the
 * window. OnInitDialog builds the fonts, the picture and the button slots, and ConfigureButtons
 * fills the slots from the message type and the document's language. The type and the code are
 * read while the dialog starts, so they have to be set before it runs. A language click changes
 * the document and repeats the configuration in place; OK, Cancel or the timer ends the dialog.
 */
#include "Vpx/CMessageDlg.h"

#include "Vpx/CVpxDoc.h"
#include "Vpx/LauncherDrawing.h"
#include "Vpx/portable/LauncherPages.h"
#include "Vpx/res/resource.h"
#include "shared/DibBitmap.h"

namespace {
constexpr int kTextHeight = 20;
constexpr int kIconX = 90;
// The top buttons are configured as for a page that has neither pressed.
constexpr int kNoPressedPage = 4;
} // namespace

CMessageDlg::CMessageDlg(CWnd* frame, CVpxDoc* doc) : CDialog(IDD_MESSAGE, frame), m_doc(doc) {}

CMessageDlg::~CMessageDlg() {
    // GDI does not delete a bitmap that is still selected into a device context, and
    // m_pictureBitmap is destroyed before m_picture, so the old bitmap goes back first.
    if (m_oldBitmap) m_picture.SelectObject(m_oldBitmap);
}

CString CMessageDlg::TitleLine() const {
    const MessageType* type = FindMessageType(m_type);
    // An unknown type or one without a title gives an empty line, without the code. Otherwise the
    // code is padded to eight digits: 0x2A appears as " (0x0000002a)".
    if (!type || !type->titleEnglish) return {};
    CString code;
    code.Format(L" (0x%08x)", static_cast<unsigned>(m_code));
    return LauncherText(type->titleEnglish, type->titleJapanese, m_doc->IsEnglish()) + code;
}

BOOL CMessageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    MakeLauncherFont(m_font, kTextHeight, false);
    MakeLauncherFont(m_boldFont, kTextHeight, true);
    if (m_pParentWnd) {
        // Over the frame's client area, one pixel down.
        CRect area(0, 1, kClientWidth, kClientHeight + 1);
        // The rectangle starts in the frame's client coordinates. With that client area at (300,
        // 200) on the screen, the dialog starts at (300, 201).
        m_pParentWnd->ClientToScreen(&area);
        MoveWindow(area, false);
    }
    CClientDC screen(this);
    // m_oldBitmap is set only when both the context and the bitmap exist, so it also serves as the
    // sign that OnPaint has a picture to draw on.
    if (m_picture.CreateCompatibleDC(screen) &&
        CreateDibBitmap(&screen, &m_pictureBitmap, kClientWidth, kClientHeight))
        m_oldBitmap = m_picture.SelectObject(&m_pictureBitmap);

    m_language.SubclassDlgItem(IDC_LANGUAGE, this);
    m_specialMode.SubclassDlgItem(IDC_SPECIAL_MODE, this);
    m_ok.SubclassDlgItem(IDOK, this);
    m_cancel.SubclassDlgItem(IDCANCEL, this);
    // ConfigureButtons works through these slots and skips null ones, so they are filled before it
    // is called.
    m_top[0] = &m_language;
    m_top[1] = &m_specialMode;
    m_action[0] = &m_ok;
    m_action[1] = &m_cancel;
    ConfigureButtons();
    const MessageType* type = FindMessageType(m_type);
    // A type that closes itself ends after 10000 ms with the same result as Cancel.
    if (type && type->closesItself) SetTimer(kCloseTimer, kCloseAfterMs);
    return TRUE;
}

void CMessageDlg::ConfigureButtons() {
    bool english = m_doc->IsEnglish();
    const auto& top = TopButtons();
    for (size_t i = 0; i < 2; ++i) {
        if (!m_top[i]) continue;
        m_top[i]->SetPressedLook(kNoPressedPage == top[i].checkValue);
        m_top[i]->SetTextColour(RGB(255, 255, 255));
        m_top[i]->Configure(top[i], english);
    }
    // The white page keeps the buttons of the message it stands in for.
    int buttonsOf = m_type == MSG_WHITE_PAGE ? m_spareType : m_type;
    std::vector<ButtonDescription> buttons = MessageButtons(buttonsOf);
    for (size_t j = 0; j < 2; ++j) {
        if (!m_action[j]) continue;
        if (j < buttons.size()) {
            m_action[j]->Configure(buttons[j], english);
        } else {
            // Hiding alone would not last, because OnPaint shows the button of each filled slot
            // again. With a single description, slot 1 is hidden and stays empty for the rest of
            // the dialog's life.
            m_action[j]->ShowWindow(SW_HIDE);
            m_action[j] = nullptr;
        }
    }
    SetWindowText(TitleLine());
}

// The two types change places, so a second call brings the message back. The buttons need no new
// setup, since ConfigureButtons takes them from m_spareType while the white page is up.
void CMessageDlg::ToggleWhitePage() {
    std::swap(m_type, m_spareType);
    SetWindowText(TitleLine());
    RedrawWindow();
}

BOOL CMessageDlg::PreTranslateMessage(MSG* msg) {
    // Ctrl+F4 is used up here by returning TRUE. A negative GetKeyState means that the key is
    // down.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F4 && ::GetKeyState(VK_CONTROL) < 0) {
        ToggleWhitePage();
        return TRUE;
    }
    return FALSE;
}

BOOL CMessageDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDOK:
        EndDialog(IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(IDCANCEL);
        return TRUE;
    case IDC_LANGUAGE:
        m_doc->m_language = m_doc->m_language ? 0 : 1;
        // The button texts and the window title are set here, while title and body are drawn from
        // the language in OnPaint, so a redraw has to follow. It includes the children because the
        // buttons are windows of their own.
        ConfigureButtons();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return TRUE;
    case IDC_SPECIAL_MODE:
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CMessageDlg::OnTimer(UINT_PTR id) {
    if (id != kCloseTimer) return CDialog::OnTimer(id);
    KillTimer(kCloseTimer);
    EndDialog(IDCANCEL);
}

void CMessageDlg::OnPaint() {
    CPaintDC dc(this);
    // The CPaintDC above has already validated the window, so returning here does not bring the
    // same WM_PAINT back at once. The buttons are not shown in this case either.
    if (!m_oldBitmap) return;
    CRect client;
    GetClientRect(&client);
    const MessageType* type = FindMessageType(m_type);
    bool english = m_doc->IsEnglish();

    if (m_type == MSG_WHITE_PAGE)
        m_picture.FillSolidRect(client, RGB(255, 255, 255));
    else
        DrawBackground(m_picture, IDB_MESSAGE_BACKGROUND, client);
    if (type && type->titleEnglish) {
        m_picture.SetBkMode(TRANSPARENT);
        m_picture.SetTextColor(RGB(0, 0, 0));
        HGDIOBJ oldFont = m_picture.SelectObject(&m_boldFont);
        CRect title(kMessageTitleX, kMessageTitleY, client.right - 2, client.bottom - 2);
        m_picture.DrawText(TitleLine(), &title, DT_SINGLELINE);

        // The body font has to be selected before WrappedHeight, which measures with the context
        // it is given.
        m_picture.SelectObject(&m_font);
        const BodyText& box = kMessageBodyRect;
        CString body = LauncherText(type->bodyEnglish, type->bodyJapanese, english);
        int height = WrappedHeight(m_picture, body, box.right - box.left);
        // Short texts move down in the box: a height of 60 is 3 lines and shifts by 20, 80 is 4
        // lines and stays at the top, and one line shifts by 40.
        int lines = height / kTextHeight;
        int shift = lines <= 1 ? 40 : lines <= 3 ? 20 : 0;
        CRect r(box.left, box.top + shift, box.right, box.top + shift + height);
        m_picture.DrawText(body, &r, DT_WORDBREAK);
        m_picture.SelectObject(oldFont);
        // The icon is drawn only for types 3 to 32, and a negative icon index means none. It
        // follows the text down, but by 30 instead of 40 for a single line.
        if (m_type >= 3 && m_type <= 32 && type->icon >= 0) {
            int iconShift = lines <= 1 ? 30 : lines <= 3 ? 20 : 0;
            m_doc->GetMessageImages().Draw(&m_picture, type->icon, CPoint(kIconX, box.top + iconShift),
                                           ILD_TRANSPARENT);
        }
    }
    dc.BitBlt(0, 0, kClientWidth, kClientHeight, m_picture, 0, 0, SRCCOPY);

    // The buttons appear only after the picture is in the window. Each paint gives the focus to
    // the first filled action slot, or to a top button when no action is left.
    CWnd* focus = nullptr;
    for (CBmpButton* button : m_action)
        if (button) {
            if (!button->IsWindowVisible()) button->ShowWindow(SW_SHOW);
            if (!focus) focus = button;
        }
    for (CBmpCheckButton* button : m_top)
        if (button) {
            if (!button->IsWindowVisible()) button->ShowWindow(SW_SHOW);
            if (!focus) focus = button;
        }
    if (focus) focus->SetFocus();
}
