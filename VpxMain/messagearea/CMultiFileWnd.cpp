/*
 * Shows help pages for an alarm, which a background thread loads while a status text blinks.
 * StartLoad reads the request record, raises the load generation and starts the loader, which
 * answers with WM_PP_FILE_LOADED; OnFileLoaded drops answers of an older generation and shows
 * pages or a final status. m_statusMode tells the two views apart, and layout, colours, paging and
 * keys follow it, so it must be set before RecalcLayout or ShowStatus runs. Between requests the
 * window is hidden, not destroyed. Keys and clicks it has no use for are posted to the owner
 * window.
 */
#include "VpxMain/messagearea/CMultiFileWnd.h"

#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/messagearea/portable/AlarmFileRequest.h"
#include "VpxMain/res/MessageResource.h"
#include "shared/PostedMessage.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/PendantKeyCodes.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr UINT_PTR kBlinkTimer = 14;
constexpr UINT_PTR kMarqueeTimer = 15;
// COLORREF holds blue in the high byte: this is a pale blue, 0x0000FF is pure red and 0x5A0F0A a
// dark blue.
constexpr COLORREF kBackground = 0xFFEBE1;
constexpr COLORREF kStatusText = 0x0000FF;
constexpr COLORREF kDataText = 0x5A0F0A;
constexpr int kPathChars = 255;

bool KeyHeld(int code) {
    IPendantApp* app = PendantApp();
    return app && app->IsKeyHeld(code) != 0;
}

// Copies unit by unit, which keeps surrogate pairs intact because wchar_t is also 16 bits wide on
// Windows.
std::wstring Wide(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

// Fields left out here, such as underline or quality, don't count as a change of font.
bool SameFont(const LOGFONTW& a, const LOGFONTW& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfCharSet == b.lfCharSet &&
           std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// Edit controls break lines at CR LF, not at a bare LF. The input must hold bare LFs: a CR LF
// would come out as CR CR LF.
std::u16string LfToCrLf(const std::u16string& s) {
    std::u16string out;
    for (char16_t c : s) {
        if (c == u'\n') out.push_back(u'\r');
        out.push_back(c);
    }
    return out;
}

} // namespace

CMultiFileWnd::~CMultiFileWnd() { ForgetLoader(); }

bool CMultiFileWnd::CreateDlg(IMultiFileOwner* owner, CWnd* ownerWindow) {
    m_owner = owner;
    m_ownerWindow = ownerWindow;
    return Create(IDD_ALARM_DETAIL, ownerWindow);
}

BOOL CMultiFileWnd::OnInitDialog() {
    CDialog::OnInitDialog();
    m_background.CreateSolidBrush(kBackground);
    // Stays hidden until StartLoad shows it. FALSE keeps the dialog manager from moving the focus
    // to a control.
    ShowWindow(SW_HIDE);
    return FALSE;
}

void CMultiFileWnd::SetTextFont(CFont* font) {
    LOGFONTW next{}, current{};
    if (!font || !font->GetLogFont(&next)) return;
    // An equal font is skipped, which spares the controls a redraw.
    if (m_font.GetSafeHandle() && m_font.GetLogFont(&current) && SameFont(current, next)) return;
    CFont copy;
    // WM_SETFONT hands over a handle, not a copy, so the new font must exist before the old one is
    // deleted. If creation fails, the controls keep the old font.
    if (!copy.CreateFontIndirect(&next)) return;
    if (GetSafeHwnd())
        for (int id = IDC_ALARM_CONTENT_CAPTION; id <= IDC_ALARM_MEASURE; ++id)
            if (HWND item = ::GetDlgItem(m_hWnd, id)) {
                ::SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(copy)), TRUE);
                ::InvalidateRect(item, nullptr, TRUE);
            }
    // The controls hold the new font now; the old one can go.
    m_font.DeleteObject();
    // Detach moves the handle into m_font; otherwise the destructor of copy would delete the font
    // the controls now use.
    m_font.Attach(copy.Detach());
}

// Codes count from 1, so code 5 reads entry 4. Code 0, a code past the end and an empty entry fall
// back to the communication error text.
CString CMultiFileWnd::StatusText(int code) const {
    if (code >= 1 && static_cast<size_t>(code) <= m_statusTexts.size() && !m_statusTexts[code - 1].empty())
        return CString(Wide(m_statusTexts[code - 1]).c_str());
    return CQvLanguage().GetLanguageText(IDS_COMMUNICATION_ERROR);
}

// Returns -1, with nothing changed, when there is no window or the record can't be read. A loader
// that fails to start still gives 0, because the failure is shown as a status.
int CMultiFileWnd::StartLoad(const uint8_t* record, size_t size) {
    AlarmFileRequest request;
    if (!GetSafeHwnd() || !ReadAlarmFileRequest(record, size, request)) return -1;
    IMultiCoreServices& core = MultiCoreServices();
    m_path = core.SystemTextToWide(request.path);
    if (m_path.size() > kPathChars) m_path.resize(kPathChars);
    std::u16string texts;
    std::vector<int8_t> cells;
    // A failed conversion isn't fatal: with empty texts StatusText falls back to its general
    // message.
    if (!core.ControllerTextToWide(request.statusTexts, kAlarmRequestTextBytes, core.GetLanguageId(), false,
                                   texts, cells))
        texts.clear();
    m_statusTexts = SplitStatusTexts(texts, request.textCount);

    // From here on a running loader and any result it has already posted are out of date, so
    // neither can overwrite the new request.
    uint16_t generation = BumpLoadGeneration();
    FreePages();
    m_statusMode = true;
    ShowStatus(kLoadingStatus, true);
    // Raised without activation, so the focus stays where it is. The owner then gets its chance to
    // put its popup above this window.
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (m_owner) m_owner->RaisePopup();

    AlarmLoadParams params{m_path, request.number, request.value, request.type, generation};
    // The superseded loader is not waited for; it stops at its next check, sooner at normal priority.
    if (m_loader) {
        if (::WaitForSingleObject(m_loader, 0) == WAIT_TIMEOUT)
            ::SetThreadPriority(m_loader, THREAD_PRIORITY_NORMAL);
        ::CloseHandle(m_loader);
    }
    // Overwrites the handle just closed, with null if the thread could not be started.
    m_loader = StartAlarmHelpLoader(m_hWnd, params);
    // Without a loader no result would ever end the blinking.
    if (!m_loader) {
        KillTimer(kBlinkTimer);
        m_blinkOn = false;
        ShowStatus(kAlarmHelpLookupFailed, false);
    }
    return 0;
}

// Closing the handle doesn't end the thread. A loader still at work is made harmless by the raised
// generation, not by this call.
void CMultiFileWnd::ForgetLoader() {
    if (m_loader) ::CloseHandle(m_loader);
    m_loader = nullptr;
}

void CMultiFileWnd::CancelAndHide() {
    // A null handle means the last result has been taken or no load was begun, so there is nothing
    // to outdate.
    if (m_loader) {
        BumpLoadGeneration();
        ForgetLoader();
    }
    if (!GetSafeHwnd()) return;
    ShowWindow(SW_HIDE);
    SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CMultiFileWnd::Show(int id, bool show) {
    if (HWND item = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

// Negative sizes become 0, since RecalcLayout can compute them for a small owner: height 100 with
// h = 16 gives B = (100 - 112 - 20) / 2 = -16.
void CMultiFileWnd::Place(int id, int x, int y, int w, int h) {
    if (HWND item = ::GetDlgItem(m_hWnd, id)) ::MoveWindow(item, x, y, std::max(w, 0), std::max(h, 0), TRUE);
}

void CMultiFileWnd::SetText(int id, const std::u16string& text) { SetDlgItemText(id, Wide(text).c_str()); }

// Hides the result controls and puts the status in the caption. A false blink does not stop a
// timer that is already running; the callers kill it themselves.
void CMultiFileWnd::ShowStatus(int code, bool blink) {
    m_statusCode = code;
    SetDlgItemText(IDC_ALARM_CONTENT_CAPTION, StatusText(code));
    m_blinkShown = true;
    for (int id = IDC_ALARM_CONTENT; id <= IDC_ALARM_NEXT; ++id) Show(id, false);
    if (code == kAlarmHelpNoFile) {
        // The content box shows the bare file name in brackets: a path ending in \A.TXT gives
        // (A.TXT), and a path without a backslash is shown whole.
        size_t slash = m_path.rfind(u'\\');
        std::u16string name = slash == std::u16string::npos ? m_path : m_path.substr(slash + 1);
        SetText(IDC_ALARM_CONTENT, u"(" + name + u")");
        // The file name is shown without the sunken edge, which ShowResult puts back. A changed
        // frame style takes effect only after SWP_FRAMECHANGED.
        if (HWND edit = ::GetDlgItem(m_hWnd, IDC_ALARM_CONTENT)) {
            ::SetWindowLongPtrW(edit, GWL_EXSTYLE,
                                ::GetWindowLongPtrW(edit, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
            ::SetWindowPos(edit, nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        }
        Show(IDC_ALARM_CONTENT, true);
    }
    RecalcLayout();
    // Setting a running timer again would restart its period, so m_blinkOn guards against it.
    if (blink && !m_blinkOn) {
        SetTimer(kBlinkTimer, 500);
        m_blinkOn = true;
    }
}

void CMultiFileWnd::OnTimer(UINT_PTR id) {
    if (id == kBlinkTimer) {
        m_blinkShown = !m_blinkShown;
        SetDlgItemText(IDC_ALARM_CONTENT_CAPTION, m_blinkShown ? StatusText(m_statusCode) : CString());
        if (CWnd* caption = GetDlgItem(IDC_ALARM_CONTENT_CAPTION)) {
            caption->Invalidate(true);
            caption->UpdateWindow();
        }
        return;
    }
    if (id == kMarqueeTimer) {
        // The full cause marks the start of a round: ten spaces and a second copy are added, then
        // one character is dropped per tick. "ABC" grows to 16 characters, and after 13 ticks, 3.9
        // seconds at 300 ms, "ABC" is left and the next round begins.
        if (m_scrollingCause == m_fullCause) m_scrollingCause += std::u16string(10, u' ') + m_fullCause;
        if (!m_scrollingCause.empty()) m_scrollingCause.erase(0, 1);
        SetText(IDC_ALARM_CAUSE, m_scrollingCause);
        return;
    }
    CDialog::OnTimer(id);
}

LRESULT CMultiFileWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PP_FILE_LOADED) {
        OnFileLoaded(wParam, lParam);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// An lParam of 1 means wParam stands for pages, otherwise for a status result. TakePosted passes
// ownership to the unique_ptr, so the early returns free the object too.
void CMultiFileWnd::OnFileLoaded(WPARAM wParam, LPARAM lParam) {
    if (lParam == 1) {
        std::unique_ptr<AlarmHelpPages> pages = TakePosted<AlarmHelpPages>(WM_PP_FILE_LOADED, wParam);
        // Pages of an older request are dropped like its failures.
        if (!pages || pages->generation != CurrentLoadGeneration()) return;
        m_pages = std::move(pages->pages);
        m_statusMode = false;
        ForgetLoader();
        // The window is filled while hidden and at the bottom, then shown on top in one step, so
        // the controls aren't seen changing one by one.
        ShowWindow(SW_HIDE);
        SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // May switch back to status mode when the pages are unusable, so the layout is computed
        // after it.
        ShowResult();
        RecalcLayout();
        RestoreFocus();
        SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (m_owner) m_owner->RaisePopup();
    } else {
        std::unique_ptr<AlarmLoadResult> result = TakePosted<AlarmLoadResult>(WM_PP_FILE_LOADED, wParam);
        if (!result) return;
        // The result doesn't release this block itself. It is freed before the generation check,
        // so an outdated result doesn't leak it.
        if (result->reservedData) ::free(result->reservedData);
        m_statusMode = true;
        if (result->generation != CurrentLoadGeneration()) return;
        ShowStatus(result->status, false);
        UpdateScrollBars();
        RestoreFocus();
    }
    // Outdated answers have returned above, so they can't stop the blinking of a newer request.
    KillTimer(kBlinkTimer);
    m_blinkOn = false;
    // The timer may have stopped in its blank half, so the caption is written again.
    SetDlgItemText(IDC_ALARM_CONTENT_CAPTION, m_statusMode
                                                  ? StatusText(m_statusCode)
                                                  : CQvLanguage().GetLanguageText(IDS_ALARM_CONTENT));
    ForgetLoader();
}

// The first page must have content, cause and measure, or the empty status is shown. The content
// comes from that page alone; paging changes cause and measure.
void CMultiFileWnd::ShowResult() {
    if (m_pages.empty() || m_pages[0].content.empty()) {
        m_statusMode = true;
        ShowStatus(kEmptyStatus, false);
        return;
    }
    std::u16string content = LfToCrLf(m_pages[0].content);
    size_t delivered = m_pages.size(), kept = 0;
    for (size_t k = 0; k < m_pages.size(); ++k) {
        AlarmHelpPage& page = m_pages[k];
        // A later page without cause or measure ends the set: if the third of four lacks one, two
        // are kept and m_lastPage is 1.
        if (page.cause.empty() || page.measure.empty()) {
            if (k == 0) {
                m_statusMode = true;
                ShowStatus(kEmptyStatus, false);
                return;
            }
            break;
        }
        // Changed in place, so a set of pages may pass through here just once; a second pass would
        // double the CRs.
        page.measure = LfToCrLf(page.measure);
        kept = k + 1;
    }
    m_pages.resize(kept);
    m_lastPage = static_cast<int>(kept) - 1;
    m_currentPage = 0;
    m_fullCause = m_scrollingCause = m_pages[0].cause;
    for (int id = IDC_ALARM_CONTENT_CAPTION; id <= IDC_ALARM_MEASURE; ++id) Show(id, true);
    Show(IDC_ALARM_PREVIOUS, false);
    Show(IDC_ALARM_NEXT, delivered >= 2);
    if (HWND edit = ::GetDlgItem(m_hWnd, IDC_ALARM_CONTENT)) {
        ::SetWindowLongPtrW(edit, GWL_EXSTYLE, ::GetWindowLongPtrW(edit, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
        ::SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    SetDlgItemText(IDC_ALARM_CONTENT_CAPTION, CQvLanguage().GetLanguageText(IDS_ALARM_CONTENT));
    SetDlgItemText(IDC_ALARM_CAUSE_CAPTION, CQvLanguage().GetLanguageText(IDS_ALARM_CAUSE));
    SetDlgItemText(IDC_ALARM_MEASURE_CAPTION, CQvLanguage().GetLanguageText(IDS_ALARM_MEASURE));
    SetText(IDC_ALARM_CONTENT, content);
    SetText(IDC_ALARM_CAUSE, m_pages[0].cause);
    SetText(IDC_ALARM_MEASURE, m_pages[0].measure);
}

// Page numbers out of range are ignored, so callers can pass the current page plus or minus one
// unchecked.
void CMultiFileWnd::ShowPage(int page) {
    if (m_statusMode || page < 0 || page > m_lastPage || page == m_currentPage) return;
    bool forward = page > m_currentPage;
    m_currentPage = page;
    m_fullCause = m_scrollingCause = m_pages[page].cause;
    SetText(IDC_ALARM_CAUSE, m_pages[page].cause);
    SetText(IDC_ALARM_MEASURE, m_pages[page].measure);
    // A step forward means there is a page behind, so Previous appears; Next goes when the last
    // page is reached. Backward works the same way with the buttons swapped.
    Show(forward ? IDC_ALARM_PREVIOUS : IDC_ALARM_NEXT, true);
    if (page == (forward ? m_lastPage : 0)) Show(forward ? IDC_ALARM_NEXT : IDC_ALARM_PREVIOUS, false);
    FocusEdit(IDC_ALARM_CAUSE);
    // The new cause may need scrolling where the old one did not, or the reverse.
    UpdateScrollBars();
}

void CMultiFileWnd::RecalcLayout() {
    if (!m_ownerWindow || !m_ownerWindow->GetSafeHwnd() || !GetSafeHwnd()) return;
    CRect client;
    m_ownerWindow->GetClientRect(&client);
    int W = client.Width(), H = client.Height(), w = 8, h = 16;
    if (m_owner) m_owner->GetFrameValues(w, h);
    const int m = 8, d = 4, T = 3 * h, g = m + h - d, B = (H - 7 * h - 20) / 2;
    MoveWindow(0, T + m, W, H - T, TRUE);
    if (m_statusMode && m_statusCode == kLoadingStatus) {
        // Width is taken from the byte count in the system code page, where a double-byte
        // character counts as two columns. With w = 8, 20 bytes give 9 * 21 = 189 pixels, centred.
        std::string bytes =
            MultiCoreServices().WideToSystemText(m_statusTexts.size() >= 5 ? m_statusTexts[4] : u"");
        int width = (w + 1) * (static_cast<int>(bytes.size()) + 1);
        Place(IDC_ALARM_CONTENT_CAPTION, (W - width) / 2, (H - T) / 2 - h, width, h);
    } else if (m_statusMode) {
        Place(IDC_ALARM_CONTENT_CAPTION, m, (H - T) / 2 - h, W - 2 * m, h);
        Place(IDC_ALARM_CONTENT, m, (H - T) / 2, W - 2 * m, h);
    } else {
        Place(IDC_ALARM_CONTENT_CAPTION, m, 0, W - 2 * m, h - d);
        Place(IDC_ALARM_CONTENT, m, h - d, W - 2 * m, B);
        Place(IDC_ALARM_CAUSE_CAPTION, m, h + m + B - d, W / 2, h - d);
        Place(IDC_ALARM_CAUSE, m, h + B + g - d, W - 2 * m, h);
        Place(IDC_ALARM_MEASURE_CAPTION, m, 2 * h + m + B + g - d, W - 2 * m, h - d);
        Place(IDC_ALARM_MEASURE, m, 2 * h + B + 2 * g - d, W - 2 * m, B);
        Place(IDC_ALARM_PREVIOUS, W - 80, h - d + m + B, 30, h - d);
        Place(IDC_ALARM_NEXT, W - 50, h - d + m + B, 30, h - d);
    }
    UpdateScrollBars();
}

void CMultiFileWnd::UpdateScrollBars() {
    int w = 8, h = 16;
    if (m_owner) m_owner->GetFrameValues(w, h);
    for (int id : {IDC_ALARM_CONTENT, IDC_ALARM_MEASURE}) {
        HWND edit = ::GetDlgItem(m_hWnd, id);
        if (!edit) continue;
        RECT r{};
        ::GetClientRect(edit, &r);
        auto lines = static_cast<int>(::SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
        // A line is reckoned as h - 4 pixels. With h = 16 and a client height of 170, 14 lines
        // (168) need no bar and 15 lines (180) do.
        bool bar = lines * (h - 4) >= r.bottom - r.top;
        ::ShowScrollBar(edit, SB_VERT, bar);
        ::SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    HWND cause = ::GetDlgItem(m_hWnd, IDC_ALARM_CAUSE);
    // The cause box is one line high, so a second line means the text doesn't fit and must scroll.
    // The timer is touched only when this changes, which keeps the scrolling even.
    bool scroll = !m_statusMode && cause && ::SendMessageW(cause, EM_GETLINECOUNT, 0, 0) > 1;
    if (scroll && !m_marqueeOn) SetTimer(kMarqueeTimer, 300);
    if (!scroll && m_marqueeOn) KillTimer(kMarqueeTimer);
    m_marqueeOn = scroll;
}

// Gives 0 when the focus is outside this window or on the window itself.
int CMultiFileWnd::FocusedId() const {
    HWND focus = ::GetFocus();
    return focus && ::GetParent(focus) == m_hWnd ? ::GetDlgCtrlID(focus) : 0;
}

// The caret goes to the start, so an edit entered from below also begins at its first line.
void CMultiFileWnd::FocusEdit(int id) {
    HWND edit = ::GetDlgItem(m_hWnd, id);
    if (!edit) return;
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, 0);
}

void CMultiFileWnd::RestoreFocus() {
    if (!GetSafeHwnd()) return;
    HWND focus = ::GetFocus();
    int id = FocusedId();
    bool ours = focus == m_hWnd || (m_ownerWindow && focus == m_ownerWindow->GetSafeHwnd()) ||
                id == IDC_ALARM_CONTENT || id == IDC_ALARM_CAUSE || id == IDC_ALARM_MEASURE;
    // A result that arrives while the operator works elsewhere leaves the focus there.
    if (!ours) return;
    // In status mode the window itself takes the focus; PreTranslateMessage then passes its keys
    // to the owner.
    if (m_statusMode)
        ::SetFocus(m_hWnd);
    else
        FocusEdit(IDC_ALARM_CONTENT);
}

// With first set, the question is whether the caret is on the first line instead. EM_LINEFROMCHAR
// with -1 gives the caret's line, counted from 0, so the last is count - 1.
bool CMultiFileWnd::EditOnLastLine(int id, bool first) const {
    HWND edit = ::GetDlgItem(m_hWnd, id);
    if (!edit) return false;
    auto line = static_cast<int>(::SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
    auto count = static_cast<int>(::SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    return first ? line == 0 : line >= count - 1;
}

void CMultiFileWnd::PostToOwner(const MSG* msg) {
    if (m_ownerWindow && m_ownerWindow->GetSafeHwnd())
        ::PostMessageW(m_ownerWindow->GetSafeHwnd(), msg->message, msg->wParam, msg->lParam);
}

// TRUE swallows the message; FALSE lets it go on to the focused control. Messages for windows
// outside this one go to the base class.
BOOL CMultiFileWnd::PreTranslateMessage(MSG* msg) {
    if (!GetSafeHwnd() || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)))
        return CDialog::PreTranslateMessage(msg);
    int id = FocusedId();
    switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        if (id >= IDC_ALARM_CONTENT && id <= IDC_ALARM_NEXT && id != IDC_ALARM_CAUSE_CAPTION &&
            id != IDC_ALARM_MEASURE_CAPTION)
            return FALSE;
        PostToOwner(msg);
        return TRUE;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        auto key = static_cast<int>(msg->wParam);
        bool down = msg->message == WM_KEYDOWN;
        // A key pressed while Tab or the main menu key is held is part of a combination for the
        // owner. A status view has nothing to scroll or page, so its keys go there as well.
        if (KeyHeld(VK_TAB) || KeyHeld(kKeyMainMenu) || m_statusMode) {
            PostToOwner(msg);
            return TRUE;
        }
        switch (key) {
        case 0:
        case VK_TAB:
        case VK_SHIFT:
        case VK_ESCAPE:
        case kKeyPanelSelect:
        case kKeyPassThrough:
        case kKeySimpleMenu:
        case kKeyMainMenu:
            PostToOwner(msg);
            return TRUE;
        case VK_LEFT:
        case VK_RIGHT:
            // Pages turn on release, so a held key with its repeated key-downs turns one page. The
            // key-down is swallowed too, which keeps the caret still.
            if (!down) ShowPage(m_currentPage + (key == VK_LEFT ? -1 : 1));
            return TRUE;
        case VK_UP:
            if (!down) break;
            // Up and Down walk through content, cause and measure. The cause line is left at once,
            // while the large boxes are left only from their edge line, so that until then the key
            // moves the caret inside them.
            if (id == IDC_ALARM_CAUSE) {
                FocusEdit(IDC_ALARM_CONTENT);
                return TRUE;
            }
            if (id == IDC_ALARM_MEASURE && EditOnLastLine(IDC_ALARM_MEASURE, true)) {
                FocusEdit(IDC_ALARM_CAUSE);
                return TRUE;
            }
            break;
        case VK_DOWN:
            if (!down) break;
            if (id == IDC_ALARM_CONTENT && EditOnLastLine(IDC_ALARM_CONTENT, false)) {
                FocusEdit(IDC_ALARM_CAUSE);
                return TRUE;
            }
            if (id == IDC_ALARM_CAUSE) {
                FocusEdit(IDC_ALARM_MEASURE);
                return TRUE;
            }
            break;
        default:
            break;
        }
        return FALSE;
    }
    default:
        return CDialog::PreTranslateMessage(msg);
    }
}

BOOL CMultiFileWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED &&
        (LOWORD(wParam) == IDC_ALARM_PREVIOUS || LOWORD(wParam) == IDC_ALARM_NEXT)) {
        ShowPage(m_currentPage + (LOWORD(wParam) == IDC_ALARM_PREVIOUS ? -1 : 1));
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

HBRUSH CMultiFileWnd::OnCtlColor(CDC* dc, CWnd*, UINT) {
    if (dc) {
        // Applies to the dialog and its controls alike. The text background must match the
        // returned brush, or the text would stand on patches of another colour.
        dc->SetTextColor(m_statusMode ? kStatusText : kDataText);
        dc->SetBkColor(kBackground);
    }
    return m_background;
}

void CMultiFileWnd::OnDestroy() {
    KillTimer(kBlinkTimer);
    KillTimer(kMarqueeTimer);
    m_blinkOn = m_marqueeOn = false;
    FreePages();
    // Done before the queue is emptied, so that a loader still running finds its request outdated.
    BumpLoadGeneration();
    ForgetLoader();
    // Results already queued would otherwise never be freed.
    MSG msg;
    // Must run before the base class finishes, while m_hWnd still selects this window's messages.
    // lParam decides the type to free, as in OnFileLoaded.
    while (::PeekMessageW(&msg, m_hWnd, WM_PP_FILE_LOADED, WM_PP_FILE_LOADED, PM_REMOVE)) {
        if (msg.lParam == 1)
            DropPosted<AlarmHelpPages>(msg.wParam);
        else if (auto result = PostedItems<AlarmLoadResult>::Take(msg.wParam); result && result->reservedData)
            ::free(result->reservedData);
    }
    CDialog::OnDestroy();
}
