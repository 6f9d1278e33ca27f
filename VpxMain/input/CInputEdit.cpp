/*
 * Runs a one-line value entry placed over a field, beside a caption, or as a caption box alone.
 * Key presses go through FilterEditKeyDown, whose verdict passes, arms, replaces or swallows them;
 * releases go to OnKeyRelease, which answers, empties or cancels. m_entry holds the rules for both
 * the filter and the radix conversion, while m_limit sets the width of the edit. The limit must
 * therefore be set before the edit is placed.
 */
#include "VpxMain/input/CInputEdit.h"

#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/link/PendantKeys.h"
#include "ui/base/IPendantApp.h"

#include <algorithm>
#include <cwchar>

namespace {

bool IsFirstPress(LPARAM flags) { return (flags & (1 << 30)) == 0; }
bool IsControlKey(WPARAM key) { return key <= 31 || (key >= 127 && key <= 159); }

// Both conditions are needed: the message lock is on and the error dialog is showing.
bool Locked() {
    IPendantApp* app = PendantApp();
    return app && app->GetMessageLock() && app->IsErrorDialogShown();
}

std::u16string ToU16(const CString& text) {
    // wchar_t is 16 bits on Windows, so the text is reinterpreted unit for unit without
    // conversion.
    return std::u16string(reinterpret_cast<const char16_t*>(static_cast<const wchar_t*>(text)),
                          text.GetLength());
}

SIZE TextSize(HWND window, HFONT font, const wchar_t* text) {
    SIZE size{};
    HDC dc = ::GetDC(window);
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    ::GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    // The old font goes back before the DC is released, so the caller's font is not left selected
    // in it.
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return size;
}

} // namespace

void CInputEdit::LimitText(int limit) {
    // Kept even without a window, since the placement methods compute the width from it.
    m_limit = limit;
    if (m_edit.m_hWnd) m_edit.SetLimitText(static_cast<UINT>(std::max(limit, 0)));
}

void CInputEdit::SetPasswordMode() {
    if (m_edit.m_hWnd) m_edit.SendMessage(EM_SETPASSWORDCHAR, L'*');
}

void CInputEdit::SetSel(int start, int end) {
    if (m_edit.m_hWnd) m_edit.SetSel(start, end);
}

void CInputEdit::SetCaption(const wchar_t* text) {
    m_captionText = text ? text : L"";
    if (m_caption.m_hWnd) m_caption.SetWindowText(m_captionText);
}

void CInputEdit::SetValueText(const wchar_t* text) {
    GivenValue value = MakeGivenValue(reinterpret_cast<const char16_t*>(text ? text : L""));
    m_given = CString(reinterpret_cast<const wchar_t*>(value.given.c_str()));
    SetText(value.shown, -1);
    // Must follow SetText, which collapses the selection to a caret. With everything selected, the
    // first typed character can replace the old value.
    SetSel(0, -1);
}

std::u16string CInputEdit::GetText() const {
    if (!m_edit.m_hWnd) return {};
    return ToU16(m_edit.GetWindowText());
}

void CInputEdit::SetText(const std::u16string& text, int caret) {
    if (!m_edit.m_hWnd) return;
    m_edit.SetWindowText(reinterpret_cast<const wchar_t*>(text.c_str()));
    // A negative caret means the end of the text.
    int at = caret < 0 ? static_cast<int>(text.size()) : caret;
    m_edit.SetSel(at, at);
}

void CInputEdit::GetSelection(int& start, int& end) const {
    start = end = 0;
    if (m_edit.m_hWnd) m_edit.GetSel(start, end);
}

SIZE CInputEdit::MeasureW(HFONT font) const { return TextSize(m_hWnd, font, L"W"); }

void CInputEdit::PlaceForLimit(const CRect& field, HFONT font) {
    if (!m_hWnd) return;
    SIZE w = MeasureW(font);
    CRect box = field;
    // Room for the limit in letters W plus one pixel each: limit 8 with a 12-pixel W needs 104. A
    // narrower field grows to the right; a wider one keeps its width.
    int need = m_limit * w.cx + m_limit;
    if (box.Width() < need) box.right = box.left + need;
    int middle = (field.top + field.bottom) / 2;
    // The height is one text line around the field's middle, whatever the field's own height.
    box.top = middle - w.cy / 2;
    box.bottom = box.top + w.cy;
    box.InflateRect(2, 1);
    m_frameRect = box;
    // Mode 0 makes RecalcLayout rebuild the dialog from m_frameRect, using the same 5-pixel margin
    // as below.
    m_placement = 0;
    CRect dialog = box;
    dialog.InflateRect(5, 5);
    m_edit.MoveWindow(3, 3, dialog.Width() - 7, dialog.Height() - 7);
    ShowAt(dialog);
}

void CInputEdit::PlaceForText(int mode, const wchar_t* caption, HFONT font) {
    if (!m_hWnd) return;
    SetCaption(caption);
    SIZE w = MeasureW(font);
    SIZE text = TextSize(m_hWnd, font, m_captionText);
    int captionWidth = text.cx + m_captionText.GetLength();
    CRect captionRect(4, 4, 4 + captionWidth, 4 + text.cy);
    int editLeft = captionRect.right + 4;
    CRect editRect(editLeft, 4, editLeft + m_limit * w.cx + m_limit + 4, w.cy + 8);
    int width = editRect.right + 5, height = std::max(captionRect.bottom, editRect.bottom) + 5;
    if (captionRect.Height() < height) {
        // Centres the caption vertically; the 4 is subtracted because the rectangle already starts
        // there. Caption and W both 16 high give height 29, an offset of 2 and a top of 6.
        int down = (height - captionRect.Height()) / 2 - 4;
        captionRect.OffsetRect(0, down);
    }
    m_caption.MoveWindow(captionRect);
    m_edit.MoveWindow(editRect);
    RECT client{};
    if (m_owner) ::GetClientRect(m_owner, &client);
    m_placement = static_cast<uint8_t>(mode);
    // Mode 1 is centred on the owner's bottom edge; any other mode goes to the top left corner.
    CRect dialog = mode == 1 ? CRect((client.right - width) / 2, client.bottom - height,
                                     (client.right - width) / 2 + width, client.bottom)
                             : CRect(10, 5, 10 + width, 5 + height);
    ShowAt(dialog);
}

void CInputEdit::PlaceWithCaption(const CRect& anchor, const wchar_t* caption, HFONT font) {
    if (!m_hWnd) return;
    SetCaption(caption);
    SIZE text = TextSize(m_hWnd, font, m_captionText);
    int boxWidth = text.cx + 2 + m_captionText.GetLength(), boxHeight = text.cy + 1;
    int width = boxWidth + 8 + 2, height = boxHeight + 8 + 2;
    int left = anchor.left - width / 3;
    int top = anchor.top - 4 - height;
    // The box normally sits above the anchor. With the anchor's top at 20 and a text height of 16,
    // the box is 27 high and top would be -11, so it goes below instead.
    if (top < 0) top = anchor.bottom + 4;
    m_frameRect = anchor;
    m_caption.MoveWindow((width - boxWidth) / 2, (height - boxHeight) / 2, boxWidth, boxHeight);
    ShowAt(CRect(left, top, left + width, top + height));
}

void CInputEdit::RecalcLayoutWithCaption(const CRect& anchor) {
    if (!m_hWnd || !IsWindowVisible()) return;
    ShowWindow(SW_HIDE);
    PlaceWithCaption(anchor, m_captionText, GetFont());
}

CRect CInputEdit::RecalcLayout() {
    // Only computes and returns the rectangle; moving the window is left to the caller.
    if (!m_hWnd || !IsWindowVisible()) return {};
    CRect rect;
    if (m_placement == 0) {
        rect = m_frameRect;
        rect.InflateRect(5, 5);
    } else {
        RECT own{};
        GetWindowRect(&own);
        ::MapWindowPoints(nullptr, m_owner, reinterpret_cast<POINT*>(&own), 2);
        // Any nonzero mode starts from the window's present rectangle in owner coordinates, so its
        // size is kept and only the position is recomputed.
        rect = own;
        RECT client{};
        if (m_owner) ::GetClientRect(m_owner, &client);
        if (m_placement == 1) rect.MoveToXY((client.right - rect.Width()) / 2, client.bottom - rect.Height());
        if (m_placement == 2) rect.MoveToXY(10, 5);
    }
    RECT client{};
    if (m_owner) ::GetClientRect(m_owner, &client);
    // Moves left by the overflow, but not past the left edge: in a 640-wide client, 600 to 700
    // becomes 540 to 640. A dialog wider than the owner ends at 0 and still overflows on the
    // right.
    if (rect.right > client.right) rect.OffsetRect(-std::min<LONG>(rect.right - client.right, rect.left), 0);
    if (rect.left < 0) rect.OffsetRect(-rect.left, 0);
    if (rect.bottom > client.bottom)
        rect.OffsetRect(0, -std::min<LONG>(rect.bottom - client.bottom, rect.top));
    if (rect.top < 0) rect.OffsetRect(0, -rect.top);
    return rect;
}

void CInputEdit::ConvertRadix(int32_t target, bool toResult, wchar_t* result) {
    int32_t radix = m_entry.radix;
    // Without a known radix or any text, the result buffer is left as it was; Answer relies on
    // having zeroed it.
    if (radix != RADIX_HEX && radix != RADIX_DEC && radix != RADIX_BIN) return;
    std::u16string text = GetText();
    if (text.empty()) return;
    if (toResult) {
        std::u16string converted = ConvertRadixText(text, m_entry.dataType, radix, target);
        // The controller reads the ANSI code page: what it cannot hold arrives changed.
        char ansi[264] = {};
        ::WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(converted.c_str()),
                              static_cast<int>(std::min<size_t>(converted.size(), 131)), ansi,
                              sizeof ansi - 1, nullptr, nullptr);
        // The result buffer must hold 132 characters. The count includes the terminator, so "255"
        // gives 4 and the zero below goes to index 3; a failed conversion gives 0 and an empty
        // text.
        int n = ::MultiByteToWideChar(CP_ACP, 0, ansi, -1, result, 132);
        result[n > 0 ? std::min(n, 132) - 1 : 0] = 0;
        return;
    }
    // The source radix is read from m_entry, so SetRadix with the new one belongs after this call.
    // If no text comes back, the edit stays unchanged.
    if (auto shown = RadixSwitchText(text, m_entry.dataType, radix, target)) {
        SetText(*shown, -1);
        m_edit.SetFocus();
    }
}

bool CInputEdit::EditHasFocus() const { return m_edit.m_hWnd && ::GetFocus() == m_edit.m_hWnd; }

void CInputEdit::OnKeyDown(UINT key, UINT, UINT flags) {
    bool first = IsFirstPress(static_cast<LPARAM>(flags) << 16);
    // Esc arms in every mode, Space only in panel mode, and both only while the edit itself has
    // the focus.
    if ((key == VK_ESCAPE || (key == VK_SPACE && m_entry.panelMode)) && first && EditHasFocus())
        m_keyArmed = 1;
}

void CInputEdit::Answer() {
    std::fill(std::begin(m_answer.text), std::end(m_answer.text), L'\0');
    if (m_entry.radix == RADIX_NONE) {
        std::u16string text = GetText();
        // At most 131 characters are copied, so the last of the 132 stays zero as terminator.
        size_t n = std::min<size_t>(text.size(), 131);
        std::copy_n(text.begin(), n, reinterpret_cast<char16_t*>(m_answer.text));
    } else {
        // With a radix set, the answer is always decimal, whatever the operator saw while typing.
        ConvertRadix(RADIX_DEC, true, m_answer.text);
    }
    PostAnswer(0);
}

BOOL CInputEdit::OnKeyRelease(MSG* msg) {
    switch (msg->wParam) {
    case VK_RETURN:
        // Only an Enter pressed on this entry answers it: the release of the Enter that confirmed the
        // previous entry must not confirm a value the operator has not seen.
        if (m_enterArmed) {
            m_enterArmed = 0;
            Answer();
        }
        return TRUE;
    case VK_ESCAPE:
        if (m_keyArmed) {
            // With "12" in the edit, the first Esc empties it and the disarming below requires a
            // new press; that second Esc finds no text and posts end code 1.
            if (!GetText().empty())
                SetText(u"", 0);
            else
                PostAnswer(1);
        }
        m_keyArmed = 0;
        return TRUE;
    case VK_SPACE:
        // A Space release whose press did not arm here is handed to the owner.
        if (m_entry.panelMode && !m_keyArmed && m_owner)
            ::PostMessageW(m_owner, msg->message, msg->wParam, msg->lParam);
        m_keyArmed = 0;
        return TRUE;
    default:
        // Releases of other keys stop here; only codes in the control ranges go on to the base.
        if (IsControlKey(msg->wParam)) return CInputBase::PreTranslateMessage(msg);
        return TRUE;
    }
}

BOOL CInputEdit::PreTranslateMessage(MSG* msg) {
    UINT m = msg->message;
    bool keyOrClick =
        m == WM_KEYDOWN || m == WM_KEYUP || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK;
    if (Locked()) {
        // While locked, every message arriving here is swallowed, but only keys and clicks are
        // reported to the owner.
        if (keyOrClick && m_owner) ::PostMessageW(m_owner, WM_PP_LOCKED_INPUT, 3, 0);
        return TRUE;
    }
    // The owner handles the click synchronously first, and the message then continues to the edit
    // as usual.
    if (m_entry.panelMode && (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP) && m_owner)
        ::SendMessageW(m_owner, m, msg->wParam, msg->lParam);
    if (m == WM_KEYUP) return OnKeyRelease(msg);
    if (m != WM_KEYDOWN) return CInputBase::PreTranslateMessage(msg);

    // Armed before the filter runs, so its verdict on Enter has no influence on the arming.
    if (msg->wParam == VK_RETURN && IsFirstPress(msg->lParam)) m_enterArmed = 1;
    int start = 0, end = 0;
    GetSelection(start, end);
    bool shift = GetPendantKeyState(VK_SHIFT) < 0;
    EditKeyVerdict verdict =
        FilterEditKeyDown(GetText(), start, end, static_cast<uint32_t>(msg->wParam), m_entry, shift);
    switch (verdict.action) {
    case EditKeyAction::Pass:
        return CInputBase::PreTranslateMessage(msg);
    case EditKeyAction::Arm:
        // Goes to the dialog's own OnKeyDown, which sets m_keyArmed if its conditions hold; the
        // edit does not receive the key.
        SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
    case EditKeyAction::Replace:
        // The filter has already worked out the resulting text and caret, so the key must not
        // reach the edit as well.
        SetText(verdict.text, verdict.caret);
        return TRUE;
    case EditKeyAction::Swallow:
        return TRUE;
    }
    return TRUE;
}
