/*
 * Keeps a bit pattern in m_bits and mirrors it in a run of check boxes with consecutive control
 * ids. SetBitText pushes text into the bits and boxes, while ReadBits pulls the boxes back after a
 * click and once more before an answer. Keys are caught in PreTranslateMessage, where a press arms
 * and the release posts a copy of m_answer to the owner window.
 */
#include "VpxMain/input/CInputBitDlg.h"

#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "shared/PostedMessage.h"
#include "ui/base/CQvMatrix.h"
#include "ui/base/portable/PendantKeyCodes.h"

#include <algorithm>

namespace {

// Bit 30 of a key message's lParam is the previous key state, so auto-repeat of a held key is not
// a first press.
bool IsFirstPress(LPARAM flags) { return (flags & (1 << 30)) == 0; }

} // namespace

CInputBitDlg::CInputBitDlg(CWnd* owner, int count, UINT templateId, int firstBox)
    : CDialog(templateId, owner), m_count(count), m_firstBox(firstBox),
      m_owner(owner ? owner->m_hWnd : nullptr), m_bits(static_cast<size_t>(count), 0) {}

bool CInputBitDlg::CreateUnder(CWnd* owner) {
    // A null owner keeps the handle taken in the constructor. Only the handle is stored, so the
    // owner's window must already exist for answers to reach it.
    if (owner) m_owner = owner->m_hWnd;
    m_enterArmed = m_escapeArmed = 0;
    return m_hWnd || Create(m_templateId, owner);
}

void CInputBitDlg::BoxPlace(int i, int w, int, int& x, int& y) const {
    // With w = 10, box 3 starts at 60 and box 4 at 90 instead of 80.
    x = 2 * w * i + (i >= 4 ? w : 0); // a cell's gap between the nibbles
    y = 2;
}

void CInputBitDlg::LayoutBits(CDC* dc, HFONT font) {
    if (!m_hWnd || !dc) return;
    // The font must be in the DC while the matrix is built; the previous one goes back afterwards
    // so the caller's DC is unchanged.
    HGDIOBJ old = font ? ::SelectObject(dc->GetSafeHdc(), font) : nullptr;
    LOGFONTW lf{};
    if (font) ::GetObjectW(font, sizeof lf, &lf);
    CQvMatrix matrix(dc, lf.lfWeight == FW_BOLD ? 1 : 0);
    if (old) ::SelectObject(dc->GetSafeHdc(), old);
    int w = std::max(matrix.m_cellWidth, 1), h = std::max(matrix.GetLinePitch(), 1);
    RECT last{};
    for (int i = 0; i < m_count; ++i) {
        int x = 0, y = 0;
        BoxPlace(i, w, h, x, y);
        ::MoveWindow(Box(i), x, y, 2 * w, h, TRUE);
        if (font) ::SendMessageW(Box(i), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        // The last box is the rightmost and lowest in both layouts, so its corner alone gives the
        // dialog size.
        if (i == m_count - 1) last = RECT{x, y, x + 2 * w, y + h};
    }
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, last.right + 4, last.bottom + 4, SWP_NOMOVE | SWP_NOZORDER);
}

void CInputBitDlg::ShowBit(int i) {
    HWND box = Box(i);
    ::SendMessageW(box, BM_SETCHECK, m_bits[i] ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SetWindowTextW(box, m_bits[i] ? L"1" : L"0");
}

int CInputBitDlg::SetBitText(const wchar_t* text) {
    std::wstring bits;
    for (const wchar_t* c = text ? text : L""; *c; ++c)
        if (*c != L'_') bits.push_back(*c);
    // Surplus characters are dropped and a short text leaves the later bits as they were, yet the
    // returned length counts them all: "1_01" sets bits 0 to 2 and returns 3.
    for (size_t i = 0; i < bits.size() && i < m_bits.size(); ++i) {
        m_bits[i] = bits[i] == L'1';
        if (m_hWnd) ShowBit(static_cast<int>(i));
    }
    return static_cast<int>(bits.size());
}

void CInputBitDlg::ReadBits() {
    for (int i = 0; i < m_count; ++i) m_bits[i] = ::SendMessageW(Box(i), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

BOOL CInputBitDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= m_firstBox && id < m_firstBox + m_count) {
        // Nothing is toggled here: the state the boxes report is taken over, then the clicked
        // box's caption is made to match.
        ReadBits();
        ShowBit(id - m_firstBox);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

HBRUSH CInputBitDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) {
    ::SetBkMode(dc->GetSafeHdc(), TRANSPARENT);
    ::SetTextColor(dc->GetSafeHdc(), RGB(40, 50, 150));
    return CDialog::OnCtlColor(dc, wnd, ctlType);
}

BOOL CInputBitDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP) return CDialog::PreTranslateMessage(msg);
    if (IsPendantWideKey(msg->wParam)) {
        if (m_owner) ::PostMessageW(m_owner, msg->message, msg->wParam, msg->lParam);
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN) {
        if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) {
            // Only a press seen here arms its release: the Enter that confirmed the last entry must not
            // confirm this one.
            if (IsFirstPress(msg->lParam)) (msg->wParam == VK_RETURN ? m_enterArmed : m_escapeArmed) = 1;
            // Swallowed even when not armed, because standard dialog handling turns these keys
            // into IDOK and IDCANCEL.
            return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }
    if (msg->wParam == VK_RETURN) {
        if (m_enterArmed) {
            m_enterArmed = 0;
            ReadBits();
            // Clearing the whole buffer first terminates the text after the last bit and removes
            // any earlier answer.
            std::fill(std::begin(m_answer.text), std::end(m_answer.text), L'\0');
            for (int i = 0; i < m_count; ++i) m_answer.text[i] = m_bits[i] ? L'1' : L'0';
            m_answer.endCode = 0;
            if (m_owner)
                PostItemInWParam(m_owner, WM_PP_INPUT_RESULT, std::make_unique<InputResult>(m_answer));
        }
        return TRUE;
    }
    if (msg->wParam == VK_ESCAPE) {
        if (m_escapeArmed) {
            m_escapeArmed = 0;
            // The text is left untouched on a cancel, so a receiver has to look at the end code
            // before using it.
            m_answer.endCode = 1;
            if (m_owner)
                PostItemInWParam(m_owner, WM_PP_INPUT_RESULT, std::make_unique<InputResult>(m_answer));
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
