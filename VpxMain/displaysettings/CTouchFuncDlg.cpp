#include "VpxMain/displaysettings/CTouchFuncDlg.h"

#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/res/DisplaySettingsResource.h"
#include "VpxMain/res/MessageResource.h"
#include "VpxMain/res/resource.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "classlib/CDC.h"
#include "classlib/LayoutScale.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/PendantMessages.h"

namespace {

// Rows 0-7: the label text, the pair's ENABLE and DISABLE buttons (none for the list row) and the bit of
// the record it sets: byte 0 (word false) or the word at 2 (word true).
struct TouchRow {
    int text;
    int enable;
    int disable;
    bool word;
    uint16_t bit;
};
constexpr TouchRow kRows[8] = {
    {IDS_TOUCH_SCROLL, IDC_TOUCH_SCROLL_ENABLE, IDC_TOUCH_SCROLL_DISABLE, false, 0x01},
    {IDS_TOUCH_PAGE, IDC_TOUCH_PAGE_ENABLE, IDC_TOUCH_PAGE_DISABLE, false, 0x02},
    {IDS_TOUCH_SELECT, IDC_TOUCH_SELECT_ENABLE, IDC_TOUCH_SELECT_DISABLE, false, 0x04},
    {IDS_TOUCH_COPY, IDC_TOUCH_COPY_ENABLE, IDC_TOUCH_COPY_DISABLE, false, 0x08},
    {IDS_TOUCH_ZOOM, IDC_TOUCH_ZOOM_ENABLE, IDC_TOUCH_ZOOM_DISABLE, false, 0x10},
    {IDS_TOUCH_CURSOR, 0, 0, false, 0},
    {IDS_TOUCH_KEYPAD, IDC_TOUCH_KEYPAD_ENABLE, IDC_TOUCH_KEYPAD_DISABLE, true, 0x0001},
    {IDS_TOUCH_ERROR, IDC_TOUCH_ERROR_ENABLE, IDC_TOUCH_ERROR_DISABLE, true, 0x0002},
};
constexpr int kListTexts[3] = {IDS_TOUCH_INTERLOCK, IDS_TOUCH_CURSOR_2, IDS_TOUCH_CURSOR_3};

constexpr COLORREF kFace = RGB(242, 242, 242);
constexpr COLORREF kInk = RGB(29, 29, 29);
constexpr COLORREF kPressed = RGB(180, 198, 231);
constexpr COLORREF kFocus = RGB(0, 0, 128);

// The value with `bit` set or cleared, every other bit as it was.
uint16_t SetTouchBit(uint16_t value, uint16_t bit, bool set) {
    return static_cast<uint16_t>(set ? (value | bit) : (value & ~bit));
}

// Pair buttons in the order of the member table: ENABLE, DISABLE of each pair row.
int PairId(int index) {
    int row = index / 2;
    if (row >= kTouchListRow) ++row;
    return index % 2 ? kRows[row].disable : kRows[row].enable;
}

} // namespace

CTouchFuncDlg::CTouchFuncDlg(CWnd* owner) : CDialog(IDD_TOUCH_FUNC, owner), m_owner(owner) {}

int CTouchFuncDlg::PairIndex(int id) const {
    for (int i = 0; i < 14; ++i)
        if (PairId(i) == id) return i;
    return -1;
}

BOOL CTouchFuncDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CQvLanguage language;
    CString face;
    language.GetFontName(face);
    m_font.CreatePointFont(130, face.IsEmpty() ? L"MS Gothic" : face.GetString());
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(m_font)), FALSE);
    m_longestLabel = 0;
    for (const TouchRow& row : kRows)
        m_longestLabel = std::max(m_longestLabel, language.GetLanguageText(row.text).GetLength());
    m_longestLabel += 1;
    CString interlock = language.GetLanguageText(IDS_TOUCH_INTERLOCK);
    int charWidth = 8;
    {
        CClientDC dc(this);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_font);
        SIZE size{};
        if (!interlock.IsEmpty() && ::GetTextExtentPoint32W(dc.GetSafeHdc(), interlock.GetString(), 1, &size))
            charWidth = size.cx;
        ::SelectObject(dc.GetSafeHdc(), old);
    }
    m_labelWidth = m_longestLabel * charWidth;
    CString caption;
    caption.LoadString(IDS_PENDANT_WINDOW);
    SetWindowText(caption);
    LayoutControls();
    RECT owner{};
    if (m_owner && m_owner->m_hWnd) ::GetWindowRect(m_owner->m_hWnd, &owner);
    MoveFramedWindow(m_hWnd, owner.left + (400 - m_labelWidth) / 2, owner.top + 20, m_labelWidth + 240, 440,
                     true);
    return TRUE;
}

void CTouchFuncDlg::LayoutControls() {
    CQvLanguage language;
    HFONT font = m_font;
    int W = m_labelWidth;
    for (int i = 0; i < 8; ++i) {
        int y = 20 + 40 * i;
        HWND label = ::GetDlgItem(m_hWnd, IDC_TOUCH_LABEL_FIRST + i);
        ::MoveWindow(label, 20, y, W, 20, TRUE);
        ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ::SetWindowTextW(label, language.GetLanguageText(kRows[i].text));
        if (i == kTouchListRow) {
            m_list.SubclassDlgItem(IDC_TOUCH_CURSOR_LIST, this);
            // The arrow is the system's and grows with the display's scaling; the field keeps its width
            // at 96.
            m_list.MoveWindow(W + 20, y, 200 + SystemPartGrowth(SM_CXVSCROLL), 160);
            m_list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            m_list.ResetContent();
            for (int text : kListTexts) m_list.AddString(language.GetLanguageText(text));
            continue;
        }
        for (int column = 0; column < 2; ++column) {
            CFlatButton& button = m_pairs[PairIndex(column ? kRows[i].disable : kRows[i].enable)];
            button.SubclassDlgItem(column ? kRows[i].disable : kRows[i].enable, this);
            button.MoveWindow(column ? W + 118 : W + 20, y - 10, 100, 41);
            button.SetFont(&m_font);
            button.SetColors(kFace, kInk, kInk, kFace, kInk, kInk, kPressed, kInk, kInk);
            button.SetFocusColors(kFocus, kFace, kInk);
            button.SetCaption(column ? IDS_TOUCH_DISABLE : IDS_TOUCH_ENABLE,
                              DT_CENTER | DT_VCENTER | DT_SINGLELINE, CFlatButton::kToggle);
        }
    }
    LoadSettings();
    int a = (W + 40) / 3;
    HWND ok = ::GetDlgItem(m_hWnd, IDC_TOUCH_OK);
    HWND cancel = ::GetDlgItem(m_hWnd, IDC_TOUCH_CANCEL);
    ::MoveWindow(ok, a, 350, 100, 40, TRUE);
    ::MoveWindow(cancel, 2 * a + 100, 350, 100, 40, TRUE);
    ::SetWindowTextW(ok, language.GetLanguageText(IDS_ALERT_OK));
    ::SetWindowTextW(cancel, language.GetLanguageText(IDS_ALERT_CANCEL));
    for (HWND button : {ok, cancel})
        ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void CTouchFuncDlg::LoadSettings() {
    CMultiDataMng store;
    m_read = {store.GetUpdatePrm8(), store.GetUpdatePrm9(), store.GetUpdatePrm10()};
    for (int i = 0; i < 8; ++i) {
        if (i == kTouchListRow) continue;
        bool disabled = (kRows[i].word ? m_read.keypadError : m_read.disabled) & kRows[i].bit;
        m_pairs[PairIndex(kRows[i].enable)].SetCheck(!disabled);
        m_pairs[PairIndex(kRows[i].disable)].SetCheck(disabled);
    }
    m_list.SetCurSel(m_read.cursor);
}

// Starts from what the controller sent: the bits no row shows go back as they came.
void CTouchFuncDlg::SaveSettings() {
    TouchValues chosen = m_read;
    chosen.cursor = ChosenCursorByte(m_list.GetCurSel(), m_read.cursor);
    for (int i = 0; i < 8; ++i) {
        if (i == kTouchListRow) continue;
        const bool disabled = m_pairs[PairIndex(kRows[i].disable)].GetCheck() != 0;
        if (kRows[i].word)
            chosen.keypadError = SetTouchBit(chosen.keypadError, kRows[i].bit, disabled);
        else
            chosen.disabled = static_cast<uint8_t>(SetTouchBit(chosen.disabled, kRows[i].bit, disabled));
    }
    if (chosen == m_read) return;
    // The controller's answer is not awaited for anything: the dialog ends with OK either way.
    RequestTouchSettings(MakeTouchRecord(chosen).data());
}

void CTouchFuncDlg::OnOK() {
    SaveSettings();
    EndDialog(IDOK);
}

void CTouchFuncDlg::OnPairButton(int id) {
    int index = PairIndex(id);
    if (index < 0) return;
    int first = index & ~1;
    m_pairs[first].SetCheck(index == first);
    m_pairs[first + 1].SetCheck(index != first);
    m_pairs[first].Invalidate(FALSE);
    m_pairs[first + 1].Invalidate(FALSE);
}

BOOL CTouchFuncDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && PairIndex(id) >= 0) {
        OnPairButton(id);
        return TRUE;
    }
    if (id == IDC_TOUCH_OK || id == IDOK) {
        OnOK();
        return TRUE;
    }
    if (id == IDC_TOUCH_CANCEL || id == IDCANCEL) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

HWND CTouchFuncDlg::ControlAt(int row, int column) const {
    if (row == kTouchListRow) return m_list.m_hWnd;
    if (row == 8) return ::GetDlgItem(m_hWnd, IDC_TOUCH_OK);
    if (row == 9) return ::GetDlgItem(m_hWnd, IDC_TOUCH_CANCEL);
    return ::GetDlgItem(m_hWnd, column ? kRows[row].disable : kRows[row].enable);
}

bool CTouchFuncDlg::FocusedAt(int* row, int* column) const {
    HWND focus = ::GetFocus();
    for (int r = 0; r < kTouchRows; ++r)
        for (int c = 0; c < (TouchRowIsPair(r) ? 2 : 1); ++c)
            if (focus && ControlAt(r, c) == focus) {
                *row = r;
                *column = c;
                return true;
            }
    return false;
}

BOOL CTouchFuncDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN) return CDialog::PreTranslateMessage(msg);
    bool onList = ::GetFocus() == m_list.m_hWnd;
    bool dropped = m_list.GetDroppedState();
    switch (msg->wParam) {
    case VK_RETURN:
        if (onList && dropped) {
            m_list.ShowDropDown(false);
            return TRUE;
        }
        OnOK();
        return TRUE;
    case VK_ESCAPE:
        if (dropped) {
            m_list.ShowDropDown(false);
            m_list.SetCurSel(m_savedSelection);
            return TRUE;
        }
        EndDialog(IDCANCEL);
        return TRUE;
    case VK_SPACE:
        if (!onList) break;
        if (!dropped) m_savedSelection = m_list.GetCurSel();
        m_list.ShowDropDown(!dropped);
        return TRUE;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        bool vertical = msg->wParam == VK_UP || msg->wParam == VK_DOWN;
        if (dropped) return vertical ? CDialog::PreTranslateMessage(msg) : TRUE;
        int row = 0, column = 0;
        if (!FocusedAt(&row, &column)) break;
        static constexpr TouchArrow kArrows[] = {TouchArrow::Left, TouchArrow::Up, TouchArrow::Right,
                                                 TouchArrow::Down};
        TouchFocus to = MoveTouchFocus({row, column, m_rememberRight}, kArrows[msg->wParam - VK_LEFT]);
        m_rememberRight = to.rememberRight;
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ControlAt(to.row, to.column)), TRUE);
        return TRUE;
    }
    default:
        break;
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CTouchFuncDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PP_ERROR_DIALOG || message == WM_PP_CLOSE_DIALOG) {
        EndDialog(message == WM_PP_ERROR_DIALOG ? 100 : 101);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
