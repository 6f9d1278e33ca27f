/*
 * Shows one controller error record as a modeless dialog with a title, a wrapped message, a detail
 * line with inverted characters, an icon and one button. Open stores the record's texts, then
 * creates the window; OnInitDialog makes the fonts, measures the texts with them, and only then
 * places and shows everything. Title, message and detail are painted in OnPaint, not by child
 * controls. A click on the button only posts WM_PP_ERROR_DIALOG to the owner; Close destroys the
 * window and lets the next Open succeed.
 */
#include "VpxMain/messagearea/CErrorDlg.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/messagearea/portable/MessageRecords.h"
#include "VpxMain/res/MessageResource.h"
#include "classlib/AfxResource.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/PendantMessages.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The controller's text in the current language's code page, not the PC's: a Japanese record on a PC
// set to another language still reads as Japanese.
CString ControllerText(const std::string& text) {
    if (text.empty()) return CString();
    // The added zero byte is passed to the converter too, so that it sees a terminated string; the
    // wide buffer holds one unit per byte plus one, all zero at first.
    std::vector<char> bytes(text.begin(), text.end());
    bytes.push_back(0);
    std::vector<wchar_t> wide(text.size() + 1, 0);
    int language = CQvLanguage().GetLanguageId();
    if (!ControllerTextToWide(bytes.data(), static_cast<int>(bytes.size()), language, wide.data(), 0,
                              nullptr))
        return CString();
    return CString(wide.data());
}

std::u16string U16(const CString& s) {
    // The cast works because wchar_t is 16 bits wide on Windows.
    return std::u16string(reinterpret_cast<const char16_t*>(s.GetString()));
}

// Lets the layout code measure with the dialog's real fonts; a font other than Detail is measured
// as Message.
class DialogMeasurer : public IErrorTextMeasurer {
public:
    DialogMeasurer(CDC& dc, CFont& detail, CFont& message) : m_dc(dc), m_detail(detail), m_message(message) {}
    int WrappedHeight(ErrorFont font, const std::u16string& text, int width) override {
        if (text.empty()) return 0;
        // The old font goes back after measuring, so a dialog font is not left selected when it is
        // deleted.
        HGDIOBJ old = m_dc.SelectObject(font == ErrorFont::Detail ? &m_detail : &m_message);
        CRect r(0, 0, width, 0);
        // DT_CALCRECT draws nothing; it sets the rectangle's bottom to the height the wrapped text
        // needs.
        m_dc.DrawText(reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), &r,
                      DT_CALCRECT | DT_WORDBREAK | DT_EXTERNALLEADING);
        m_dc.SelectObject(old);
        return r.Height();
    }
    int FirstCharWidth(ErrorFont font, const std::u16string& text) override {
        if (text.empty()) return 0;
        HGDIOBJ old = m_dc.SelectObject(font == ErrorFont::Detail ? &m_detail : &m_message);
        CSize size = m_dc.GetTextExtent(reinterpret_cast<const wchar_t*>(text.c_str()), 1);
        m_dc.SelectObject(old);
        return size.cx;
    }

private:
    CDC& m_dc;
    CFont& m_detail;
    CFont& m_message;
};

CRect ToRect(const ErrorRect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

} // namespace

CErrorDlg::CErrorDlg(CWnd* owner) : CDialog(IDD_ERROR_DIALOG, owner), m_owner(owner) {
    m_backBrush.CreateSolidBrush(kBackColour);
}

CErrorDlg::~CErrorDlg() {
    if (IsWindow()) DestroyWindow();
    DeleteFonts();
}

int CErrorDlg::Open(const uint8_t* record) {
    // A second Open changes nothing and returns 0, so its record is not shown.
    if (m_open) return 0;
    m_open = 1;
    // Must come before Create, which runs OnInitDialog, where icon, caption and texts are used. A
    // null record leaves the data set earlier.
    if (record) SetErrorData(record);
    Create(IDD_ERROR_DIALOG, m_owner);
    return 1;
}

void CErrorDlg::Close() {
    DeleteFonts();
    m_title.Empty();
    m_detail.Empty();
    m_message.Empty();
    m_caption.Empty();
    std::memset(m_marks, 0, sizeof m_marks);
    if (IsWindow()) DestroyWindow();
    m_open = 0;
}

void CErrorDlg::SetErrorData(const uint8_t* record) {
    ErrorDialogRecord r = ReadErrorDialogRecord(RecordView(record));
    m_message = ControllerText(r.message);
    m_caption = ControllerText(r.caption);
    // Code 12 and sub-code 3 give the title "12 3"; the space is added even when both are empty.
    m_title = ControllerText(r.code) + CString(L" ") + ControllerText(r.subCode);
    m_detail = ControllerText(r.detail);
    m_iconId = ErrorDialogIconOfType(r.type);
    std::memcpy(m_marks, r.marks, sizeof m_marks);
}

void CErrorDlg::FocusOkButton() {
    if (!IsWindow()) return;
    SetFocus();
    // WM_NEXTDLGCTL also updates the dialog's default-button state, which a bare SetFocus on the
    // button would not.
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_button.m_hWnd), TRUE);
}

void CErrorDlg::CreateFonts() {
    CString face;
    CQvLanguage().GetFontName(face);
    auto make = [&face](CFont& font, int height, ErrorFont which) {
        // Frees an earlier font, so that CreateFonts can run again on the same members.
        font.DeleteObject();
        const CString name = CString::FromUtf16(ErrorFontFace(which, U16(face)));
        font.CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DRAFT_QUALITY, 0, name);
    };
    make(m_titleFont, 24, ErrorFont::Title);
    make(m_detailFont, 18, ErrorFont::Detail);
    make(m_messageFont, 18, ErrorFont::Message);
    make(m_buttonFont, 18, ErrorFont::Button);
}

void CErrorDlg::DeleteFonts() {
    m_titleFont.DeleteObject();
    m_detailFont.DeleteObject();
    m_messageFont.DeleteObject();
    m_buttonFont.DeleteObject();
}

BOOL CErrorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_icon.SubclassDlgItem(IDC_ERROR_ICON, this);
    m_button.SubclassDlgItem(IDC_ERROR_OK, this);
    CreateFonts();
    // The parts stay hidden until PlaceAndShow has moved them to their computed places.
    m_button.ShowWindow(SW_HIDE);
    m_icon.ShowWindow(SW_HIDE);
    ShowWindow(SW_HIDE);
    // An LR_SHARED icon belongs to the system, so the handle is not destroyed here.
    HICON icon = static_cast<HICON>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_iconId), IMAGE_ICON, 0, 0, LR_SHARED));
    m_icon.SendMessage(STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    // Needs the fonts from CreateFonts, and PlaceAndShow needs its result.
    ComputeLayout();
    m_button.SetFont(&m_buttonFont);
    m_button.SetColors(kBackColour, kTextColour, kTextColour, kBackColour, kTextColour, kTextColour,
                       kTextColour, kBackColour, kBackColour);
    m_button.SetCaptionText(m_caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0);
    PlaceAndShow();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (PendantTraceOn()) {
        CRect window;
        GetWindowRect(&window);
        if (m_owner) m_owner->ScreenToClient(&window);
        TraceErrorDialog(m_iconId, static_cast<int>(window.left), static_cast<int>(window.top),
                         window.Width(), window.Height());
    }
    return TRUE;
}

void CErrorDlg::ComputeLayout() {
    // Stands in for the owner's rectangle when there is no owner window.
    CRect owner(0, 0, 640, 480);
    if (m_owner && m_owner->IsWindow()) m_owner->GetWindowRect(&owner);
    CClientDC dc(this);
    DialogMeasurer measure(dc, m_detailFont, m_messageFont);
    m_layout = ComputeErrorLayout({owner.left, owner.top, owner.right, owner.bottom}, U16(m_message),
                                  U16(m_detail), measure);
}

void CErrorDlg::PlaceAndShow() {
    m_icon.MoveWindow(15, 15, 44, 44);
    // The button and text rectangles are already relative to the dialog; only the window rectangle
    // is mapped below.
    m_button.MoveWindow(ToRect(m_layout.button));
    // The layout is in screen coordinates; the dialog is a child of the layout window.
    CRect place = ToRect(m_layout.window);
    HWND parent = ::GetParent(m_hWnd);
    if (parent && (GetStyle() & WS_CHILD))
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    MoveWindow(place);
    m_icon.ShowWindow(SW_SHOW);
    m_button.ShowWindow(SW_SHOW);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CErrorDlg::DrawTexts(CDC& dc) {
    // RestoreDC at the end puts back font, colours and mode in one step, so that no member font
    // stays selected.
    int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kTextColour);
    if (!m_title.IsEmpty() && m_titleFont.GetSafeHandle()) {
        dc.SelectObject(&m_titleFont);
        CRect r = ToRect(m_layout.title);
        dc.DrawText(m_title, &r, DT_SINGLELINE | DT_VCENTER);
    }
    if (!m_message.IsEmpty() && m_messageFont.GetSafeHandle()) {
        dc.SelectObject(&m_messageFont);
        CRect r = ToRect(m_layout.message);
        dc.DrawText(m_message, &r, DT_WORDBREAK | DT_EXTERNALLEADING);
    }
    if (!m_detail.IsEmpty() && m_detailFont.GetSafeHandle()) {
        dc.SelectObject(&m_detailFont);
        CRect r = ToRect(m_layout.detail);
        dc.DrawText(m_detail, &r, DT_SINGLELINE);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(kTextColour);
        dc.SetTextColor(kBackColour);
        int length = m_detail.GetLength();
        // Mark k belongs to character k; the loop stops at the shorter of text and marks.
        for (int k = 0; k < length && k < static_cast<int>(sizeof m_marks); ++k) {
            if (!m_marks[k]) continue;
            // The cell begins after the text before it: for k 3, the width of characters 0 to 2.
            int before = k ? dc.GetTextExtent(m_detail.GetString(), k).cx : 0;
            int width = dc.GetTextExtent(m_detail.GetString() + k, 1).cx;
            CRect cell = ToRect(InvertedCell(m_layout.detail, before, width));
            // The character is covered with the text colour and drawn again in the background
            // colour.
            dc.FillSolidRect(cell, kTextColour);
            dc.DrawText(m_detail.GetString() + k, 1, &cell, DT_SINGLELINE | DT_CENTER);
        }
    }
    dc.RestoreDC(saved);
}

void CErrorDlg::OnPaint() {
    // Constructing paint validates the dirty area; without it Windows would keep sending WM_PAINT.
    // The drawing goes through a client DC, which is not clipped to that area, so the texts are
    // drawn whole.
    CPaintDC paint(this);
    CClientDC dc(this);
    DrawTexts(dc);
}

HBRUSH CErrorDlg::OnCtlColor(CDC* dc, CWnd*, UINT) {
    if (dc) {
        dc->SetBkColor(kBackColour);
        dc->SetTextColor(kTextColour);
    }
    return m_backBrush;
}

BOOL CErrorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    if (code == BN_CLICKED && id == IDC_ERROR_OK) {
        // The owner is told by a posted message and the dialog stays open, so closing can happen
        // later, outside this handler.
        if (m_owner && m_owner->IsWindow()) m_owner->PostMessage(WM_PP_ERROR_DIALOG, 1, 0);
        return TRUE;
    }
    // Enter and Esc never end the dialog: only the controller does.
    if (code == 0 && (id == IDOK || id == IDCANCEL)) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

// Space must never press the acknowledgement button; the controller's key handling owns it.
BOOL CErrorDlg::PreTranslateMessage(MSG* msg) {
    if (msg->wParam == VK_SPACE) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}
