/*
 * Turns taps and hardware keys into changes of one edit. A tap arrives as BN_CLICKED in OnCommand,
 * becomes a row of kKeypadKeys and is carried out by PressRow; a hardware key is caught earlier,
 * in PreTranslateMessage. Both end in an injected key or in a change of the edit's text.
 * SetInputMode must run before the window is made, because OnInitDialog takes the enabled buttons
 * and the starting radix from m_mode. SwitchRadix keeps the buttons, m_radix and the edit's own
 * radix in step.
 */
#include "VpxMain/input/CNumericKeypad.h"

#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/input/KeyInjector.h"
#include "VpxMain/link/PendantKeys.h"
#include "VpxMain/res/InputResource.h"
#include "ui/base/IPendantApp.h"

namespace {

// Both conditions must hold, the message lock and a visible error dialog; without an application
// object nothing is locked.
bool Locked() {
    IPendantApp* app = PendantApp();
    return app && app->GetMessageLock() && app->IsErrorDialogShown();
}

constexpr COLORREF kLight = RGB(242, 242, 242), kDark = RGB(29, 29, 29), kFrame = RGB(153, 153, 153),
                   kBlue = RGB(0, 86, 185), kGrey = RGB(170, 170, 170);

} // namespace

CNumericKeypad::CNumericKeypad(CWnd* owner, CInputEdit* edit, CWnd* reference)
    : CDialog(IDD_NUMERIC_KEYPAD, owner), m_owner(owner ? owner->m_hWnd : nullptr), m_edit(edit),
      m_reference(reference ? reference->m_hWnd : nullptr) {}

void CNumericKeypad::SetInputMode(int16_t dataType, uint16_t attribute, int32_t maxChars, uint32_t scale,
                                  double minimum) {
    m_mode = MakeKeypadMode(dataType, attribute, maxChars, scale, minimum, m_mode);
    // Decimal until OnInitDialog switches to the target radix; for kDigitTextDataType it makes no
    // such switch.
    m_radix = RADIX_DEC;
    if (m_edit) m_edit->SetRadix(m_mode.targetRadix);
}

bool CNumericKeypad::CreateKeypad() {
    // The owner hears the keypad's messages; the parent only holds its window.
    HWND parent = m_reference ? m_reference : m_owner;
    // An existing window counts as success, so a second call creates nothing.
    return m_hWnd || Create(IDD_NUMERIC_KEYPAD, parent ? CWnd::FromHandle(parent) : nullptr);
}

void CNumericKeypad::ShowKeypad() {
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CNumericKeypad::DoDataExchange(CDataExchange* dx) {
    for (int row = 0; row < kKeypadButtonCount; ++row)
        DDX_Control(dx, kKeypadKeys[row].control, m_buttons[row]);
}

BOOL CNumericKeypad::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(L"Numeric Keypad");
    m_initialising = 1;
    const CString face = CString::FromUtf16(KeypadFace(m_faceName.ToUtf16()));
    m_font.CreateFont(24, 0, 0, 0, 100, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DRAFT_QUALITY, DEFAULT_PITCH, face);
    // The rows are ordered in groups, so two comparisons choose the colours: digits and letters up
    // to kLetterF, radix buttons up to kBin, then the commands.
    for (int row = 0; row < kKeypadButtonCount; ++row) {
        CFlatButton& b = m_buttons[row];
        b.SetCaption(kKeypadKeys[row].textId, DT_CENTER | DT_VCENTER | DT_SINGLELINE, kKeypadKeys[row].kind);
        b.SetFont(&m_font);
        if (row <= KeypadRow::kLetterF)
            b.SetColors(kLight, kDark, kFrame, kLight, kFrame, kFrame, kBlue, kLight, kFrame);
        else if (row <= KeypadRow::kBin)
            b.SetColors(kGrey, kLight, kFrame, kGrey, kLight, kFrame, kBlue, kLight, kFrame);
        else
            b.SetColors(kBlue, kLight, kFrame, kGrey, kLight, kFrame, kLight, kBlue, kFrame);
    }
    PlaceWindow(0);
    if (m_mode.dataType == kDigitTextDataType) {
        auto on = KeypadEnables(m_mode, RADIX_DEC, true);
        for (int row = 0; row < kKeypadButtonCount; ++row) m_buttons[row].EnableWindow(on[row]);
    } else {
        // initial = true leaves out ConvertRadix, so text already in the edit is not converted on
        // opening.
        SwitchRadix(m_mode.targetRadix, true);
    }
    m_initialising = 0;
    return TRUE;
}

void CNumericKeypad::PlaceWindow(int offset) {
    if (!m_hWnd) return;
    RECT reference{};
    // Without a reference window the rectangle stays zero and the keypad is placed from the
    // screen's origin.
    if (m_reference) ::GetWindowRect(m_reference, &reference);
    POINT at{reference.left, reference.top + kKeypadTop + 2 * offset};
    HWND parent = ::GetParent(m_hWnd);
    // MoveWindow takes parent coordinates for a child window, while the point was worked out in
    // screen coordinates.
    if (parent && (GetStyle() & WS_CHILD)) ::ScreenToClient(parent, &at);
    MoveWindow(at.x, at.y, kKeypadWidth, kKeypadHeight);
    for (int row = 0; row < kKeypadButtonCount; ++row) {
        KeypadRect r = KeypadButtonRect(row, offset);
        if (m_buttons[row].m_hWnd)
            m_buttons[row].MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}

void CNumericKeypad::SwitchRadix(int32_t radix, bool initial) {
    auto on = KeypadEnables(m_mode, radix, false);
    for (int row = 0; row < kKeypadButtonCount; ++row)
        if (m_buttons[row].m_hWnd) m_buttons[row].EnableWindow(on[row]);
    // ConvertRadix is given only the new radix and runs before SetRadix below replaces the edit's
    // own.
    if (!initial && m_edit) m_edit->ConvertRadix(radix, false, nullptr);
    m_buttons[KeypadRow::kHex].SetCheck(radix == RADIX_HEX);
    m_buttons[KeypadRow::kDec].SetCheck(radix == RADIX_DEC);
    m_buttons[KeypadRow::kBin].SetCheck(radix == RADIX_BIN);
    m_radix = radix;
    if (m_edit) m_edit->SetRadix(radix);
}

void CNumericKeypad::Inject(UINT key) {
    // The key is injected without naming a window, so the edit needs the focus first; a tap may
    // have left it on a button.
    if (m_edit && m_edit->Edit().m_hWnd) m_edit->Edit().SetFocus();
    InjectKey(key);
}

void CNumericKeypad::Append(const std::u16string& letter) {
    if (!m_edit) return;
    int start = 0, end = 0;
    m_edit->GetSelection(start, end);
    std::u16string base = m_edit->GetText();
    // The selection is cut from a copy: with "12AB" and 1 to 3 selected, the base is "1B" and
    // SetText later gets start + 1 = 2.
    if (start < end && static_cast<size_t>(end) <= base.size()) base.erase(start, end - start);
    auto text = AppendKeypadText(base, letter, m_mode, m_radix);
    // No result means the letter was refused; the edit still has its old text, because only the
    // copy was cut.
    if (!text) return;
    m_edit->SetText(*text, start + 1);
    m_edit->Edit().SetFocus();
}

void CNumericKeypad::Clear() {
    if (!m_edit || m_edit->GetText().empty()) return;
    m_edit->SetText(u"", 0);
    m_edit->Edit().SetFocus();
}

void CNumericKeypad::CancelInput() {
    if (m_edit && !m_edit->GetText().empty()) m_edit->SetText(u"", 0);
    Inject(VK_ESCAPE);
}

int CNumericKeypad::RowOfControl(int id) const {
    for (int row = 0; row < kKeypadButtonCount; ++row)
        if (kKeypadKeys[row].control == id) return row;
    return -1;
}

void CNumericKeypad::PressRow(int row) {
    const KeypadKey& key = kKeypadKeys[row];
    if (row <= KeypadRow::kNine) {
        if (m_radix == RADIX_BIN && row != KeypadRow::kZero && row != KeypadRow::kOne) return;
        Inject(key.virtualKey);
    } else if (row == KeypadRow::kLetterE) {
        // E is tested ahead of the other letters because it has its own rule: it is passed on in
        // every radix except binary.
        if (m_radix != RADIX_BIN) Append(key.caption);
    } else if (row <= KeypadRow::kLetterF) {
        Append(key.caption);
    } else if (row <= KeypadRow::kBin) {
        int32_t radix = key.radixMask;
        // The digit limit is set before the text is converted, since one value can need more
        // digits in the new radix: FF becomes 11111111 in binary.
        if (m_edit) m_edit->LimitText(KeypadDigitLimit(m_mode, radix));
        SwitchRadix(radix, false);
    } else if (row == KeypadRow::kClear) {
        Clear();
    } else {
        Inject(key.virtualKey);
    }
}

BOOL CNumericKeypad::OnCommand(WPARAM wParam, LPARAM lParam) {
    int row = RowOfControl(LOWORD(wParam));
    if (row >= 0 && HIWORD(wParam) == BN_CLICKED) {
        PressRow(row);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CNumericKeypad::PreTranslateMessage(MSG* msg) {
    UINT m = msg->message;
    // While locked, returning TRUE stops every message that passes here; the owner is told only of
    // keys and left-button events.
    if (Locked()) {
        if ((m == WM_KEYDOWN || m == WM_KEYUP || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP ||
             m == WM_LBUTTONDBLCLK) &&
            m_owner)
            ::PostMessageW(m_owner, WM_PP_LOCKED_INPUT, 2, 0);
        return TRUE;
    }
    if (m == WM_KEYDOWN) {
        WPARAM key = msg->wParam;
        if (key == VK_RETURN || key == VK_ESCAPE || key == VK_DOWN || key == 0xBD) {
            Inject(static_cast<UINT>(key));
            return TRUE;
        }
        // A standard button takes Space as a click, so it is swallowed before a focused button can
        // see it.
        if (key == VK_SPACE) return TRUE;
        if (key >= 0x30 && key <= 0x39) {
            // In binary the digits 2 to 9 are swallowed, the same rule that PressRow applies to
            // taps.
            if (m_radix != RADIX_BIN || key <= 0x31) Inject(static_cast<UINT>(key));
            return TRUE;
        }
        if (key == 0xBE) {
            // A negative state means Shift is down; the key is then swallowed without being
            // injected.
            if (GetPendantKeyState(VK_SHIFT) >= 0) Inject(0xBE);
            return TRUE;
        }
    }
    if (m == WM_LBUTTONDBLCLK) {
        // A quick second tap is a second press of the button.
        ::SendMessageW(msg->hwnd, WM_LBUTTONDOWN, msg->wParam, msg->lParam);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

HBRUSH CNumericKeypad::OnCtlColor(CDC*, CWnd*, UINT) { return m_backBrush; }

void CNumericKeypad::OnDestroy() {
    // The edit is not owned here and must still exist when the keypad's window ends.
    if (m_edit) m_edit->SetRadix(RADIX_NONE);
    CDialog::OnDestroy();
}
